/*
 * Drives the charge screens as a clerk does, by buttons, keys and cell entries, and checks both
 * what is shown and what reaches the tables. A test opens a screen by its name, edits, answers the
 * messages that come up and compares rows as text through stored. The Clerk calls are chained, and
 * their order is the order of the clerk's actions. Some tests bring in a second workstation or a
 * direct Transaction while an edit is open, to show which values stand when the first desk saves.
 * The fixture supplies members M1 and M2, fee item A at 1500 and fee item B at 0.
 */
#include "fees/charges/charges_fixture.h"
#include "fees/payments/screens/payments_screens.h"
#include "platform/core/paths.h"
#include "support/money/money_checks.h"
#include "support/money/rewrite_checks.h"

#include <QtTest/QTest>
#include <QtWidgets>

namespace kesta {
namespace {

class ChargeScreens : public ChargesTest {
protected:
    // Answering No leaves the saved slip on the screen, so a test can go on reading or editing it.
    // Yes would begin a new slip.
    Clerk& saveSlip() { return clerk.press("存檔").answer("存檔完畢", Answer::No); }
    // Adds a payment way for fee item A: the count is its number of instalments, and the amount is
    // charged for each of them.
    void addWay(const char* code, int count, int amount)
    {
        addRow(payway, {{payway.pwayno, code}, {payway.itemno, "A"}, {payway.devqty, count}, {payway.eamt, amount}});
    }
};
KESTA_ON_BOTH_ENGINES(ChargeScreens);

TEST_P(ChargeScreens, FeeItemsAreEditedAndExportedWithTheirHiddenColumns)
{
    clerk.open("costi").press("修改").typeCell(2, "科目代號", "C").typeCell(2, "預設金額", "300");
    // An unknown member code is reported at the cell, which then takes another code in its place.
    clerk.typeCell(2, "客戶會員代號", "M9").acknowledge("此資料不在檔內").enter({"M2"});
    // This line has a name but no code, so the save goes through without it.
    clerk.typeCell(3, "科目名稱", "沒有代號").press("存檔").acknowledge("存檔完畢");
    EXPECT_THAT(stored({costi.itemno, costi.eamt, costi.ctmno}), ElementsAre("A 1500", "B 0", "C 300 M2"));

    clerk.press("匯出");
    // Stops the test here if no file was opened, since the next line reads the first one.
    ASSERT_EQ(desktop.opened.size(), 1);
    const QString csv = QString::fromUtf8(readFile(desktop.opened[0]));
    EXPECT_TRUE(csv.contains("itemno,itemname,ctmno,rname,pvitemno"));
    EXPECT_TRUE(csv.contains(R"("A","月費")"));
}

TEST_P(ChargeScreens, PaymentWaysKeepFeeItemsOfTheirOwnWhereTheSiteWantsIt)
{
    // The site's script for this screen goes into its programs folder before the screen is opened.
    writeFile(site.folder().programs() + "/Scr_payway.js", "ooKey.pshows = true;");
    clerk.open("payway").press("修改").enter({"P1", "年繳", "12", "900"}).press("存檔").acknowledge("存檔完畢");
    // With the setting still off, saving way P1 adds no fee item to the two that exist.
    EXPECT_EQ(db.count(from(costi)), 2);

    site.settings().set(setting::paymentWayUpdatesFees, true);
    clerk.press("修改")
        .goToCell(1, "付款代號")
        .enter({"A", "月繳", "3", "700", "", "B"})
        .typeCell(1, "會計科目", "4101");
    clerk.press("存檔").acknowledge("存檔完畢");
    // P1 was typed without an item and has its own code as item; A keeps the B typed for it.
    EXPECT_THAT(stored({payway.pwayno, payway.itemno}), ElementsAre("P1 P1", "A B"));
    // Each way now has a fee item under its own code. Item A takes the new name and account but
    // keeps its 1500, not the 700 of the way. P1, typed before the setting was on, is added with
    // amount 0.
    EXPECT_THAT(stored({costi.itemno, costi.itemname, costi.eamt, costi.pvitemno}),
                ElementsAre("A 月繳 1500 4101", "B 置物櫃 0", "P1 年繳 0"));
}

TEST_P(ChargeScreens, ASlipIsTypedWithDefaultAmounts)
{
    clerk.open("charge", {.member = "M1", .startNew = true});
    EXPECT_EQ(clerk.text("名　　稱"), "王小明");
    // Leaving the amount blank takes the fee item's default, 1500.
    clerk.goToCell(0, "科目代號").key(Qt::Key_F2).pick("月費").enter({""});
    EXPECT_EQ(clerk.text("合　　計"), "1,500");
    // An amount typed before the code is not replaced by the default, so the second line stays at
    // 900. The third has no code and is dropped, giving 1500 + 900 = 2400.
    clerk.typeCell(1, "金額", "900").typeCell(1, "科目代號", "A").typeCell(2, "金額", "77");
    saveSlip();
    EXPECT_THAT(stored({charge.tradeno, charge.datadate, charge.tamount}), ElementsAre("C00001 2026-03-16 2400"));
    EXPECT_THAT(stored({chargei.tradeno, chargei.ctmno, chargei.datadate, chargei.line_no, chargei.amount}),
                ElementsAre("C00001 M1 2026-03-16 1 1500", "C00001 M1 2026-03-16 2 900"));

    // Deleting the slip must take its lines with it.
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_THAT(stored({chargei.tradeno}), IsEmpty());
}

TEST_P(ChargeScreens, TabAloneReachesTheEmptyGridOfANewSlip)
{
    // Goes from the member code into the grid by Tab alone, with no click, and the first key typed
    // there must begin a line.
    clerk.open("charge").press("新增").type("會員代號", "M1").tabTo("itemno_cell").keys("A").key(Qt::Key_Tab);
    EXPECT_THAT(clerk.column("科目代號"), ElementsAre("A"));
}

// Each key that brings the caret to a cell, with what follows it typed at once: the code, the amount over the default
// one, the code of a line begun by Down, an amount by a click.
TEST_P(ChargeScreens, TheFirstKeyTypedAtOnceInALineIsKept)
{
    clerk.open("charge");
    for (int run = 0; run < 20; ++run) {
        // The 900 typed right after Tab must replace the default 1500 as a whole, with no digit
        // lost.
        clerk.press("新增").type("會員代號", "M1").keyThenType(Qt::Key_Return, "A").keyThenType(Qt::Key_Tab, "900");
        clerk.keyThenType(Qt::Key_Down, "B").clickThenType(1, "金額", "77");
        saveSlip();
        // Earlier runs leave two lines each, so skipping 2 * run entries compares only the slip
        // just saved.
        EXPECT_THAT(stored({chargei.itemno, chargei.amount}).mid(2 * run), ElementsAre("A 900", "B 77")) << run;
    }
}

TEST_P(ChargeScreens, ALineWithoutAFeeItemIsDroppedAtTheSave)
{
    clerk.open("charge", {.member = "M1", .startNew = true}).typeCell(0, "科目代號", "A").typeCell(1, "金額", "500");
    saveSlip();
    EXPECT_THAT(stored({chargei.line_no, chargei.itemno, chargei.amount}), ElementsAre("1 A 1500"));
    // The dropped 500 is not in the total either.
    EXPECT_THAT(stored({charge.tamount}), ElementsAre("1500"));
    // The screen too shows the slip without the line once it is saved.
    EXPECT_THAT(clerk.column("科目代號"), ElementsAre("A"));
}

TEST_P(ChargeScreens, ALineBegunAfterTheLastColumnShowsItsNumber)
{
    clerk.open("charge").press("新增").type("會員代號", "M1").typeCell(0, "科目代號", "A");
    // Entering the last column begins a new line, with the caret in its first cell.
    clerk.goToCell(0, "班別序號").enter({""});
    EXPECT_EQ(clerk.focused(), "itemno_cell");
    const auto* grid = clerk.front().findChild<QTableView*>();
    // The grid must be wider than its view, or a scroll position of 0 would prove nothing.
    ASSERT_TRUE(grid->horizontalScrollBar()->maximum() > 0);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
}

TEST_P(ChargeScreens, InstalmentsFromThe31stReplaceOrJoinTheLines)
{
    addWay("P3", 3, 1000);
    addWay("P1", 1, 50);
    clerk.open("charge").press("新增").type("會員代號", "M1").typeCell(0, "金額", "5").typeCell(1, "科目代號", "B");
    // These instalments are to take the place of the two lines typed above.
    clerk.press("整批").type("付款代號", "P3").type("開始日期", "2024/01/31").press("確定");
    clerk.answer("是否附加資料", Answer::No);
    // Cancel must add nothing: the total below would otherwise be 3,100 instead of 3,050.
    clerk.press("整批").type("付款代號", "P1").press("確定").answer("是否附加資料", Answer::Cancel);
    clerk.press("整批").type("付款代號", "P1").press("確定").answer("是否附加資料", Answer::Yes);
    EXPECT_EQ(clerk.text("合　　計"), "3,050");
    saveSlip();
    // The month's end is worked out from the starting day each time: 31 January, 29 February in a
    // leap year, then 31 March again. The joined line starts its own count at 001 and, with no
    // date typed, is due today.
    EXPECT_THAT(
        stored({chargei.line_no, chargei.tno, chargei.exdate, chargei.amount}),
        ElementsAre("1 001 2024-01-31 1000", "2 002 2024-02-29 1000", "3 003 2024-03-31 1000", "4 001 2026-03-16 50"));
    // The slip keeps the payment way of the first batch; joining P1's line does not change it.
    EXPECT_THAT(stored({charge.pwayno, charge.tamount, charge.pamount}), ElementsAre("P3 3050 0"));
}

TEST_P(ChargeScreens, APaidSlipReplacedByInstalmentsKeepsTheRecordsAndItsPaymentsGoBackToNothing)
{
    addWay("P3", 3, 1000);
    addSlip("C1", "M1", {{"A", 1500, site.today()}, {"B", 600, site.today()}});
    // 1800 pays part of the 2100 owed, so the slip is replaced with money already recorded on it.
    payOpenLines(site, "P1", "M1", 1800);
    const QStringList ledger = ledgerIdentities(db);
    clerk.open("charge").press("修改").press("整批").type("付款代號", "P3").type("開始日期", "2026/03/16");
    clerk.press("確定").answer("是否附加資料", Answer::No);
    saveSlip();
    // The paid lines went with the replace, as lines deleted at the screen do: the payments keep their lines and
    // their records, which name what is gone, and the instalments owe afresh.
    EXPECT_THAT(stored({chargei.exdate, chargei.amount, chargei.payamo, chargei.lineid}),
                ElementsAre("2026-03-16 1000 0", "2026-04-16 1000 0", "2026-05-16 1000 0"));
    // Only the entries of the charge lines may be missing afterwards; the rest of the ledger must
    // be as it was.
    QStringList kept = ledger;
    kept.removeIf([](const QString& entry) { return entry.startsWith("charge line"); });
    EXPECT_EQ(ledgerIdentities(db), kept);
    EXPECT_THAT(moneyFaults(db), IsEmpty());
    // The payments must also still be open to editing and deleting, although their lines are gone.
    EXPECT_THAT(everyPaymentEditedAndDeletedFaults(site), IsEmpty());
}

TEST_P(ChargeScreens, APaymentMadeDuringAnEditStandsAndIsNotCopied)
{
    // A is closed, which leaves B as the only line the cashier can be paid for.
    addSlip("C1", "M1", {{"A", 1500, {2026, 4, 10}, 0, true}, {"B", 600, site.today()}});
    Transaction written(db);
    written.update(chargei, {{chargei.clsnote, "優惠免收"}, {chargei.recpno, "AB12345678"}}, chargei.itemno == "A");
    written.commit();
    clerk.open("charge").press("修改").typeCell(1, "金額", "800");
    // Copies the closed line while the edit is open; the copy goes to the end of the slip.
    clerk.goToCell(0, "金額").key(Qt::Key_D, Qt::ControlModifier);

    // A second workstation on the same data. Its clerk finishes and leaves before the first desk
    // saves, so that save starts from an old reading.
    const auto other = otherWorkstation();
    {
        Clerk cashier{*other, {addChargeScreens, addPaymentSlipScreen, addPaymentDialogs}};
        cashier.open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
        cashier.choose("稅       別", "內含").typeCell(0, "本次沖帳", "250").type("本次收現", "250");
        cashier.press("存檔").answer("是否繼續", Answer::No);
    }
    EXPECT_THAT(stored({chargei.amount, chargei.payamo}), ElementsAre("1500 0", "600 250"));

    saveSlip();
    // The edited line takes the typed 800 and keeps the 250 paid meanwhile. The copy has A's
    // amount but no closing mark, note or receipt number.
    EXPECT_THAT(stored({chargei.amount, chargei.payamo, chargei.clsmark, chargei.actdate}),
                ElementsAre("1500 0 1", "800 250 0 2026-03-16", "1500 0 0"));
    EXPECT_THAT(stored({chargei.clsnote, chargei.recpno}), ElementsAre("優惠免收 AB12345678", "", ""));
    // 1500 + 800 + 1500 = 3800, with the 250 counted once.
    EXPECT_THAT(stored({charge.tamount, charge.pamount}), ElementsAre("3800 250"));

    clerk.press("修改").goToCell(1, "金額").key(Qt::Key_D, Qt::ControlModifier);
    saveSlip();
    // A copy of the paid line starts unpaid and without a payment date. It raises the total by 800
    // to 4600 and leaves the paid sum at 250.
    EXPECT_EQ(stored({chargei.amount, chargei.payamo, chargei.clsmark, chargei.actdate}).last(), "800 0 0");
    EXPECT_THAT(stored({charge.tamount, charge.pamount}), ElementsAre("4600 250"));
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

// A line that another desk deleted while this one changed it stops the save in the screen's words: the slip stays as
// the other desk left it, and this one as its clerk typed it.
TEST_P(ChargeScreens, AnEditOfALineThatAnotherDeskDeletedIsRefused)
{
    addSlip("C1", "M1", {{"A", 1500}, {"B", 600}});
    // The edit is opened before the other desk comes in, so this screen still holds line B.
    clerk.open("charge").press("修改").typeCell(1, "金額", "800");
    const auto other = otherWorkstation();
    {
        Clerk there{*other, {addChargeScreens}};
        there.open("charge").press("修改").goToCell(1, "金額").key(Qt::Key_Delete, Qt::ControlModifier);
        there.press("存檔").answer("存檔完畢", Answer::No);
    }
    EXPECT_THAT(stored({chargei.itemno, chargei.amount}), ElementsAre("A 1500"));

    clerk.press("存檔").acknowledge("本筆資料已被其他使用者刪除或更改,無法存檔");
    EXPECT_TRUE(clerk.screen().isEditing());
    EXPECT_EQ(clerk.column("金額").join(' '), "1,500 800");
    EXPECT_THAT(stored({chargei.itemno, chargei.amount}), ElementsAre("A 1500"));
    EXPECT_THAT(stored({charge.tamount}), ElementsAre("1500"));
    // Undoing the edit shows the slip as it is stored now, without the deleted line.
    clerk.press("還原");
    EXPECT_EQ(clerk.column("金額").join(' '), "1,500");
}

TEST_P(ChargeScreens, DroppingAPaidLineTakesItsPaymentOffTheSlip)
{
    addSlip("C1", "M1", {{"A", 1500, {}, 400}, {"B", 600, {}, 100}});
    clerk.open("charge").press("修改").goToCell(0, "金額").key(Qt::Key_Delete, Qt::ControlModifier);
    saveSlip();
    EXPECT_THAT(stored({chargei.itemno, chargei.payamo}), ElementsAre("B 100"));
    // Both sums are taken over the lines that remain, so the 400 paid on A leaves the header with
    // it.
    EXPECT_THAT(stored({charge.tamount, charge.pamount}), ElementsAre("600 100"));
}

// A club that types whole dollars now keeps the cents of the slips and payments stored before: they are shown, totalled
// and stored again as they stand when another line of the slip is edited.
TEST_P(ChargeScreens, CentsStoredBeforeTheDecimalsWereLoweredAreShownAndKept)
{
    // Two decimals are in force only while the old slip is stored: 33.33 charged with 10.01 paid.
    site.settings().set(setting::amountDecimals, 2);
    addSlip("C1", "M1", {{"A", Decimal::fromScaled(3333, 2), {}, Decimal::fromScaled(1001, 2)}, {"B", 600}});
    site.settings().set(setting::amountDecimals, 0);
    clerk.open("charge");
    EXPECT_EQ(clerk.column("金額").join(' '), "33.33 600");
    EXPECT_EQ(clerk.text("合　　計"), "633.33");
    clerk.press("修改").typeCell(1, "金額", "70");
    // Only the edited line changes: 33.33 + 70 = 103.33, with no rounding to whole dollars.
    EXPECT_EQ(clerk.text("合　　計"), "103.33");
    saveSlip();
    EXPECT_THAT(stored({chargei.amount, chargei.payamo}), ElementsAre("33.33 10.01", "70 0"));
    EXPECT_THAT(stored({charge.tamount, charge.pamount}), ElementsAre("103.33 10.01"));
    EXPECT_EQ(clerk.column("金額").join(' '), "33.33 70");
}

TEST_P(ChargeScreens, EveryNewSlipIsForTheMemberItWasOpenedFor)
{
    for (const char* screen : {"charge", "chargeb"}) {
        SCOPED_TRACE(screen);
        clerk.open(screen, {.member = "M1", .startNew = true}).typeCell(0, "科目代號", "A").typeCell(0, "金額", "10");
        // Yes begins another slip, which must start with the member the screen was opened for.
        clerk.press("存檔").answer("存檔完畢", Answer::Yes);
        EXPECT_TRUE(clerk.screen().isNew());
        EXPECT_EQ(clerk.text("會員代號"), "M1");
    }
}

TEST_P(ChargeScreens, TheDeskNumbersSeriallyKeepsItsMemberAndClosesWhenSaved)
{
    site.settings().set(setting::chargeNumbers.mode, '1');
    site.settings().set(setting::cardAuthorisationMonths, true);
    addWay("P2", 2, 400);
    // The card date, 20 May, is what the instalments below are counted from.
    addRow(ctm, {{ctm.ctmno, "M3"}, {ctm.bcrddate, Date(2026, 5, 20)}});

    clerk.open("chargeadd", {.member = "M3"});
    // The member is already filled in, so the caret starts at the fee item.
    EXPECT_EQ(clerk.focused(), "itemno_cell");
    // Undoing and starting again must not lose the member: the stored lines still belong to M3.
    clerk.press("還原").press("新增").press("整批產生").type("付款代號", "P2").tick("依開卡日").press("確定");
    clerk.press("儲存收費").acknowledge("建立完成");
    EXPECT_EQ(clerk.screenId(), "");
    // The first instalment falls on the card date and the second a month later.
    EXPECT_THAT(stored({chargei.tradeno, chargei.ctmno, chargei.exdate, chargei.monthsec}),
                ElementsAre("C00001 M3 2026-05-20 202605", "C00001 M3 2026-06-20 202606"));

    // Leaving with something typed but not saved closes the desk and stores nothing, so one slip
    // remains.
    clerk.open("chargeadd", {.member = "M3"}).keys("不存在").press("結束作業");
    EXPECT_EQ(clerk.screenId(), "");
    EXPECT_EQ(db.count(from(charge)), 1);
}

// The desk begins another slip after a save that fails; one refused because another desk deleted a line that this one
// changed stays on the slip as typed, as at the charge slip screen.
TEST_P(ChargeScreens, ASaveAtTheDeskOverALineDeletedMeanwhileStoresNothingAndKeepsTheSlip)
{
    addSlip("C1", "M1", {{"A", 100}, {"B", 200}});
    addSlip("C2", "M2", {{"A", 300}});
    clerk.open("chargeadd", {.member = "M1"}).press("還原").press("修改");
    clerk.typeCell(0, "金額", "111").typeCell(1, "金額", "222");
    Transaction tx(db);
    // Takes line B away behind the open edit, as a second desk would.
    tx.remove(chargei, chargei.itemno == "B");
    tx.commit();

    clerk.press("儲存收費").acknowledge("本筆資料已被其他使用者刪除或更改,無法存檔");
    // Line A still exists, yet its 111 is not stored either: the save is all or nothing.
    EXPECT_THAT(stored({chargei.amount}), ElementsAre("100", "300"));
    EXPECT_TRUE(clerk.screen().isEditing() && !clerk.screen().isNew());
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    EXPECT_EQ(clerk.column("金額").join(' '), "111 222");
}

TEST_P(ChargeScreens, TheSearchReplacesAHalfTypedMemberAndTheClosingNoteTakesAPhrase)
{
    addSlip("C1", "M1", {{"A", 100}});
    addRow(phrase, {{phrase.phrasename, "優惠免收"}});
    // Picking M2 from the search must replace the half typed code, not add to it.
    clerk.open("charge").press("修改").goTo("會員代號").keys("林").press("searchmember").pick("M2").enter({""});

    clerk.run([this] {
        auto* grid = clerk.screen().findChild<QTableView*>("chargei");
        const QModelIndex closingNote = grid->model()->index(0, 8);
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the grid itself.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(closingNote).center());
    });
    clerk.pick("優惠免收");
    saveSlip();
    EXPECT_THAT(stored({chargei.ctmno, chargei.clsnote}), ElementsAre("M2 優惠免收"));
}

TEST_P(ChargeScreens, TheDesksObeyTheRightsOfTheirMenuCells)
{
    site.settings().set(setting::loginRequired, true);
    // The two menu cells have their one zero in different places, and the effects differ too: the
    // refund screens do not open at all, while the charge desk opens but cannot add or save.
    site.session().rights.set({3, 2}, Rights("1011111111"));
    site.session().rights.set({3, 3}, Rights("0111111111"));
    for (const char* refunds : {"chargebadd", "chargeb"})
        clerk.open(refunds, {.member = "M1", .startNew = true}).acknowledge("權限不足");
    clerk.open("chargeadd", {.member = "M1"});
    EXPECT_FALSE(clerk.isUsable("儲存收費"));
    EXPECT_FALSE(clerk.isShown("新增"));
    // Asking for a new slip at opening does not get round the missing right.
    clerk.press("結束作業").open("charge", {.member = "M1", .startNew = true});
    EXPECT_FALSE(clerk.isShown("新增"));
}

TEST_P(ChargeScreens, SlipsAndOpenLinesAreFound)
{
    addSlip("C1", "M1", {{"A", 100, {}, 0, true}, {"B", 200, {}, 200}});
    addSlip("C2", "M2", {{"A", 300}});
    addSlip("C3", "M2", {{"A", 400}});
    clerk.open("charge").press("查詢").type("會員代號", "M2");
    // Once a member code is typed the slip number can no longer be used as a criterion.
    EXPECT_FALSE(clerk.isUsable("收費單號"));
    clerk.press("確定");
    EXPECT_THAT(clerk.column("收費單號"), ElementsAre("C2", "C3"));
    clerk.pick("C3");
    EXPECT_EQ(clerk.text("合　　計"), "400");
    // Picking from the full list moves the screen to that slip, whichever one the search had
    // found.
    clerk.press("browbtn").choose("排序欄位", "會員名稱").pick("王小明");
    EXPECT_EQ(clerk.text("收費單號"), "C1");

    clerk.open("seekchargei", {.member = "M1"});
    // The closed line is left out, while the line paid in full is still offered.
    EXPECT_THAT(clerk.column("科目名稱"), ElementsAre("置物櫃"));
    clerk.pick("C1");
    // The key has a blank date because the line was added with an explicit empty one.
    EXPECT_EQ(keyOfChargeLine(clerk.result()->row), (ChargeLineKey{"C1", "B", {}}));
}

TEST_P(ChargeScreens, ABatchMakesOneSlipForEachMemberWithTickedLines)
{
    // The counter stands at C00041, so the batch starts at C00042.
    addRow(mqseqno, {{mqseqno.chaseqno, "C00041"}});
    for (int line = 0; const auto& [member, item, amount] :
                       {std::tuple("M2", "A", 1200), {"M1", "A", 1500}, {"M1", "B", 600}, {"M2", "B", 500}})
        addRow(mebplani, {{mebplani.ctmno, member},
                          {mebplani.line_no, ++line},
                          {mebplani.itemno, item},
                          {mebplani.amount, amount},
                          {mebplani.rem1, "四月"}});

    clerk.open("chargeall").type("預計收款日", "2026/04/10").press("帶入資料");
    // The work list is ordered by member, although M2's plan was added first.
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("王小明", "王小明", "林美玲", "林美玲"));
    // Nothing is ticked at first, so there is nothing to bill yet.
    clerk.press("存檔").acknowledge("無須要產生");
    // Unticks M2's 500 and changes M1's 600 to 650, which gives slips of 1500 + 650 = 2150 and
    // 1200.
    clerk.press("全選").typeCell(3, "選取", "").typeCell(1, "金額", "650");
    clerk.press("存檔").answer("存檔完成", Answer::Yes);
    // After Yes the work list is empty again.
    EXPECT_THAT(clerk.column("會員名稱"), IsEmpty());

    EXPECT_THAT(stored({charge.tradeno, charge.ctmno, charge.tamount}),
                ElementsAre("C00042 M1 2150", "C00043 M2 1200"));
    EXPECT_THAT(stored({chargei.tradeno, chargei.line_no, chargei.exdate, chargei.rem, chargei.clsmark}),
                ElementsAre("C00042 1 2026-04-10 四月 0", "C00042 2 2026-04-10 四月 0", "C00043 1 2026-04-10 四月 0"));
    // 1200 + 1500 + 600 + 500 = 3800: the 650 typed for this batch does not reach the plan.
    EXPECT_EQ(db.sum(mebplani.amount), 3800);
}

} // namespace
} // namespace kesta
