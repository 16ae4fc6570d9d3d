/*
 * Works the console screens "counter" and "counter2" as a clerk would, by typing, pressing and
 * answering messages, and checks both what is shown and what is stored. The meaning of a text
 * typed into 輸入 depends on the mode in 目前狀態: it may look up a member, let one in or out, sell a
 * ticket or collect one. The member shown carries over from one mode to the next and to the
 * screens opened from the console. The session's shift is stamped on the visits, payments and
 * collections made there. Some tests also count database statements, so an extra read in a lookup
 * makes them fail.
 */
#include "frontdesk/screens/frontdesk_screens.h"

#include "attendance/screens/attendance_screens.h"
#include "fees/charges/rules/charge_slips.h"
#include "framework/controls/pick_list.h"
#include "members/screens/members_screens.h"
#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"
#include "support/main/short_folder.h"
#include "tickets/screens/tickets_screens.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace kesta {
namespace {

// A01 owes 1,200 in two open lines and has no card number; A02 is suspended (chgmode 2), owes
// nothing and holds card K77. The codes share the start A0 and the names share 王, so either text
// finds both members.
class ConsoleScreen : public SiteTest {
protected:
    ConsoleScreen()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.tel1, "02-1111"}, {ctm.chgmode, 1}});
        addRow(ctm, {{ctm.ctmno, "A02"}, {ctm.ctmname, "王小美"}, {ctm.chgmode, 2}, {ctm.cardno, "K77"}});
        addRow(costi, {{costi.itemno, "M"}, {costi.itemname, "月費"}});
        // Payments are numbered from this prefix.
        site.settings().set(setting::paymentNumbers.prefix, "P");
        site.session().shift = "晚班";
        Row header(charge);
        header[charge.tradeno] = "C001";
        header[charge.ctmno] = "A01";
        Rows lines(chargei);
        // The amounts differ so that a test can find a line by its amount alone; together they are
        // the 1,200 shown as unpaid.
        for (const int amount : {800, 400}) {
            Row& line = lines.add();
            line[chargei.itemno] = "M";
            line[chargei.amount] = amount;
            line[chargei.exdate] = Date(2026, 3, 1);
        }
        // The slip is made by the same rule the program uses, within a transaction that must be
        // committed before a screen can show the lines.
        Transaction tx(db);
        createChargeSlip(tx, header, lines);
        tx.commit();
    }

    Clerk clerk{*this, {addFrontDeskScreens, addMemberScreens, addAttendanceScreens, addTicketScreens}};
};
KESTA_ON_BOTH_ENGINES(ConsoleScreen);

TEST_P(ConsoleScreen, LooksUpByEachKindAndShowsTheUnpaidTotal)
{
    clerk.open("counter");
    EXPECT_EQ(clerk.text("目前狀態"), "會員查詢");
    EXPECT_EQ(clerk.text("目前班別"), "晚班");
    // A member's code is sought alone and a card number after it, each with the member's unpaid total after.
    const auto statementsOf = [&](const QString& typed) {
        const EngineCounts before = engineCounts();
        clerk.type("輸入", typed);
        return (engineCounts() - before).statements;
    };
    // One statement finds the code and one reads the unpaid total.
    EXPECT_EQ(statementsOf("A02"), 2);
    EXPECT_EQ(clerk.text("目前會員代號"), "A02");
    // K7 is no member's code, so the card number is sought as well, which makes three. The start
    // of a card number is enough to find K77.
    EXPECT_EQ(statementsOf("K7"), 3);
    EXPECT_EQ(clerk.text("目前會員代號"), "A02");
    EXPECT_EQ(clerk.text("異動狀況"), "休會");
    clerk.press("輸入姓名").type("輸入", "大明");
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");
    EXPECT_EQ(clerk.text("未繳金額"), "1,200");
    // A search by name holds for one text only, then the box goes back to member codes. That is
    // why 輸入姓名 is pressed again before each later search by name.
    EXPECT_EQ(clerk.text("輸入項目"), "會員代號");
    // A text that finds nobody leaves nobody on display; a chooser quit keeps the member shown.
    clerk.press("輸入電話").type("輸入", "9999").acknowledge("查無資料");
    EXPECT_EQ(clerk.text("目前會員代號"), "");
    EXPECT_EQ(clerk.text("未繳金額"), "0");
    clerk.press("unpaylist").acknowledge("會員代號不可為空白");
    // A0 begins both codes, so the chooser opens instead of a member being shown.
    clerk.type("輸入", "A0");
    EXPECT_EQ(clerk.screenId(), "lookctmc");
    clerk.press("確定");
    EXPECT_EQ(clerk.screenId(), "counter");
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");
    clerk.type("輸入", "A0").press("quitbtn");
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");

    // The chooser's buttons move a row, a page or to either end, and stop at the last row.
    clerk.type("輸入", "A0").press("最後").press("下筆").acknowledge("已至最後一筆").press("確定");
    EXPECT_EQ(clerk.text("目前會員代號"), "A02");
    // Of two rows the first is chosen: down and up a row return to it, and so do down and up a
    // page.
    clerk.type("輸入", "A0").press("最前").press("下筆").press("上筆").press("下頁").press("上頁").press("確定");
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");
}

