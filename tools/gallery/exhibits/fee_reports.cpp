/*
 * Narrows the date ranges of the fee reports and opens the receipt printout on the highest
 * cashino.
 */
#include "gallery/exhibits.h"

namespace kesta {

void addFeeReportExhibits(Exhibits& exhibits)
{
    // A clerk prints a recent stretch, not the whole history.
    const auto lastMonthOf = [](const DateColumn& date) {
        // The preparation keeps a reference to the column, so pass only a column that lives as
        // long as the preparation does.
        return [&date](Screen& screen) {
            const auto [first, last] = screen.rangeEnds(date);
            // On 15 May the range becomes 15 April to 15 May.
            screen.set(*first, screen.today().addMonths(-1));
            screen.set(*last, screen.today());
        };
    };
    for (const char* id : {"ppaidadv", "preminder", "ppaidt", "punpaid"})
        exhibits.screens[id].prepare = lastMonthOf(chargei.exdate);
    exhibits.screens["ppay"].prepare = lastMonthOf(paychai.datadate);
    exhibits.screens["preceipt"].arguments = [&site = exhibits.site] {
        return Arguments{.key = site.db().highest(paychai.cashino).toString()};
    };
}

const ExhibitRegistration registration(addFeeReportExhibits);

} // namespace kesta
