/*
 * Lays out the twenty caption and value pairs of a table as two forms side by side, pairs 1 to 10
 * and 11 to 20.
 */
#include "framework/controls/custom_fields.h"

#include "framework/controls/field.h"
#include "framework/controls/layout.h"

namespace kesta {

Element customFields(const Table& table, bool withPhrases)
{
    constexpr int pairs = 20;
    constexpr int perBlock = 10;
    // The table must have udfcap1 to udfcap20 and udffld1 to udffld20, since the column found by
    // name is dereferenced at once.
    const auto box = [&](const QString& caption, const char* stem, int pair, int width) {
        Field field{caption, *table.column(stem + QString::number(pair))};
        return withPhrases ? field.width(width).phrase() : field.width(width);
    };
    Elements blocks;
    for (int first = 1; first <= pairs; first += perBlock) {
        Elements cells{Label{"欄位名稱"}, Label{"欄位值"}, br};
        for (int pair = first; pair < first + perBlock; ++pair)
            cells.insert(cells.end(),
                         {box(QString::number(pair), "udfcap", pair, 18), box("", "udffld", pair, 36), br});
        blocks.push_back(Form(cells));
    }
    return Horizontal(blocks);
}

} // namespace kesta
