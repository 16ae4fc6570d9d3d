/*
 * Pages through the published goods by code rather than by row offset: the next page starts after
 * the last code shown, and the previous one ends before the first. `turnPage` counts the goods
 * anew on each turn, then narrows, orders and limits one base query. No state is kept here, so the
 * caller hands back the page that it shows.
 */
#include "rentals/rules/rental_board.h"

#include "schema/schema.h"

#include <algorithm>

namespace kesta {

namespace {

Condition published(const QString& kind)
{
    return goods.omark == 1 && equalsIfGiven(goods.kindno, kind);
}

Query boardGoods(const QString& kind)
{
    return from(goods)
        .select({goods.goodno, goods.goodname, goods.ctmno, goods.btradeno, goods.bedate})
        .lookUp({ctm.ctmname}, ctm.ctmno == goods.ctmno)
        .where(published(kind));
}

int pagesFor(qint64 count)
{
    // Rounds up: 56 goods give 111 / 56 = 1 page, 57 give 2, and none give 0.
    return int((count + tilesPerPage - 1) / tilesPerPage);
}

/// The last `count` goods of the query in code order: read backwards off the index, row id and all, and turned round.
Rows lastOf(const Reader& db, const Query& query, qint64 count)
{
    Rows rows = db.rows(query.orderBy({goods.goodno}).reversed().limit(count));
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QString codeAt(const BoardPage& page, bool last)
{
    return page.items.empty() ? QString() : page.items[last ? page.items.size() - 1 : 0][goods.goodno];
}

} // namespace

std::optional<BoardPage> turnPage(const Reader& db, const QString& kind, const BoardPage& shown, PageTurn turn)
{
    const Query all = boardGoods(kind);
    const qint64 count = db.count(from(goods).where(published(kind)));
    BoardPage page{.number = shown.number, .pages = pagesFor(count)};
    switch (turn) {
    case PageTurn::First:
        page.number = 1;
        page.items = db.rows(all.orderBy({goods.goodno}).limit(tilesPerPage));
        break;
    case PageTurn::Previous:
        if (shown.number <= 1 || shown.items.empty())
            return std::nullopt;
        --page.number;
        // Without the backward read the limit would keep the lowest codes of all, not the 56 just
        // before the page shown.
        page.items = lastOf(db, all.where(goods.goodno < codeAt(shown, false)), tilesPerPage);
        break;
    case PageTurn::Next:
        // A page that is not full counts as the last, even if the new count says more.
        if (shown.number >= page.pages || shown.items.size() < tilesPerPage)
            return std::nullopt;
        ++page.number;
        page.items = db.rows(all.where(goods.goodno > codeAt(shown, true)).orderBy({goods.goodno}).limit(tilesPerPage));
        break;
    case PageTurn::Last:
        page.number = page.pages;
        // Of 130 goods the third page holds 18; of 112 the remainder is 0, so the second holds a
        // full 56.
        page.items = lastOf(db, all, count % tilesPerPage == 0 ? tilesPerPage : count % tilesPerPage);
        break;
    }
    return page;
}

} // namespace kesta
