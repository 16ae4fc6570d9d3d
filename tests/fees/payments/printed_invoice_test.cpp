/*
 * Drives the payment screens through a scripted clerk to check that a slip with a printed invoice
 * can be neither changed nor deleted until the invoice is voided, and that a number given to one
 * slip or voided may not go to another. The tests on the first fixture share a course: raise
 * charges, pay them, print, snapshot the books, try a forbidden step and compare, then void and
 * try again. A second, smaller fixture checks the invoice watcher itself and then lets it judge a
 * thousand random steps.
 */
#include "fees/invoices/invoice_site.h"
#include "fees/invoices/rules/invoice_hold.h"
#include "fees/invoices/rules/invoice_run.h"
#include "fees/invoices/rules/voiding.h"
#include "fees/invoices/screens/invoices_screens.h"
#include "fees/payments/payment_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/money/invoice_checks.h"
#include "support/money/money_checks.h"
#include "support/money/random_cashier.h"

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PrintedInvoices : public SiteTest, public FeeBooks {
protected:
    // SiteTest is the first base, so the workstation is already built when FeeBooks is handed a
    // reference to it.
    PrintedInvoices() : FeeBooks(static_cast<Workstation&>(*this)) { postToCashBook(); }
    void TearDown() override
    {
        EXPECT_THAT(moneyFaults(db), IsEmpty());
        EXPECT_THAT(invoiceFaults(db), IsEmpty());
    }

    /// From the slip screen's button, or the checkout's.
    Clerk& printInvoice(const QString& button = "印發票")
    {
        return clerk.press(button).type("發票設定序號", "I00001").press("prtbtn").press("exitbtn");
    }
    void voidInvoice(const QString& number)
    {
        // The No declines another entry. Once the screen is closed the clerk is back at the
        // payment screen, where the tests go on with 修改 or 刪除.
        clerk.open("badrecp").press("新增").type("發票號碼", number).press("存檔").answer("是否繼續", Answer::No);
        clerk.press("closebtn");
    }
    Clerk& refused(const QString& numbers)
    {
        return clerk.acknowledge("本單已開立發票 " + numbers + ",請先至發票作廢處理系統作廢後再修改或刪除");
    }

    /// All that the books and the invoices hold, to show that a refusal stored nothing.
    QStringList books() const
    {
        return moneySnapshot(db) << stored({paycharge.cashino, paycharge.remark, paycharge.recpno, paycharge.outmark})
                                 << stored({id_recp.recpno, id_recp.tradeno}) << stored({badrecp.recpno});
    }

    /// The period invoice list holds each slip that carries a number, and the invoice numbers hold together.
    void expectListAsSlips()
    {
        EXPECT_THAT(invoiceFaults(db), IsEmpty());
        const QString slips =
            textOf(db.rows(from(paycharge).where(!isEmpty(paycharge.recpno)).orderBy({paycharge.recpno})),
                   {paycharge.recpno, paycharge.cashino, paycharge.totamo, paycharge.outmark});
        // The count tells whether the preview put out anything. Without it an empty list would be
        // compared with an earlier print, which paper.last() would still return.
        const size_t before = paper.outputs.size();
        clerk.open("precp").press("prvbtn");
        if (slips.isEmpty())
            clerk.acknowledge("無資料");
        clerk.press("exitbtn");
        const QString listed = paper.outputs.size() == before
                                   ? QString()
                                   : textOf(paper.last().job.rows,
                                            {paycharge.recpno, paycharge.cashino, paycharge.totamo, paycharge.outmark});
        EXPECT_EQ(listed, slips);
    }

    /// M1 owes 1,050 and 2,100, and pays it all in cash at the full screen.
    void payAtFullScreen()
    {
        raiseCharge("C1", "M1", {{"A", 1050}, {"B", 2100}});
        clerk.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
        clerk.type("本次收現", "3150").press("沖繳費單").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    }
    /// The second line taken off, and the cash typed again.
    Clerk& payFirstLineOnly()
    {
        // Row 1 is the second line, as rows count from 0. The cash is retyped to match the 1,050
        // that is left. What the save answers is for the caller to handle: a refusal while the
        // invoice stands, nothing once it is voided.
        return clerk.press("修改")
            .goToCell(1, "本次沖帳")
            .key(Qt::Key_Delete, Qt::ControlModifier)
            .type("本次收現", "1050")
            .press("存檔");
    }

    // Declared before the clerk, so it is built first and outlives the screens that print into it.
    CapturedOutput paper;
    Clerk clerk{*this, {addPaymentSlipScreen, addSmallPaymentScreens, addPaymentDialogs, addInvoiceScreens}};
};
KESTA_ON_BOTH_ENGINES(PrintedInvoices);

