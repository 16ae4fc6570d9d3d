/*
 * Defines the dialogs that ask for criteria and print the cash book's reports, and registers each
 * under its program name. Most period dialogs hand their report function to printing(), which
 * builds the run step: it collects the criteria from the screen, calls the report and wraps the
 * job as a printout or a refusal. The voucher, receipt and monthly dialogs have run steps of their
 * own, since they need a voucher number or a year.
 */
#include "fees/cashbook/reports/period_reports.h"
#include "fees/cashbook/reports/voucher_prints.h"
#include "fees/cashbook/screens/cashbook_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// Holds the year typed into the analysis dialog, which reads it back through this column.
const NumberColumn year{"year", 4};

Field voucherBox()
{
    return Code{"收支單號", cash.tradeno, {cash.tradeno, "seekcash"}};
}

RangeField itemRange()
{
    // The run steps read this range back as costi.itemno.
    return {"科目代號 從", reference::feeItem()};
}

/// Preset to the first and the last date of the vouchers, or of their lines.
RangeField wholePeriod(QString caption, const DateColumn& dates)
{
    return RangeField{std::move(caption), dates}.fromLowest().toHighest();
}

Element orAll(Field box, const char* note = "(空白表示全部)")
{
    return Horizontal{box.withName(), Label{note}};
}

Field memberBox()
{
    return Code{"客戶會員代號", cashi.ctmno, reference::member()};
}

/// Runs a report over the criteria that the screen has. Without a refusal, an empty one is printed as it is.
auto printing(ReportJob (*report)(const Site&, const CashCriteria&), const DateColumn& dates, QString ifEmpty = {})
{
    // The returned function outlives this call, so the report pointer and the message are copied.
    // dates is held by reference and must last as long as the dialog; the callers pass columns of
    // the schema.
    return [=, &dates](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // The dialogs differ in their boxes, so a column is read only if the screen has a row for
        // it. The totals dialog, for example, has no member box and passes an empty member.
        const auto given = [&](const Column& column) {
            return screen.rowOf(column) ? screen.value(column).toString() : QString();
        };
        const Range items = screen.rowOf(*screen.rangeEnds(costi.itemno).first) ? screen.range(costi.itemno) : Range();
        const ReportJob job =
            report(screen.site(), {screen.range(dates), items, given(cashi.ctmno), given(cashi.goodno)});
        return ifEmpty.isEmpty() ? Printout(job) : unlessEmpty(job, ifEmpty);
    };
}

Outcome<Printout> printReceipts(Screen& screen, const OutputRequest&)
{
    const auto receipts = voucherReceipts(screen.site(), screen[cash.tradeno], screen[cashi.ctmno]);
    if (receipts.empty())
        return Refusal{"W無此資料"};
    return Printout(receipts);
}

// clang-format off
ReportDialog voucherDialog(const Opening& opening)
{
    // The number comes from the key the dialog was opened with and cannot be changed here.
    return {
        .caption = "收支帳款列印",
        .criteria = voucherBox().initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpcashfmt"}},
        .run = [](Screen& screen, const OutputRequest&) { return Printout(voucherPrint(screen.site(), screen[cash.tradeno])); },
    };
}

ReportDialog receiptDialog()
{
    return {
        .caption = "收據列印處理系統",
        .criteria = Form{voucherBox(), br, orAll(memberBox(), "(空白表本張全部)")},
        .layouts = {{"rpchksign"}},
        .run = printReceipts,
    };
}

ReportDialog linesDialog()
{
    // The period box is bound to the header's date, while cashLines compares the date on the
    // lines. The two agree because saving a voucher stamps the header's date on its lines.
    return {
        .caption = "期間科目收支表列印",
        .criteria = Form{
            wholePeriod("收支期間從", cash.datadate), br,
            itemRange(), br,
            orAll(Code{"品項代號", cashi.goodno, reference::goods()}), br,
            orAll(memberBox()),
        },
        .layouts = {{"rpcashd"}},
        .run = printing(cashLines, cash.datadate, "S查無資料"),
    };
}

ReportDialog totalsDialog()
{
    return {
        .caption = "期間科目收支統計表",
        .criteria = Form{itemRange(), br, wholePeriod("收支期間 從", cashi.datadate)},
        .layouts = {{"rpcash"}},
        .run = printing(cashItemTotals, cashi.datadate),
    };
}

ReportDialog journalDialog()
{
    // No refusal text is given, so a period without lines still prints, with the balance brought
    // forward as its closing balance. The daily journal refuses in that case.
    return {
        .caption = "期間收支帳列印",
        .criteria = RangeField{"查詢期間從", cash.datadate}.toToday(),
        .layouts = {{"rpcashlist"}},
        .run = printing(cashJournal, cash.datadate),
    };
}

ReportDialog dailyDialog()
{
    return {
        .caption = "期間收支日計表列印",
        .criteria = wholePeriod("查詢期間從", cash.datadate),
        .layouts = {{"rpcashdd"}},
        .run = printing(dailyCashJournal, cash.datadate, "S查無資料"),
    };
}

ReportDialog statementDialog()
{
    return {
        .caption = "收支損益表",
        .criteria = Form{itemRange(), br, wholePeriod("收支期間 從", cashi.datadate), br, orAll(memberBox())},
        .layouts = {{"rpcashio"}},
        .run = printing(incomeStatement, cashi.datadate, "S查無資料"),
    };
}

ReportDialog analysisDialog(const Site& site, CashSide side)
{
    // The year stays in the site's own count, because monthlyAnalysis adds the ROC offset itself.
    // In 2024 an ROC site is offered 113; offering 2024 there would lead to the year 3935.
    const int thisYear = site.dateStyle() == DateStyle::Roc ? site.today().rocYear() : site.today().year();
    return {
        .caption = side == CashSide::Income ? "月收入分析表列印" : "月支出分析表列印",
        .criteria = Form{itemRange(), br, orAll(memberBox()), br, Field{"年        度", year}.initial(thisYear)},
        .layouts = {{side == CashSide::Income ? "rpycashi" : "rpycasho"}},
        .run = [side](Screen& screen, const OutputRequest&) {
            // The period is left unset, as monthlyAnalysis puts the whole year in its place.
            const CashCriteria criteria{.items = screen.range(costi.itemno), .member = screen[cashi.ctmno]};
            return unlessEmpty(monthlyAnalysis(screen.site(), side, screen[year].toInt(), criteria), "S 查無資料");
        },
    };
}
// clang-format on

} // namespace

void addCashReports(Registry& registry)
{
    registry.add("pcashfmt", voucherDialog);
    registry.add("pchksign", receiptDialog);
    registry.add("pcashd", linesDialog);
    registry.add("pcash", totalsDialog);
    registry.add("pcashlist", journalDialog);
    registry.add("pcashdd", dailyDialog);
    registry.add("pcashio", statementDialog);
    // The two programs share one dialog; the side chosen here decides the caption, the layout and
    // the amount column.
    registry.add("pycashi", [](const Opening& opening) { return analysisDialog(opening.site, CashSide::Income); });
    registry.add("pycasho", [](const Opening& opening) { return analysisDialog(opening.site, CashSide::Expense); });
}

} // namespace kesta
