// The two front desks of tickets, driven through their own widgets as the consoles open them.

#include "fees/charges/screens/charges_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "platform/core/paths.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"
#include "tickets/rules/till.h"
#include "tickets/screens/tickets_screens.h"
#include "tickets/stored_rows.h"

#include <QPushButton>

namespace kesta {
namespace {

using testing::ElementsAre;

// The constructor stores ticket kinds, members, staff and goods before a test opens a desk. The
// clerk then works the desk by captions and object names, and the tests compare both what the
// widgets show and what the tables hold.
class TicketDesks : public SiteTest {
protected:
    TicketDesks()
    {
        addRow(ticket, {{ticket.ticketno, "T1"},
                        {ticket.tickname, "成人票"},
                        {ticket.listprice, 100},
                        {ticket.vipprice, 80},
                        {ticket.ttype, 1}});
        addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "兒童票"}, {ticket.listprice, 50}});
        // M1's status earns the member price, so T1 costs M1 80 and M2 100. T2 has no member price
        // and costs 50 for either.
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.chgmode, 1}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}, {ctm.chgmode, 2}});
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林美玲"}});
        addRow(kd::goods, {{kd::goods.goodno, "G1"}, {kd::goods.goodname, "跑步機"}, {kd::goods.equipment, 1}});
        addRow(kd::goods, {{kd::goods.goodno, "G2"}, {kd::goods.goodname, "球拍"}});
    }

    // Stores a ticket of kind T1. A test that needs another kind adds its row itself.
    void addTicket(const QString& number, const std::vector<Assignment>& more = {})
    {
        std::vector<Assignment> values{
            {tpubitem.pubno, "P00001"}, {tpubitem.tnum, number}, {tpubitem.ticketno, "T1"}, {tpubitem.tradeqty, 1}};
        values.insert(values.end(), more.begin(), more.end());
        addRow(tpubitem, values);
    }

    // Gives one string for each row, its values in the order of the columns and parted by `|`.
    QStringList stored(const Query& query, const Columns& columns) { return storedRows(db, query, columns); }

    Clerk clerk{*this, {addTicketScreens, addChargeScreens, addMasterDataScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(TicketDesks);

TEST_P(TicketDesks, TheUseDeskSurchargesAnExpiredTicketTakesAPackageAndStoresOneCollection)
{
    const auto& tiers = setting::surchargeTiers;
    // The tiers are 7 days for 100, 30 days for 300 and 60 days for 800. A002 ended on 6 March and
    // is 10 days over on the 16th: past the first tier and within the second, so 300 is proposed.
    for (int row = 0; row < 3; ++row) {
        site.settings().set(tiers[row].days, std::array{7, 30, 60}[row]);
        site.settings().set(tiers[row].surcharge, Decimal(std::array{100, 300, 800}[row]));
    }
    site.settings().set(setting::expiredTicketSurcharge, true);
    site.settings().set(setting::surchargeItem, "Z9");
    const Date sold(2026, 3, 1);
    // One ticket for each path: A001 belongs to a member, A002 is expired, A003 and A004 form a
    // package, and A005 is already collected.
    addTicket("A001", {{tpubitem.salesdate, sold}, {tpubitem.saleprice, 80}, {tpubitem.ctmno, "M1"}});
    addTicket("A002", {{tpubitem.salesdate, sold}, {tpubitem.saleprice, 100}, {tpubitem.usedate, Date(2026, 3, 6)}});
    addTicket("A003", {{tpubitem.packnum, "PK1"}, {tpubitem.saleprice, 50}});
    addTicket("A004", {{tpubitem.packnum, "PK1"}, {tpubitem.saleprice, 50}});
    addTicket("A005", {{tpubitem.btradeno, "B00009"}, {tpubitem.backdate, sold}});

    clerk.open("tickbackc", {.cell = {9, 30}, .member = "M2"});
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    EXPECT_EQ(clerk.text("現在時間"), "10:30:00");
    clerk.press("跑步機");
    EXPECT_EQ(clerk.text("設備代號"), "G1");
    clerk.press("確   定").acknowledge("票券號碼不可為空白");

    // The ticket's own member, M1, takes the place of M2, with whom the desk was opened.
    clerk.type("票券號碼", "A001");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    EXPECT_EQ(clerk.text("ptnumcount"), "共1張");
    clerk.type("票券號碼", "A001").acknowledge("已在本次回收明細中");
    clerk.type("票券號碼", "A005").acknowledge("此票卷號碼已回收");
    clerk.type("票券號碼", "NONE").acknowledge("查無此票卷號碼，請重新確認");
    // After the warning is acknowledged, the surcharge dialog comes up with the tier's amount. The
    // ticket joins the collection once that is settled.
    clerk.type("票券號碼", "A002").acknowledge("票券號碼:A002超過有效日期");
    EXPECT_EQ(clerk.text("現金"), "300");
    // The proposed 300 may be changed: 250 is typed, and 250 is what the charge stores.
    clerk.type("現金", "250").press("確定").acknowledge("存檔完成");
    // Dates are shown and typed in years of the Republic of China: 2026 − 1911 = 115.
    EXPECT_EQ(clerk.text("有效日期"), "115.03.06");
    clerk.type("票券號碼", "PK1");
    EXPECT_THAT(clerk.column("票卷號碼"), ElementsAre("A003", "A004"));
    // A package can be used in part. A count of 1 takes its first ticket, A003, and leaves A004
    // for another visit.
    clerk.type("張數", "1").press("更新").press("確定");
    EXPECT_EQ(clerk.text("ptnumcount"), "共3張");
    EXPECT_EQ(clerk.text("回收明細"), "A001,A002,A003");
    // The member and date typed last hold for the whole collection: all three lines bear M2,
    // although A001 had brought in M1, and the tickets are stamped with 15 March.
    clerk.type("會員代號", "M2").type("回收日期", "1150315");

    clerk.press("確   定").acknowledge("存檔完成");
    const QString number = db.lookUp(tickback.tbackno, Condition());
    // 80 + 100 + 50 = 230. The surcharge of 250 is no part of this total; it is stored as a charge
    // of its own under item Z9.
    EXPECT_THAT(stored(from(tickback), {tickback.tqty, tickback.totamo, tickback.imaxno, tickback.datadate}),
                ElementsAre("3|230|3|2026-03-15"));
    EXPECT_THAT(stored(from(tbitem).orderBy({tbitem.line_no}),
                       {tbitem.line_no, tbitem.pkno, tbitem.tnum, tbitem.ctmno, tbitem.goodno, tbitem.saleprice}),
                ElementsAre("1|1|A001|M2|G1|80", "2|2|A002|M2|G1|100", "3|3|A003|M2|G1|50"));
    // A004 was not taken and stays blank, and A005 keeps the number and date of its earlier
    // collection.
    EXPECT_THAT(stored(from(tpubitem).orderBy({tpubitem.tnum}), {tpubitem.tnum, tpubitem.btradeno, tpubitem.backdate}),
                ElementsAre("A001|" + number + "|2026-03-15", "A002|" + number + "|2026-03-15",
                            "A003|" + number + "|2026-03-15", "A004||", "A005|B00009|2026-03-01"));
    EXPECT_THAT(stored(from(paychai), {paychai.itemno, paychai.tpay, paychai.clsnote}), ElementsAre("Z9|250|補差價"));
    // The desk is ready for the next person: tickets and member are cleared, while the chosen
    // equipment stays.
    EXPECT_EQ(clerk.text("ptnumcount"), "共0張");
    EXPECT_EQ(clerk.text("會員代號"), "");
    EXPECT_EQ(clerk.text("設備代號"), "G1");

    // The list on the screen is empty by now, so this refusal comes from the stamp just stored on
    // the ticket.
    clerk.type("票券號碼", "A001").acknowledge("此票卷號碼已回收");
    clerk.press("結   束");
}

// A scanned ticket is read with its kind's name, and on a server with its member's too: the first kind of a code that
// stands twice is the one shown, and a kind renamed at another desk shows at the next scan.
TEST_P(TicketDesks, TheUseDeskShowsTheScannedTicketsKindAndMemberByName)
{
    addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "團體票"}});
    addTicket("A001", {{tpubitem.ctmno, "M1"}});
    // This ticket is of kind T2 and has no member, so the name left by A001's member must
    // disappear from the screen.
    addRow(tpubitem, {{tpubitem.tnum, "A002"}, {tpubitem.ticketno, "T2"}, {tpubitem.tradeqty, 1}});
    addTicket("A003");
    clerk.open("tickbackc", {.cell = {9, 30}, .member = "M2"});
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");

    clerk.type("票券號碼", "A001");
    EXPECT_EQ(clerk.text("ticketno_name"), "成人票");
    EXPECT_EQ(clerk.text("ctmno_name"), "王小明");
    clerk.type("票券號碼", "A002");
    EXPECT_EQ(clerk.text("ticketno_name"), "兒童票");
    EXPECT_EQ(clerk.text("ctmno_name"), "");
    // The change goes straight to the database while the desk stays open, so the desk can show the
    // new name only by reading the kind again.
    Transaction elsewhere(db);
    elsewhere.update(ticket, {{ticket.tickname, "全票"}}, ticket.ticketno == "T1");
    elsewhere.commit();
    clerk.type("票券號碼", "A003");
    EXPECT_EQ(clerk.text("ticketno_name"), "全票");
    EXPECT_EQ(clerk.text("ptnumcount"), "共3張");
    clerk.press("結   束");
}

