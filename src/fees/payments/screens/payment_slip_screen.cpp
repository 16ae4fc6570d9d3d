// The full payment screen.

#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_voucher.h"
#include "fees/payments/rules/settlement.h"
#include "fees/payments/screens/payment_fields.h"
#include "fees/payments/screens/payments_screens.h"

namespace kesta {

namespace {

Hook onLine(void (*rule)(const Site&, Document&, Row&))
{
    return [rule](Screen& screen, Row& line) { rule(screen.site(), screen.document(), line); };
}

void addUp(Screen& screen)
{
    addUpPayment(screen.site(), screen.document());
}

void followMember(Screen& screen)
{
    takeMemberParticulars(screen.db(), screen.record());
}

void followBarcode(Screen& screen)
{
    followMember(screen);
    followLines(screen.site(), screen.document());
}

void pull(Screen& screen, bool everything)
{
    if (screen.refuses(checkMemberGiven(screen)))
        return;
    Document& slip = screen.document();
    if (mayReplaceLines(screen)) {
        if (everything) {
            slip[paychai].clear();
            bringOpenLines(screen.db(), slip);
        } else {
            pullByRanges(screen);
        }
        bringUnpaidRefunds(screen.db(), slip);
        noteDebt(screen.db(), slip);
    }
    followLines(screen.site(), slip);
}

const RegistrationToPay* registrationOf(const Arguments& arguments)
{
    const auto* registration = std::any_cast<RegistrationToPay>(&arguments.more);
    return registration && !registration->number.trimmed().isEmpty() ? registration : nullptr;
}

/// Every new slip of a window opened for a member is the member's, as the first is.
void startPayment(Screen& screen, Row& header)
{
    startPayment(screen.site(), header);
    header[paycharge.ctmno] = screen.arguments().member.trimmed();
    takeMemberParticulars(screen.db(), header);
}

/// What the window brings on the first new slip, where it was opened for it.
void startForMember(Screen& screen, bool pullsEverything)
{
    if (!screen.isNew())
        return;
    Document& slip = screen.document();
    if (const RegistrationToPay* registration = registrationOf(screen.arguments())) {
        bringRegistrationLines(screen.site(), slip, registration->number);
        noteDebt(screen.db(), slip);
    } else if (pullsEverything) {
        pull(screen, true);
        if (slip[paychai].empty())
            addDefaultLine(screen.site(), slip);
    }
    followLines(screen.site(), slip);
}

Verdict prepare(Screen& screen, Document& slip)
{
    preparePayment(screen.site(), slip);
    const bool asks = asksOverTotals(screen.site(), slip);
    // The question stands over the totals that it compares, as the save will make them; without it, the save shows
    // them as it stored them.
    if (asks && slip.header.isNew())
        noteDebt(screen.db(), slip);
    for (const NumberColumn* total :
         {&paycharge.cashpay, &paycharge.totpay, &paycharge.amount, &paycharge.tax, &paycharge.totamo, &paycharge.amo1,
          &paycharge.tax1, &paycharge.tamo1, &paycharge.totdebt})
        screen[*total] = slip.header[*total];
    // These two stops come after the slip's number is taken, which they leave used: the next save takes another.
    if (asks) {
        screen.refresh();
        if (!screen.ask("Y 沖帳總計不等於應收總計,是否存檔")) {
            screen.useUpNumber();
            return Refusal{"S放棄存檔,請修改沖帳資料!"};
        }
    }
    const Verdict voucherNumbering = checkVoucherNumbering(screen.site());
    if (voucherNumbering.refused())
        screen.useUpNumber();
    return voucherNumbering;
}

/// Saves the slip, and once it is stored shows its lines' charge lines as the save left them.
void saveShowingChargeLines(RecordScreen& screen)
{
    const auto stored = std::make_shared<std::map<QString, Rows>>();
    screen.save = [stored](Screen& open, Transaction& tx, Document& slip) {
        PaymentOptions options = fullPaymentOptions;
        options.inRecordSave = true;
        stored->clear();
        options.chargeLinesStored = stored.get();
        return savePayment(tx, open.site(), slip, options);
    };
    // A new slip's charge lines, which the save reads again under the writer lock, and the move of the voucher's
    // counter go with the number's statement.
    screen.readAhead = [](Screen& open, Transaction& tx, const Document& slip) {
        if (slip.header.isNew())
            ChargeLedger(tx).sendAhead(slip[paychai]);
        sendPaymentNumbersAhead(tx, open.site(), slip, fullPaymentOptions);
    };
    screen.saved = [stored](Screen& open, const Document&, bool) {
        showChargeLinesStored(open, std::exchange(*stored, {}));
    };
}

Button printButton(QString caption, QString reportId, MenuCell cell)
{
    const auto hasSlip = [](Row& header) { return !header.isNew(); };
    // The invoice run numbers the slip and marks it printed, which the slip on screen must show when it is back.
    const auto print = [open = printWith(std::move(reportId), cell)](Screen& screen, Row& header) {
        open(screen, header);
        reloadRecord(screen);
    };
    return Button{std::move(caption), print}.icon("print").whileViewing().enabledIf(hasSlip);
}

// clang-format off
Element paymentLines(const Site& site)
{
    const Settings& settings = site.settings();
    const bool withGoods = settings[setting::paymentHasGoods];
    const bool withClasses = settings[setting::courseModule];
    const bool taxTyped = settings[setting::taxEditable];
    PaymentColumns column(site.decimals().amount);
    return Lines{paychai_v, {
        column.number,
        column.chargeSlip,
        column.item.left(onLine(offerStandardAmount)),
        column.itemName,
        column.dueDate,
        Code{"品項代號", paychai.goodno, reference::goods()}.width(10).visibleIf(withGoods),
        column.charged,
        column.open,
        Field{"數量", paychai.tradeqty}.quantity().width(6).changed(onLine(priceLine)).visibleIf(withGoods),
        Field{"單價", paychai.gprice}.price().width(9).changed(onLine(priceLine)).visibleIf(withGoods),
        column.applied.changed(onLine(followLineAmount)),
        Shown{"期別", ofChargeLine([](const Row& line) { return line[chargei.tno]; })}.width(4),
        Field{"外加稅金", paychai.taxprice}.amount().width(8).changed(addUp).enabledIf(taxTyped),
        Field{"外加未稅金額/內含稅額", paychai.saleprice}.amount().width(10).changed(addUp).enabledIf(taxTyped),
        column.closes,
        column.note,
        Code{"編組代號", paychai.groupno, reference::memberGroup()},
        Field{"班別代號", paychai.sclassno}.readOnly().visibleIf(withClasses),
        Shown{"班別名稱", sclass.scname, sclass.sclassno, paychai.sclassno}.width(16).visibleIf(withClasses),
        Field{"課程代號", paychai.schjno}.readOnly().visibleIf(withClasses),
        Shown{"課程名稱", schjob.schjname, schjob.schjno, paychai.schjno}.width(16).visibleIf(withClasses),
    }}.removed(onSlip(followLines)).copied(onSlip(followLines));
}

Element refundLinks()
{
    const auto ofRefund = [](QString caption, const Column& column) {
        return Shown{std::move(caption), column, chargeb.tradeno, paychaib.tradeno};
    };
    return Lines{paychaib_v, {
        Code{"退費單號", paychaib.tradeno, reference::refundSlip()},
        ofRefund("退費日期", chargeb.datadate),
        ofRefund("收費單號", chargeb.otradeno),
        ofRefund("退費金額", chargeb.tamount).amount(),
        Tick{"是否沖帳", paychaib.cashmark},
    }};
}

/// The amounts paid take the slip's decimals as they are typed, and no finer fraction.
Element header(const Site& site)
{
    const auto openManner = [](Screen& screen) { screen.editRecordIn("cashmore"); };
    const bool taxTyped = site.settings()[setting::taxEditable];
    return Form{
        paymentNumber(), Field{"繳款日期", paycharge.datadate}.todayIfEmpty(),
        Field{"班別代號", paycharge.schno}.readOnly(), br,

        searchableMember(paycharge.ctmno, followMember), payerName(),
        Shown{"聯絡電話", ctm.tel1, ctm.ctmno, paycharge.ctmno}.width(16), figure("未繳", paycharge.tunpay), br,

        Horizontal{
            tender("本次收現", paycharge.cashpay),
            Button{"", openManner}.name("mannerbtn").icon("account_balance").tip("收款方式"), Stretch{},
        },
        Horizontal{tender("期　　票", paycharge.checkpay), chequeButton(), Stretch{}},
        tender("折　　讓", paycharge.dispay).changed(onSlip(keepDiscountAsTyped)),
        tender("退　　款", paycharge.backpay),
        tender("刷　　卡", paycharge.crdpay), br,

        Options{"稅       別", paycharge.taxmark, {"外加", "內含", "免稅"}}.changed(onSlip(followTaxKind)),
        figure("小計", paycharge.amount),
        Field{"稅金", paycharge.tax}.amount().width(11).changed(followTypedTax).enabledIf(taxTyped),
        figure("應沖總計", paycharge.totamo), figure("沖帳總計", paycharge.totpay), br,

        Field{"付款方式", paycharge.payment}.width(20), Field{"銀行帳號", paycharge.bkaccno}.width(16),
        Field{"銀行名稱", paycharge.bkname}.width(16), Field{"信用卡號", paycharge.crdno}.width(18),
        Field{"沖帳批號", paycharge.batchno}.phrase().width(14),
    };
}

Element pages(const Site& site)
{
    return Tabs{
        {"繳費明細", Vertical{
            paymentLines(site),
            Horizontal{
                Stretch{}, figure("繳費小計", paycharge.amo1), figure("外加稅金", paycharge.tax1),
                figure("繳費合計", paycharge.tamo1), figure("應繳總計", paycharge.totdebt),
            },
        }},
        {"退費明細", refundLinks()},
        {"備註說明", Vertical{Field{"", paycharge.remark}.phrase(), Horizontal{voucherNumber(site), Stretch{}}}},
    };
}

RecordScreen paymentSlip(const Opening& opening, bool pullsEverything)
{
    RecordScreen screen = paymentScreen(idlePaymentLine(opening.site.settings()));
    screen.form = Vertical{
        header(opening.site),
        Horizontal{
            pullButton("代未繳單\\<G", [pullsEverything](Screen& open) { pull(open, pullsEverything); }),
            spreadButton("沖繳費單\\<F", onSlip(spreadPayment)),
            barcodeReader("讀條碼\\<B", followBarcode),
            Stretch{},
            Field{"發票號碼", paycharge.recpno}.capitals(), Label{"發票狀況"},
            Tick{"已列印", paycharge.rpmark}.readOnly(), Tick{"已作廢", paycharge.outmark}.readOnly(),
            printButton("印收據\\<P", "preceipt", receiptCell), printButton("印發票\\<T", "paytax", invoiceRunCell),
        },
        pages(opening.site),
    };
    screen.opened = [pullsEverything](Screen& open) { startForMember(open, pullsEverything); };
    screen.started = [](Screen& open, Row& slip) { startPayment(open, slip); };
    screen.prepare = prepare;
    saveShowingChargeLines(screen);
    screen.savesAsHeld = true;
    screen.wording = Wording::OwnSave;
    screen.window.placement = opening.rights.allows(Right::New) ? Placement::Dialog : Placement::Window;
    return screen;
}
// clang-format on

/// Opened for a member, it starts a new slip, and where the site wants that, with all the member owes.
/// With `startNew` as well it starts an empty one, and with a RegistrationToPay one of that registration's fees.
std::unique_ptr<Screen> openPaymentSlip(Opening opening)
{
    Arguments& arguments = opening.arguments;
    const bool forMember = !arguments.member.trimmed().isEmpty();
    const bool forRegistration = registrationOf(arguments);
    const bool pullsEverything =
        forMember && !arguments.startNew && !forRegistration && opening.site.settings()[setting::paymentPullsUnpaid];
    arguments.startNew = arguments.startNew || forMember || forRegistration;
    return makeScreen(opening, paymentSlip(opening, pullsEverything));
}

} // namespace

void addPaymentSlipScreen(Registry& registry)
{
    registry.addFactory("paycharge2", openPaymentSlip);
}

} // namespace kesta