TEST_P(ConsoleScreen, ShowsTheLongestAddressWhole)
{
    const QString address = "臺北市信義區松仁路一百二十三巷四十五弄六十七號八樓之九室一二";
    // Each Chinese character counts as two in the column's width, so these 30 characters fill it
    // exactly. With a shorter address the test would not show that the longest one fits.
    ASSERT_EQ(address.size() * 2, ctm.addressc.width());
    addRow(ctm, {{ctm.ctmno, "A03"}, {ctm.ctmname, "陳長址"}, {ctm.addressc, address}});
    clerk.open("counter").type("輸入", "A03");
    EXPECT_EQ(clerk.text("地　　址"), address);
    const QWidget* box = clerk.screen().findChild<QWidget*>("addressc");
    ASSERT_TRUE(box);
    // The box may be a single line or a memo, and each shows an overflow differently: a line is
    // measured against its text, a memo gets a range to scroll.
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        EXPECT_LE(line->fontMetrics().horizontalAdvance(address), line->contentsRect().width());
    } else {
        const auto* memo = qobject_cast<const QPlainTextEdit*>(box);
        ASSERT_TRUE(memo);
        // Neither maximum is below zero, so a sum of zero means that nothing is left to scroll to
        // in either direction.
        EXPECT_EQ(memo->verticalScrollBar()->maximum() + memo->horizontalScrollBar()->maximum(), 0);
    }
}

TEST_P(ConsoleScreen, ShowsTheMemberChosenAmongTheHitsOfAName)
{
    // More hits than the chooser's first page: it reads the rest only as the clerk goes to the end.
    for (int n = 0; n <= PickList::pageSize; ++n)
        addRow(ctm, {{ctm.ctmno, QString("L%1").arg(n, 3, 10, QChar('0'))},
                     {ctm.ctmname, "林美"},
                     {ctm.cardno, QString("N%1").arg(n)}});
    clerk.open("counter").press("輸入姓名").type("輸入", "王");
    EXPECT_EQ(clerk.screenId(), "lookctmc");
    // The member chosen is shown as the chooser read it: only the unpaid total is read for it.
    clerk.press("下筆");
    // Counting starts with the chooser already open and on its second row, so its own reading is
    // left out.
    const EngineCounts before = engineCounts();
    clerk.press("確定");
    EXPECT_EQ((engineCounts() - before).statements, 1);
    EXPECT_EQ(clerk.text("目前會員代號"), "A02");
    EXPECT_EQ(clerk.text("會員卡號"), "K77");
    EXPECT_EQ(clerk.text("異動狀況"), "休會");
    EXPECT_EQ(clerk.text("未繳金額"), "0");
    clerk.press("輸入姓名").type("輸入", "王").press("確定");
    EXPECT_EQ(clerk.text("名　　稱"), "王大明");
    EXPECT_EQ(clerk.text("未繳金額"), "1,200");
    clerk.press("輸入姓名").type("輸入", "林美").press("最後").press("確定");
    // L060 is the last of 61 members and lies beyond the first page, so 最後 must have read on to
    // reach it.
    EXPECT_EQ(clerk.text("目前會員代號"), "L060");
    EXPECT_EQ(clerk.text("會員卡號"), "N60");
}

