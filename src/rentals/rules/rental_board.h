#pragma once

// The pages of the rental board: the published goods (`goods.omark` 1) in code order, 56 to a page. Each page costs
// one count and one query of at most 56 rows.

#include "platform/db/database.h"

namespace kesta {

inline constexpr int tilesPerPage = 56;

/// The goods on one page, with the renter's `ctmname`.
struct BoardPage {
    int number = 1;
    int pages = 0;
    Rows items;
};

enum class PageTurn { First, Previous, Next, Last };

/// The page that the turn leads to from the one shown, for goods of that kind (all when blank); nothing when it leads
/// nowhere, that is past the first or the last page.
std::optional<BoardPage> turnPage(const Reader& db, const QString& kind, const BoardPage& shown, PageTurn turn);

} // namespace kesta
