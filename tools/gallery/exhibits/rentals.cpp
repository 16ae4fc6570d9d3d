/*
 * Opens the rental screens on items in the state that each one needs: free to lend, lent out, or
 * not fully returned. An item counts as lent while its btradeno is filled.
 */
#include "gallery/exhibits.h"

#include <QAbstractButton>

namespace kesta {

void addRentalExhibits(Exhibits& exhibits)
{
    Site& site = exhibits.site;
    const auto lentItem = [&site] { return site.db().first(from(goods).where(!isEmpty(goods.btradeno))); };
    exhibits.screens["borrowadd"].arguments = [&site] {
        return Arguments{.key = site.db().lookUp(goods.goodno, goods.omark == 1 && isEmpty(goods.btradeno))};
    };
    exhibits.screens["retboradd"].arguments = [lentItem] {
        // The row is fetched once, so that the item, the member and the loan number come from the
        // same record. With nothing lent, the screen opens without arguments.
        const auto item = lentItem();
        return item ? Arguments{.key = (*item)[goods.goodno],
                                .member = (*item)[goods.ctmno],
                                .more = QString((*item)[goods.btradeno])}
                    : Arguments{};
    };
    exhibits.screens["gbadd"].arguments = [&site] {
        // A line with 3 lent and 1 returned qualifies; one with 3 and 3 does not.
        return Arguments{.member = site.db().lookUp(britem.ctmno, britem.tradeqty > britem.retqty)};
    };
    exhibits.screens["gbadd"].prepare = [](Screen& screen) { screen.press("bringin"); };
    // The tile that has the focus shows it.
    exhibits.screens["brcontrol"].prepare = [](Screen& screen) {
        // Index 9 is the tenth tile, so with fewer than ten the focus stays where it was.
        if (const auto tiles = screen.findChildren<QAbstractButton*>("gobj"); tiles.size() > 9)
            tiles[9]->setFocus(Qt::TabFocusReason);
    };
    exhibits.screens["pborrow"].arguments = [&site] {
        return Arguments{.key = site.db().highest(borrow.tradeno).toString()};
    };
    exhibits.screens["pretbor"].arguments = [&site] {
        return Arguments{.key = site.db().highest(retbor.tradeno).toString()};
    };
}

const ExhibitRegistration registration(addRentalExhibits);

} // namespace kesta