TEST_P(ConsoleScreen, LetsAMemberInAndOut)
{
    clerk.open("counter").press("會員入場");
    EXPECT_EQ(clerk.text("目前狀態"), "會員入場");
    clerk.type("輸入", "A01").acknowledge("入場成功");
    // The same code typed again closes the open visit, so there is still one row for the two
    // messages.
    clerk.type("輸入", "A01").acknowledge("離場成功");
    EXPECT_EQ(db.count(from(mindata).where(mindata.ctmno == "A01" && mindata.schno == "晚班")), 1);
    clerk.type("輸入", "A02").acknowledge("休會中");
    // The suspended member was turned away without a visit being written.
    EXPECT_EQ(db.count(from(mindata)), 1);
    // While members are let in, the choice of what to search by is locked; going back to 會員查詢
    // frees it.
    EXPECT_FALSE(clerk.isUsable("輸入姓名"));
    clerk.press("會員查詢");
    EXPECT_TRUE(clerk.isUsable("輸入姓名"));
    EXPECT_EQ(clerk.text("目前狀態"), "會員查詢");

    // Added to a task group with a visit closed at once: the greeting, and no entry of the usual kind.
    site.settings().set(setting::groupCodeInput, GroupCodeInput::Optional);
    addRow(ctmgroup, {{ctmgroup.groupno, "G1"}, {ctmgroup.groupname, "晨泳班"}});
    clerk.press("會員入場").type("任務編組", "G1").type("輸入", "A01");
    EXPECT_EQ(clerk.screenId(), "checkin");
    // The visit is written by the time the check-in screen appears, and closing that screen adds
    // no second one.
    clerk.run([&] { clerk.screen().quit(); });
    EXPECT_EQ(db.count(from(ctmgpitem).where(ctmgpitem.groupno == "G1" && ctmgpitem.ctmno == "A01")), 1);
    EXPECT_EQ(db.count(from(mindata).where(mindata.groupno == "G1")), 1);
}