// The count keeps the size of its text, which grows with its digits, measured once for each number of them.
TEST_P(TicketDesks, TheUseDesksCountMakesRoomForItsDigits)
{
    // Eleven tickets take the count from one digit to two, and then on to another number of two
    // digits.
    for (int number = 1; number <= 11; ++number)
        addTicket("A" + QString::number(number).rightJustified(3, '0'));
    clerk.open("tickbackc", {.cell = {9, 30}});
    const auto* count = clerk.front().findChild<QPushButton*>("ptnumcount");
    ASSERT_TRUE(count);
    for (int number = 1; number <= 9; ++number)
        clerk.type("票券號碼", "A00" + QString::number(number));
    // The width at nine is what ten must exceed, and what the count must come back to when it is
    // cleared to 0.
    const int nine = count->width();
    clerk.type("票券號碼", "A010");
    EXPECT_EQ(count->text(), "共10張");
    EXPECT_EQ(count->size(), count->sizeHint());
    EXPECT_GT(count->width(), nine);
    clerk.type("票券號碼", "A011");
    EXPECT_EQ(count->text(), "共11張");
    EXPECT_EQ(count->size(), count->sizeHint());
    clerk.press("清   除");
    EXPECT_EQ(count->size(), count->sizeHint());
    EXPECT_EQ(count->width(), nine);
    clerk.press("結   束");
}

