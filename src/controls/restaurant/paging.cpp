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
    return source.rows(query.offset(size * (std::max(grid.page, 1) - 1)).limit(size));
}

} // namespace kesta::restaurant