TEST_P(ConsoleScreen, RingsForAnExpiredCardAloneAndSaysASuspensionEvenOnAnExpiredCard)
{
    // The clock stands at 16 March, so a card valid to 1 March has expired whatever day the test
    // runs.
    site.clock().stopAt(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    addRow(ctm, {{ctm.ctmno, "A03"}, {ctm.ctmname, "陳過期"}, {ctm.chgmode, 1}, {ctm.atvdate, Date(2026, 3, 1)}});
    addRow(ctm, {{ctm.ctmno, "A04"}, {ctm.ctmname, "林兩者"}, {ctm.chgmode, 2}, {ctm.atvdate, Date(2026, 3, 1)}});
    // The ring is the sound that the clerk put along the search path, found as the kiosk finds it.
    const QString ring = site.folder().pictures() + "/QXMSG.WAV";
    // An empty file will do, as only the path handed to the desktop is checked.
    writeFile(ring, "");
    clerk.open("counter").press("會員入場");
    // With expirySound off the expired card brings a message to acknowledge; with it on there is
    // only the sound, and nothing to acknowledge.
    for (const bool rings : {false, true}) {
        SCOPED_TRACE(rings);
        site.settings().set(setting::expirySound, rings);
        desktop.sounds.clear();
        if (rings)
            clerk.type("輸入", "A03");
        else
            clerk.type("輸入", "A03").acknowledge("已超過有效日");
        EXPECT_EQ(desktop.sounds.size(), rings ? 1 : 0);
        EXPECT_EQ(clerk.text("目前會員代號"), "A03");
        // The box is empty and has the focus again, so the next card can be read without touching
        // the screen.
        EXPECT_EQ(clerk.focused(), "typed");
        EXPECT_EQ(clerk.text("輸入"), "");
        // Suspended comes first, and is read whatever the card's date.
        clerk.type("輸入", "A04").acknowledge("休會中");
        // The count is the same as after A03, so the suspended member's expired card did not ring.
        EXPECT_EQ(desktop.sounds.size(), rings ? 1 : 0);
        EXPECT_EQ(clerk.text("目前會員代號"), "A04");
    }
    EXPECT_EQ(desktop.sounds, QStringList{ring});
    // Neither member got in: no visit was written and no entry was counted.
    EXPECT_EQ(db.count(from(mindata)), 0);
    EXPECT_EQ(db.sum(ctm.incount), 0);
}

TEST_P(ConsoleScreen, PaysTickedChargeLinesOnThePanel)
{
    site.settings().set(setting::standardConsole, false);
    clerk.open("counter2").type("輸入", "A01").press("payment");
    EXPECT_EQ(clerk.text("目前狀態"), "繳費作業");
    // Before any line is ticked the due shows the whole 1,200.
    EXPECT_EQ(clerk.text("應收金額"), "1,200");
    // Ticking the first line narrows the payment to its 800, and cashpay then pays that in cash
    // and saves in one press.
    clerk.typeCell(0, "選", "V").press("cashpay").acknowledge("繳費作業完成");
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.amount == 800), Decimal(800));
    EXPECT_EQ(db.lookUp(paycharge.cashpay, paycharge.ctmno == "A01"), Decimal(800));
    EXPECT_EQ(db.lookUp(paycharge.schno, paycharge.ctmno == "A01"), "晚班");
    EXPECT_EQ(clerk.text("未繳金額"), "400");

    // The rest by a cheque, typed before the line is ticked, so that the cash follows the line.
    clerk.press("payment").press("chequewindow");
    EXPECT_EQ(clerk.screenId(), "counterchk");
    clerk.type("票據號碼", "AB123").type("票面金額", "400").type("兌現日期", "2026/04/01").type("預計兌現天數", "3");
    // 1 April and 3 days make 4 April. The screen shows years of the Republic of China calendar,
    // 2026 - 1911 = 115, while the stored date is an ordinary one.
    EXPECT_EQ(clerk.text("預估兌現日期"), "115.04.04");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("期　　票"), "400");
    // The paid line has left the grid, so the line of 400 is now the first.
    clerk.typeCell(0, "選", "V");
    // The cheque already covers the 400 just ticked, so nothing is left for cash.
    EXPECT_EQ(clerk.text("現　　金"), "0");
    clerk.press("ok").acknowledge("繳費作業完成");
    const Row cheque = db.first(from(paycharge).where(paycharge.checkno == "AB123")).value();
    EXPECT_EQ(cheque[paycharge.checkpay], Decimal(400));
    EXPECT_EQ(cheque[paycharge.pcashdate], Date(2026, 4, 4));
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.amount == 400), Decimal(400));

    clerk.type("輸入", "A02"); // in 繳費作業 a code does nothing
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");
    // This button leaves the payment mode, after which a typed code finds a member again.
    clerk.press("代  號").type("輸入", "A02");
    EXPECT_EQ(clerk.text("異動狀況"), "休會");
    clerk.press("clear");
    EXPECT_EQ(clerk.text("目前會員代號"), "");
    EXPECT_EQ(clerk.text("異動狀況"), "");
    EXPECT_EQ(clerk.text("目前狀態"), "會員查詢");
}

