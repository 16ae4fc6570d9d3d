/*
 * Builds the dialogs for receipts, payment notices, reminders and the fee reports, and runs them.
 * Each dialog's `run` function gathers the boxes into criteria, calls the report's own function
 * and passes its jobs or its refusal on through `printed`. Boxes and readers meet at the columns:
 * a box writes the column that the `run` function reads, so the two must change together. Small
 * helpers make the boxes that several dialogs share, and `selectedMembers` copes with dialogs that
 * lack some of them.
 */
#include "fees/payments/screens/fee_report_screens.h"

#include "fees/charges/rules/instalments.h"
#include "fees/payments/reports/mailings.h"
#include "fees/payments/reports/payment_summary.h"
#include "fees/payments/reports/payments_received.h"
#include "fees/payments/reports/receipts.h"
#include "fees/payments/reports/unpaid_lines.h"
#include "framework/controls/extras.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// Shared by several dialogs, each of which reads it as its own report's enum, so a number means
// something only together with the dialog that is open.
const IntegerColumn reportFormat{"reportformat"};
const TextColumn noticeLayout{"reporttype"};
const FlagColumn batchOnly{"batchonly"};
const FlagColumn withPhoto{"withphoto"};
const FlagColumn byMember{"bymember"};
const MemoColumn reminderText{"advdata"};
const FlagColumn withItemTotals{"itemtotals"};
const IntegerColumn lineState{"status"};
const FlagColumn byMonth{"bymonth"};
const IntegerColumn sorting{"sorting"};
const IntegerColumn grouping{"grouping"};
const FlagColumn byDateAndGroup{"bydateandgroup"};
// What a blank batch number stands for. Exactly one is ticked.
const FlagColumn blankIsAll{"blankisall"};
// Only the visible opposite of `blankIsAll`, which is the one that `printReceived` reads.
const FlagColumn blankIsNoBatch{"blankisnobatch"};

template <class Jobs>
Outcome<Printout> printed(Outcome<Jobs> jobs)
{
    // A refusal passes through unchanged, so that the dialog can tell it from jobs to print.
    if (jobs.refused())
        return jobs.refusal();
    return Printout(std::move(*jobs));
}

template <class Enum>
Enum chosen(Screen& screen, const IntegerColumn& column)
{
    // The cast checks nothing: the enumerators must carry the numbers of the choices, which count
    // from 1 in the order of the captions in `Options`.
    return Enum(screen[column].toInt());
}

/// With those of the criteria that the screen has.
PayerSelection selectedMembers(Screen& screen)
{
    // A column without a box on this screen counts as left blank: the reminder dialog, for one,
    // has no group box. The member range is read without this test, so every dialog that comes
    // here must have one.
    const auto typed = [&](const TextColumn& column) { return screen.rowOf(column) ? screen[column] : QString(); };
    return {screen.range(ctm.ctmno), typed(ctm.ckindno), typed(ctmgroup.groupno), typed(ctm.payment)};
}

bool asksForMonth(Screen& screen)
{
    // Decides which of two boxes shows: `monthBox` while it is true, and the dates in
    // `unlessByMonth` while it is false.
    return screen[byMonth];
}

std::optional<QString> billingMonth(Screen& screen)
{
    // None means that no month was asked for. A ticked box with a blank month still gives a value,
    // the empty string.
    return asksForMonth(screen) ? std::optional(screen[chargei.monthsec]) : std::nullopt;
}

// clang-format off
RangeField memberRange()  { return {"會員代號 從", reference::member()}; }
RangeField itemRange()    { return {"科目代號 從", reference::feeItem()}; }
RangeField dueDateRange() { return RangeField{"預計收款日 從", chargei.exdate}.fromLowest().toHighest(); }
Field memberKind()        { return List{"會員類別", ctm.ckindno, ckind.ckindno}; }
Field paymentMethod()     { return Field{"付款方式", ctm.payment}.width(24).phrase(); }
// clang-format on

Field groupBox(const Site& site)
{
    // Only the caption depends on the industry; the column and the lookup stay the same, so the
    // readers need not care.
    const bool isClub = site.settings()[setting::industry] == Industry::Club;
    return Code{isClub ? "組別單號" : "班別序號", ctmgroup.groupno, reference::memberGroup()};
}