TEST_P(PrintedInvoices, APrintedPaymentIsNeitherChangedNorDeletedUntilItsInvoiceIsVoided)
{
    addInvoicePurchase(*this, 3);
    payAtFullScreen();
    printInvoice();
    // In order: the invoice number, the printed mark, the void mark and the total paid.
    EXPECT_EQ(stored({paycharge.recpno, paycharge.rpmark, paycharge.outmark, paycharge.totpay}), "AB00000100 1 0 3150");
    expectListAsSlips();

    const QStringList before = books();
    payFirstLineOnly();
    refused("AB00000100").key(Qt::Key_F4);
    EXPECT_EQ(books(), before);
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    refused("AB00000100");
    EXPECT_EQ(books(), before);

    // What the invoice does not print is saved, and so is the slip with nothing changed.
    clerk.press("修改").turnTo("備註說明").type("remark", "月底補收據").press("存檔");
    EXPECT_EQ(stored({paycharge.remark, paycharge.totpay}), "月底補收據 3150");
    clerk.press("修改").press("存檔");
    // paid() gives what is credited to each charge line, with a star where the line is settled.
    EXPECT_EQ(paid(), "1050* 2100*");
    expectListAsSlips();

    // Another slip may not carry the number.
    raiseCharge("C2", "M2", {{"A", 500}});
    clerk.press("新增").type("會員代號", "M2").press("代未繳單").press("確定").type("本次收現", "500");
    clerk.press("沖繳費單").type("發票號碼", "AB00000100").press("存檔");
    clerk.acknowledge("發票號碼 AB00000100 已開給繳款單 P00001");
    clerk.key(Qt::Key_F4);
    EXPECT_EQ(stored({paycharge.cashino}), "P00001");

    voidInvoice("AB00000100");
    // Voiding marks the slip that carries the number, and the edit below is then accepted. The
    // number stays on the slip through that edit, so the period list goes on showing it.
    EXPECT_EQ(stored({paycharge.outmark}), "1");
    expectListAsSlips();
    payFirstLineOnly();
    EXPECT_EQ(stored({paycharge.recpno, paycharge.totpay}), "AB00000100 1050");
    // The first line keeps its 1,050 and the second is back to 0. The last 0 is C2's line, which
    // was raised but not paid.
    EXPECT_EQ(paid(), "1050* 0 0");
    expectListAsSlips();
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    // The joined text is empty only if both the slip and its entry in the cash table are gone.
    EXPECT_EQ(stored({paycharge.cashino}) + stored({cash.tradeno}), "");
    expectListAsSlips();

    // The register still gives the voided number to the slip that is gone.
    clerk.press("新增").type("會員代號", "M2").press("代未繳單").press("確定").type("本次收現", "500");
    clerk.press("沖繳費單").type("發票號碼", "AB00000100").press("存檔");
    // The wording differs from the earlier refusal: 已開給 names a slip that carries the number, 已配號給
    // one that the register names although the slip is deleted.
    clerk.acknowledge("發票號碼 AB00000100 已配號給繳款單 P00001");
}