TEST_P(ConsoleScreen, ArrowsWalkTheTicketTilesAndEnterSellsTheOneFramed)
{
    site.settings().set(setting::standardConsole, false);
    addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.tickname, "全票"}, {ticket.listprice, 150}});
    addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "半票"}, {ticket.listprice, 80}});
    // The tile page is opened by Enter on its button, so the whole sale can be made from the
    // keyboard.
    clerk.open("counter2").type("輸入", "A01").press("ticketsale").tabTo("tilepage").key(Qt::Key_Return);
    EXPECT_EQ(clerk.key(Qt::Key_Tab).focused(), "tile1");
    // Two tiles side by side: the arrows across move between them, those up and down stay; a tick keeps the focus.
    EXPECT_EQ(clerk.focusAfter({Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up}),
              (QStringList{"tile1", "tile2", "tile2", "tile2", "tile2"}));
    clerk.key(Qt::Key_Return);
    // 80 is the price of T2, so Enter sold the tile that the arrows had reached and not the first
    // one.
    EXPECT_EQ(clerk.column("單價").last(), "80");
    // The gift tick is not part of the tiles' row, so the arrows do not lead out of it.
    EXPECT_EQ(clerk.tabTo("tilegives").focusAfter({Qt::Key_Right, Qt::Key_Left}),
              (QStringList{"tilegives", "tilegives"}));
}

TEST_P(ConsoleScreen, SellsScannedAndTiledTicketsAndCollectsOneAtOnce)
{
    site.settings().set(setting::standardConsole, false);
    addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.tickname, "全票"}, {ticket.listprice, 150}});
    // Both tickets carry the pack number PK, which lets one typed text add the two of them.
    for (const char* number : {"N001", "N002"})
        addRow(tpubitem, {{tpubitem.tnum, number}, {tpubitem.ticketno, "T1"}, {tpubitem.packnum, "PK"}});
    clerk.open("counter2").type("輸入", "A01").press("ticketsale");
    EXPECT_EQ(clerk.text("目前狀態"), "票卷銷售");
    clerk.type("輸入", "PK");
    EXPECT_EQ(clerk.column("票券號碼"), (QStringList{"N001", "N002"}));
    clerk.type("輸入", "N001").acknowledge("已在本次消費明細中");
    EXPECT_EQ(clerk.text("應收金額"), "300");
    // With no tender typed yet, the whole due stands as credit.
    EXPECT_EQ(clerk.text("簽　　帳"), "300");
    clerk.press("tilepage").tick("贈送").press("tile1").press("closetiles");
    // A tile sold under the gift tick comes in at 0, so the due stays at 300.
    EXPECT_EQ(clerk.column("單價"), (QStringList{"150", "150", "0"}));
    // The tile page stays open while tiles are touched, and closes as the input box takes the focus.
    clerk.press("tilepage").press("tile1").press("tile1");
    EXPECT_TRUE(clerk.isShown("closetiles"));
    clerk.goTo("輸入");
    EXPECT_FALSE(clerk.isShown("closetiles"));
    // The two lines just added are rows 3 and 4. Deleting row 3 moves the other up into its place,
    // so the same row is deleted twice.
    clerk.goToCell(3, "票卷名稱")
        .key(Qt::Key_Delete, Qt::ControlModifier)
        .goToCell(3, "票卷名稱")
        .key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(clerk.column("單價"), (QStringList{"150", "150", "0"}));
    // Row 1 is N002, the ticket to be collected with the sale. Cash of 300 brings the credit down
    // to nothing.
    clerk.typeCell(1, "回收", "V").type("現　　金", "300");
    EXPECT_EQ(clerk.text("簽　　帳"), "0");
    clerk.press("ok");
    // The gift is stored as a sale line too, beside the two tickets paid for.
    EXPECT_EQ(db.count(from(tsitem)), 3);
    EXPECT_EQ(db.lookUp(tpubitem.btradeno, tpubitem.tnum == "N002"),
              db.lookUp(tickback.tbackno, tickback.schno == "晚班"));
    EXPECT_EQ(db.lookUp(paycharge.totpay, paycharge.insource == "票卷"), Decimal(300));
    EXPECT_EQ(clerk.column("票券號碼"), QStringList{});
    // After saving, the console stays in the sale mode with an empty list, ready for the next
    // sale.
    EXPECT_EQ(clerk.text("目前狀態"), "票卷銷售");

    // A line left without a type is not sold; the clear asks before it drops the lines.
    clerk.type("輸入", "ZZZ").acknowledge("查無此號碼或該票卷已銷售");
    clerk.press("tilepage").press("tile1").press("clear").answer("票卷銷售明細已有資料是否清除", Answer::Yes);
    EXPECT_EQ(clerk.text("目前會員代號"), "");
    EXPECT_EQ(clerk.text("目前狀態"), "會員查詢");
}

