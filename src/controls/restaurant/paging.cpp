/*
 * Splits a query's rows into pages for a button grid. firstPage sets the page count that movePage
 * keeps within, and pageWindow records the edge rows of what it read so that a neighbouring page
 * can start from them.
 */
#include "controls/restaurant/paging.h"

namespace kesta::restaurant {

// Rounds up rows / (buttons - 1). With 10 buttons, 9 rows give 17 / 9 = 1 page, 10 rows give 18 /
// 9 = 2, and no rows give 0.
int pageCount(qint64 rows, int buttons)
{
    Q_ASSERT(buttons >= 2);
    return int((rows + buttons - 2) / (buttons - 1));
}

Rows firstPage(const Source& source, ButtonGrid& grid, const Query& query)
{
    const qint64 total = source.read([&](const Reader& db) { return db.count(query); });
    grid.pages = pageCount(total, grid.count());
    grid.page = 1;
    return source.rows(query.limit(grid.pages > 1 ? grid.count() - 1 : grid.count()));
}

void movePage(ButtonGrid& grid, bool forward)
{
    if (forward && grid.page < grid.pages)
        ++grid.page;
    else if (!forward && grid.page > 1)
        --grid.page;
}

Rows pageWindow(const Source& source, const ButtonGrid& grid, const Query& query, const QString& reading)
{
    const qint64 size = grid.count() - 1;
    const int page = std::max(grid.page, 1);
    const QString read = reading.isEmpty() ? QString() : reading + (source.overSql ? "@twin" : "@local");
    const ButtonGrid::ShownPage& shown = grid.shown;
    Rows rows;
    // An empty reading never matches, otherwise two unrelated unnamed queries would continue from
    // each other's rows.
    if (!read.isEmpty() && shown.reading == read && shown.page == page - 1 && shown.last) {
        rows = source.rows(query.after(*shown.last).limit(size));
    } else if (!read.isEmpty() && shown.reading == read && shown.page == page + 1 && shown.first) {
        const Rows backwards = source.rows(query.reversed().after(*shown.first).limit(size));
        rows = Rows(backwards.shape());
        for (int i = backwards.size() - 1; i >= 0; --i)
            rows.add(backwards[i]);
    } else {
        // With 10 buttons, page 3 skips 18 rows: the key at offset 17, the last of page 2, is read
        // and the page starts after it.
        const qint64 skip = size * (page - 1);
        if (skip == 0) {
            rows = source.rows(query.limit(size));
        } else {
            // The rows before the page are passed over on the order's own columns, which the indexes hold.
            Columns keys;
            for (const SortKey& key : query.order())
                keys.push_back(key.column);
            const auto last = source.first(query.select(keys).offset(skip - 1));
            rows = source.rows(last ? query.after(*last).limit(size) : query.offset(skip).limit(size));
        }
    }
    // Must come last, because shown refers to the record being replaced here.
    grid.shown = {read, page, rows.empty() ? std::nullopt : std::optional<Row>(rows[0]),
                  rows.empty() ? std::nullopt : std::optional<Row>(rows[rows.size() - 1])};
    return rows;
}

} // namespace kesta::restaurant