Element unlessByMonth(const RangeField& dates)
{
    // The condition is a function of the screen, not a value taken when the dialog is built, so it
    // can follow the tick.
    return When{[](Screen& screen) { return !asksForMonth(screen); }, dates};
}

Field monthBox(const Site& site)
{
    return Field{"帳款月份", chargei.monthsec}
        .initial(billingMonthOf(site.today(), 0, site.dateStyle()))
        .visibleIf(asksForMonth);
}

Field monthTick(const Site& site, QString caption)
{
    // Shown only at sites with this setting; elsewhere there is no tick to press and the date
    // range stays in view.
    return Tick{std::move(caption), byMonth}.visibleIf(site.settings()[setting::cardAuthorisationMonths]);
}

QStringList batchSlips(const Arguments& arguments)
{
    // The pointer form of `any_cast` gives null for an empty argument or another type, where the
    // other form would throw. An opening without slips thus yields an empty list. The sender must
    // put in exactly a `QStringList`, as the batch settlement screen does.
    const auto* slips = std::any_cast<QStringList>(&arguments.more);
    return slips ? *slips : QStringList();
}

// clang-format off
Outcome<Printout> printReceipts(Screen& screen, const OutputRequest&)
{
    // `among` narrows the receipts to the batch's slips only while the tick is set; without it the
    // slip range, items and member decide alone.
    ReceiptCriteria criteria{
        .slipNumbers = screen.range(paycharge.cashino),
        .items = screen.range(costi.itemno),
        .member = screen[paychai.ctmno],
        .among = screen[batchOnly] ? std::optional(batchSlips(screen.arguments())) : std::nullopt,
        .format = chosen<ReceiptCriteria::Format>(screen, reportFormat),
        .withPhoto = screen[withPhoto],
    };
    // An unset property is invalid and leaves the criteria's own sign in place; one that is set to
    // an empty string still replaces it.
    if (const QVariant sign = screen.property("pcurtype"); sign.isValid())
        criteria.currencySign = sign.toString();
    return printed(receipts(screen.site(), criteria));
}

/// Reads `arguments.key`, one slip to print, and `arguments.more`, a QStringList of the slips of a batch just settled.
ReportDialog receiptPrint(const Opening& opening)
{
    RangeField slips{"繳費單號 從", reference::paymentSlip()};
    // Both ends of the range take the one slip, so exactly that slip is asked for; the clerk can
    // still widen the range.
    if (const QString& slip = opening.arguments.key; !slip.isEmpty())
        slips.from(slip).to(slip);
    // Tick and box go together: the box starts ticked when slips came along and is otherwise
    // hidden, so that an empty list cannot shut out every receipt.
    const bool afterBatch = !batchSlips(opening.arguments).isEmpty();
    return {
        .caption = "收據列印處理",
        .criteria = Form{
            slips, br,
            itemRange(), br,
            Code{"會員代號", paychai.ctmno, reference::member()}.withName(), br,
            Tick{"針對整批沖帳", batchOnly}.initial(afterBatch).visibleIf(afterBatch), br,
            Options{"收據格式", reportFormat, {"收據存根式", "收據識別證式"}}.initial(1), br,
            Tick{"列照片", withPhoto}.initial(opening.site.settings()[setting::receiptPrintsPhoto]),
        },
        .layouts = {{stubReceiptLayout, "存根式"}, {badgeReceiptLayout, "識別證式"}},
        .run = printReceipts,
    };
}

MailingCriteria mailingCriteria(Screen& screen)
{
    // Filled by position, so the order must follow the members of `MailingCriteria`: payers, due
    // dates, items. Notices and reminders both use it.
    return {selectedMembers(screen), screen.range(chargei.exdate), screen.range(costi.itemno)};
}

Outcome<Printout> printNotices(Screen& screen, const OutputRequest&)
{
    // This box holds a layout's name rather than a number, so it goes through `noticeFormatOf` and
    // not `chosen`.
    const NoticeFormat format = noticeFormatOf(screen[noticeLayout]);
    return printed(paymentNotices(screen.site(), mailingCriteria(screen), format, screen[byMember]));
}