TEST_P(ConsoleScreen, CollectsATypedTicket)
{
    // No ticket type T1 is set up here, so the 150 in the collection's total can only come from
    // the ticket's own sale price.
    addRow(tpubitem, {{tpubitem.tnum, "N001"}, {tpubitem.ticketno, "T1"}, {tpubitem.saleprice, 150}});
    clerk.open("counter").press("collectmode");
    EXPECT_EQ(clerk.text("目前狀態"), "票券回收");
    clerk.type("輸入", "N001").acknowledge("回收完成");
    clerk.type("輸入", "N001").acknowledge("此票券已回收");
    EXPECT_EQ(db.lookUp(tickback.totamo, tickback.schno == "晚班"), Decimal(150));
    EXPECT_FALSE(clerk.isUsable("輸入姓名"));

    // The ticket desks open for the member shown.
    site.settings().set(setting::ticketModule, true);
    clerk.press("會員查詢").type("輸入", "A01");
    for (const char* desk : {"tsalecount", "tickbackc"}) {
        // Each button has the name of the screen it opens, so one text serves for both.
        clerk.press(desk);
        EXPECT_EQ(clerk.screenId(), desk);
        EXPECT_EQ(clerk.text("會員代號"), "A01");
        clerk.run([&] { clerk.screen().quit(); });
    }
}

TEST_P(ConsoleScreen, ChangesTheShiftByTheKeypadAndStampsTheNewClerksWork)
{
    addRow(usermark, {{usermark.logno, "U1"}, {usermark.logid, "123"}, {usermark.salesno, "S07"}});
    addRow(tpubitem, {{tpubitem.tnum, "N001"}, {tpubitem.ticketno, "T1"}});
    site.settings().set(setting::loginRequired, true);
    clerk.open("counter").press("換班作業");
    EXPECT_EQ(clerk.screenId(), "class2");
    // The shift is left empty here. The message concerns the shift alone, as the login itself has
    // gone through.
    clerk.type("人員帳號", "U1").type("人員密碼", "123").press("確定").acknowledge("無法換班");
    EXPECT_EQ(clerk.text("目前班別"), "晚班"); // a blank shift keeps the old one, though the user changed
    EXPECT_EQ(site.session().user, "U1");
    // The shift is added only now, so that F2 has one to offer on the second try.
    addRow(possch, {{possch.schno, "早班"}, {possch.schname, "早上"}});
    clerk.press("換班作業").type("人員帳號", "U1").type("人員密碼", "123").goTo("班別").key(Qt::Key_F2).pick("早班");
    EXPECT_EQ(clerk.text("班別"), "早班") << "F2 picks the shift, as the button beside does";
    clerk.press("確定");
    EXPECT_EQ(clerk.text("目前班別"), "早班");
    clerk.press("collectmode").type("輸入", "N001").acknowledge("回收完成");
    const Row collection = db.first(from(tickback)).value();
    EXPECT_EQ(collection[tickback.schno], "早班");
    // The number comes from the usermark row of the user who took over, not from anything typed at
    // the console.
    EXPECT_EQ(collection[tickback.salesno], "S07");
}

