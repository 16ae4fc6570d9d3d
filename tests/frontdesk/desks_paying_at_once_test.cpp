// Two desks paying the same charge lines at once, each on a screen of its own: the second is refused where it would
// credit a line twice, and keeps what its clerk did.

#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "framework/library/numbering.h"
#include "frontdesk/screens/frontdesk_screens.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

const QString paidElsewhere = "收費單 C1 的科目 A 已於其他工作站繳款,請重新查詢";

class DesksPayingAtOnce : public SiteTest, public FeeBooks {
protected:
    DesksPayingAtOnce() : FeeBooks(static_cast<Workstation&>(*this))
    {
        site.settings().set(setting::standardConsole, false);
        raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    }
    void TearDown() override { EXPECT_THAT(moneyFaults(db), testing::IsEmpty()); }

    QString column(Clerk& at, const QString& caption) { return at.column(caption).join(' '); }

    /// A new slip on the payment slip screen with all that M1 owes, spread over the cash.
    void startSlip(Clerk& at)
    {
        at.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
        at.type("本次收現", "3150").press("沖繳費單");
    }

    /// The payment panel of the collection console on M1, with every line selected.
    void selectAllAtConsole(Clerk& at)
    {
        at.open("counter2").type("輸入", "M1").press("payment").press("selectall");
        EXPECT_EQ(at.text("現　　金"), "3,150");
    }

    const std::vector<Clerk::AddScreens> modules{addChargeScreens, addPaymentSlipScreen, addBatchSettlementScreen,
                                                 addPaymentDialogs, addFrontDeskScreens};
    std::unique_ptr<Workstation> other = otherWorkstation();
    Clerk here{*this, modules};
    Clerk there{*other, modules};
};
KESTA_ON_BOTH_ENGINES(DesksPayingAtOnce);

TEST_P(DesksPayingAtOnce, TwoConsolesSelectingAllCreditTheLinesOnce)
{
    selectAllAtConsole(here);
    selectAllAtConsole(there);
    here.press("ok").acknowledge("繳費作業完成");
    const QString next = peekNumber(site, numbering::payment());
    there.press("ok").acknowledge(paidElsewhere);
    EXPECT_EQ(peekNumber(site, numbering::payment()), next) << "the refusal leaves the number to the next payment";
    // The panel stays as it was, and the lines show what they have open now.
    EXPECT_EQ(there.text("現　　金"), "3,150");
    EXPECT_EQ(column(there, "目前未收"), "0 0");
    EXPECT_EQ(column(there, "本次沖帳"), "1,050 2,100");
    EXPECT_EQ(paid(), "1050* 2100*");
    EXPECT_EQ(db.count(from(paycharge)), 1);
}

TEST_P(DesksPayingAtOnce, TwoSlipScreensCreditTheLinesOnce)
{
    startSlip(here);
    startSlip(there);
    here.press("存檔").answer("是否繼續", Answer::No);
    there.press("存檔").acknowledge(paidElsewhere);
    // Still new, with what the clerk typed, over the balances as they stand now.
    EXPECT_EQ(there.text("本次收現"), "3,150");
    EXPECT_EQ(column(there, "本次沖帳"), "1,050 2,100");
    EXPECT_EQ(column(there, "目前未收"), "0 0");
    EXPECT_TRUE(there.isUsable("沖繳費單(F)"));
    EXPECT_EQ(paid(), "1050* 2100*");
    EXPECT_EQ(db.count(from(paycharge)), 1);
}

TEST_P(DesksPayingAtOnce, AnEditedSlipCreditsWhatAnotherDeskPaidMeanwhileOnlyWhenItsAmountIsTypedAgain)
{
    here.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    here.typeCell(0, "本次沖帳", "500").typeCell(1, "本次沖帳", "0").type("本次收現", "500");
    here.press("存檔").answer("是否繼續", Answer::No);

    there.open("paycharge2", {.key = "P00001"}).press("修改").typeCell(0, "本次沖帳", "1050");
    there.type("本次收現", "1050");
    here.press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    here.typeCell(0, "本次沖帳", "550").typeCell(1, "本次沖帳", "0").type("本次收現", "550");
    here.press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(paid(), "1050* 0");

    there.press("存檔").acknowledge(paidElsewhere);
    EXPECT_EQ(column(there, "目前未收"), "0");
    EXPECT_EQ(column(there, "本次沖帳"), "1,050");
    EXPECT_EQ(paid(), "1050* 0");
    // Typed again over what it now shows, the amount is the clerk's own, however much it is.
    there.typeCell(0, "本次沖帳", "600").type("本次收現", "600").press("存檔");
    EXPECT_EQ(paid(), "1150 0");
}

