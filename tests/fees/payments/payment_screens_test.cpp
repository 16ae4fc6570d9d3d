#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/screens/payments_screens.h"
#include "framework/screens/screens.h"
#include "platform/db/engine/engine_counts.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

const Date lastMonth(2026, 2, 16), nextMonth(2026, 4, 16);

class PaymentScreens : public SiteTest, public FeeBooks {
protected:
    PaymentScreens() : FeeBooks(static_cast<Workstation&>(*this)) {}
    void TearDown() override { EXPECT_THAT(moneyFaults(db), testing::IsEmpty()); }

    QString column(const QString& caption) { return clerk.column(caption).join(' '); }

    /// 1,050 and 2,100 of M1's charges, paid by cash, cheque, card, discount and the refund of 200.
    void takeMixedPayment()
    {
        postToCashBook();
        raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}, {"C", 500, nextMonth}});
        raiseRefund("B1", "M1", 200);
        raiseRefund("B2", "M1", 70);
        clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
        EXPECT_EQ(column("目前未收"), "1,050 2,100");
        clerk.type("本次收現", "800").type("期　　票", "1050").type("折　　讓", "100").type("退　　款", "200");
        clerk.type("刷　　卡", "1000").press("chequebtn").type("票據號碼", "AB123").enter({"", "", "臺灣銀行"});
        clerk.type("預計兌現天數", "3").press("確定").press("沖繳費單");
        clerk.turnTo("退費明細").typeCell(0, "是否沖帳", "V").turnTo("繳費明細");
        clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    }

    /// The screens that print are only noted, but where a test gives an invoice number the run stamps it on the slip.
    void addPrintingScreens(Registry& registry)
    {
        for (const QString id : {"preceipt", "paytax"}) {
            registry.add(id, [this, id](const Opening& opening) {
                printed = opening.arguments;
                if (id == "paytax" && !invoiceNumber.isEmpty()) {
                    Transaction tx(db);
                    tx.update(paycharge, {{paycharge.recpno, invoiceNumber}, {paycharge.rpmark, 1}},
                              paycharge.cashino == opening.arguments.key);
                    tx.commit();
                }
                return Dialog{.caption = "列印", .form = Label{"列印"}};
            });
        }
    }

    /// 157, 75.4 and three lines of 33.33 that M1 owes: 332.39, finer than a till of 0 or 1 decimals takes.
    void oweFiveLines()
    {
        raiseCharge("C1", "M1", {{"A", 157}, {"B", Decimal::fromScaled(754, 1)}});
        raiseCharge("C2", "M1", {{"B", Decimal::fromScaled(3333, 2)}, {"C", Decimal::fromScaled(3333, 2)}});
        raiseCharge("C3", "M1", {{"B", Decimal::fromScaled(3333, 2)}});
    }
    Clerk& bringWhatIsOwed() { return clerk.press("新增").type("會員代號", "M1").press("代未繳單").press("確定"); }
    QString tenders() const { return stored({paycharge.cashpay, paycharge.dispay, paycharge.totpay}); }

    /// Leaves the payment screen for the charge slip screen, acts there and comes back.
    Clerk& onChargeSlip(const std::function<void(Clerk&)>& act)
    {
        clerk.press("closebtn").open("charge");
        act(clerk);
        return clerk.press("closebtn").open("paycharge2");
    }

    Arguments printed;
    QString invoiceNumber;
    /// The keys whose paid lines a test deleted or re-keyed, and those that they took.
    Clerk clerk{*this,
                {addChargeScreens, addPaymentSlipScreen, addSmallPaymentScreens, addBatchSettlementScreen,
                 addPaymentDialogs, [this](Registry& registry) { addPrintingScreens(registry); }}};
};
KESTA_ON_BOTH_ENGINES(PaymentScreens);

TEST_P(PaymentScreens, PaymentsDeletedTheNewestOrTheOldestFirstGiveBackEachWhatItPaidAndTheirVouchers)
{
    postToCashBook();
    raiseCharge("C1", "M1", {{"A", 1000}, {"B", 500}});
    const auto pay = [&](int cash) {
        bringWhatIsOwed().type("本次收現", QString::number(cash)).press("沖繳費單");
        clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
        return clerk.text("繳款單號");
    };
    clerk.open("paycharge2");
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
        QStringList payments{pay(300), pay(400), pay(500)};
        EXPECT_EQ(paid(), "1000* 200");
        EXPECT_EQ(db.count(from(cash)), 3);
        // What is paid on each line once the payments before it in the order of deletion have gone.
        const QStringList left =
            newestFirst ? QStringList{"700 0", "300 0", "0 0"} : QStringList{"700 200", "300 200", "0 0"};
        if (newestFirst)
            std::ranges::reverse(payments);
        for (int deleted = 0; deleted < 3; ++deleted) {
            clerk.press("closebtn").open("paycharge2", {.key = payments[deleted]});
            clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
            EXPECT_EQ(paid(), left[deleted]) << qPrintable(payments[deleted]);
            EXPECT_EQ(db.count(from(cash)), 2 - deleted);
            EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
        }
    }
}

TEST_P(PaymentScreens, AMixedPaymentIsSavedEditedAndDeleted)
{
    takeMixedPayment();
    EXPECT_EQ(paid(), "1050* 2100* 0");
    EXPECT_EQ(stored({paycharge.cashino, paycharge.totpay, paycharge.amount, paycharge.tax, paycharge.totamo,
                      paycharge.totdebt, paycharge.payment, paycharge.paydate, paycharge.pcashdate, paycharge.cashno}),
              "P00001 3150 3000 150 3150 3150 轉帳 2026-03-16 2026-03-19 V00001");
    EXPECT_EQ(stored({cashi.tpricea, cashi.checkno, cashi.paybank}), "1050 AB123 臺灣銀行 / 2100 - -");
    EXPECT_EQ(stored({chargeb.paymark}), "2 / 1");
    clerk.press("印發票").press("離開");
    EXPECT_EQ(printed.key, "P00001");
    EXPECT_EQ(printed.cell, (MenuCell{8, 7}));

    clerk.press("修改").press("沖繳費單").acknowledge("新增狀態才可使用本功能");
    // Passing through the item code keeps the amount typed; B's standard amount is 0.
    clerk.typeCell(1, "本次沖帳", "1050").goToCell(1, "科目代號").enter({""});
    clerk.press("存檔").answer("沖帳總計不等於應收總計", Answer::No).acknowledge("放棄存檔");
    EXPECT_EQ(paid(), "1050* 2100* 0");
    clerk.type("期　　票", "0").choose("稅       別", "內含").press("存檔");
    EXPECT_EQ(paid(), "1050* 1050 0");
    EXPECT_EQ(stored({paycharge.amount, paycharge.tax, paycharge.totamo}), "2100 0 2100");
    EXPECT_EQ(stored({cash.tradeno, cash.tpricea}), "V00001 2100");

    clerk.press("修改").press("代未繳單").answer("是否刪除重新抓入", Answer::Yes).press("離開").turnTo("退費明細");
    EXPECT_EQ(column("退費單號"), "B1 B2");
    EXPECT_EQ(column("是否沖帳"), "V ");
    clerk.key(Qt::Key_F4).press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0 0");
    EXPECT_EQ(stored({chargeb.paymark}) + stored({cash.tradeno}) + stored({paycharge.cashino}), "1 / 1");
}