TEST_P(TicketDesks, AnExpiredTicketWhoseSurchargeIsQuitIsNotTaken)
{
    site.settings().set(setting::expiredTicketSurcharge, true);
    addTicket("A001", {{tpubitem.usedate, Date(2026, 3, 15)}});
    clerk.open("tickbackc", {.cell = {9, 30}});
    // The ticket is one day over. Leaving the surcharge dialog after the warning drops the ticket,
    // so the count stays at 0.
    clerk.type("票券號碼", "A001").acknowledge("超過有效日期").press("離開");
    EXPECT_EQ(clerk.text("ptnumcount"), "共0張");
    clerk.press("結   束");
}

TEST_P(TicketDesks, ATypedCollectionNumberIsAskedForAgainWhenTheDialogIsQuit)
{
    // In this mode the collection number is typed by the clerk, so confirming opens a dialog that
    // asks for it.
    site.settings().set(setting::ticketCollectionNumbers.mode, '1');
    addTicket("A001");
    addRow(tickback, {{tickback.tbackno, "K000"}});
    clerk.open("tickbackc", {.cell = {9, 30}}).type("票券號碼", "A001");
    // Cancelling stores nothing and keeps the scanned ticket, so the clerk can confirm again
    // without another scan.
    clerk.press("確   定").press("取消").acknowledge("請輸入回收單號");
    EXPECT_EQ(clerk.text("ptnumcount"), "共1張");
    // K000 is on file already. Its refusal leaves the dialog open, and K001 is typed into the same
    // one.
    clerk.press("確   定").type("回收單號", "K000").press("確定").acknowledge("此編號已存在檔內");
    clerk.type("回收單號", "K001").press("確定").acknowledge("存檔完成");
    EXPECT_EQ(db.lookUp(tpubitem.btradeno, tpubitem.tnum == "A001"), "K001");
    clerk.press("結   束");
}

