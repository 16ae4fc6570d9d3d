// What is done with invoices once they are issued: voiding, listing and resetting them.

#include "fees/invoices/reports/invoice_list.h"
#include "fees/invoices/rules/allotment.h"
#include "fees/invoices/rules/voiding.h"
#include "fees/invoices/screens/invoice_parts.h"

namespace kesta {

namespace {

// The menu cell passed along when the reset dialog opens the purchase screen.
constexpr MenuCell purchaseCell{8, 6};

// Holds the tick of the period list until listInvoices reads it back into the criteria.
const FlagColumn withoutVoided{"withoutvoided"};

/// A blank number is every slip's that has no invoice yet, and names none of them.
Condition carries(const auto& invoiceNumber)
{
    return paycharge.recpno == invoiceNumber && !isEmpty(paycharge.recpno);
}

// Computes a shown field from the payment slip that carries the invoice number on the screen. The
// lambda keeps a reference to the column, so pass a column that outlives the form, never a
// temporary.
Compute ofVoidedSlip(const Column& column)
{
    return [&column](Screen& screen) { return screen.db().lookUpValue(column, carries(screen[badrecp.recpno])); };
}

// clang-format off
RecordScreen voidings(const Opening& opening)
{
    return {
        .caption = "發票作廢作業處理",
        .master = badrecp.recpno,
        .search = {"badrecpsfmt", Finder::First},
        .form = Form{
            Key{"發票號碼", badrecp.recpno, "seekbadrecp"}.capitals(),
            Field{"作廢日期", badrecp.datadate}.todayIfEmpty(), br,
            Shown{"帳單單號", ofVoidedSlip(paycharge.cashino)}.width(paycharge.cashino.width()),
            Shown{"收款總計", ofVoidedSlip(paycharge.totpay)}
                .amount().decimals(opening.site.settings()[setting::cashDecimals]).width(14), br,
            Field{"備註", badrecp.rem}.phrase(),
        },
        .save = [](Screen&, Transaction& tx, Document& voiding) { return saveVoiding(tx, voiding.header); },
        .remove = [](Screen&, Transaction& tx, Document& voiding) {
            // The voiding goes through the rule's own function inside the caller's transaction,
            // and the empty verdict then means that this step refuses nothing.
            deleteVoiding(tx, voiding.header);
            return Verdict();
        },
        .wording = Wording::OwnSave,
        .logsOutcomes = true,
        .window = {.name = "stdforms"},
    };
}
// clang-format on

Lookups voidingLookups()
{
    // The slip number is no column of badrecp. It is looked up with the same condition as the form
    // uses, so a row with a blank invoice number shows no slip.
    return {
        .key = badrecp.recpno,
        .columns = {{"發票號碼", badrecp.recpno}, {"作廢日期", badrecp.datadate}, {"帳單編號", paycharge.cashino}},
        .rows = from(badrecp).lookUp({paycharge.cashino}, carries(badrecp.recpno)),
        .picker = {"發票作廢查詢視窗"},
        .search = searchByKey("發票作廢資料查詢視窗",
                              Code{"發票號碼", badrecp.recpno, {badrecp.recpno, "seekbadrecp"}}.capitals()),
    };
}

Outcome<Printout> listInvoices(Screen& screen, const OutputRequest&)
{
    // The criteria are filled by position: dates, members, slips, invoice numbers, then the tick.
    // Two swapped ranges could still compile and would list the wrong invoices.
    const InvoiceListCriteria criteria{screen.range(paycharge.datadate), screen.range(ctm.ctmno),
                                       screen.range(paycharge.cashino), screen.range(paycharge.recpno),
                                       screen[withoutVoided]};
    return unlessEmpty(invoiceList(screen.site(), criteria), "S無資料");
}

// clang-format off
ReportDialog periodList()
{
    // listInvoices reads these ranges back by column, so a column changed here must be changed
    // there too.
    return {
        .caption = "發票期間明細表",
        .criteria = Form{
            RangeField{"查詢期間", paycharge.datadate}.fromLowest().toHighest(), br,
            RangeField{"會員代號", reference::member()}.searchedBy("ctmsfmt"), br,
            RangeField{"繳款單號", reference::paymentSlip()}, br,
            RangeField{"發票號碼", paycharge.recpno}.fromLowest().toHighest().boxes([](Field& box) { box.capitals(); }),
            br,
            Tick{"排除發票作廢", withoutVoided},
        },
        .layouts = {{"rprecp"}},
        .run = listInvoices,
    };
}
// clang-format on

void resetNumbers(Screen& screen)
{
    // The range is read once, so the slips that were checked are the very ones reset after the
    // question.
    const Range slips = screen.range(paycharge.cashino);
    if (screen.refuses(checkResetRange(slips)))
        return;
    // Anything but a yes leaves before the database is touched, and the user is told that the
    // reset was given up.
    if (!screen.site().prompter().ask("Y確定重置繳款單發票號碼", Answer::No)) {
        screen.msgbox("W放棄重置作業");
        return;
    }
    resetInvoiceNumbers(screen.db(), slips);
    screen.msgbox("S重置完成,按任意鍵繼續");
}

// clang-format off
Dialog numberReset()
{
    // A reset leaves the purchase's end number to be set by hand, as the warning says, which is
    // why the second button opens the purchase screen from here.
    return {
        .caption = "繳費單發票號碼重置作業",
        .form = Vertical{
            Form{RangeField{"繳費單號", reference::paymentSlip()}},
            Label{"*重置發票號碼後,須至發票購買設定設定該購買序號之終止發票號碼*", Label::Tone::Warning},
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "結束離開作業\\<C",
        .buttons = {
            Button{"重置發票號碼\\<A", resetNumbers}.icon("restore"),
            Button{"發票購買設定\\<B", [](Screen& screen) { screen.open("recpseq", {.cell = purchaseCell}); }}.icon("receipt"),
        },
    };
}
// clang-format on

} // namespace

void addIssuedInvoiceScreens(Registry& registry)
{
    // The names tie the parts together: voidings asks for badrecpsfmt as its search and its key
    // field for seekbadrecp as its picker, so a name changed in one place must be changed in both.
    registry.add("badrecp", voidings);
    addLookups(registry, {.picker = "seekbadrecp", .search = "badrecpsfmt"}, voidingLookups);
    registry.add("precp", periodList);
    registry.add("delrecp", numberReset);
}

} // namespace kesta