/// A save shows the slip as it was stored, with each line's charge line as the save left it: as the slip shows
/// reopened, after a new slip, after an edit that closes one line short and pays another of its key, and after a new
/// slip that pays one of two lines of a key.
TEST_P(PaymentScreens, ASavedSlipShowsWhatReopeningItShows)
{
    const auto shown = [this] {
        QStringList boxes;
        for (const QString box : {"繳款單號", "繳款日期", "會員名稱", "未繳", "本次收現", "期　　票", "折　　讓",
                                  "退　　款", "刷　　卡", "小計", "稅金", "應沖總計", "沖帳總計", "付款方式"})
            boxes += clerk.text(box);
        for (const QString caption : {"收費單號", "科目代號", "應收金額", "目前未收", "本次沖帳", "結案", "結案說明"})
            boxes += column(caption);
        boxes += "繳費合計 " + clerk.text("繳費合計") + " 應繳總計 " + clerk.text("應繳總計");
        return boxes.join(" | ");
    };
    const auto reopened = [&] {
        const QString number = clerk.text("繳款單號");
        clerk.press("closebtn").open("paycharge2", {.key = number});
        return shown();
    };
    takeMixedPayment();
    QString afterSave = shown();
    EXPECT_EQ(afterSave, reopened());

    raiseCharge("C2", "M1", {{"A", 300}, {"A", 200}});
    clerk.press("修改").press("代未繳單").answer("是否刪除重新抓入", Answer::Yes).press("確定");
    clerk.typeCell(0, "本次沖帳", "250").typeCell(0, "結案", "V").typeCell(1, "本次沖帳", "200");
    clerk.type("本次收現", "250").type("期　　票", "0").type("折　　讓", "0").type("刷　　卡", "0");
    clerk.press("存檔");
    afterSave = shown();
    EXPECT_EQ(afterSave, reopened());
    EXPECT_EQ(paid(), "0 0 0 250* 200*");

    // A new slip that pays the second of two lines of one key, which pays the first as the line's key finds it; what
    // that line owed before it is what the slip owes.
    raiseCharge("C3", "M2", {{"A", 100}, {"A", 60}});
    clerk.press("新增").type("會員代號", "M2").press("代未繳單").press("確定");
    clerk.typeCell(1, "本次沖帳", "60").type("本次收現", "60").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    afterSave = shown();
    EXPECT_EQ(afterSave, reopened());
    EXPECT_THAT(afterSave.toStdString(), testing::HasSubstr("繳費合計 60 應繳總計 60"));
}

TEST_P(PaymentScreens, TheLinesFiguresFollowTheirChargeLinesOnceTheClerkActsOrAnythingIsWritten)
{
    raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    EXPECT_EQ(column("應收金額"), "1,050 2,100");
    // Another workstation corrects a charge: the lines show it at the clerk's next key.
    Database other(site.location(), db.containers());
    Transaction correction(other);
    correction.update(chargei, {{chargei.amount, 1200}}, chargei.itemno == "A");
    correction.commit();
    clerk.type("本次收現", "3300");
    EXPECT_EQ(column("應收金額") + " / " + column("目前未收"), "1,200 2,100 / 1,200 2,100");
    // The save's own writes show at once.
    clerk.press("沖繳費單").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(paid(), "1200* 2100*");
    EXPECT_EQ(column("目前未收"), "0 0");
}

TEST_P(PaymentScreens, APaymentIsTakenByKeyboardAndShowsItsInvoice)
{
    raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    invoiceNumber = "AB12345678";
    clerk.open("paycharge2").key(Qt::Key_A, Qt::AltModifier).type("會員代號", "M1");
    clerk.key(Qt::Key_G, Qt::AltModifier).press("確定").type("本次收現", "3150").key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(column("本次沖帳"), "1,050 2,100");
    clerk.key(Qt::Key_F3).answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "1050* 2100*");

    clerk.key(Qt::Key_P, Qt::AltModifier).press("離開");
    EXPECT_EQ(printed.cell, (MenuCell{3, 7}));
    clerk.key(Qt::Key_T, Qt::AltModifier).press("離開");
    EXPECT_EQ(printed.key, "P00001");
    EXPECT_EQ(clerk.text("發票號碼") + ' ' + clerk.text("已列印"), "AB12345678 V");
}

// What the clerk types at once after the click or the Down that brings the caret to a line's amount replaces it whole.
TEST_P(PaymentScreens, TheFirstKeyTypedAtOnceInALineIsKept)
{
    clerk.open("paycharge2");
    QStringList paidLines;
    for (int run = 0; run < 20; ++run) {
        raiseCharge(QString("C%1").arg(run), "M1", {{"A", 1050}, {"B", 2100}});
        bringWhatIsOwed().clickThenType(0, "本次沖帳", "1050").keyThenType(Qt::Key_Down, "2100");
        clerk.type("本次收現", "3150").press("存檔").answer("存檔完成,是否繼續", Answer::No);
        paidLines << "1050"
                  << "2100";
        EXPECT_EQ(stored({paychai.tpay}), paidLines.join(" / ")) << run;
    }
}

