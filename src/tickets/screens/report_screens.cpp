/*
 * Builds five report dialogs on tickets, covering issue, use, status, unused tickets and sales,
 * and the shift lookup that one of them needs. They share one pattern: the form collects criteria,
 * run copies them from the screen into a criteria struct, and a report function queries the
 * database with it. An empty report turns into a message instead of a printout. The criteria
 * columns declared here are shared between dialogs, but the values belong to the Screen that is
 * passed to run.
 */
#include "framework/controls/caption.h"
#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/reports/ticket_reports.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// These criteria have no column of their own in a table, so they are declared here as keys for the
// form and for run, which must use the same one to read a value back.
const IntegerColumn soldNotCollected{"soldnotcollected"};
const IntegerColumn byShift{"byshift"};
const TextColumn batchSearched{"batchsearched", 15};
const TextColumn shiftSearched{"shiftsearched", 10};
const TextColumn staffSearched{"staffsearched", 10};
const TextColumn projectSearched{"projectsearched", 10};

// clang-format off
ReportDialog issueReportDialog(const Opening& opening)
{
    return {
        .caption = "期間票卷發行明細表",
        .criteria = Form{
            RangeField{"票卷代號 從", reference::ticketType()}.from(QString()), br,
            Code{"專案代號", projectSearched, reference::project()}.withName(), br,
            RangeField{"發行日期 從", tickpub.datadate}.to(opening.site.today()), br,
            Field{"批　　號", batchSearched}, br,
            Tick{"已銷售未回收", soldNotCollected},
        },
        .layouts = {{"rpdtickpub", "期間票卷發行明細表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // A range is read back under its column, not its caption: the ticket range built from
            // the reference is found under ticket.ticketno, and the dates under tickpub.datadate.
            // A tick counts as set when its value is 1.
            const IssueReportCriteria criteria{
                .types = screen.range(ticket.ticketno),
                .project = screen[projectSearched],
                .dates = screen.range(tickpub.datadate),
                .batch = screen[batchSearched],
                .soldNotCollected = screen[soldNotCollected].toInt() == 1,
            };
            return unlessEmpty(issueReport(screen.db(), criteria), "S 查無資料");
        },
        .window = {.helpTopic = ""},
    };
}

ReportDialog useReportDialog(const Opening& opening)
{
    return {
        .caption = "期間票卷使用明細表",
        .criteria = Form{
            RangeField{"查詢期間 從", tbitem.datadate}.to(opening.site.today()), br,
            RangeField{"會員代號 從", reference::member()}.from(QString()), br,
            RangeField{"票卷代號 從", reference::ticketType()}.from(QString()), br,
            Code{"班別代號", shiftSearched, Reference{possch.schno, "seekpossch2", possch.schname}}.withName(), br,
            Code{"業務代號", staffSearched, reference::staff()}.withName(), br,
            Code{"專案代號", projectSearched, reference::project()}.withName(), br,
            Tick{"依班別小計", byShift},
        },
        .layouts = {{"rpdtback", "期間票卷使用明細表"}, {"rpdtback1", "依班別小計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The shift subtotal is requested through the criteria; run does not look at the
            // OutputRequest, so the tick alone decides what useReport is told.
            const UseReportCriteria criteria{
                .dates = screen.range(tbitem.datadate),
                .members = screen.range(ctm.ctmno),
                .types = screen.range(ticket.ticketno),
                .shift = screen[shiftSearched],
                .staff = screen[staffSearched],
                .project = screen[projectSearched],
                .byShift = screen[byShift].toInt() == 1,
            };
            return unlessEmpty(useReport(screen.db(), criteria), "S 查無資料");
        },
        .window = {.helpTopic = ""},
    };
}

// Holds a StatusBasis as an integer, which both the caption of the dates and the criteria cast
// back.
const IntegerColumn basis{"basis"};
const IntegerColumn atSalePrice{"atsaleprice"};
const DateColumn referenceDate{"referencedate"};
const TextColumn kindSearched{"kindsearched", 10};

/// The date range of the status statistics, whose caption says which dates the chosen basis counts.
struct BasisDates {
    RangeField range;

    // Builds the wrapped range unchanged and hands its result on, so the form treats this type
    // like a plain RangeField; it adds just the hook that renews the caption.
    Built build(Screen& screen) const
    {
        const Built built = range.build(screen);
        // The label is captured by value, as built is gone when the hook runs, while the screen is
        // captured by reference and has to outlive the hook. The caption is set at each refresh,
        // so it follows the chosen basis without a change hook on the options.
        screen.onRefresh([&screen, label = built.label] {
            const bool byMovement = StatusBasis(screen[basis].toInt()) == StatusBasis::Movements;
            label->setText(shownCaption(byMovement ? "異動日期 從" : "發行日期 從"));
        });
        return built;
    }
};

ReportDialog statusReportDialog(const Opening& opening)
{
    const Date today = opening.site.today();
    // The position of an option is cast straight to StatusBasis, so the captions must stay in the
    // order of its enumerators. Adding or moving an option without the enum would make the report
    // count by another basis than the one shown.
    return {
        .caption = "期間票卷狀況統計表",
        .criteria = Form{
            RangeField{"票卷代號 從", reference::ticketType()}.from(QString()), br,
            BasisDates{RangeField{"發行日期 從", tickpub.datadate}.to(today)}, br,
            Field{"票卷類別", kindSearched}.phrase("票券類別"), br,
            Field{"有效止日", referenceDate}.initial(today), br,
            Options{"統計方式", basis, {"發行統計", "異動統計"}}.initial(int(StatusBasis::Issued)), br,
            Tick{"回收金額依銷售", atSalePrice},
        },
        .layouts = {{"rpdtktot", "期間票卷狀況統計表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The dates are read under tickpub.datadate for both bases, since BasisDates changes
            // the caption and not the column. It is the basis field that tells statusReport which
            // dates the range means.
            const StatusCriteria criteria{
                .types = screen.range(ticket.ticketno),
                .dates = screen.range(tickpub.datadate),
                .kind = screen[kindSearched],
                .reference = screen[referenceDate],
                .basis = StatusBasis(screen[basis].toInt()),
                .collectedAtSalePrice = screen[atSalePrice].toInt() == 1,
                .byType = ticketsKeyedByType(screen.settings()),
                .amountDecimals = screen.site().decimals().amount,
            };
            return unlessEmpty(statusReport(screen.db(), criteria), "S 無此資料");
        },
        .window = {.helpTopic = ""},
    };
}

ReportDialog unusedReportDialog(const Opening& opening)
{
    const Date today = opening.site.today();
    return {
        .caption = "會員票卷未使用/到期明細表",
        .criteria = Form{
            RangeField{"票卷代號 從", reference::ticketType()}.from(QString()), br,
            RangeField{"會員代號 從", reference::member()}.from(QString()), br,
            Code{"專案代號", projectSearched, reference::project()}.withName(), br,
            RangeField{"發行日期 從", tickpub.datadate}.to(today), Field{"有效止日", referenceDate}.initial(today), br,
            Field{"批　　號", batchSearched},
        },
        .layouts = {{"rptickrec", "會員票卷未使用/到期明細表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // The reference date is a single day that starts at today and can be changed; it is
            // separate from the range of issue dates, whose upper end also starts at today.
            const UnusedCriteria criteria{
                .types = screen.range(ticket.ticketno),
                .members = screen.range(ctm.ctmno),
                .project = screen[projectSearched],
                .dates = screen.range(tickpub.datadate),
                .reference = screen[referenceDate],
                .batch = screen[batchSearched],
            };
            return unlessEmpty(unusedReport(screen.db(), criteria), "S 查無資料");
        },
        .window = {.helpTopic = ""},
    };
}

const IntegerColumn summed{"summed"};
const TextColumn typeSearched{"typesearched", 10};

ReportDialog salesReportDialog(const Opening& opening)
{
    return {
        .caption = "期間票卷銷售明細表",
        .criteria = Form{
            RangeField{"會員代號 從", reference::member()}.from(QString()), br,
            RangeField{"部門代號 從", reference::department()}.from(QString()), br,
            RangeField{"銷售期間 從", tsale.datadate}.to(opening.site.today()), br,
            Code{"專案代號", projectSearched, reference::project()}.withName(), br,
            Code{"業務代號", staffSearched, reference::staff()}.withName(), br,
            Code{"票卷代號", typeSearched, reference::ticketType()}.withName(), br,
            Tick{"總計", summed},
        },
        .layouts = {{"rpdtsales", "明細"}, {"rpdtsales1", "總計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // Prices and amounts can have different numbers of decimals at a site, so both are
            // passed; the tick for the summary reaches the report as a bool.
            const SalesReportCriteria criteria{
                .members = screen.range(ctm.ctmno),
                .departments = screen.range(dept.deptno),
                .dates = screen.range(tsale.datadate),
                .project = screen[projectSearched],
                .staff = screen[staffSearched],
                .type = screen[typeSearched],
                .summary = screen[summed].toInt() == 1,
                .priceDecimals = screen.site().decimals().price,
                .amountDecimals = screen.site().decimals().amount,
            };
            return unlessEmpty(salesReport(screen.db(), screen.settings(), criteria), "S 查無資料");
        },
        .window = {.helpTopic = ""},
    };
}

Lookups shiftLookups()
{
    // The rows come from the query of possch_sv, while the key and columns are named through
    // possch. The key is what the shift criterion of the use report takes over.
    return {
        .key = possch.schno,
        .columns = {Field{"班別代號", possch.schno}, Field{"班別名稱", possch.schname}, Field{"起始時間", possch.scbdate},
                    Field{"結束時間", possch.scedate}},
        .rows = possch_sv.query(),
        .picker = {"班別選擇視窗"},
    };
}
// clang-format on

} // namespace

void addTicketReportScreens(Registry& registry)
{
    // The lookup name seekpossch2 is also written out in the shift criterion of useReportDialog,
    // and the two must stay the same for its picker to open.
    registry.add("pdtickpub", issueReportDialog);
    registry.add("pdtback", useReportDialog);
    registry.add("pdtktot", statusReportDialog);
    registry.add("ptickrec", unusedReportDialog);
    registry.add("pdtsales", salesReportDialog);
    addLookups(registry, {"seekpossch2"}, shiftLookups);
}

} // namespace kesta
