/*
 * Handles refunds on three screens: the refund slip, a checkout dialog that refunds open charges,
 * and a list of one member's refund lines. The first two edit the same tables and share the
 * prepare step, the delete rule and several fields, but each has its own save rule. On the refund
 * slip, lines are typed, brought in from a charge slip, or generated as one line from past
 * payments. At the checkout they are set beside the charge lines they refund.
 */
#include "fees/charges/rules/charge_lines.h"
#include "fees/charges/rules/refunds.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/charges/screens/slip_fields.h"

namespace kesta {

namespace {

constexpr MenuCell refundCell{3, 3};

/// A refund is either copied from a charge or worked out as a total, so it shows the decimals of both.
Field refundAmount(const Site& site, Field field)
{
    // The larger of the two settings wins, so neither kind of amount is shown cut short: with 0
    // decimals for cash and 2 for amounts, the field shows 2.
    return field.amount().decimals(std::max(site.settings()[setting::cashDecimals], site.decimals().amount)).width(12);
}

// Refreshes the read-only total when lines change, for both grids that edit refunds.
void addUp(Screen& screen)
{
    addUpRefunds(screen.document());
}

// Works out the total again on the slip itself, whatever the change hook did before. It always
// returns an empty verdict.
Verdict prepare(Screen&, Document& slip)
{
    addUpRefunds(slip);
    return {};
}

// Turns a rule that returns nothing into the function a record screen expects, which must return a
// verdict. The rule is captured by value, because the result is called long after this function
// has returned. Since the verdict is always empty, a rule has no way to refuse through it.
RecordScreen::Write writingWith(std::function<void(Transaction&, Document&)> rule)
{
    return [rule](Screen&, Transaction& tx, Document& slip) {
        rule(tx, slip);
        return Verdict();
    };
}

// Both screens show the same slip number and button, and the hook decides what the button does:
// the refund slip brings in a chosen charge slip, the checkout brings in open charges.
Element refundedSlip(Hook bringIn, const QString& tip)
{
    return Horizontal{
        Code{"收費單號", chargeb.otradeno, reference::chargeSlip()},
        Button{"", std::move(bringIn)}.name("bringin").icon("playlist_add_check").tip(tip).whileEditing(),
        Stretch{},
    };
}

// The initial choice is given as a RefundState code, so the order of the two captions has to agree
// with those codes. A refund slip starts as unpaid, a checkout refund as paid out.
Field payState(RefundState::Code initial)
{
    return Options{"", chargeb.paymark, {"未付", "已付"}}.initial(initial);
}

Field total(const Site& site)
{
    return refundAmount(site, {"合　　計", chargeb.tamount}).readOnly();
}

// The refund slip

void bringInChargeSlip(Screen& screen)
{
    // The question comes up only if some line has a fee item. Declining it returns before anything
    // is looked up or changed.
    if (screen.lines(chargebi).find(!isEmpty(chargebi.itemno)) && !screen.ask("Y此退費單已有資料,是否刪除重新抓入"))
        return;
    // A charge slip number already entered on the header is used as it is. Only when it is blank
    // does the invoice dialog open, limited to the member of this refund, and if that yields
    // nothing the lines stay as they are.
    QString chargeSlip = screen[chargeb.otradeno];
    if (chargeSlip.isEmpty())
        chargeSlip = screen.choose("getchgrecp", {.member = screen[chargeb.ctmno]}).value_or("");
    if (!chargeSlip.isEmpty())
        bringInCharges(screen.db(), screen.document(), chargeSlip);
}

void generateFromPayments(Screen& screen)
{
    // The payments are totalled for one member, so without a member code the dialog is not opened.
    if (screen[chargeb.ctmno].isEmpty()) {
        screen.msgbox("S 會員代號未輸入,請檢查");
        return;
    }
    // The dialog gives no result when it is cancelled or the amount is not above zero. The cast
    // needs exactly the Decimal that workOutRefund stores, or it throws.
    if (const auto refund = screen.open("getchargebadd", {.member = screen[chargeb.ctmno]}))
        refundInOneLine(screen.document(), refund->key, std::any_cast<Decimal>(refund->more));
    // Runs whether or not the dialog gave a refund, but not after the early return above.
    closeUpRefunds(screen.document());
}

// clang-format off
/// With `arguments.startNew` it begins a slip for `arguments.member`.
RecordScreen refundSlips(const Opening& opening)
{
    // A copied line has its otradeno cleared, so the copy does not name the charge slip that its
    // source line refunds. The grid's change hook and the prepare step both keep the total in step
    // with the lines.
    return {
        .caption = "退費單資料建立系統",
        .master = chargeb_v,
        .details = refundDetails(),
        .number = numbering::refund(),
        .search = {"chargebsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookcgebbrs"},
        .form = Vertical{
            Form{
                Key{"退費單號", chargeb.tradeno, "seekchargeb"},
                Field{"退費日期", chargeb.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                searchableMember(chargeb.ctmno), memberNameOf(chargeb.ctmno), memberPhoneOf(chargeb.ctmno), br,
                refundedSlip(bringInChargeSlip, "按此鈕可用發票做查詢代入"), Field{"摘　　要", chargeb.score},
            },
            Lines{chargebi_v, {
                LineNumber{chargebi.line_no},
                Code{"科目代號", chargebi.itemno, reference::feeItem()},
                Shown{"名稱", reference::feeItem(), chargebi.itemno}.width(26),
                refundAmount(opening.site, {"金額", chargebi.amount}),
                Field{"摘要", chargebi.rem1}.width(40),
            }}.height(10).copied([](Row& copy) { copy[chargebi.otradeno].clear(); }).changed(addUp),
            Horizontal{
                Button{"合計代入", generateFromPayments}.icon("percent").whileEditing(),
                Stretch{}, payState(RefundState::Unpaid), total(opening.site),
            },
        },
        .started = forGivenMember(chargeb.ctmno),
        .prepare = prepare,
        .save = writingWith(saveRefund),
        .remove = writingWith(deleteRefund),
        // Also when a desk opens it for a member.
        .window = {.cell = refundCell},
    };
}
// clang-format on

// The refund at the checkout

/// A figure of the charge line that the refund line names; blank if it names none.
Field ofChargeLine(const Site& site, QString caption, const NumberColumn& column)
{
    // The column is captured by reference, so callers must pass one that outlives the field, not a
    // temporary. The figure is looked up through the refund line each time it is asked for, and is
    // not kept in that line.
    const auto figure = [&column](Screen& screen, Row& line) {
        const auto chargeLine = refundedChargeLine(screen.db(), line);
        return chargeLine ? chargeLine->value(column) : Value();
    };
    // The prefix keeps this field's name apart from that of the refund line's own amount column.
    return refundAmount(site, Shown{std::move(caption), figure}.name("charge_" + column.name()));
}

// Used by the checkout and by the list of a member's refunds, so a change to these columns shows
// in both. The slip number and due date are read-only, as they tell which charge a line came from.
Fields linesBesideCharges(const Site& site)
{
    return {
        LineNumber{chargebi.line_no},
        Field{"收費單號", chargebi.otradeno}.readOnly(),
        Code{"科目代號", chargebi.itemno, reference::feeItem()},
        Shown{"科目名稱", reference::feeItem(), chargebi.itemno}.width(16),
        ofChargeLine(site, "應收金額", chargei.amount),
        ofChargeLine(site, "目前未收", openBalance),
        refundAmount(site, {"退費金額", chargebi.amount}),
        Field{"摘要", chargebi.rem1}.width(18),
        Field{"預計收款日", chargebi.exdate}.readOnly(),
    };
}

// The member code is read-only on this form, so it has to come from the arguments. The focus goes
// straight to the charge slip number, the first thing left to enter.
void startAtCheckout(Screen& screen, Row& header)
{
    forGivenMember(chargeb.ctmno)(screen, header);
    screen.focus(chargeb.otradeno);
}

// clang-format off
/// Writes off open charges of `arguments.member`, one slip after another.
RecordScreen checkoutRefund(const Opening& opening)
{
    // Both buttons work on the whole document, not on the current line.
    const auto bringIn = [](Screen& screen) { bringInOpenCharges(screen.db(), screen.document()); };
    const auto refundAll = [](Screen& screen) { refundAllBalances(screen.db(), screen.document()); };
    // After a save the finished hook presses the button for a new slip, so the dialog stays open
    // for the next refund, where the charge dialog at the desk would close.
    return {
        .caption = "退費單資料建立系統",
        .master = chargeb_v,
        .details = refundDetails(),
        .number = numbering::refund(),
        .search = {"chargebsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookcgebbrs"},
        .form = Vertical{
            Form{
                Key{"退費單號", chargeb.tradeno}, Field{"退費日期", chargeb.datadate}.initialFrom(workingDate).readOnly(), br,
                Field{"會員代號", chargeb.ctmno}.readOnly(), memberNameOf(chargeb.ctmno), br,
                refundedSlip(bringIn, "代入此收費單尚未結案的明細"), Field{"摘　　要", chargeb.score},
            },
            Lines{chargebi_v, linesBesideCharges(opening.site)}.height(10).withoutInsert().withoutCopy().changed(addUp),
            Horizontal{
                Button{"全部退費", refundAll}.icon("done_all").whileEditing(),
                Stretch{}, payState(RefundState::PaidOut), total(opening.site), confirmButton("確定退費"), endButton(),
            },
        },
        .started = startAtCheckout,
        .prepare = prepare,
        .save = writingWith(saveCheckoutRefund),
        .remove = writingWith(deleteRefund),
        .finished = [](Screen& screen, const Document&, bool) { screen.press("newbtn"); },
        .desk = RecordScreen::Desk{.failure = "S存檔不成功!"},
        .window = {.placement = Placement::Dialog, .cell = refundCell, .name = "chargeb"},
    };
}
// clang-format on

/// The refund lines of `arguments.member`.
Dialog refundsOfMember(const Opening& opening)
{
    // This is a separate copy of the columns, so putting the refund date in front does not affect
    // the checkout grid.
    Fields columns = linesBesideCharges(opening.site);
    columns.insert(columns.begin(), Field{"退費日期", chargebi.datadate});
    // The function captures nothing and takes the member from the screen it is given, so the
    // listing can call it after this function has returned.
    const auto read = [](Screen& screen) { return screen.db().rows(chargebi_lv.query(screen.arguments().member)); };
    return {
        .caption = "退費明細資料瀏覽",
        .form = Lines::listing(read, columns).height(12),
        .foot = Dialog::Foot::Ok,
    };
}

} // namespace

void addRefundScreens(Registry& registry)
{
    registry.add("chargeb", refundSlips);
    registry.add("chargebadd", checkoutRefund);
    registry.add("chargeblist", refundsOfMember);
}

} // namespace kesta