TEST_P(TicketDesks, TheBookingLayoutTakesEquipmentStaffAndCourseFromItsListsOrABooking)
{
    site.settings().set(setting::bookingModule, true);
    addRow(schjob, {{schjob.schjno, "C1"}, {schjob.schjname, "瑜珈"}});
    addRow(boclass, {{boclass.tradeno, "B1"},
                     {boclass.ctmno, "M1"},
                     {boclass.goodno, "G2"},
                     {boclass.tsalesno, "S1"},
                     {boclass.schjno, "C1"}});
    addTicket("A001", {{tpubitem.ctmno, "M1"}});
    clerk.open("tickbackc", {.cell = {9, 30}, .member = "M2"});
    EXPECT_EQ(clerk.text("設備代號"), "");
    // With no row chosen yet, the step to the next row chooses nothing.
    clerk.press("下筆");
    EXPECT_EQ(clerk.text("設備代號"), "");
    // G2 stands before G1 in this list, so row 1 is G1 and the button for the first row gives G2.
    clerk.goToCell(1, "名稱", "設備");
    EXPECT_EQ(clerk.text("設備代號"), "G1");
    clerk.press("最前");
    EXPECT_EQ(clerk.text("設備代號"), "G2");
    // M2 has no booking. The failed look-up also clears the equipment chosen by hand.
    clerk.press("預約代入").acknowledge("查無資料");
    EXPECT_EQ(clerk.text("設備代號"), "");
    // Scanning the ticket makes M1 the member, and M1's booking then fills in equipment, staff and
    // course at once.
    clerk.type("票券號碼", "A001").press("預約代入");
    EXPECT_EQ(clerk.text("設備代號"), "G2");
    EXPECT_EQ(clerk.text("人員代號"), "S1");
    EXPECT_EQ(clerk.text("課程代號"), "C1");
    clerk.press("確   定").acknowledge("存檔完成");
    EXPECT_THAT(stored(from(tbitem), {tbitem.goodno, tbitem.tsalesno, tbitem.schjno}), ElementsAre("G2|S1|C1"));
    // In this layout the equipment is cleared after the save, unlike the layout with equipment
    // buttons, which keeps it.
    EXPECT_EQ(clerk.text("設備代號"), "");
    clerk.press("結   束");
}

