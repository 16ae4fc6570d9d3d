// The entry reports' dialogs: a period, a member range and a task group.

#include "attendance/reports/entry_reports.h"
#include "attendance/screens/attendance_screens.h"
#include "framework/screens/screens.h"
#include "schema/mq/attendance.h"

namespace kesta {

namespace {

// The entry reports share one dialog, built by entryReport, which asks for a period, a member
// range and a group. When the report is run, criteriaOf gathers these into an EntryCriteria and
// the dialog's Build function turns them into a report job. The registrations differ in caption,
// layout and Build function, and the roster also adds a choice of order.
const TextColumn groupCode{"groupno", 10};
// 1 sorts by member code, the initial choice, and 2 by the member's group.
const IntegerColumn rosterOrder{"rosterorder"};

EntryCriteria criteriaOf(Screen& screen)
{
    return {.dates = screen.range(mindata.tradedate), .members = screen.range(ctm.ctmno), .group = screen[groupCode]};
}

using Build = std::function<ReportJob(Screen&, const EntryCriteria&)>;

// clang-format off
ReportDialog entryReport(const Opening& opening, QString caption, QString layout, Build build, Elements more = {})
{
    // The period starts out as the current month so far: opened on the 17th, it runs from the 1st
    // to the 17th.
    const Date today = opening.site.today();
    Elements criteria{
        RangeField{"入場日期 從", mindata.tradedate}.from(today.firstOfMonth()).toToday(), br,
        RangeField{"會員代號 從", reference::member()}, br,
        Code{"組別", groupCode, reference::memberGroup()}.withName(),
    };
    // Each extra element gets a line of its own below the common ones. Moving them out is harmless
    // to the caller, since the list was passed by value.
    for (Element& element : more) {
        criteria.push_back(br);
        criteria.push_back(std::move(element));
    }
    return {
        .caption = std::move(caption),
        .criteria = Form{criteria},
        .layouts = {{layout, ""}},
        .run = [build](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The criteria are read when the report is run, so they are the values on the screen
            // at that moment. A job without data gives the message instead of a printout.
            return unlessEmpty(build(screen, criteriaOf(screen)), "W無此資料");
        },
    };
}
// clang-format on

template <auto Report>
Build plain()
{
    // Fits a report that needs only the database and the criteria to the Build signature. The
    // report is a template argument, so the lambda has nothing to capture.
    return [](Screen& screen, const EntryCriteria& criteria) { return Report(screen.db(), criteria); };
}

} // namespace

void addEntryReports(Registry& registry)
{
    registry.add("pdaymin", [](const Opening& opening) {
        return entryReport(opening, "會員期間入場明細表", "rpdaymin", plain<periodVisits>());
    });
    // Has the same caption as pdaymin; only the layout and the report function tell them apart.
    registry.add("pdaymin2", [](const Opening& opening) {
        return entryReport(opening, "會員期間入場明細表", "rpdaymin2", plain<memberVisits>());
    });
    registry.add("ptmin", [](const Opening& opening) {
        return entryReport(opening, "會員期間入場總計表", "rptmin", plain<visitTotals>());
    });
    registry.add("ptdaymin", [](const Opening& opening) {
        return entryReport(opening, "期間入場統計表", "rptdaymin", plain<corporateVisits>());
    });
    registry.add("pmsf", [](const Opening& opening) {
        return entryReport(opening, "期間入場時段分析報表", "rpmsf", plain<entryHours>());
    });
    registry.add("pmebinlist", [](const Opening& opening) {
        // Can't go through plain, because this report also needs the chosen order and today's date
        // from the screen.
        const auto roster = [](Screen& screen, const EntryCriteria& criteria) {
            return visitRoster(screen.db(), criteria, screen[rosterOrder] == 2, screen.today());
        };
        return entryReport(opening, "會員來店資料名冊表", "rpmebinlist", roster,
                           {Options{"排序", rosterOrder, {"會員代號", "所屬團體"}}.initial(1)});
    });
}

} // namespace kesta
