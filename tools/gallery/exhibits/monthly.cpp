/*
 * Builds the monthly charge sheet and work sheet directly from criteria, and opens pwork on a work
 * order looked up in the sample. A refused sheet becomes a default job.
 */
#include "fees/monthly/reports/monthly_prints.h"
#include "gallery/exhibits.h"

namespace kesta {

void addMonthlyExhibits(Exhibits& exhibits)
{
    const Site& site = exhibits.site;
    const auto firstOf = [&site](const Column& column) { return site.db().lookUpValue(column, {}).toString(); };
    exhibits.screens["pwork"].arguments = [firstOf] { return Arguments{.key = firstOf(work.tradeno)}; };
    // The sample's monthly fees fall due on the 10th; its work orders from today on.
    const MonthlyCriteria due{.members = {"", "~"}, .items = {"", "~"}, .month = site.today().month(), .day = 10};
    exhibits.layouts["rpchargeall2"] = [&site, due] {
        const auto job = chargeSheetJob(site, due, {}, false);
        return job.refused() ? ReportJob() : *job;
    };
    exhibits.layouts["rpworkall"] = [&site, due] {
        // The captured criteria are constant, so the day is changed in a copy: on 15 May the
        // charge sheet asks for month 5, day 10, and the work sheet for month 5, day 15.
        MonthlyCriteria today = due;
        today.day = site.today().day();
        const auto job = workSheetJob(site, today, {}, false);
        return job.refused() ? ReportJob() : *job;
    };
}

const ExhibitRegistration registration(addMonthlyExhibits);

} // namespace kesta