TEST_P(TicketDesks, TheSaleDeskSellsByTileAndScanAndPaysAtTheTillWithChange)
{
    // A001 belongs to M2 but has not been sold, so it can be sold to M1. A002 ended yesterday.
    // A003 bears a sale's number, and the desk answers as if there were no such ticket.
    addTicket("A001", {{tpubitem.ctmno, "M2"}});
    addTicket("A002", {{tpubitem.usedate, Date(2026, 3, 15)}});
    addTicket("A003", {{tpubitem.salesdate, Date(2026, 3, 1)}, {tpubitem.stradeno, "S00001"}});

    clerk.open("tsalecount", {.member = "M1"});
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    clerk.press("成人票").press("兒童票");
    clerk.type("票卷號碼", "A001").type("票卷號碼", "A001").acknowledge("票券:A001已在本次銷費明細中");
    clerk.type("票卷號碼", "A002").acknowledge("票券:A002已超過有效期限");
    clerk.type("票卷號碼", "A003").acknowledge("查無此號碼");
    // Tile T1 for a member, tile T2, then the scanned ticket at the member price too: 80 + 50 + 80
    // = 210. The refused scans add no line.
    EXPECT_THAT(clerk.column("單價"), ElementsAre("80", "50", "80"));
    EXPECT_EQ(clerk.text("應　收"), "210");

    // The keypad starts from the present quantity of 1, so that digit is removed before the 3 is
    // typed: 3 × 80 = 240.
    clerk.goToCell(0, "票卷名稱").press("項目修改").press("數量鍵盤").press("backspace").press("key3").press("確定");
    EXPECT_EQ(clerk.text("小　　計"), "240");
    clerk.press("修改確定");
    // Without the 50 of the second line, 240 + 80 = 320 remains, for 3 + 1 = 4 tickets.
    clerk.goToCell(1, "票卷名稱").press("單筆刪除");
    EXPECT_EQ(clerk.text("應　收"), "320");
    EXPECT_EQ(clerk.text("總數量"), "4");

    clerk.press("存   檔");
    EXPECT_EQ(clerk.text("應收"), "320");
    clerk.type("現金", "400");
    EXPECT_EQ(clerk.text("找零金額"), "80");
    clerk.press("確定").acknowledge("存檔完成");
    const QString sale = db.lookUp(tsale.tradeno, Condition());
    // The tax is contained in the total: 320 × 5 / 105 = 15.2381, and the rest, 304.76, is stored
    // as 305. The cash stored is 320, the 400 handed over less the change of 80.
    EXPECT_THAT(stored(from(tsale), {tsale.totqty, tsale.tamount, tsale.tax, tsale.amount, tsale.imaxno, tsale.moneypay,
                                     tsale.cashpay}),
                ElementsAre("4|320|15.2381|305|2|320|320"));
    // The lines are numbered 1 and 2 with no gap for the deleted one.
    EXPECT_THAT(stored(from(tsitem).orderBy({tsitem.line_no}),
                       {tsitem.line_no, tsitem.pkno, tsitem.ticketno, tsitem.tnum, tsitem.tradeqty, tsitem.saleprice,
                        tsitem.ctmno, tsitem.taxrate}),
                ElementsAre("1|1|T1||3|80|M1|5", "2|2|T1|A001|1|80|M1|0"));
    // The sale stamps the ticket with its number, date and price, and M1 replaces the former
    // holder M2.
    EXPECT_THAT(stored(from(tpubitem).where(tpubitem.tnum == "A001"),
                       {tpubitem.stradeno, tpubitem.salesdate, tpubitem.saleprice, tpubitem.ctmno}),
                ElementsAre(sale + "|2026-03-16|80|M1"));
    EXPECT_THAT(stored(from(paycharge), {paycharge.ctmno, paycharge.cashpay, paycharge.totpay, paycharge.insource}),
                ElementsAre("M1|320|320|票券"));
    EXPECT_EQ(clerk.text("會員代號"), "");
    EXPECT_TRUE(clerk.column("單價").isEmpty());
    EXPECT_EQ(clerk.text("繳費單號"), db.lookUp(paycharge.cashino, Condition()));

    // Leaving the till does not undo the sale: a second one is on file, unpaid, and no payment
    // number is shown for it.
    clerk.press("成人票").press("存   檔").press("離開");
    EXPECT_EQ(clerk.text("繳費單號"), "N0");
    EXPECT_EQ(db.rows(from(tsale)).size(), 2);
    clerk.press("結   束");
}

