#include "gallery/exhibits.h"

#include "frontdesk/reports/handover_report.h"

namespace kesta {

void addFrontDeskExhibits(Exhibits& exhibits)
{
    // The handover of the last day that the desk took money, all shifts.
    const auto lastDay = [&site = exhibits.site](bool bySource, bool totals) {
        return [&site, bySource, totals] {
            const HandoverCriteria criteria{.day = site.db().highest(paycharge.datadate).toDate(),
                                            .shifts = {"", site.db().highest(possch.schno)},
                                            .byShiftAndSource = bySource,
                                            .totals = totals};
            return handoverReport(site, criteria);
        };
    };
    // The collection console in the middle of a sale: its lines and the page of ticket tiles.
    exhibits.screens["counter2"].prepare = [](Screen& screen) {
        screen.press("ticketsale");
        screen.press("tilepage");
        screen.press("tile1");
        screen.press("tile2");
        // The input box would close the page as it takes the focus, so the lines hold it here.
        screen.focus("salelines");
    };
    // The standard console after a code of nobody's that followed a member's: nobody on show.
    exhibits.screens["counter"].prepare = [&site = exhibits.site](Screen& screen) {
        scanInto(screen, "typed", site.db().lowest(chargei.ctmno, !isEmpty(chargei.ctmno)).toString());
        scanInto(screen, "typed", "NOBODY");
    };
    // The console's lists of its member: one who still owes, and one who has paid.
    exhibits.screens["unpaylist"].arguments = [&site = exhibits.site] {
        return Arguments{.key = site.db().lookUp(chargei.ctmno, chargei.clsmark != 1 && !isEmpty(chargei.ctmno))};
    };
    exhibits.screens["paychailist"].arguments = [&site = exhibits.site] {
        return Arguments{.key = site.db().lookUp(paychai.ctmno, !isEmpty(paychai.ctmno))};
    };
    exhibits.layouts["rpdateclass2"] = lastDay(true, false);
    exhibits.layouts["rpdateclass3"] = lastDay(false, true);
}

const ExhibitRegistration registration(addFrontDeskExhibits);

} // namespace kesta
