#include "controls/restaurant/paging.h"

namespace kesta::restaurant {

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

Rows pageWindow(const Source& source, const ButtonGrid& grid, const Query& query)
{
    const qint64 size = grid.count() - 1;
    const qint64 skip = size * (std::max(grid.page, 1) - 1);
    if (skip == 0)
        return source.rows(query.limit(size));
    // The rows before the page are passed over on the order's own columns, which the indexes hold, so that a deep
    // page costs little more than the first.
    Columns keys;
    for (const SortKey& key : query.order())
        keys.push_back(key.column);
    const auto last = source.first(query.select(keys).offset(skip - 1));
    return source.rows(last ? query.after(*last).limit(size) : query.offset(skip).limit(size));
}

} // namespace kesta::restaurant