// The member's and the staff's pickers that a click on 選 opens give the caret back to the box that the scanner types
// into, quit or chosen from, and so does a touched tile: what the scanner types next is sold.
TEST_P(TicketDesks, TheSaleDesksPickersAndTilesLeaveTheCaretInTheScanBox)
{
    addTicket("A001");
    addTicket("A002");
    // Gives the object name of the widget that has the focus, or an empty string when none has it.
    const auto focused = [] {
        const QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    };
    clerk.open("tsalecount");
    clerk.click("選會員").key(Qt::Key_Escape);
    EXPECT_EQ(focused(), "scanned");
    // The first ticket is scanned before a member is chosen, so the picker is also tried with a
    // line already on the sale.
    clerk.enter({"A001"}).click("選會員").pick("M2");
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    EXPECT_EQ(focused(), "scanned");
    clerk.click("選人員").pick("S1");
    EXPECT_EQ(clerk.text("登入人員"), "S1");
    clerk.click("成人票");
    EXPECT_EQ(focused(), "scanned");
    clerk.enter({"A002"});
    // The middle line comes from the tile and has no number. A002 stands on a line of its own, so
    // the scan went to the scan box and not into the tile's line.
    EXPECT_THAT(clerk.column("票卷號碼"), ElementsAre("A001", "", "A002"));
    clerk.press("結   束");
}

// A ticket's number typed at once after the click on its line's cell is the number sold, and paid at the till.
TEST_P(TicketDesks, TheFirstKeyTypedAtOnceInTheSaleDesksLinesIsKept)
{
    clerk.open("tsalecount", {.member = "M1"});
    QStringList sold;
    // Whether the first key is kept depends on how soon it follows the click, so the same steps
    // run twenty times.
    for (int run = 0; run < 20; ++run) {
        sold << QString("A%1").arg(run, 3, 10, QChar(u'0'));
        addTicket(sold.last());
        clerk.press("成人票").clickThenType(0, "票卷號碼", sold.last()).key(Qt::Key_Return).press("存   檔");
        clerk.type("現金", "80").press("確定").acknowledge("存檔完成");
        // The lines of all runs so far are compared. A lost first key would leave `000` where
        // `A000` is expected.
        EXPECT_THAT(stored(from(tsitem), {tsitem.tnum}), testing::ElementsAreArray(sold)) << run;
    }
    clerk.press("結   束");
}

// A click on a cell of the line that takes no typing, the quantity, brings the caret to the line's ticket number, which
// takes what is typed at once; after a number that is not on file is refused, the next key typed is the number's too.
TEST_P(TicketDesks, AClickOnTheQuantityTypesIntoTheTicketNumber)
{
    clerk.open("tsalecount", {.member = "M1"});
    QStringList sold;
    for (int run = 0; run < 20; ++run) {
        sold << QString("A%1").arg(run, 3, 10, QChar(u'0'));
        addTicket(sold.last());
        clerk.press("成人票").clickThenType(0, "數量", "3");
        // The click was on the quantity, but the focus has to be in the ticket number's cell.
        EXPECT_EQ(clerk.focused(), "tnum_cell") << run;
        clerk.key(Qt::Key_Return).acknowledge("此資料不在檔內");
        // No click comes before these keys. The refused `3` must also give way to them, or the
        // number would not match the ticket's.
        clerk.keys(sold.last()).key(Qt::Key_Return).press("存   檔");
        clerk.type("現金", "80").press("確定").acknowledge("存檔完成");
        EXPECT_THAT(stored(from(tsitem), {tsitem.tnum}), testing::ElementsAreArray(sold)) << run;
    }
    clerk.press("結   束");
}

