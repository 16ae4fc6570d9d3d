/*
 * Turns menu cells and rights into their stored text and back, and looks rights up by cell; a cell
 * missing from the map yields a default Rights, which grants everything.
 */
#include "framework/library/rights.h"

#include "platform/core/text.h"

namespace kesta {

QString MenuCell::funno() const
{
    return zeroFilled(column, 2) + u'-' + zeroFilled(row, 2);
}

MenuCell MenuCell::fromFunno(const QString& funno)
{
    // A part that is missing or no number becomes 0, so RightsTable::set ignores such a cell.
    return {funno.left(2).toInt(), funno.mid(3, 2).toInt()};
}

Rights::Rights(const QString& usright)
{
    for (int i = 0; i < std::min(count, int(usright.size())); ++i)
        if (usright[i] == u'0')
            withhold(Right(i + 1));
}

QString Rights::toString() const
{
    QString text;
    for (int position = 1; position <= count; ++position)
        text += allows(Right(position)) ? u'1' : u'0';
    return text;
}

Rights RightsTable::of(MenuCell cell) const
{
    const auto found = cells_.find(cell);
    return found == cells_.end() ? Rights() : found->second;
}

void RightsTable::set(MenuCell cell, Rights rights)
{
    if (!cell.isEmpty())
        cells_[cell] = rights;
}

} // namespace kesta