TEST_P(PaymentScreens, TotalsFollowABarcodeADeletedLineAndAPick)
{
    raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    raiseCharge("C2", "M1", {{"C", 210}});
    clerk.open("paycharge2").press("新增").press("代未繳單").acknowledge("未輸入會員代號");
    clerk.goToCell(0, "收費單號").key(Qt::Key_F2).acknowledge("請輸入會員代號");
    clerk.press("barcodebtn").enter({"C9"}).acknowledge("無此收費單號").enter({"C1"});
    EXPECT_FALSE(clerk.isShown("條碼編號"));
    EXPECT_EQ(clerk.text("會員名稱") + clerk.text("本次收現") + ' ' + clerk.text("稅金"), "王小明3,150 150");

    clerk.goToCell(0, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(clerk.text("稅金") + ' ' + clerk.text("應沖總計") + ' ' + clerk.text("未繳"), "100 2,100 2,100");
    clerk.goToCell(1, "收費單號").key(Qt::Key_F2).pick("C2").typeCell(1, "本次沖帳", "105").typeCell(1, "結案", "V");
    clerk.type("本次收現", "2205").press("存檔").answer("是否繼續", Answer::Yes);
    EXPECT_EQ(paid(), "0 2100* 105*");
    EXPECT_EQ(stored({paychai.line_no, paychai.saleprice, paychai.taxprice}), "1 2000 100 / 2 100 5");
    EXPECT_EQ(clerk.text("繳款單號"), "P00002");
}

TEST_P(PaymentScreens, OpenedForAMemberItBringsWhatIsOwed)
{
    site.settings().set(setting::paymentPullsUnpaid, true);
    site.settings().set(setting::defaultPaymentItem, "A");
    site.settings().set(setting::zeroPaidTakesLineSum, true);
    raiseCharge("C1", "M1", {{"B", 300, nextMonth}, {"A", 600, lastMonth}});
    const auto leave = [&] { clerk.key(Qt::Key_F4).press("closebtn"); };

    clerk.open("paycharge2", {.member = "M1"});
    EXPECT_EQ(column("應收金額"), "600 300");
    leave();
    clerk.open("paycharge2", {.member = "M1", .startNew = true});
    EXPECT_EQ(clerk.text("會員代號") + column("應收金額"), "M1");
    leave();

    Transaction tx(db);
    tx.update(chargei, {{chargei.regidno, "R1"}, {chargei.sclassno, "K1"}, {chargei.clsmark, 1}}, {});
    tx.commit();
    clerk.open("paycharge2", {.member = "M1", .more = RegistrationToPay{"R1"}});
    EXPECT_EQ(clerk.text("應繳總計"), "600");
    clerk.typeCell(0, "本次沖帳", "600").press("存檔").answer("是否繼續", Answer::No).press("closebtn");

    clerk.open("paycharge2", {.member = "M2"}).press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(stored({paychai.tradeno, paychai.tpay, paychai.insource}), "C1 600 學費 / - 1050 -");
    EXPECT_EQ(stored({paycharge.cashpay}), "600 / 1050");
}

TEST_P(PaymentScreens, TheQuestionOfUnequalTotalsStandsOverTheTotalsItCompares)
{
    site.settings().set(setting::zeroPaidTakesLineSum, true);
    site.settings().set(setting::taxEditable, true);
    raiseCharge("C1", "M1", {{"A", 300}});
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    clerk.typeCell(0, "本次沖帳", "300").type("稅金", "20").press("存檔");
    // Nothing was paid, so the save takes the lines' sum as cash before it compares.
    EXPECT_EQ(clerk.text("本次收現") + ' ' + clerk.text("沖帳總計") + ' ' + clerk.text("應沖總計"), "300 300 306");
    clerk.answer("沖帳總計不等於應收總計", Answer::No).acknowledge("放棄存檔");
    EXPECT_EQ(db.count(from(paycharge)), 0);
}

/// The two stops that come after the slip has its number use it up, and the slip's box shows the next; a refusal of
/// the save's own checks leaves it for the next save.
TEST_P(PaymentScreens, OnlyTheStopsAfterTheNumberUseItUp)
{
    postToCashBook();
    raiseCharge("C1", "M1", {{"A", 300}, {"B", 200}});
    addRow(badrecp, {{badrecp.recpno, "AB00000160"}});
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    EXPECT_EQ(clerk.text("繳款單號"), "P00001");
    clerk.type("本次收現", "300").press("存檔").answer("沖帳總計不等於應收總計", Answer::No).acknowledge("放棄存檔");
    EXPECT_EQ(clerk.text("繳款單號"), "P00002");

    site.settings().set(setting::cashVoucherNumbers.mode, '1');
    clerk.type("本次收現", "500").press("沖繳費單").press("存檔").acknowledge("請先設定為流水號");
    EXPECT_EQ(clerk.text("繳款單號"), "P00003");
    site.settings().set(setting::cashVoucherNumbers.mode, '0');

    // A voided invoice number is refused inside the save, which leaves the number as it was.
    clerk.goTo("發票號碼").keys("AB00000160").key(Qt::Key_F3).acknowledge("已作廢,不可重複使用");
    EXPECT_EQ(clerk.text("繳款單號"), "P00003");
    // The caret is back in the box, all of it selected.
    clerk.keys("X");
    EXPECT_EQ(clerk.text("發票號碼"), "X");
    clerk.type("發票號碼", "").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(stored({paycharge.cashino}), "P00003");
    EXPECT_EQ(db.lookUp(mqseqno.paychaseq, {}), "P00003");
}

// The voucher's number is taken as the slip's own is, on a server in the round trip of the save's beginning; a save
// refused inside its transaction, a slip that posts no voucher, and a number typed at another desk leave the vouchers
// numbered without a gap or a number twice.
TEST_P(PaymentScreens, VouchersAreNumberedOnWithTheirSlipsWhateverSavesFallBetween)
{
    postToCashBook();
    addRow(badrecp, {{badrecp.recpno, "AB00000160"}});
    clerk.open("paycharge2");
    const auto pay = [&](const QString& slip, int amount) {
        raiseCharge(slip, "M1", {{"A", amount}});
        clerk.press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
        clerk.type("本次收現", QString::number(amount)).press("沖繳費單");
        const EngineCounts before = engineCounts();
        clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
        return (engineCounts() - before).roundTrips;
    };
    const int wire = db.answersOverTheWire() ? 2 : 0;
    pay("C1", 100);
    EXPECT_EQ(pay("C2", 200), wire);

    raiseCharge("C3", "M1", {{"A", 300}});
    clerk.press("新增").type("會員代號", "M1").press("代未繳單").press("確定").type("本次收現", "300");
    clerk.press("沖繳費單").type("發票號碼", "AB00000160").press("存檔").acknowledge("已作廢,不可重複使用");
    clerk.type("發票號碼", "").press("存檔").answer("存檔完成,是否繼續", Answer::No);

    site.settings().set(setting::paymentWritesVoucher, false);
    EXPECT_EQ(pay("C4", 400), wire);
    site.settings().set(setting::paymentWritesVoucher, true);
    EXPECT_EQ(pay("C5", 500), wire);
    addRow(cash, {{cash.tradeno, "V00005"}});
    pay("C6", 600);
    EXPECT_EQ(pay("C7", 700), wire);

    EXPECT_EQ(stored({paycharge.cashino, paycharge.cashno, paycharge.totpay}),
              "P00001 V00001 100 / P00002 V00002 200 / P00003 V00003 300 / P00004 - 400 / P00005 V00004 500 / "
              "P00006 V00006 600 / P00007 V00007 700");
    EXPECT_EQ(stored({cash.tradeno, cash.tpricea}),
              "V00001 100 / V00002 200 / V00003 300 / V00004 500 / V00005 0 / V00006 600 / V00007 700");
    EXPECT_EQ(db.lookUp(seqno.casseqno, {}), "V00007");
    EXPECT_EQ(db.lookUp(mqseqno.paychaseq, {}), "P00007");
}

TEST_P(PaymentScreens, AnEditedPaymentAtACoarseTillWaivesOnlyWhatItsLinesNowLeave)
{
    site.settings().set(setting::dropZeroPaymentLines, false);
    oweFiveLines();
    const struct {
        int decimals;
        const char *asked, *waived, *lineChanged, *credited;
    } cases[]{{0, "332", "0.39", "33", "332.06"}, {1, "332.3", "0.09", "33.3", "332.36"}};
    for (const auto& [decimals, asked, waived, lineChanged, credited] : cases) {
        SCOPED_TRACE(decimals);
        site.settings().set(setting::amountDecimals, decimals);
        clerk.open("paycharge2");
        // A discount typed after the spread is all the clerk's: none of it is taken for the spread's waiver.
        bringWhatIsOwed().type("本次收現", asked).press("沖繳費單").type("折　　讓", "0");
        clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
        EXPECT_EQ(tenders(), QString("%1 %2 332.39").arg(asked, waived));

        // A line taken off and the cash typed again: the waiver of the first save is no discount of the clerk's.
        clerk.press("修改").typeCell(4, "本次沖帳", "0").type("本次收現", "299").press("存檔");
        EXPECT_EQ(tenders(), "299 0.06 299.06");
        EXPECT_EQ(paid(), "157* 75.4* 33.33* 33.33* 0");
        clerk.press("修改").typeCell(4, "本次沖帳", lineChanged).type("本次收現", asked).press("存檔");
        EXPECT_EQ(tenders(), QString("%1 0.06 %2").arg(asked, credited));
        clerk.press("修改").press("存檔");
        EXPECT_EQ(tenders(), QString("%1 0.06 %2").arg(asked, credited));
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
        EXPECT_EQ(paid(), "0 0 0 0 0");

        // The same before any save: a line taken off and the cash typed again, then spread again or saved.
        bringWhatIsOwed().type("本次收現", asked).press("沖繳費單").typeCell(4, "本次沖帳", "0");
        clerk.type("本次收現", "299").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
        EXPECT_EQ(tenders(), "299 0 299");
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
        bringWhatIsOwed().type("本次收現", asked).press("沖繳費單").typeCell(4, "本次沖帳", "0");
        clerk.type("本次收現", "299").press("存檔").answer("存檔完成,是否繼續", Answer::No);
        EXPECT_EQ(tenders(), "299 0.06 299.06");
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
        EXPECT_EQ(paid(), "0 0 0 0 0");
        clerk.press("closebtn");
    }
}

TEST_P(PaymentScreens, WhatTheClerkTypesInAnAmountIsWhatIsStored)
{
    // The boxes take the site's decimals: a finer fraction, or at none the point, is refused at the key.
    raiseCharge("C1", "M1", {{"A", 100000}});
    const Columns typed{paycharge.cashpay, paycharge.checkpay, paycharge.dispay, paycharge.crdpay};
    const struct {
        int decimals;
        const char *shown, *stored;
    } cases[]{{0, "9,956", "9956"}, {1, "99.5", "99.5"}, {2, "99.56", "99.56"}};
    for (const auto& [decimals, shown, stored] : cases) {
        SCOPED_TRACE(decimals);
        site.settings().set(setting::amountDecimals, decimals);
        clerk.open("paycharge2");
        bringWhatIsOwed();
        for (const char* box : {"本次收現", "期　　票", "折　　讓", "刷　　卡"}) {
            clerk.type(box, "99.56");
            EXPECT_EQ(clerk.text(box), shown);
        }
        clerk.press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
        EXPECT_EQ(this->stored(typed), QString("%1 %1 %1 %1").arg(stored));
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes).press("closebtn");

        // The checkout's cash, and its lines at the older screens' decimals.
        site.settings().set(setting::cashDecimals, decimals);
        clerk.open("paycharge3").type("會員代號", "M1").enter({"99.56"});
        EXPECT_EQ(clerk.text("本次收現"), shown);
        clerk.typeCell(0, "本次沖帳", "99.56").press("確定結帳").press("結束作業");
        EXPECT_EQ(this->stored({paycharge.cashpay}) + ' ' + this->stored({paychai.tpay}), QString("%1 %1").arg(stored));
        Transaction tx(db);
        EXPECT_FALSE(deletePayment(tx, db.first(from(paycharge)).value()).refused());
        tx.commit();
    }
}