TEST_P(PrintedInvoices, ATypedNumberIsKeptInCapitalsAndRefusedWhereItIsGivenOrVoided)
{
    addInvoicePurchase(*this, 3);
    payAtFullScreen();
    printInvoice();
    voidInvoice("ab00000160");
    EXPECT_EQ(stored({badrecp.recpno}), "AB00000160");
    // As an earlier version stored what the clerk typed.
    addRow(paycharge, {{paycharge.cashino, "Q00001"}, {paycharge.ctmno, "M1"}, {paycharge.recpno, "wc28498530"}});
    raiseCharge("C2", "M2", {{"A", 500}});
    raiseCharge("C3", "M1", {{"A", 700}});
    const QStringList before = books();

    // However its letters are typed, a number given or voided is refused, and the clerk is back at its box. The
    // refusals leave the numbering as it was: the slip saved after them takes the number that they would have.
    clerk.press("新增").type("會員代號", "M2").press("代未繳單").press("確定").type("本次收現", "500");
    clerk.press("沖繳費單");
    // One case for each way a number can be taken: on a slip in capitals, on a slip in small
    // letters, and voided. The message shows capitals whatever was typed or stored.
    const std::pair<const char*, const char*> refusals[] = {
        {"ab00000100", "發票號碼 AB00000100 已開給繳款單 P00001,不可重複使用"},
        {"WC28498530", "發票號碼 WC28498530 已開給繳款單 Q00001,不可重複使用"},
        {"Ab00000160", "發票號碼 AB00000160 已作廢,不可重複使用"},
    };
    for (const auto& [typed, refusal] : refusals) {
        SCOPED_TRACE(typed);
        clerk.type("發票號碼", typed).press("存檔").acknowledge(refusal);
        // The focus matters because keys() below types into whichever box has it, without naming
        // one.
        EXPECT_EQ(clerk.focused(), "recpno");
        EXPECT_EQ(books(), before);
    }
    clerk.keys("ab00000170").press("存檔").answer("存檔完成,是否繼續", Answer::No);
    // P00002 follows P00001, so the three refusals used up no slip number. The new number is
    // stored in capitals, while the old row keeps its small letters.
    EXPECT_EQ(stored({paycharge.cashino, paycharge.ctmno, paycharge.recpno, paycharge.outmark}),
              "P00001 M1 AB00000100 0 / Q00001 M1 wc28498530 0 / P00002 M2 AB00000170 0");

    // The checkout takes it so too.
    clerk.open("paycharge3").type("會員代號", "M1").enter({"700"}).type("發票號碼", "ab00000170").press("沖　帳");
    clerk.press("確定結帳").acknowledge("發票號碼 AB00000170 已開給繳款單");
    EXPECT_EQ(clerk.focused(), "recpno");
    clerk.keys("ab00000180").press("確定結帳");
    EXPECT_EQ(stored({paycharge.cashino, paycharge.recpno}),
              "P00001 AB00000100 / Q00001 wc28498530 / P00002 AB00000170 / P00003 AB00000180");
}

