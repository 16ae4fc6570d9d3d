// The quick checkout and the older payment screen.

#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/tenders.h"
#include "fees/payments/screens/payment_fields.h"
#include "fees/payments/screens/payments_screens.h"

namespace kesta {

namespace {

PaymentColumns plainColumns(const Site& site)
{
    return PaymentColumns(site.settings()[setting::cashDecimals]);
}

// Applies the slip's total payment to its lines. The balances are read again last, so that they
// follow what allocpay has done to the lines.
void spreadOverLines(Screen& screen)
{
    allocpay(screen.db(), screen[paycharge.totpay], screen.lines(paychai));
    readBalancesAgain(screen.db(), screen.lines(paychai));
}

/// After the clerk has typed a line's amount over the balance that it shows now.
void readBalance(Screen& screen, Row& line)
{
    readBalanceAgain(screen.db(), screen.lines(paychai), line);
}

// The quick checkout

/// Sends the clerk back to the member's code while it is blank.
bool hasMember(Screen& screen)
{
    if (screen[paycharge.ctmno].isEmpty())
        screen.focus(paycharge.ctmno);
    return !screen[paycharge.ctmno].isEmpty();
}

// Serves the member's code, the button beside it and the return from another screen. The editing
// test comes first, so that hasMember does not move the focus on a slip that is only being viewed.
void pullEverything(Screen& screen)
{
    if (!screen.isEditing() || !hasMember(screen))
        return;
    bringLinesByDueDate(screen.site(), screen.document());
    screen.rewind(screen.lines(paychai));
    screen.focus(paycharge.cashpay);
}

// Adding up follows the spreading, so that the checkout's figures are worked out from the amounts
// now on the lines.
void spreadCash(Screen& screen)
{
    spreadOverLines(screen);
    addUpCheckout(screen.site(), screen.document());
    screen.focus(paycharge.cashpay);
}

// Makes the hook of a button that opens another screen for the slip's member. The id is copied
// into the hook, which runs after this call has returned.
Hook enterForMember(QString screenId)
{
    return [screenId](Screen& screen) {
        if (!hasMember(screen))
            return;
        // The answer of the opened screen is not looked at: the lines are pulled again even if
        // nothing was entered there, though outside editing pullEverything returns at once.
        screen.open(screenId, {.member = screen[paycharge.ctmno]});
        pullEverything(screen);
    };
}

// Confirms by pressing the screen's own save button, so that the slip takes the ordinary way of
// saving. The test is on the sum: lines of 300 and -300 come to zero and are turned back like a
// slip without lines.
void checkOut(Screen& screen)
{
    if (screen.lines(paychai).sum(paychai.tpay).isZero()) {
        screen.msgbox("S沖帳不正確,請檢查");
        screen.focus(paycharge.cashpay);
    } else {
        screen.press("savebtn");
    }
}

// The slip number is the one that quickCheckout keeps from the last checkout stored; until there
// is one it is empty and the clerk is told to check out first.
void printInvoice(Screen& screen, const QString& slipNumber)
{
    if (slipNumber.isEmpty())
        screen.msgbox("S結帳後才能點發票列印!");
    else
        screen.open("paytax", {.cell = invoiceRunCell, .key = slipNumber});
}

// clang-format off
Element checkoutForm(const Site& site, Hook invoice)
{
    const Hook addUp = onSlip(addUpCheckout);
    PaymentColumns columns = plainColumns(site);
    // The line's balance is read before the slip is added up. The hook has to be set before
    // inOrder() hands the columns to the grid.
    columns.applied.changed([addUp](Screen& screen, Row& line) {
        readBalance(screen, line);
        addUp(screen, line);
    });
    // Lines can be removed but not inserted or copied by hand, so they come in through the pull.
    // The change is highlighted below zero: -50 is marked, 0 is not.
    return Vertical{
        Form{
            paymentNumber(), Field{"繳款日期", paycharge.datadate}.readOnly(), br,
            Horizontal{
                Code{"會員代號", paycharge.ctmno, reference::member()}.changed(pullEverything),
                pullButton("", pullEverything).tip("抓取未沖帳資料"), Stretch{},
            },
            payerName(), Shown{"付款方式", ctm.payment, ctm.ctmno, paycharge.ctmno}.width(16), br,
            Horizontal{
                tender("本次收現", paycharge.cashpay).left(addUp), spreadButton("沖　帳", spreadCash), Stretch{},
            },
            figure("到期未收", paycharge.rtunpay), figure("沖帳總計", paycharge.totpay),
            figure("找　　零", paycharge.retpay).highlightedIf([](Row& slip) { return slip[paycharge.retpay] < 0; }),
        },
        Lines{paychai_v, columns.inOrder()}.height(7).withoutInsert().withoutCopy().removed(onSlip(noteAmountDue)),
        Form{
            figure("合計未收", paycharge.totunpay), figure("繳費小計", paycharge.amo1),
            figure("銷貨小計", paycharge.amo2), figure("合計小計", paycharge.amount), br,
            Options{"發票種類", paycharge.taxmark, {"三聯", "二聯", "零稅"}}.changed(onSlip(chooseInvoiceKind)),
            Field{"發票號碼", paycharge.recpno}.capitals(), Field{"稅金", paycharge.tax}.amount().width(11).changed(addUp),
            figure("應收總計", paycharge.totamo),
        },
        Horizontal{
            Button{"新增收費單", enterForMember("chargeadd")}.icon("note_add"),
            Button{"退　　費", enterForMember("chargebadd")}.icon("undo"),
            Button{"發票列印", std::move(invoice)}.icon("print"),
            Stretch{},
            Button{"確定結帳", checkOut}.name("confirmbtn").icon("save").look(Button::Look::Primary).whileEditing(),
            endButton(),
        },
    };
}
// clang-format on

RecordScreen quickCheckout(const Opening& opening)
{
    // Shared by the print button's hook and by finished, and made anew for each opening, so that
    // two open checkouts keep separate numbers.
    const auto lastSaved = std::make_shared<QString>();
    RecordScreen checkout = paymentScreen(linePayingNothing());
    checkout.form = checkoutForm(opening.site, [lastSaved](Screen& screen) { printInvoice(screen, *lastSaved); });
    checkout.started = [](Screen& screen) { screen[paycharge.datadate] = screen.site().clock().today(); };
    checkout.save = [](Screen& screen, Transaction& tx, Document& slip) {
        return saveCheckout(tx, screen.site(), slip, true);
    };
    // The number is taken from the stored slip before newbtn is pressed, since the invoice button
    // still needs it once the screen has moved on to a new slip.
    checkout.finished = [lastSaved](Screen& screen, const Document& stored, bool) {
        *lastSaved = stored.header[paycharge.cashino];
        screen.press("newbtn");
    };
    checkout.desk = RecordScreen::Desk{.failure = "S存檔不成功,請重存!"};
    checkout.window.cell = paymentCell;
    return checkout;
}

// The older screen

void pullWithinRanges(Screen& screen)
{
    // The tests stop at the first that fails: a missing member is refused before mayReplaceLines
    // is asked, and the lines are pulled only when both pass.
    if (!screen.refuses(checkMemberGiven(screen)) && mayReplaceLines(screen))
        pullByRanges(screen);
}

// Unlike spreadCash this does not call addUpCheckout, and it leaves the clerk in the lines, at
// tradeno, instead of at the cash.
void spreadTenders(Screen& screen)
{
    spreadOverLines(screen);
    screen.rewind(screen.lines(paychai), paychai.tradeno);
}

// clang-format off
Element olderForm(const Site& site)
{
    return Vertical{
        Form{
            paymentNumber(), Field{"繳款日期", paycharge.datadate}.todayIfEmpty().initialFrom(workingDate),
            voucherNumber(site), br,
            searchableMember(paycharge.ctmno), payerName(), br,
            tender("本次收現", paycharge.cashpay),
            Horizontal{tender("期　　票", paycharge.checkpay), chequeButton(), Stretch{}},
            tender("折　　讓", paycharge.dispay), figure("沖帳總計", paycharge.totpay), br,
            Field{"備        註", paycharge.remark}.phrase().lines(2),
        },
        Horizontal{
            pullButton("帶入資料", pullWithinRanges), spreadButton("自動沖帳", spreadTenders),
            barcodeReader("條碼\\<B"), Stretch{},
        },
        Lines{paychai_v, [&] {
            // The lambda is called on the spot, because the hook has to be set before the columns
            // are put in order. Here a typed amount only has its line's balance read again.
            PaymentColumns columns = plainColumns(site);
            columns.applied.changed(readBalance);
            return columns.inOrder();
        }()}.height(8),
    };
}
// clang-format on

RecordScreen olderPaymentSlip(const Opening& opening)
{
    RecordScreen older = paymentScreen(linePayingNothing());
    older.form = olderForm(opening.site);
    older.save = [](Screen& screen, Transaction& tx, Document& slip) {
        return savePlainPayment(tx, screen.site(), slip, true);
    };
    older.wording = Wording::OwnSave;
    return older;
}

} // namespace

void addSmallPaymentScreens(Registry& registry)
{
    registry.add("paycharge3", quickCheckout);
    registry.add("paycharge", olderPaymentSlip);
}

} // namespace kesta
