#include "platform/db/catalogue.h"

namespace kesta {

namespace {

template <class T, class Name>
const T* findNamed(const std::vector<const T*>& items, QStringView name, Name nameOf)
{
    const auto found = std::ranges::find_if(
        items, [&](const T* item) { return name.compare(std::invoke(nameOf, item), Qt::CaseInsensitive) == 0; });
    return found == items.end() ? nullptr : *found;
}

} // namespace

Query View::query(const Value& value) const
{
    if (!parameter.column)
        return base;
    // Every text is at or after the empty one; said anyway, the bound can keep the engine from the key's index when
    // a caller narrows the rows by a later one.
    if (parameter.match == Match::AtOrAfter && parameter.column->isText() && value.toString().isEmpty())
        return base;
    return base.where(parameter.match == Match::Equal ? *parameter.column == value : *parameter.column >= value);
}

Query View::queryFor(const Row& master) const
{
    // A master without columns is no record at all: its key reads as empty.
    const bool hasKey = parameter.master && !master.columns().empty();
    return query(hasKey ? master.value(*parameter.master) : Value());
}

const Table* Container::table(QStringView name) const
{
    return findNamed(tables, name, &Table::name);
}

const View* Container::view(QStringView name) const
{
    return findNamed(views, name, &View::name);
}

} // namespace kesta
