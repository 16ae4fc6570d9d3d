/*
 * Opens two contact printouts on the record with the lowest number and moves the start of the date
 * range on a third.
 */
#include "gallery/exhibits.h"

namespace kesta {

void addContactExhibits(Exhibits& exhibits)
{
    Site& site = exhibits.site;
    exhibits.screens["papo"].arguments = [&site] { return Arguments{.key = site.db().lowest(apo.tradeno).toString()}; };
    exhibits.screens["pservefmt"].arguments = [&site] {
        return Arguments{.key = site.db().lowest(serve.serveno).toString()};
    };
    // The sample's items were entered over the last ten days.
    exhibits.screens["pdwkmsg"].prepare = [](Screen& screen) {
        // Only the start of the range is set; its end stays as the screen opened it.
        screen.set(*screen.rangeEnds(wkmsg.tradedate).first, screen.today().addDays(-10));
    };
}

const ExhibitRegistration registration(addContactExhibits);

} // namespace kesta