// A line that the other desk deleted while this one changed it stops the save in the screen's words: nothing of it is
// written, and what the clerk typed stays on the screen until she reads the payment again.
TEST_P(DesksPayingAtOnce, AnEditOfALineThatAnotherDeskDeletedIsRefusedAndKeepsWhatWasTyped)
{
    startSlip(here);
    here.press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(paid(), "1050* 2100*");
    const QString next = peekNumber(site, numbering::payment());

    here.press("修改").typeCell(1, "本次沖帳", "2000").type("本次收現", "3050");
    there.open("paycharge2", {.key = "P00001"}).press("修改");
    there.goToCell(1, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier).type("本次收現", "1050");
    there.press("存檔");
    EXPECT_EQ(paid(), "1050* 0");

    here.press("存檔").acknowledge("本筆資料已被其他使用者刪除或更改,無法存檔");
    EXPECT_TRUE(here.screen().isEditing());
    EXPECT_EQ(column(here, "本次沖帳"), "1,050 2,000");
    EXPECT_EQ(here.text("本次收現"), "3,050");
    EXPECT_EQ(paid(), "1050* 0");
    EXPECT_EQ(db.lookUp(paycharge.totpay, paycharge.cashino == "P00001"), Decimal(1050));
    EXPECT_EQ(db.count(from(paychai)), 1);
    EXPECT_EQ(peekNumber(site, numbering::payment()), next);

    // Read again, the payment is the other desk's, and an edit of it saves.
    here.press("還原");
    EXPECT_EQ(column(here, "本次沖帳"), "1,050");
    here.press("修改").typeCell(0, "本次沖帳", "1000").type("本次收現", "1000").press("存檔");
    EXPECT_EQ(paid(), "1000 0");
}

// The charge slip edited at another desk while a payment of it is typed here: the save is refused, stores nothing and
// keeps what the clerk typed, which she then types again over what the lines now owe.
TEST_P(DesksPayingAtOnce, APaymentTypedWhileAnotherDeskEditsTheChargeSlipPaysOnlyWhatTheSlipNowCharges)
{
    const auto dropLineB = [](Clerk& at) {
        at.goToCell(1, "本次沖帳").key(Qt::Key_Delete, Qt::ControlModifier).type("本次收現", "1050");
    };
    const QString gone = "收費單 C1 的科目 B 已被其他使用者刪除或更改,無法存檔";
    const struct {
        const char* edit;
        std::function<void(Clerk&)> onChargeSlip;
        QString refusal;
        std::function<void(Clerk&)> typedAgain;
        const char* paidAfter;
    } cases[]{
        {"lowered below what the payment credits", [](Clerk& at) { at.typeCell(0, "金額", "600"); }, paidElsewhere,
         [](Clerk& at) { at.typeCell(0, "本次沖帳", "600").type("本次收現", "2700"); }, "600* 2100*"},
        {"line deleted", [](Clerk& at) { at.goToCell(1, "金額").key(Qt::Key_Delete, Qt::ControlModifier); }, gone,
         dropLineB, "1050*"},
        {"line given another fee item", [](Clerk& at) { at.typeCell(1, "科目代號", "C"); }, gone, dropLineB, "1050* 0"},
    };
    for (const auto& [edit, onChargeSlip, refusal, typedAgain, paidAfter] : cases) {
        SCOPED_TRACE(edit);
        startSlip(here);
        there.open("charge").press("修改");
        onChargeSlip(there);
        there.press("存檔").answer("存檔完畢", Answer::No);
        const QString next = peekNumber(site, numbering::payment());

        here.press("存檔").acknowledge(refusal);
        EXPECT_EQ(db.count(from(paycharge)), 0);
        EXPECT_EQ(db.sum(chargei.payamo), Decimal());
        EXPECT_EQ(peekNumber(site, numbering::payment()), next);
        EXPECT_EQ(column(here, "本次沖帳"), "1,050 2,100");
        typedAgain(here);
        here.press("存檔").answer("是否繼續", Answer::No);
        EXPECT_EQ(paid(), paidAfter);

        here.press("closebtn");
        there.press("closebtn");
        Transaction tx(db);
        EXPECT_FALSE(deletePayment(tx, tx.rows(from(paycharge))[0]).refused());
        deleteChargeSlip(tx, "C1");
        tx.commit();
        raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
    }
}

TEST_P(DesksPayingAtOnce, AConsoleBesideABatchSettlementCreditsTheLinesOnce)
{
    there.open("payall").press("帶入資料").press("收現全選");
    EXPECT_EQ(column(there, "金額"), "1,050 2,100");
    selectAllAtConsole(here);
    here.press("ok").acknowledge("繳費作業完成");
    const QString next = peekNumber(site, numbering::payment());
    there.press("savebtn").acknowledge(paidElsewhere);
    EXPECT_EQ(peekNumber(site, numbering::payment()), next) << "the refused run leaves the numbers as they were";
    EXPECT_EQ(column(there, "金額"), "1,050 2,100");
    EXPECT_EQ(paid(), "1050* 2100*");
    EXPECT_EQ(db.count(from(paycharge)), 1);
}

} // namespace
} // namespace kesta
