/*
 * Works the refund screens on both engines and checks what they leave in the charge and refund
 * tables. Refunds come about in two ways: in chargeb, by copying a slip or generating a share of
 * the payments, and in chargebadd, where confirming also closes the charge lines brought in. The
 * tests on slips follow the closed marks through saving, editing and deleting a refund, since
 * removing a refund line may open its charge line again.
 */
#include "fees/charges/charges_fixture.h"

namespace kesta {
namespace {

class Refunds : public ChargesTest {
protected:
    // Stores the payment's header and one line, for member M1. The charge line is not touched, so
    // a test that needs its paid amount to agree gives it to addSlip as well.
    void addPayment(const char* number, const char* invoice, const char* slip, const char* item, Decimal amount)
    {
        addRow(paycharge, {{paycharge.cashino, number}, {paycharge.recpno, invoice}});
        addRow(paychai, {{paychai.cashino, number},
                         {paychai.ctmno, "M1"},
                         {paychai.tradeno, slip},
                         {paychai.itemno, item},
                         {paychai.datadate, site.today()},
                         {paychai.tpay, amount}});
    }
    // Expects that the test has already added slip C1 for M1; both are fixed here.
    Clerk& bringInAtCheckout()
    {
        return clerk.open("chargebadd", {.member = "M1"}).type("收費單號", "C1").press("bringin");
    }
    Clerk& removeLine(int row) { return clerk.goToCell(row, "摘要").key(Qt::Key_Delete, Qt::ControlModifier); }
    Clerk& saveSlip() { return clerk.press("存檔").answer("存檔完畢", Answer::No); }
    // One digit for each line in the whole charge table, in stored order: "10" is a closed line
    // followed by an open one.
    QString closedMarks() { return stored({chargei.clsmark}).join(""); }
};
KESTA_ON_BOTH_ENGINES(Refunds);

TEST_P(Refunds, ASlipFoundByInvoiceIsCopiedInFullAndLeftAsItWas)
{
    addSlip("C1", "M1", {{"A", 1500, {}, 1500, true}, {"B", 600, {}, 100}});
    addPayment("P2", "AB12345678", "C1", "B", 100);
    addPayment("P1", "AB12345678", "C1", "A", 1500);
    addPayment("P3", "AB00000000", "C9", "A", 1);

    clerk.open("chargeb").press("新增").press("bringin").press("確定").acknowledge("發票號碼未輸入");
    clerk.type("發票號碼", "AB12345678").press("確定");
    // P1 and P2 both pay C1 under this invoice, yet one row is expected, showing P1 although P2
    // was stored first.
    EXPECT_THAT(clerk.column("繳款單號"), ElementsAre("P1"));
    clerk.pick("C1").typeCell(1, "金額", "100").press("bringin").answer("是否刪除重新抓入", Answer::No);
    saveSlip();
    EXPECT_THAT(stored({chargeb.tradeno, chargeb.ctmno, chargeb.otradeno, chargeb.paymark, chargeb.tamount}),
                ElementsAre("R00001 M1 C1 1 1600"));
    // Only the header names C1; otradeno is blank on the lines and trimmed from the text. Neither
    // saving nor deleting this refund changes a closed mark.
    EXPECT_THAT(stored({chargebi.ctmno, chargebi.amount, chargebi.otradeno}), ElementsAre("M1 1500", "M1 100"));
    EXPECT_EQ(closedMarks(), "10");

    clerk.press("查詢").type("會員代號", "M1").press("確定");
    EXPECT_THAT(clerk.column("退費單號"), ElementsAre("R00001"));
    clerk.pick("R00001").press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(closedMarks(), "10");
    EXPECT_THAT(stored({chargebi.tradeno}), IsEmpty());
}

TEST_P(Refunds, TheGeneratorRefundsAShareOfWhatWasPaid)
{
    site.settings().set(setting::defaultRefundRate, 50);
    addPayment("P1", "", "C1", "A", 500.4_d);
    addPayment("P2", "", "C1", "B", 500.5_d);

    clerk.open("chargeb").press("新增").press("合計代入").acknowledge("會員代號未輸入");
    clerk.type("會員代號", "M1")
        .typeCell(0, "科目代號", "A")
        .press("合計代入")
        .press("確定")
        .acknowledge("總計繳額為0");
    clerk.press("計算").press("確定").acknowledge("退款科目不可為空白");
    EXPECT_EQ(clerk.text("總計繳額"), "1,001");
    clerk.type("退款科目", "B").press("確定");
    clerk.press("合計代入").type("退款科目", "A").type("總計繳額", "-80").press("確定");
    saveSlip();
    // The total 500.4 + 500.5 = 1000.9 is shown as 1,001, and half of that, 500.5, is stored as
    // 501; half of the unrounded total, 500.45, would round to 500. Neither the row typed with
    // item A alone nor the total of -80 leaves a line.
    EXPECT_THAT(stored({chargebi.line_no, chargebi.itemno, chargebi.amount}), ElementsAre("1 B 501"));
}

TEST_P(Refunds, TheCheckoutClosesLinesUntilTheSlipNoLongerNamesThem)
{
    site.settings().set(setting::refundNumbers.mode, '1');
    addSlip("C1", "M1",
            {{"A", 900, {2026, 3, 1}, 900, true}, {"A", 1500, {2026, 4, 1}, 400}, {"B", 600}, {"A", 70, {}, 70}});
    bringInAtCheckout().press("全部退費");
    // The closed first line is not brought in. The others offer amount less paid: 1500 - 400 =
    // 1,100, 600 - 0 = 600 and 70 - 70 = 0.
    EXPECT_THAT(clerk.column("退費金額"), ElementsAre("1,100", "600", "0"));
    clerk.typeCell(1, "退費金額", "0").press("確定退費");
    // Lines refunded at 0 are closed too, so the mark does not depend on the refunded amount.
    EXPECT_EQ(closedMarks(), "1111");
    EXPECT_THAT(stored({chargeb.tradeno, chargeb.paymark, chargeb.tamount}), ElementsAre("R00001 2 1100"));
    // 900 + 400 + 0 + 70: the refund leaves the paid amounts as they were.
    EXPECT_EQ(db.sum(chargei.payamo), 1370);
    EXPECT_EQ(clerk.text("退費單號"), "R00002");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    clerk.press("結束作業");

    clerk.open("chargeblist", {.member = "M1"});
    EXPECT_THAT(clerk.column("收費單號"), ElementsAre("C1", "C1", "C1"));
    EXPECT_THAT(clerk.column("目前未收"), ElementsAre("1,100", "600", "0"));
    clerk.press("確定");

    clerk.open("chargeb").press("修改");
    // Rows count from 0 and the refund has no row for the first charge line, so row 1 is item B,
    // the third charge line, which opens again.
    removeLine(1);
    saveSlip();
    EXPECT_EQ(closedMarks(), "1101");
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    // The 1500 line opens again, while the 70 line, paid in full, stays closed although it began
    // open.
    EXPECT_EQ(closedMarks(), "1001");
}

TEST_P(Refunds, LinesThatShareItemAndDueDateAreToldApart)
{
    addSlip("C1", "M1", {{"A", 100}, {"A", 200}, {"A", 300}});
    bringInAtCheckout();
    removeLine(0).press("全部退費");
    EXPECT_THAT(clerk.column("退費金額"), ElementsAre("200", "300"));
    clerk.press("確定退費");
    // Item and due date are the same on all three lines, so these alone could not tell that the
    // 100 line was the one removed.
    EXPECT_EQ(closedMarks(), "011");

    clerk.press("還原").press("修改");
    removeLine(1).press("確定退費");
    EXPECT_EQ(closedMarks(), "010");
    clerk.press("還原").press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(closedMarks(), "000");
}

TEST_P(Refunds, ALineStaysClosedWhileAnotherRefundNamesIt)
{
    // The paid line shares item and due date, and its balance is the 0 refunded.
    addSlip("C1", "M1", {{"A", 50, {2026, 4, 10}, 50, true}, {"A", 100}});
    bringInAtCheckout().press("確定退費");
    EXPECT_EQ(closedMarks(), "11");
    clerk.open("chargeb").press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(closedMarks(), "10");

    bringInAtCheckout().press("確定退費");
    // A bare refund line under R9, without a header, is enough to name the second charge line by
    // slip, item and due date.
    addRow(chargebi, {{chargebi.tradeno, "R9"},
                      {chargebi.otradeno, "C1"},
                      {chargebi.itemno, "A"},
                      {chargebi.exdate, Date(2026, 4, 10)}});
    clerk.press("還原").press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_THAT(stored({chargeb.tradeno}), IsEmpty());
    // With R9 still naming it, the second line stays closed; the same deletion gave "10" above.
    // The empty chargeb table shows that the deletion itself went through.
    EXPECT_EQ(closedMarks(), "11");
}

} // namespace
} // namespace kesta