TEST_P(TicketDesks, TheSaleDeskTakesABatchRunForItsMemberAndAsksBeforeItStores)
{
    for (const char* number : {"B01", "B02", "B03"})
        addTicket(number);
    site.settings().set(setting::confirmTicketSale, true);
    clerk.open("tsalecount", {.member = "M2"});
    clerk.press("整批產生");
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    // The run starts at B01 and counts two tickets of kind T1. M2 pays the list price, so 200 is
    // due, and B03 stays unsold.
    clerk.type("起始號碼", "B01").type("票卷代號", "T1").type("數　　量", "2").press("產生");
    EXPECT_THAT(clerk.column("票卷號碼"), ElementsAre("B01", "B02"));
    EXPECT_EQ(clerk.text("應　收"), "200");
    // The question comes before anything is stored, so the answer No leaves no sale behind.
    clerk.press("存   檔").answer("是否確定存檔", Answer::No);
    EXPECT_TRUE(db.rows(from(tsale)).empty());
    // This desk has no place to type a sale number and refuses the mode that asks for one. The
    // setting is read again at each press, so the change works with the desk open.
    site.settings().set(setting::ticketSaleNumbers.mode, '1');
    clerk.press("存   檔").answer("是否確定存檔", Answer::Yes).acknowledge("銷售單號不可為自訂");
    site.settings().set(setting::ticketSaleNumbers.mode, '0');
    clerk.press("存   檔").answer("是否確定存檔", Answer::Yes).press("離開");
    // The sale is on file although the till was left, and both tickets carry the member and the
    // price. B03 has no sale number and is filtered out.
    EXPECT_THAT(stored(from(tpubitem).where(!isEmpty(tpubitem.stradeno)).orderBy({tpubitem.tnum}),
                       {tpubitem.tnum, tpubitem.ctmno, tpubitem.saleprice}),
                ElementsAre("B01|M2|100", "B02|M2|100"));
    clerk.press("結   束");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(TicketDesks, TheTillPaysAnotherModulesDocumentWithTheTendersItTakesAndRunsTheSharedSiteProgram)
{
    // The program must be in the folder before the till opens, as its effect is looked for as soon
    // as the window is up.
    writeFile(site.folder().programs() + "/Scr_getmoney.js", "ooKey.dispay_label.text = '優待';");
    Row given(paycharge);
    // The till leaves the storing to the caller: `pay` receives the tenders and returns the number
    // of the payment. The row `given` is captured by reference and keeps the tenders for the
    // checks below.
    const TillRequest request{
        .pay = [&given](const Site&, const Row& tenders) -> Outcome<QString> {
            given.copyFrom(tenders);
            return QString("P00007");
        },
        .due = 900,
        .unpaid = 500,
        .particulars = {{"收費單號", "C00001"}, {"上課單號", "U00001"}},
        .cardAmount = false,
        .returns = false,
        .chequeParticulars = false,
    };
    clerk.open("getmoney3", {.more = request});
    EXPECT_EQ(clerk.text("收費單號"), "C00001");
    EXPECT_EQ(clerk.text("上課單號"), "U00001");
    EXPECT_EQ(clerk.text("應收"), "900");
    EXPECT_EQ(clerk.text("未收"), "500");
    EXPECT_EQ(clerk.text("dispay_label"), "優待");
    // The three options set to false each take their widget off the window.
    EXPECT_FALSE(clerk.isShown("刷卡") || clerk.isShown("退貨") || clerk.isShown("chequebtn"));
    clerk.type("現金", "600").type("期票", "100");
    // Cash and cheque make 600 + 100 = 700. The change is counted against the unpaid 500, not the
    // 900 due, and comes to 200.
    EXPECT_EQ(clerk.text("總計"), "700");
    EXPECT_EQ(clerk.text("找零金額"), "200");
    clerk.type("信用卡號", "4000").press("確定").acknowledge("存檔完成");
    ASSERT_TRUE(clerk.result());
    // The number that `pay` returned becomes the key of the window's result.
    EXPECT_EQ(clerk.result()->key, "P00007");
    // The callback gets the cash as typed, 600, with the change of 200 not taken off.
    EXPECT_EQ(given[paycharge.cashpay], Decimal(600));
    EXPECT_EQ(given[paycharge.checkpay], Decimal(100));
    EXPECT_EQ(given[paycharge.crdno], "4000");

    // The sale's window runs the same program.
    clerk.open("getmoney2");
    EXPECT_EQ(clerk.text("dispay_label"), "優待");
    // Opened without a request, the till has no particulars to show.
    EXPECT_FALSE(clerk.isShown("收費單號"));
}

} // namespace
} // namespace kesta