ReportDialog noticePrint(const Opening& opening)
{
    // One list feeds both the choice box and the dialog's layouts, so an entry added to
    // `noticeLayouts` turns up in both.
    ReportLayouts layouts;
    for (const NoticeLayout& layout : noticeLayouts)
        layouts.push_back({layout.name, layout.caption});
    return {
        .caption = "繳費通知單列印",
        .criteria = Form{
            memberRange(), br,
            dueDateRange(), br,
            itemRange(), br,
            Horizontal{groupBox(opening.site), Label{"(空白表全部)"}}, br,
            layoutOptions("報表格式", noticeLayout, layouts).initial("rppaidadv21"), br,
            Horizontal{Tick{"合併客戶列印", byMember}, Stretch{}, Label{"按F4中斷列印"}},
        },
        .layouts = layouts,
        .run = printNotices,
    };
}

Outcome<Printout> printReminders(Screen& screen, const OutputRequest&)
{
    return printed(reminders(screen.site(), mailingCriteria(screen), screen[reminderText]));
}

ReportDialog reminderPrint()
{
    // With a single layout there is no format box; the text typed here goes to `reminders` with
    // the same criteria as the notices use.
    return {
        .caption = "繳費通知單列印",
        .criteria = Form{
            memberRange(), br,
            itemRange(), br,
            dueDateRange(), br,
            Field{"通知內容", reminderText}.lines(5).chinese(),
        },
        .layouts = {{reminderLayout}},
        .run = printReminders,
    };
}

Outcome<Printout> printSummary(Screen& screen, const OutputRequest&)
{
    // The two items come from properties of the screen, not from boxes; a property that is not set
    // reads as an empty string.
    return printed(paymentSummary(screen.site(), {
        .members = selectedMembers(screen),
        .dueDates = screen.range(chargei.exdate),
        .format = chosen<PaymentSummaryCriteria::Format>(screen, reportFormat),
        .withItemTotals = screen[withItemTotals],
        .firstItem = screen.property("pitemno").toString().trimmed(),
        .secondItem = screen.property("pitemno2").toString().trimmed(),
    }));
}

ReportDialog summaryReport(const Opening& opening)
{
    return {
        .caption = "期間繳費總表列印",
        .criteria = Form{
            memberRange(), br,
            dueDateRange(), br,
            memberKind(), br,
            groupBox(opening.site).withName(), br,
            paymentMethod(), br,
            Options{"報表格式", reportFormat, {"依會員", "依日期"}}.initial(1), br,
            Tick{"顯示科目總計", withItemTotals},
        },
        .layouts = {{summaryByMemberLayout, "依會員"}, {summaryByDateLayout, "依日期"}},
        .run = printSummary,
    };
}

Outcome<Printout> printReceived(Screen& screen, const OutputRequest&)
{
    // Trimmed first, so that spaces count as blank. Blank with `blankIsAll` gives none, for any
    // batch; blank without it gives an empty string, for payments without a batch number; "B7"
    // gives "B7" whatever is ticked.
    const QString batch = screen[paycharge.batchno].trimmed();
    return printed(paymentsReceived(screen.site(), {
        .members = selectedMembers(screen),
        .dates = screen.range(paychai.datadate),
        .items = screen.range(costi.itemno),
        .format = chosen<ReceivedCriteria::Format>(screen, reportFormat),
        .sorting = chosen<ReceivedCriteria::Sorting>(screen, sorting),
        .grouping = chosen<ReceivedCriteria::Grouping>(screen, grouping),
        .byDateAndGroup = screen[byDateAndGroup],
        .batch = batch.isEmpty() && screen[blankIsAll] ? std::nullopt : std::optional(batch),
        .billingMonth = billingMonth(screen),
    }));
}

Element batchCriteria()
{
    // Leaving the box with a number in it puts the ticks back to their starting state, so that a
    // number cleared later stands for all again.
    const auto tickAll = [](Screen& screen) {
        if (!screen[paycharge.batchno].trimmed().isEmpty()) {
            screen[blankIsAll] = true;
            screen[blankIsNoBatch] = false;
        }
    };
    const auto browse = [](Screen& screen) {
        // The box is emptied both when no payment has a batch, where the list is not even opened,
        // and when the clerk leaves the list without choosing.
        screen[paycharge.batchno] = anyPaymentInBatch(screen.db()) ? screen.choose("lookpaycha2").value_or("") : "";
    };
    const auto against = [](const char* caption, const FlagColumn& own, const FlagColumn& other) {
        // Setting the other to the opposite works both ways: unticking one ticks the other, so
        // neither both nor none can remain. The references are to columns at namespace scope,
        // which outlive the hook.
        return Tick{caption, own}.changed([&own, &other](Screen& screen) { screen[other] = !screen[own]; });
    };
    return Horizontal{
        Field{"沖帳批號", paycharge.batchno}.left(tickAll),
        Button{"", browse}.name("batchbtn").icon("search").tip("瀏覽沖帳批號"),
        against("空白表全部", blankIsAll, blankIsNoBatch).initial(true),
        against("空白表空白批號", blankIsNoBatch, blankIsAll),
    };
}

