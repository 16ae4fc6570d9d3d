/*
 * Shows the cash screens with an entry whose tpriceb is above zero: two receive its number as
 * their key, the third in a field once open.
 */
#include "gallery/exhibits.h"

namespace kesta {

void addCashBookExhibits(Exhibits& exhibits)
{
    const auto withCheque = [&site = exhibits.site] { return site.db().lookUp(cashi.tradeno, cashi.tpriceb > 0); };
    exhibits.screens["cash"].arguments =
        exhibits.screens["pcashfmt"].arguments = [=] { return Arguments{.key = withCheque()}; };
    exhibits.screens["pchksign"].prepare = [=](Screen& screen) { screen[cash.tradeno] = withCheque(); };
}

const ExhibitRegistration registration(addCashBookExhibits);

} // namespace kesta