TEST_P(PrintedInvoices, TheCheckoutsPrintedPaymentWaitsForTheVoidingToo)
{
    addInvoicePurchase(*this, 3);
    raiseCharge("C1", "M1", {{"A", 1000}, {"B", 2000}});
    // 3,000 settles both lines. The kind of invoice chosen here brings the tax: 150 is 5% of
    // 3,000.
    clerk.open("paycharge3").type("會員代號", "M1").enter({"3000"}).choose("發票種類", "三聯").press("沖　帳");
    clerk.press("確定結帳");
    printInvoice("發票列印");
    // The triplicate adds its tax on top of what was paid.
    EXPECT_EQ(stored({paycharge.recpno, paycharge.rpmark, paycharge.amount, paycharge.tax}), "AB00000100 1 3000 150");
    expectListAsSlips();

    const QStringList before = books();
    // Row 1 is the 2,000 line. With it at 0 and the cash at 1,000 the edit balances, so the
    // printed invoice is what it is refused for. The same edit goes through after the voiding.
    clerk.key(Qt::Key_F4).press("修改").typeCell(1, "本次沖帳", "0").type("本次收現", "1000").press("確定結帳");
    refused("AB00000100").press("還原");
    EXPECT_EQ(books(), before);
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    refused("AB00000100");
    EXPECT_EQ(books(), before);
    clerk.press("修改").press("確定結帳");
    EXPECT_EQ(stored({paycharge.cashino, paycharge.amount, paycharge.tax}), "P00001 3000 150");
    raiseCharge("C2", "M2", {{"A", 500}});
    clerk.type("會員代號", "M2").enter({"500"}).type("發票號碼", "AB00000100").press("沖　帳").press("確定結帳");
    clerk.acknowledge("發票號碼 AB00000100 已開給繳款單 P00001").press("還原");
    EXPECT_EQ(stored({paycharge.cashino}), "P00001");

    voidInvoice("AB00000100");
    clerk.key(Qt::Key_F4).press("修改").typeCell(1, "本次沖帳", "0").type("本次收現", "1000").press("確定結帳");
    EXPECT_EQ(paid(), "1000* 0 0");
    expectListAsSlips();
    clerk.key(Qt::Key_F4).press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(stored({paycharge.cashino}), "");
    expectListAsSlips();
}

TEST_P(PrintedInvoices, ARollInvoiceHoldsItsSlipForEveryPage)
{
    // The roll printer on a serial port.
    addInvoicePurchase(*this, 9);
    // Eight lines of 100 need two pages, so one slip of 800 takes two numbers, CD00000500 and
    // CD00000501.
    std::vector<Due> dues;
    for (int line = 0; line < 8; ++line)
        dues.push_back({"A", 100});
    raiseCharge("C1", "M1", dues);
    clerk.open("paycharge2").press("新增").type("會員代號", "M1").choose("稅       別", "內含");
    clerk.press("代未繳單").press("確定").type("本次收現", "800").press("沖繳費單");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    printInvoice();
    // The roll printer marks nothing printed: the register shows the slip's pages.
    EXPECT_EQ(stored({paycharge.recpno, paycharge.rpmark}) + ' ' + stored({id_recp.recpno}),
              "CD00000501 0 CD00000500 / CD00000501");
    expectListAsSlips();

    const QStringList before = books();
    clerk.press("修改").typeCell(7, "本次沖帳", "0").type("本次收現", "700").press("存檔");
    refused("CD00000500、CD00000501").key(Qt::Key_F4);
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    refused("CD00000500、CD00000501");
    EXPECT_EQ(books(), before);
    // The slip carries the last page, whose voiding marks it; the first page is still in the customer's hands.
    voidInvoice("CD00000501");
    // The mark alone does not release the slip: CD00000500 still holds it, and the next refusal
    // names that page alone.
    EXPECT_EQ(stored({paycharge.outmark}), "1");
    const QStringList lastPageVoided = books();
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    refused("CD00000500");
    EXPECT_EQ(books(), lastPageVoided);
    expectListAsSlips();

    voidInvoice("CD00000500");
    clerk.press("修改").typeCell(7, "本次沖帳", "0").type("本次收現", "700").press("存檔");
    EXPECT_EQ(stored({paycharge.totpay}), "700");
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(stored({paycharge.cashino}), "");
    expectListAsSlips();
}

class RandomInvoices : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomInvoices);