TEST_P(PaymentScreens, TotalsTooLargeForTheirColumnsAreRefusedInTheScreensWords)
{
    // Each line fits, but what the two owe together does not fit the slip's totals.
    raiseCharge("C1", "M1", {{"A", Decimal(60'000'000'000)}});
    raiseCharge("C2", "M1", {{"A", Decimal(60'000'000'000)}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "100").typeCell(1, "本次沖帳", "0").type("本次收現", "100");
    clerk.press("存檔");
    EXPECT_EQ(clerk.message(), "應繳總計的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(db.count(from(paycharge)), 0);
    EXPECT_EQ(paid(), "0 0");
    // Nothing typed is lost.
    EXPECT_EQ(clerk.text("本次收現") + ' ' + column("本次沖帳"), "100 100 0");
}

TEST_P(PaymentScreens, ACreditPastTheChargeLinesPaidColumnIsRefusedInTheScreensWords)
{
    raiseCharge("C1", "M1", {{"A", Decimal(60'000'000'000)}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "50000000000").type("本次收現", "50000000000");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "50000000000");
    // The slip's totals fit; what the line would then be paid does not.
    bringWhatIsOwed().typeCell(0, "本次沖帳", "60000000000").type("本次收現", "60000000000");
    clerk.press("存檔");
    EXPECT_EQ(clerk.message(), "收費單 C1 第 1 行的已繳金額的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(paid(), "50000000000");
    EXPECT_EQ(stored({paycharge.cashino}), "P00001");
    EXPECT_EQ(clerk.text("本次收現") + ' ' + column("本次沖帳"), "60,000,000,000 60,000,000,000");
    clerk.typeCell(0, "本次沖帳", "40000000000").type("本次收現", "40000000000");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "90000000000");
    EXPECT_EQ(stored({paycharge.cashino, paycharge.totpay}), "P00001 50000000000 / P00002 40000000000")
        << "no number used up";
    // An edit takes its own credit back before it deals it again, and is refused the same.
    clerk.press("修改").typeCell(0, "本次沖帳", "60000000000").type("本次收現", "60000000000").press("存檔");
    EXPECT_EQ(clerk.message(), "收費單 C1 第 1 行的已繳金額的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(paid(), "90000000000");

    // The batch settlement, whose amounts are typed too, stores none of its run.
    raiseCharge("C2", "M2", {{"A", Decimal(60'000'000'000)}});
    clerk.press("還原").press("新增").type("會員代號", "M2").press("代未繳單").press("確定");
    clerk.typeCell(0, "本次沖帳", "50000000000").type("本次收現", "50000000000");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    clerk.press("closebtn").open("payall").type("付款方式", "").choose("會員類別", "");
    clerk.press("帶入資料").press("收現全選").typeCell(0, "金額", "60000000000").press("savebtn");
    EXPECT_EQ(clerk.message(), "收費單 C2 第 1 行的已繳金額的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(paid(), "90000000000 50000000000");
    EXPECT_EQ(column("金額"), "60,000,000,000");
    EXPECT_EQ(db.count(from(paycharge)), 3);

    // The checkout, which keeps what was typed too.
    clerk.open("paycharge3").type("會員代號", "M2").enter({"60000000000"});
    clerk.typeCell(0, "本次沖帳", "60000000000").press("確定結帳");
    EXPECT_EQ(clerk.message(), "收費單 C2 第 1 行的已繳金額的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(clerk.text("本次收現") + ' ' + column("本次沖帳"), "60,000,000,000 60,000,000,000");
    EXPECT_EQ(paid(), "90000000000 50000000000");
    clerk.typeCell(0, "本次沖帳", "10000000000").press("確定結帳").press("結束作業");
    EXPECT_EQ(paid(), "90000000000 60000000000*");
    EXPECT_EQ(stored({paycharge.cashino}), "P00001 / P00002 / P00003 / P00004") << "no number used up";
}

TEST_P(PaymentScreens, ABatchWithASlipTooLargeForItsTotalsIsRefusedWholeInTheScreensWords)
{
    // The first member's slip fits; the second's two lines fit, but not what they credit together.
    raiseCharge("C1", "M1", {{"A", 100}});
    raiseCharge("C2", "M2", {{"A", Decimal(60'000'000'000)}});
    raiseCharge("C3", "M2", {{"B", Decimal(60'000'000'000)}});
    clerk.open("payall").type("付款方式", "").choose("會員類別", "").press("帶入資料").press("收現全選");
    clerk.press("savebtn");
    EXPECT_EQ(clerk.message(), "會員 M2 的收款總計的數值太大");
    clerk.acknowledge("的數值太大");
    EXPECT_EQ(db.count(from(paycharge)), 0);
    EXPECT_EQ(paid(), "0 0 0");
    EXPECT_EQ(column("金額") + " / " + column("選取"), "100 60,000,000,000 60,000,000,000 / V V V");
    // The member paid apart, the run goes through, numbered as though nothing had been refused.
    clerk.typeCell(2, "選取", "").press("savebtn").answer("是否繼續", Answer::No);
    EXPECT_EQ(stored({paycharge.cashino, paycharge.ctmno, paycharge.totpay}), "P00001 M1 100 / P00002 M2 60000000000");
}

TEST_P(PaymentScreens, TheWaiverOfAStoredSlipIsTakenBackWholeWhateverTheDecimalsNow)
{
    site.settings().set(setting::dropZeroPaymentLines, false);
    oweFiveLines();
    const auto atDecimals = [&](int decimals) -> Clerk& {
        site.settings().set(setting::amountDecimals, decimals);
        return clerk.press("修改");
    };
    site.settings().set(setting::amountDecimals, 0);
    clerk.open("paycharge2");
    bringWhatIsOwed().type("本次收現", "332").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(tenders(), "332 0.39 332.39");
    EXPECT_EQ(stored({paycharge.waived}), "0.39") << "stored apart, inside the discount";
    // Every edit keeps the identities of the slip's lines and of the charge lines, and records what it now pays.
    const QString identities = stored({paychai.lineid}) + " / " + stored({chargei.lineid});
    const auto keepsItsLedger = [&] {
        EXPECT_EQ(stored({paychai.lineid}) + " / " + stored({chargei.lineid}), identities);
        EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
    };
    // Each save takes back all that the last one waived, and waives only what the cash leaves at today's decimals:
    // no part of the old waiver is left as a discount, so the totals agree and nothing is asked.
    const struct {
        int decimals;
        const char *cash, *expected, *waived;
    } saves[]{{1, "332.3", "332.3 0.09 332.39", "0.09"},
              {2, "332.39", "332.39 0 332.39", "0"},
              // Set finer than the cents that the columns keep, the box takes the cents, and nothing is left to waive.
              {4, "332.3949", "332.39 0 332.39", "0"},
              {0, "332", "332 0.39 332.39", "0.39"}};
    for (const auto& [decimals, cash, expected, waived] : saves) {
        SCOPED_TRACE(decimals);
        atDecimals(decimals).type("本次收現", cash).press("存檔");
        EXPECT_EQ(tenders(), expected);
        EXPECT_EQ(stored({paycharge.waived}), waived);
        keepsItsLedger();
    }
    atDecimals(0).typeCell(4, "本次沖帳", "0").type("本次收現", "299").press("存檔");
    EXPECT_EQ(tenders(), "299 0.06 299.06");
    EXPECT_EQ(stored({paycharge.waived}), "0.06");
    keepsItsLedger();
    // Saved again unchanged at other decimals, the slip still settles what its lines credit.
    atDecimals(2).press("存檔");
    EXPECT_EQ(tenders(), "299 0.06 299.06");
    EXPECT_EQ(paid(), "157* 75.4* 33.33* 33.33* 0");
    keepsItsLedger();
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);

    // Paid at a whole unit, then the cash typed as the lines credit it at two decimals: the waiver is gone whole.
    site.settings().set(setting::amountDecimals, 0);
    bringWhatIsOwed()
        .type("本次收現", "332")
        .press("沖繳費單")
        .typeCell(3, "本次沖帳", "0")
        .typeCell(4, "本次沖帳", "0");
    clerk.type("本次收現", "265").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(tenders(), "265 0.73 265.73");
    atDecimals(2).type("本次收現", "265.73").press("存檔");
    EXPECT_EQ(tenders(), "265.73 0 265.73");
    EXPECT_EQ(paid(), "157* 75.4* 33.33* 0 0");
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);

    // A discount typed to the whole unit at two decimals is stored as a waiver at none would be: saved again as it
    // stands, it is kept, for only that reading settles what the lines credit.
    bringWhatIsOwed().type("本次收現", "332.39").press("沖繳費單").type("本次收現", "332").type("折　　讓", "0.39");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    clerk.press("修改").press("存檔");
    EXPECT_EQ(tenders(), "332 0.39 332.39");
    EXPECT_EQ(stored({paycharge.waived}), "0") << "the clerk's discount";
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0 0 0 0");
}

TEST_P(PaymentScreens, ABatchSlipAndACheckoutEditedWaiveOnlyWhatTheirLinesNowLeave)
{
    site.settings().set(setting::amountDecimals, 0);
    site.settings().set(setting::cashDecimals, 0);
    oweFiveLines();
    // The batch cuts each line down to the decimals, which waives more than a unit.
    clerk.open("payall").type("付款方式", "").choose("會員類別", "").press("帶入資料").press("收現全選");
    clerk.press("savebtn").answer("是否繼續", Answer::No);
    EXPECT_EQ(tenders(), "331 1.39 332.39");
    // At a decimal more, all the cuts come back: the cash that the till now asks waives only what it leaves.
    site.settings().set(setting::amountDecimals, 1);
    clerk.open("paycharge2").key(Qt::Key_F4).press("修改").type("本次收現", "332.3").press("存檔");
    EXPECT_EQ(tenders(), "332.3 0.09 332.39");

    site.settings().set(setting::amountDecimals, 0);
    clerk.press("修改").typeCell(4, "本次沖帳", "0");
    clerk.type("本次收現", "299").press("存檔");
    EXPECT_EQ(tenders(), "299 0.06 299.06");

    // The checkout shows no discount: a waiver that it kept would be seen nowhere.
    clerk.press("closebtn").open("paycharge3").key(Qt::Key_F4).press("修改").typeCell(3, "本次沖帳", "0");
    clerk.type("本次收現", "265").press("確定結帳").press("結束作業");
    EXPECT_EQ(tenders(), "265 0.73 265.73");
    EXPECT_EQ(paid(), "157* 75.4* 33.33* 0 0");

    clerk.open("paycharge2").key(Qt::Key_F4).press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0 0 0 0");
}

TEST_P(PaymentScreens, ALinePayingNothingIsTakenBackFromTheChargeLineItReached)
{
    site.settings().set(setting::dropZeroPaymentLines, false);
    raiseCharge("C00001", "M1", {{"B", 0}, {"B", 0}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "800").type("本次收現", "800").press("存檔");
    clerk.answer("存檔完成,是否繼續", Answer::No);
    // Money spreads over the lines of one key, and the line that pays nothing reaches the first of them.
    const Columns lines{chargei.amount, chargei.payamo, chargei.clsmark};
    EXPECT_EQ(stored(lines), "0 0 1 / 0 800 0");

    clerk.press("closebtn").open("charge").press("修改").typeCell(0, "金額", "200");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_EQ(stored(lines), "200 0 1 / 0 800 0");

    clerk.press("closebtn").open("paycharge2").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(stored(lines), "200 0 0 / 0 0 0");
}

TEST_P(PaymentScreens, ALineClosedShortThatABarcodeBringsIsTheLinePaid)
{
    raiseCharge("C00001", "M1", {{"B", 900}, {"B", 357}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "700").typeCell(0, "結案", "V");
    clerk.goToCell(1, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.type("本次收現", "700").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const Columns lines{chargei.amount, chargei.payamo, chargei.clsmark};
    EXPECT_EQ(stored(lines), "900 700 1 / 357 0 0");

    // The barcode brings the 200 left on the first line as well as the second line's 357.
    clerk.press("新增").press("barcodebtn").enter({"C00001"});
    EXPECT_EQ(column("本次沖帳") + ' ' + clerk.text("本次收現"), "200 357 557");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(stored(lines), "900 900 1 / 357 357 1");

    // Taken back, the first line is open again with what it had before, as any line closed short is.
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(stored(lines), "900 700 0 / 357 0 0");
}

TEST_P(PaymentScreens, AnEditPutsTheMoneyOfTheLinesItKeepsBackWhereItWas)
{
    raiseCharge("C00001", "M1", {{"B", 300}, {"B", 300}, {"C", 100}});
    clerk.open("paycharge2");
    bringWhatIsOwed().type("本次收現", "700").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    // The first line is raised after the payment, which keeps what it paid: the line is closed with 200 left.
    clerk.press("closebtn").open("charge").press("修改").typeCell(0, "金額", "500");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    const Columns lines{chargei.amount, chargei.payamo, chargei.clsmark};
    EXPECT_EQ(stored(lines), "500 300 1 / 300 300 1 / 100 100 1");

    // Saved again with nothing changed, and with only the line of C changed, B's money stays on the lines it was on,
    // where applied anew the first would take 200 of what the second was paid. Its lines are marked as the
    // payment's lines leave them: the first, not ticked, is open with what it has left.
    clerk.press("closebtn").open("paycharge2").press("修改").press("存檔");
    EXPECT_EQ(stored(lines), "500 300 0 / 300 300 1 / 100 100 1");
    clerk.press("修改").typeCell(2, "本次沖帳", "60").type("本次收現", "660").press("存檔");
    EXPECT_EQ(stored(lines), "500 300 0 / 300 300 1 / 100 60 0");
    // A line of B changed pays first the line that it paid before, while the other goes back where it was.
    clerk.press("修改").typeCell(1, "本次沖帳", "250").type("本次收現", "610").press("存檔");
    EXPECT_EQ(stored(lines), "500 300 0 / 300 250 0 / 100 60 0");
}

TEST_P(PaymentScreens, APaymentOfAChargeSlipEditedSinceIsEditedAndDeletedDownToNothing)
{
    const Date due(2026, 3, 16);
    const auto editing = [](std::function<void(Clerk&)> edit) {
        return [=](Clerk& clerk) {
            edit(clerk.press("修改"));
            clerk.press("存檔").answer("存檔完畢", Answer::No);
        };
    };
    const auto secondLine = [&](const char* caption, const char* value) {
        return editing([=](Clerk& clerk) { clerk.typeCell(1, caption, value); });
    };
    const struct {
        const char* edit;
        std::function<void(Clerk&)> onChargeSlip;
        // What each line is paid after the edit, then after the payment is saved again, ticked, changed, a line fewer
        // and deleted.
        QStringList paid;
    } cases[]{
        // The line that paid the deleted charge line, lowered, gives back off what went with it there, and puts none of
        // its amount on the other line of its key.
        {"line deleted",
         editing([](Clerk& clerk) { clerk.goToCell(1, "金額").key(Qt::Key_Delete, Qt::ControlModifier); }),
         {"300* 100*", "300* 100*", "300* 100*", "300* 100*", "0 100*", "0 0"}},
        {"item changed",
         secondLine("科目代號", "A"),
         {"300* 300* 100*", "300* 300* 100*", "300* 300* 100*", "300* 250 100*", "0 250 100*", "0 0 0"}},
        {"due date changed",
         secondLine("預計收款日", "2026/04/01"),
         {"300* 300* 100*", "300* 300* 100*", "300* 300* 100*", "300* 250 100*", "0 250 100*", "0 0 0"}},
        // The payments of the key that the line joined take back only what they put on it, and its own take back
        // theirs.
        {"item changed to a key that has lines before it",
         editing([](Clerk& clerk) { clerk.typeCell(2, "科目代號", "B"); }),
         {"300* 300* 100*", "300* 300* 100*", "300* 300* 100*", "300* 250 100*", "0 250 100*", "0 0 0"}},
        // Paid past its amount, or short of it, the line is no longer closed by the payment that paid it exactly.
        {"lowered below paid",
         secondLine("金額", "200"),
         {"300* 300* 100*", "300* 300 100*", "300* 300 100*", "350 200* 100*", "50 200* 100*", "0 0 0"}},
        {"raised",
         secondLine("金額", "400"),
         {"300* 300* 100*", "300* 300 100*", "300* 300 100*", "300* 250 100*", "0 250 100*", "0 0 0"}},
        {"line of the key added",
         editing([](Clerk& clerk) {
             clerk.typeCell(3, "科目代號", "B").typeCell(3, "金額", "300").typeCell(3, "預計收款日", "2026/03/16");
         }),
         {"300* 300* 100* 0", "300* 300* 100* 0", "300* 300* 100* 0", "300* 250 100* 0", "0 250 100* 0", "0 0 0 0"}},
        {"slip deleted",
         [](Clerk& clerk) { clerk.press("刪除").answer("是否確定刪除", Answer::Yes); },
         {"", "", "", "", "", ""}},
    };
    for (const auto& [edit, act, paidAfter] : cases) {
        SCOPED_TRACE(edit);
        raiseCharge("C1", "M1", {{"B", 300}, {"B", 300}, {"C", 100}});
        clerk.open("paycharge2");
        bringWhatIsOwed()
            .type("本次收現", "700")
            .press("沖繳費單")
            .press("存檔")
            .answer("存檔完成,是否繼續", Answer::No);
        onChargeSlip(act);
        EXPECT_EQ(paid(), paidAfter[0]);

        // The money that went with a charge line is taken off no other line, and comes back on none.
        clerk.press("修改").press("存檔");
        EXPECT_EQ(paid(), paidAfter[1]);
        clerk.press("修改").typeCell(0, "結案", "V").press("存檔");
        EXPECT_EQ(paid(), paidAfter[2]);
        clerk.press("修改").typeCell(1, "本次沖帳", "250").type("本次收現", "650").press("存檔");
        EXPECT_EQ(paid(), paidAfter[3]);
        clerk.press("修改").goToCell(0, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier);
        clerk.type("本次收現", "350").press("存檔");
        EXPECT_EQ(paid(), paidAfter[4]);
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
        EXPECT_EQ(paid(), paidAfter[5]);

        clerk.press("closebtn");
        Transaction tx(db);
        deleteChargeSlip(tx, "C1");
        tx.commit();
    }
}

TEST_P(PaymentScreens, APaidLineGivenOtherKeysAndBackGetsBackFromEachPaymentWhatItPutThere)
{
    const auto itemOfSecondLine = [&](const char* item) {
        onChargeSlip([=](Clerk& clerk) {
            clerk.press("修改").typeCell(1, "科目代號", item);
            clerk.press("存檔").answer("存檔完畢", Answer::No);
        });
    };
    const auto remove = [&](const char* number) {
        clerk.press("查詢").type("會員代號", "M1").press("確定").pick(number);
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    };
    const auto pay = [&](const char* cash, std::function<void(Clerk&)> lines = {}) {
        bringWhatIsOwed();
        if (lines)
            lines(clerk);
        else
            clerk.type("本次收現", cash).press("沖繳費單");
        clerk.type("本次收現", cash).press("存檔").answer("存檔完成,是否繼續", Answer::No);
    };

    // Both lines paid by one payment, the second given another fee item and its own again: deleted, the payment takes
    // back all that it paid, and the member owes both lines again.
    raiseCharge("C1", "M1", {{"A", 300}, {"B", 300}});
    clerk.open("paycharge2");
    pay("600");
    EXPECT_EQ(paid(), "300* 300*");
    itemOfSecondLine("A");
    itemOfSecondLine("B");
    EXPECT_EQ(paid(), "300* 300*");
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0");
    EXPECT_FALSE(db.exists(from(paychaic)));

    // Paid in part, given the key of the first line, paid up by a second payment and given its own key again: the
    // second payment takes back only what it put on the second line, never the first line's money.
    pay("500", [](Clerk& clerk) { clerk.typeCell(0, "本次沖帳", "300").typeCell(1, "本次沖帳", "200"); });
    EXPECT_EQ(paid(), "300* 200");
    itemOfSecondLine("A");
    pay("100");
    EXPECT_EQ(paid(), "300* 300*");
    itemOfSecondLine("B");
    remove("P00003");
    EXPECT_EQ(paid(), "300* 200");
    EXPECT_EQ(stored({paychaic.cashino, paychaic.amount}), "P00002 300 / P00002 200");
    remove("P00002");
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentScreens, ALineGivenAnotherItemAndBackKeepsWhatWentWithADeletedChargeLineThere)
{
    // Two lines of B paid 300 each, and the first deleted on its slip since: the payment line that paid it, given item
    // C and then B again, keeps its 300 with the deleted line, and puts none of it on C or on the other line of B.
    raiseCharge("C1", "M1", {{"B", 300}, {"B", 300}, {"C", 500}});
    clerk.open("paycharge2");
    bringWhatIsOwed().type("本次收現", "600").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "300* 300* 0");
    onChargeSlip([](Clerk& clerk) {
        clerk.press("修改").goToCell(0, "金額").key(Qt::Key_Delete, Qt::ControlModifier);
        clerk.press("存檔").answer("存檔完畢", Answer::No);
    });
    EXPECT_EQ(paid(), "300* 0");
    for (const char* item : {"C", "B"}) {
        SCOPED_TRACE(item);
        clerk.press("修改").typeCell(0, "科目代號", item).typeCell(0, "本次沖帳", "300").press("存檔");
        EXPECT_EQ(column("本次沖帳"), "300 300");
        EXPECT_EQ(paid(), "300* 0");
        // Its 300 with the deleted line and nothing on the first line of its key, and the other line's 300.
        EXPECT_EQ(stored({paychaic.amount}), "300 / 0 / 300");
    }
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0");
}

// One desk pays a charge slip while another edits it: the payment's save comes second, and names what the edit changed.
TEST_P(PaymentScreens, APaymentOfASlipThatAnotherDeskEditedMeanwhileIsSavedAsTheSlipNowStands)
{
    raiseCharge("C1", "M1", {{"A", 1500}, {"B", 600}, {"C", 200}});
    clerk.open("paycharge2");
    bringWhatIsOwed().type("本次收現", "2300").press("沖繳費單");
    const auto other = otherWorkstation();
    {
        Clerk there{*other, {addChargeScreens}};
        there.open("charge").press("修改").typeCell(0, "金額", "1000").typeCell(1, "科目代號", "C");
        there.press("存檔").answer("存檔完畢", Answer::No);
    }
    EXPECT_EQ(stored({chargei.itemno, chargei.amount}), "A 1000 / C 600 / C 200");
    clerk.press("存檔").acknowledge("收費單 C1 的科目 B 已被其他使用者刪除或更改,無法存檔");
    EXPECT_EQ(paid(), "0 0 0");
    EXPECT_FALSE(db.exists(from(paycharge)));

    // Without the line moved away, the payment would credit the line lowered past what it now charges.
    clerk.goToCell(1, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.type("本次收現", "1700").press("存檔").acknowledge("收費單 C1 的科目 A 已於其他工作站繳款,請重新查詢");
    EXPECT_FALSE(db.exists(from(paycharge)));

    clerk.press("還原");
    bringWhatIsOwed().type("本次收現", "1800").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "1000* 600* 200*");
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0 0");
}

TEST_P(PaymentScreens, AnEditPutsTheKeptLinesMoneyBackBeforeItDealsTheChangedLines)
{
    raiseCharge("C1", "M1", {{"B", 300}, {"B", 300}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "200").typeCell(1, "本次沖帳", "300").type("本次收現", "500");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(paid(), "300* 200");

    clerk.press("修改").typeCell(0, "本次沖帳", "250").type("本次收現", "550").press("存檔");
    EXPECT_EQ(paid(), "300* 250");
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0");
}

TEST_P(PaymentScreens, AnEditThatOnlyTicksALineOfAKeyWithAReductionCreditsNothingPast)
{
    raiseCharge("C00001", "M1", {{"B", 100}, {"B", -100}, {"B", 95}});
    const Columns lines{chargei.amount, chargei.payamo, chargei.clsmark};
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "100").typeCell(2, "本次沖帳", "400");
    clerk.goToCell(1, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.type("本次收現", "500").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(stored(lines), "100 100 1 / -100 0 0 / 95 400 0");
    // The reduction and the 305 paid past the last line are given back.
    bringWhatIsOwed().typeCell(0, "本次沖帳", "-100").typeCell(1, "本次沖帳", "-305").type("本次收現", "-405");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(stored(lines), "100 100 1 / -100 -100 1 / 95 95 1");

    clerk.press("修改").typeCell(0, "結案", "V").press("存檔");
    EXPECT_EQ(stored(lines), "100 100 1 / -100 -100 1 / 95 95 1");
}

/// A payment's line raised past its key's lines, and a later slip that spreads over them: the three screens that edit
/// or delete the first refuse a take-back that would leave the line below nothing, and store nothing.
TEST_P(PaymentScreens, EachSlipScreenRefusesATakeBackThatAnotherPaymentHasTakenOffALine)
{
    raiseCharge("C1", "M1", {{"A", 300}, {"B", 100}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "300").typeCell(1, "本次沖帳", "350").type("本次收現", "650");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    bringWhatIsOwed();
    EXPECT_EQ(column("目前未收"), "-250");
    clerk.type("本次收現", "-250").press("沖繳費單").press("存檔").answer("是否繼續", Answer::No);
    ASSERT_EQ(paid(), "300* 100*");

    const QString refusal = "繳費單 P00002 已沖銷 C1 第 2 行 的金額，請先修改或刪除該單";
    const QStringList before = moneySnapshot(db);
    clerk.press("closebtn").open("paycharge2", {.key = "P00001"});
    clerk.press("修改").typeCell(1, "本次沖帳", "100").type("本次收現", "400").press("存檔").acknowledge(refusal);
    EXPECT_EQ(moneySnapshot(db), before);
    clerk.press("還原").press("刪除").answer("確定刪除本筆資料", Answer::Yes).acknowledge(refusal);
    EXPECT_EQ(moneySnapshot(db), before);

    clerk.press("closebtn").open("paycharge3").key(Qt::Key_F4).press("上筆");
    ASSERT_EQ(clerk.text("繳款單號"), "P00001");
    clerk.press("修改").typeCell(1, "本次沖帳", "100").type("本次收現", "400").press("確定結帳").acknowledge(refusal);
    EXPECT_EQ(moneySnapshot(db), before);

    clerk.press("結束作業").open("paycharge", {.key = "P00001"});
    clerk.press("修改")
        .type("本次收現", "400")
        .goToCell(1, "本次沖帳")
        .keys("100")
        .key(Qt::Key_F3)
        .acknowledge(refusal);
    EXPECT_EQ(moneySnapshot(db), before);

    // Put back where it was taken from, the money is no take-back past nothing; the caret is back in the amount, all
    // of it selected.
    clerk.keys("250");
    EXPECT_EQ(clerk.column("本次沖帳").value(1), "250");
    clerk.type("本次收現", "550").press("存檔");
    EXPECT_EQ(paid(), "300* 0");
}

/// 600 paid on a reduction of 100 and on a line of 470, and then the balances given back: neither slip can be deleted
/// first, and the refusal sends the clerk to the amount whose change lets both go.
TEST_P(PaymentScreens, TwoSlipsThatKeepEachOtherBackAreUntiedWhereTheRefusalSays)
{
    raiseCharge("C1", "M1", {{"B", -100}, {"A", 470}});
    clerk.open("paycharge2");
    bringWhatIsOwed().typeCell(0, "本次沖帳", "600").typeCell(1, "本次沖帳", "600").type("本次收現", "1200");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    bringWhatIsOwed();
    EXPECT_EQ(column("目前未收"), "-130 -700");
    clerk.type("本次收現", "-830").press("沖繳費單").press("存檔").answer("是否繼續", Answer::No);
    ASSERT_EQ(paid(), "-100* 470*");

    const QStringList before = moneySnapshot(db);
    clerk.press("刪除")
        .answer("確定刪除本筆資料", Answer::Yes)
        .acknowledge(
            "繳費單 P00001 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 1 行 的金額");
    EXPECT_EQ(moneySnapshot(db), before);
    clerk.press("closebtn").open("paycharge2", {.key = "P00001"});
    clerk.press("刪除")
        .answer("確定刪除本筆資料", Answer::Yes)
        .acknowledge(
            "繳費單 P00002 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額");
    EXPECT_EQ(moneySnapshot(db), before);

    // Changing what it paid on the line of 470 is refused too; changing what it paid on the reduction, which the other
    // slip's refusal names, unties them.
    clerk.press("修改").typeCell(0, "本次沖帳", "0").type("本次收現", "600").press("存檔");
    clerk.acknowledge(
        "繳費單 P00002 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額");
    EXPECT_EQ(moneySnapshot(db), before);
    clerk.press("還原").press("修改").typeCell(1, "本次沖帳", "0").type("本次收現", "600").press("存檔");
    EXPECT_EQ(stored({paychai.cashino, paychai.tpay}), "P00001 600 / P00002 -130 / P00002 -700");
    EXPECT_EQ(paid(), "-700 470*");
    clerk.press("closebtn").open("paycharge2", {.key = "P00002"});
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    clerk.press("closebtn").open("paycharge2", {.key = "P00001"});
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(paid(), "0 0");
    EXPECT_FALSE(db.exists(from(paychaic)));
}

/// 500 and 400 paid on a reduction of 100, 100 and 100 on a line of 50, then the balances given back by a third slip:
/// the two first each keep it back, so the refusal sends the clerk to what it took off the line of 50.
TEST_P(PaymentScreens, ThreeSlipsThatKeepOneAnotherBackAreUntiedWhereTheRefusalSays)
{
    raiseCharge("C1", "M1", {{"B", -100}, {"A", 50}});
    clerk.open("paycharge2");
    for (const auto& [reduction, line, cash] :
         {std::tuple{"500", "100", "600"}, std::tuple{"400", "100", "500"}, std::tuple{"-600", "-150", "-750"}}) {
        bringWhatIsOwed().typeCell(0, "本次沖帳", line).typeCell(1, "本次沖帳", reduction).type("本次收現", cash);
        clerk.press("存檔").answer("是否繼續", Answer::No);
    }
    ASSERT_EQ(paid(), "300 50*");

    const QStringList before = moneySnapshot(db);
    const auto refusedDeleting = [&](const QString& number, const QString& refusal) {
        clerk.press("closebtn").open("paycharge2", {.key = number});
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes).acknowledge(refusal);
        EXPECT_EQ(moneySnapshot(db), before);
    };
    const QString keptByP3 =
        "繳費單 P00003 已沖銷 C1 第 2 行 的金額，該單也因本單而無法刪除，請先修改該單在 C1 第 2 行 的金額";
    refusedDeleting("P00001", keptByP3);
    refusedDeleting("P00002", keptByP3);
    refusedDeleting("P00003",
                    "繳費單 P00001 已沖銷 C1 第 1 行 的金額，該單也因本單而無法刪除，請先修改本單在 C1 第 2 行 的金額");

    // Giving nothing back on the line of 50, the grid's first, is saved, the line of nothing dropped, and then every
    // slip goes.
    clerk.press("修改").typeCell(0, "本次沖帳", "0").type("本次收現", "-600").press("存檔");
    EXPECT_EQ(stored({paychai.cashino, paychai.tpay}),
              "P00001 100 / P00001 500 / P00002 100 / P00002 400 / P00003 -600");
    EXPECT_EQ(paid(), "300 200");
    for (const QString number : {"P00001", "P00002", "P00003"}) {
        clerk.press("closebtn").open("paycharge2", {.key = number});
        clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    }
    EXPECT_EQ(paid(), "0 0");
    EXPECT_FALSE(db.exists(from(paycharge)));
    EXPECT_FALSE(db.exists(from(paychaic)));
}

TEST_P(PaymentScreens, GoodsLinesArePricedAndTypedNumbersChecked)
{
    site.settings().set(setting::paymentHasGoods, true);
    site.settings().set(setting::paymentNumbers.mode, '1');
    addRow(badrecp, {{badrecp.recpno, "AB00000001"}});
    clerk.open("paycharge2").press("新增").typeCell(0, "科目代號", "A").typeCell(0, "數量", "2");
    clerk.type("刷　　卡", "2100").type("發票號碼", "AB00000001").press("存檔").acknowledge("編號不可空白");
    clerk.type("繳款單號", "X1").press("存檔").acknowledge("發票號碼 AB00000001 已作廢");
    clerk.type("發票號碼", "AB00000002").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(stored({paychai.cashino, paychai.gprice, paychai.tpay, paychai.taxprice}), "X1 1050 2100 100");
    EXPECT_EQ(clerk.text("發票號碼") + clerk.text("已作廢"), "AB00000002");
}

TEST_P(PaymentScreens, TheCheckoutGivesChangeAndStartsTheNextSlip)
{
    site.settings().set(setting::paymentNumbers.mode, '1');
    // A is due later in the month of the payment, and so is due already.
    raiseCharge("C1", "M1", {{"C", 500, nextMonth}, {"A", 510, Date(2026, 3, 31)}, {"B", 300, lastMonth}});
    clerk.open("paycharge3").press("發票列印").acknowledge("結帳後才能點發票列印");
    clerk.type("會員代號", "M1").enter({"1010"});
    EXPECT_EQ(column("科目代號"), "B A C");
    EXPECT_EQ(clerk.text("到期未收") + ' ' + clerk.text("找　　零"), "810 200");
    clerk.press("確定結帳").acknowledge("沖帳不正確").choose("發票種類", "三聯").press("沖　帳");
    EXPECT_EQ(clerk.text("找　　零"), "0");
    clerk.press("確定結帳");
    EXPECT_EQ(paid(), "200 510* 300*");
    EXPECT_EQ(stored({paycharge.cashino, paycharge.totpay, paycharge.retpay, paycharge.amount, paycharge.tax,
                      paycharge.totamo}),
              "P00001 1010 0 1010 51 1061");
    EXPECT_EQ(stored({paychai.saleprice}), "300 / 510 / 200");

    raiseCharge("C2", "M1", {{"A", 800}});
    clerk.enter({"M1", "1000"}).goToCell(0, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier).press("沖　帳");
    EXPECT_EQ(clerk.text("到期未收") + ' ' + clerk.text("找　　零"), "0 700");
    clerk.press("確定結帳").press("發票列印").press("離開");
    EXPECT_EQ(printed.key, "P00002");
    EXPECT_EQ(printed.cell, (MenuCell{8, 7}));
    EXPECT_EQ(clerk.press("結束作業").screenId(), "");
}

TEST_P(PaymentScreens, TheSmallScreensKeepWhatTheyDoNotShow)
{
    takeMixedPayment();
    addRow(paychaig, {{paychaig.cashino, "P00001"}, {paychaig.goodno, "G1"}});
    const Columns totals{paycharge.totpay, paycharge.amount, paycharge.tax, paycharge.totamo};
    clerk.press("closebtn").open("paycharge3").key(Qt::Key_F4);
    EXPECT_FALSE(clerk.isUsable("確定結帳"));
    clerk.press("修改").type("本次收現", "590").typeCell(1, "本次沖帳", "1890").press("確定結帳").press("結束作業");
    EXPECT_EQ(stored(totals), "2940 2800 140 2940");

    clerk.open("paycharge").press("修改").type("本次收現", "380").typeCell(1, "本次沖帳", "1680").press("存檔");
    EXPECT_EQ(stored(totals), "2730 2600 130 2730");
    EXPECT_EQ(paid(), "1050* 1680 0");
    EXPECT_EQ(stored({paychaib.tradeno}) + stored({paychaig.goodno}), "B1G1");

    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(stored({chargeb.paymark}) + stored({cash.tradeno}), "1 / 1");
}

TEST_P(PaymentScreens, TheOlderScreenKeepsUpTheSplitOfASlipWhoseLinesCancelOut)
{
    raiseCharge("C1", "M1", {{"A", 300}, {"B", -300}});
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    clerk.typeCell(0, "本次沖帳", "300").typeCell(1, "本次沖帳", "-300").press("存檔").answer("是否繼續", Answer::No);
    const Columns totals{paycharge.amount, paycharge.tax, paycharge.totamo};
    ASSERT_EQ(stored(totals), "0 0 0");

    clerk.press("closebtn").open("paycharge").press("修改").typeCell(0, "本次沖帳", "200").press("存檔");
    EXPECT_EQ(stored({paychai.tpay, paychai.saleprice, paychai.taxprice}), "200 190 10 / -300 -286 -14");
    EXPECT_EQ(stored(totals), "-96 -4 -100");
}

TEST_P(PaymentScreens, TheOlderScreenSettlesWithoutTaxOrVoucher)
{
    postToCashBook();
    raiseCharge("C1", "M1", {{"A", 600}, {"A", 400}, {"B", 300, lastMonth}});
    clerk.open("paycharge").press("新增").type("會員代號", "M1").press("帶入資料").press("確定");
    EXPECT_EQ(column("目前未收"), "600 400");
    clerk.type("本次收現", "900")
        .type("折　　讓", "100")
        .press("自動沖帳")
        .press("存檔")
        .answer("是否繼續", Answer::No);
    EXPECT_EQ(paid(), "600* 400* 0");
    EXPECT_EQ(stored({paycharge.totpay, paycharge.totamo, paycharge.taxmark, paycharge.cashno}), "1000 0 0 -");

    const QStringList before = moneySnapshot(db);
    clerk.press("chequebtn");
    EXPECT_EQ(clerk.text("收票日期"), "");
    EXPECT_FALSE(clerk.isUsable("票據號碼"));
    clerk.press("確定").press("新增").type("會員代號", "M1").press("barcodebtn").enter({"C1"});
    // Twice on one line, more than its paid column holds: refused before anything is written.
    clerk.typeCell(0, "本次沖帳", "60000000000").key(Qt::Key_D, Qt::ControlModifier);
    clerk.press("存檔").acknowledge("收費單 C1 第 3 行的已繳金額的數值太大");
    EXPECT_EQ(moneySnapshot(db), before);
}

TEST_P(PaymentScreens, ABatchWritesASlipForEachMemberAndCard)
{
    postToCashBook();
    raiseCharge("C1", "M2", {{"A", 1000}, {"B", 1000}, {"C", 700}, {"C", 900, nextMonth}});
    raiseCharge("C2", "M1", {{"A", 400}, {"A", 700}});
    clerk.open("payall").press("savebtn").acknowledge("無收費資料");
    clerk.type("付款方式", "現金").press("帶入資料").acknowledge("此期間無資料");
    clerk.type("付款方式", "").choose("會員類別", "").press("帶入資料").press("收現全選");
    EXPECT_EQ(column("金額"), "400 700 1,000 1,000 700");
    clerk.typeCell(0, "選取", "").typeCell(1, "金額", "500").typeCell(1, "預計收款日", "1150401");
    clerk.typeCell(3, "收票", "V").typeCell(4, "刷卡", "V").typeCell(4, "信用卡號", "4311");
    EXPECT_EQ(clerk.text("收款總計") + ' ' + clerk.text("未收總計"), "3,200 400");
    clerk.choose("排序欄位", "金額");
    EXPECT_EQ(column("金額"), "400 500 700 1,000 1,000");
    EXPECT_EQ(clerk.focused(), "topay_cell");

    clerk.press("savebtn").answer("是否繼續", Answer::Yes);
    EXPECT_EQ(paid(), "1000* 1000* 700* 0 0 500*");
    EXPECT_EQ(stored({paycharge.ctmno, paycharge.cashpay, paycharge.checkpay, paycharge.crdpay, paycharge.totpay,
                      paycharge.amount, paycharge.tax, paycharge.batchno, paycharge.cashno}),
              "M1 500 0 0 500 476 24 260316103000 - / M2 1000 1000 0 2000 1905 95 260316103000 - / "
              "M2 0 0 700 700 667 33 260316103000 -");
    EXPECT_EQ(stored({paychai.saleprice}), "476 / 952 / 952 / 667");
    clerk.press("收據(P)").press("離開");
    EXPECT_EQ(std::any_cast<QStringList>(printed.more), (QStringList{"P00001", "P00002", "P00003"}));
    clerk.press("發票(R)").press("離開");
    EXPECT_EQ(printed.cell, (MenuCell{8, 7}));

    clerk.press("帶入資料").typeCell(0, "選取", "V");
    site.settings().set(setting::paymentNumbers.mode, '1');
    clerk.press("savebtn").acknowledge("請先將繳費單號改為流水號");
}

TEST_P(PaymentScreens, SlipsAndBatchesAreLookedUp)
{
    Transaction tx(db);
    for (int index = 0; index < 6; ++index) {
        Row slip(paycharge);
        slip[paycharge.cashino] = QString("P%1").arg(1000 + index);
        slip[paycharge.ctmno] = index < 3 ? "M2" : "M1";
        slip[paycharge.datadate] = index == 2 ? nextMonth : lastMonth;
        slip[paycharge.batchno] = QString::number(1000 + index / 2);
        tx.insert(slip);
    }
    tx.commit();

    clerk.open("paycharge2").press("查詢").type("會員代號", "M2");
    EXPECT_FALSE(clerk.isUsable("繳費單號"));
    clerk.press("確定");
    EXPECT_EQ(column("繳費單號"), "P1000 P1001");
    EXPECT_EQ(clerk.pick("P1001").text("繳款單號"), "P1001");

    clerk.press("closebtn").open("lookpaycha2");
    EXPECT_EQ(column("沖帳批號"), "1002 1001 1001 1000");
    EXPECT_EQ(clerk.pick("1001").result()->key, "1001");
}

/// The payment screen over the desktop of a main window that has grown, as a window manager maximises it.
class PaymentOverTheDesktop : public SiteTest, public FeeBooks {
protected:
    PaymentOverTheDesktop() : FeeBooks(static_cast<Workstation&>(*this)) {}

    Clerk clerk{
        *this, {Clerk::addGround, addChargeScreens, addPaymentSlipScreen, addPaymentDialogs}, Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(PaymentOverTheDesktop);

// The saved slip shows whole, its boxes and buttons painted with their own grounds, as a window opened over it closes
// and the pointer rests off it on the desktop.
TEST_P(PaymentOverTheDesktop, ASavedSlipShowsWholeAsAWindowOverItCloses)
{
    raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    clerk.open("ground").growWindow().open("paycharge2").pointerAway();
    clerk.press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    clerk.type("本次收現", "3150").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(clerk.stalePixels(), 0);
    clerk.press("mannerbtn");
    ASSERT_EQ(clerk.screenId(), "cashmore");
    clerk.press("確定");
    ASSERT_EQ(clerk.screenId(), "paycharge2");
    EXPECT_EQ(clerk.stalePixels(), 0);
}

} // namespace
} // namespace kesta
