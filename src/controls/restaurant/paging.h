#pragma once

// The paging model of every paged grid: a grid of N buttons shows N rows while they fit on one page, and N - 1 with
// its paging control once there are more pages.

#include "controls/restaurant/restaurant_source.h"

namespace kesta::restaurant {

/// Pages of a grid of `buttons` showing `rows`.
int pageCount(qint64 rows, int buttons);

/// Counts the rows of `query`, gives the grid their page count and page 1, and reads the first page.
Rows firstPage(const Source& source, ButtonGrid& grid, const Query& query);
/// Moves the grid's current page by one, within its page count.
void movePage(ButtonGrid& grid, bool forward);
/// The rows of the grid's current page, at most N - 1. A `reading` names what the query selects (a menu's kind,
/// say): when the grid shows a page of the same reading next to the one asked for, the page is read on by key from
/// its edge, so that a deep page costs what the first does. Rows added or removed between the two touches may then
/// shift the page by as many rows.
Rows pageWindow(const Source& source, const ButtonGrid& grid, const Query& query, const QString& reading = {});

} // namespace kesta::restaurant