TEST_P(RandomInvoices, TheCheckFindsANumberInEitherCaseOnTwoSlipsAndAVoidedOneComeToAnotherSlip)
{
    InvoiceWatch watch;
    // Writes the row directly, past the screens, which would refuse such numbers.
    const auto slip = [this](const char* number, const char* invoice) {
        addRow(paycharge, {{paycharge.cashino, number}, {paycharge.recpno, invoice}});
    };
    slip("P1", "AB00000100");
    addRow(badrecp, {{badrecp.recpno, "AB00000100"}});
    slip("P2", "CD00000500");
    // P1 carries AB00000100 at this look, so its voiding is no fault. The same watcher takes the
    // next look, and there P3 is a fault because it did not carry the number when it was voided.
    EXPECT_THAT(watch.faults(db), IsEmpty());
    Transaction tx(db);
    // With the number off P1, P3 is reported for a voided number and not for sharing one with P1.
    tx.update(paycharge, {{paycharge.recpno, ""}}, paycharge.cashino == "P1");
    tx.commit();
    slip("P3", "ab00000100");
    slip("P4", "cd00000500");
    EXPECT_THAT(watch.faults(db),
                ElementsAre("invoice CD00000500 is on slips P2 and P4",
                            "voided invoice AB00000100 is on slip P3, which did not carry it when it was voided"));
}

TEST_P(RandomInvoices, NoNumberIsOnTwoSlipsNorComesToAnotherOnceVoided)
{
    RandomCashier::furnish(db);
    // Numbers enough for every slip of the sequence.
    addInvoicePurchase(*this, 3);
    Transaction tx(db);
    tx.update(recpseq, {{recpseq.init3, "00000000"}, {recpseq.final3, "99999999"}, {recpseq.final2, "99999999"}},
              recpseq.tradeno == "I00001");
    tx.commit();
    prompter.onOtherMessage = [](const Message& message) { return message.defaultAnswer; };
    RandomCashier cashier(site, 2026);
    cashier.typesInvoiceNumbers = true;
    // The back office voids a number that a clerk typed, or one that no slip has carried, as a spoilt form.
    cashier.extras.push_back(
        {"void", 2, [this](QRandomGenerator& random) {
             // Takes the last slip whose number starts with WC. If there is none, the && below
             // stops before the draw, and a number is made up instead: 4217 is padded to eight
             // digits and gives WC00004217.
             const auto typed = db.rows(from(paycharge).where(startsWith(paycharge.recpno, "WC")).reversed().limit(1));
             Row voiding(badrecp);
             voiding[badrecp.recpno] = !typed.empty() && random.bounded(2) == 0
                                           ? typed[0][paycharge.recpno]
                                           : QString("WC%1").arg(random.bounded(100000000), 8, 10, QChar(u'0'));
             voiding[badrecp.datadate] = site.today();
             Transaction tx(db);
             // A number already voided is left alone: the transaction ends without a commit and
             // the step counts as idle.
             if (isVoided(tx, voiding[badrecp.recpno]))
                 return RandomCashier::Result::Idle;
             static_cast<void>(saveVoiding(tx, voiding));
             tx.commit();
             return RandomCashier::Result::Stored;
         }});
    InvoiceWatch watch;
    // The upper bound ~ sorts after the ASCII letters and digits, so the run takes in all slip
    // numbers.
    const InvoiceCriteria invoices{.slipNumbers = {"", "~"}, .purchase = "I00001", .zeroRatedToo = true};
    // Reports each job as put out, so the run carries on as after a real print.
    const InvoiceOutput printer{.putOut = [](const std::vector<ReportJob>&) { return true; }};
    // Steps 16, 32 and so on up to 992 are invoice runs, 62 in all. The cashier draws the others.
    for (int number = 1; number <= 1000; ++number) {
        QString name = "invoice run";
        if (number % 16 == 0)
            runInvoices(site, invoices, printer);
        else
            name = cashier.step().name;
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        // Being fatal, the check stops the test at the first step that breaks a rule, and the
        // trace above names that step.
        ASSERT_THAT(watch.faults(db), IsEmpty());
    }
    // The run gave numbers, some were voided, and typed ones were stored.
    EXPECT_TRUE(db.exists(from(paycharge).where(startsWith(paycharge.recpno, "AB"))));
    EXPECT_TRUE(db.exists(from(badrecp)));
    EXPECT_TRUE(db.exists(from(paycharge).where(startsWith(paycharge.recpno, "WC"))));
}

} // namespace
} // namespace kesta