ReportDialog receivedReport(const Opening& opening)
{
    const Site& site = opening.site;
    // The item range and the sort order show only for the detailed format, which is also the one
    // chosen at the start.
    const auto listsLines = [](Screen& screen) { return screen[reportFormat] == int(ReceivedCriteria::Format::Lines); };
    // Sorting by date and group covers all groups, so ticking it empties the group box and sets
    // the grouping to match. Unticking does not bring the earlier entries back.
    const auto takeAllGroups = [](Screen& screen) {
        if (screen[byDateAndGroup]) {
            screen[ctmgroup.groupno].clear();
            screen[grouping] = int(ReceivedCriteria::Grouping::Listed);
        }
    };
    return {
        .caption = "期間收款明細表",
        .criteria = Form{
            Options{"報表格式.", reportFormat, {"總表", "明細"}}.initial(2), br,
            monthTick(site, "月認列查詢明細"), br,
            unlessByMonth(RangeField{"繳款日期 從", paychai.datadate}.fromLowest().toHighest()), br,
            monthBox(site), br,
            withSearchButtons(RangeField{"會員編號 從", reference::member()}, "ctmsfmt"), br,
            When{listsLines, itemRange()}, br,
            Horizontal{groupBox(site), Options{"", grouping, {"目前班序", "班別序號"}}.initial(1)}, br,
            batchCriteria(), br,
            paymentMethod(), br,
            Options{"排序方式", sorting, {"日期", "科目+會員+日期"}}.initial(1).visibleIf(listsLines), br,
            Tick{"依日期及目前班序排序", byDateAndGroup}.changed(takeAllGroups),
        },
        .layouts = {{receivedSlipsLayout, "總表"}, {receivedLinesLayout, "明細"}},
        .run = printReceived,
    };
}

Outcome<Printout> printUnpaid(Screen& screen, const OutputRequest&)
{
    // The due dates are passed along even when a billing month is asked for and their box is
    // hidden; `billingMonth` tells the report which of the two was meant.
    return printed(unpaidLines(screen.site(), {
        .members = selectedMembers(screen),
        .dueDates = screen.range(chargei.exdate),
        .items = screen.range(costi.itemno),
        .state = chosen<UnpaidCriteria::State>(screen, lineState),
        .format = chosen<UnpaidCriteria::Format>(screen, reportFormat),
        .billingMonth = billingMonth(screen),
    }));
}

ReportDialog unpaidReport(const Opening& opening)
{
    const Site& site = opening.site;
    // The state starts at 2, the lines still open, and the format at 1, the unpaid list; the
    // captions of the layouts repeat those of the format choices.
    return {
        .caption = "期間未繳明細表列印",
        .criteria = Form{
            withSearchButtons(memberRange(), "ctmsfmt"), br,
            monthTick(site, "月份查詢"), br,
            unlessByMonth(dueDateRange()), br,
            monthBox(site), br,
            itemRange(), br,
            memberKind(), br,
            groupBox(site).withName(), br,
            paymentMethod(), br,
            Options{"型       態", lineState, {"結案", "未結", "全部"}}.initial(2), br,
            Options{"報表格式", reportFormat, {"未繳", "應收", "科目總計"}}.initial(1),
        },
        .layouts = {{unpaidLayout, "未繳"}, {receivableLayout, "應收"}, {itemTotalsLayout, "科目總計"}},
        .run = printUnpaid,
    };
}
// clang-format on

} // namespace

void addFeeReportScreens(Registry& registry)
{
    // Other screens open a dialog by this name: the batch settlement screen asks for "preceipt"
    // and sends its slips along, so a renamed entry must be renamed there too.
    registry.add("preceipt", receiptPrint);
    registry.add("ppaidadv", noticePrint);
    registry.add("preminder", reminderPrint);
    registry.add("ppaidt", summaryReport);
    registry.add("ppay", receivedReport);
    registry.add("punpaid", unpaidReport);
}

} // namespace kesta