TEST_P(ConsoleScreen, ListsTheMembersOpenLinesAndPayments)
{
    // These rows have no payment header, so the list of payments has to work from the payment
    // lines alone.
    addRow(paychai, {{paychai.cashino, "P1"},
                     {paychai.ctmno, "A01"},
                     {paychai.datadate, Date(2026, 3, 1)},
                     {paychai.itemno, "M"},
                     {paychai.tpay, 50}});
    addRow(paychai,
           {{paychai.cashino, "P2"}, {paychai.ctmno, "A01"}, {paychai.datadate, Date(2026, 4, 1)}, {paychai.tpay, 70}});
    addRow(paychai,
           {{paychai.cashino, "P3"}, {paychai.ctmno, "A02"}, {paychai.datadate, Date(2026, 3, 2)}, {paychai.tpay, 90}});
    clerk.open("counter").press("unpaylist").acknowledge("會員代號不可為空白");
    clerk.type("輸入", "A01").press("unpaylist");
    EXPECT_EQ(clerk.screenId(), "unpaylist");
    EXPECT_EQ(clerk.text("會員名稱"), "王大明");
    EXPECT_EQ(clerk.column("目前未收"), (QStringList{"800", "400"}));
    // The lines hold only the item M; its name is looked up from the item's own row.
    EXPECT_EQ(clerk.column("科目名稱"), (QStringList{"月費", "月費"}));
    clerk.press("結束");

    clerk.press("paychailist");
    EXPECT_EQ(clerk.column("繳費單號"), (QStringList{"P2", "P1"})); // newest first, after the working date too
    clerk.press("query");
    // The list opens with all of the member's payments, but a query keeps to its range of dates,
    // which leaves out P2 of 1 April.
    EXPECT_EQ(clerk.column("繳費單號"), QStringList{"P1"});
    clerk.type("會員代號", "").press("query");
    // With the member emptied the query covers everyone, so the payment of A02 joins in, still
    // newest first.
    EXPECT_EQ(clerk.column("繳費單號"), (QStringList{"P3", "P1"}));
    clerk.press("結束");
    EXPECT_EQ(clerk.screenId(), "counter");
}

TEST_P(ConsoleScreen, PreloadsTheSitesMemberAndOpensCommandsWithTheirCellsRights)
{
    site.settings().set(setting::useDefaultCustomer, true);
    site.settings().set(setting::defaultCustomer, "A01");
    site.settings().set(setting::loginRequired, true);
    // Only the right to open is taken from this one cell; the console itself still opens.
    site.session().rights.set({1, 1}, Rights().withhold(Right::Open));
    clerk.open("counter");
    EXPECT_EQ(clerk.text("目前會員代號"), "A01");
    EXPECT_EQ(clerk.text("未繳金額"), "1,200");
    // The command is refused with a message and the clerk stays on the console.
    clerk.press("meb").acknowledge("權限");
    EXPECT_EQ(clerk.screenId(), "counter");
    clerk.press("quit");
    EXPECT_EQ(clerk.screenId(), "");

    // A default member that does not exist leaves the display empty, and no message gets in the
    // clerk's way.
    site.settings().set(setting::defaultCustomer, "NOBODY");
    clerk.open("counter");
    EXPECT_EQ(clerk.text("目前會員代號"), "");
}

TEST_P(ConsoleScreen, StartsTheStockProgramFromItsFolderAndRefusesByModule)
{
    site.settings().set(setting::stockProgram, "/nowhere/dorvan.exe");
    site.settings().set(setting::courseModule, false);
    // The path is checked before anything is started, so a missing program gives a message and no
    // start is recorded.
    clerk.open("counter").press("dorvan").acknowledge("請重新確認進銷存程式路徑是否正確");
    EXPECT_TRUE(desktop.started.empty());
    // "/dorvan.exe" takes 11 of the 50 characters, which leaves 39 for the folder. A longer path
    // would not fit into the setting.
    const QTemporaryDir folder = shortScratchFolder(50 - 11); // the setting holds 50 characters
    const QString program = folder.path() + "/dorvan.exe";
    ASSERT_LE(program.size(), 50);
    // The file only has to exist: the test reads the recorded start, not anything the program
    // does.
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    site.settings().set(setting::stockProgram, program);
    clerk.press("dorvan");
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0][0], program);
    // The program is started with its own folder as the working folder.
    EXPECT_EQ(desktop.startedIn[0], folder.path());
    // The course module was switched off above, so its button answers with a message instead of
    // opening a screen.
    clerk.press("schjob").acknowledge("請先啟動課程精靈");
}

} // namespace
} // namespace kesta
