/*
 * Drives the entry desk screen bchkinout through a simulated clerk and checks both what the screen
 * shows and what the database then holds. A shared fixture seeds two members, messages and charges
 * and stops the clock at 08:30 on 2026-03-16, so that overtime, minutes inside and expiry notices
 * come out as fixed numbers. A test types a code, answers what the desk asks, and moves the clock
 * on with at() before the next scan, because the same code typed again closes the visit it opened.
 * Two fixtures build on the shared one and differ in the windows around the desk.
 */
#include "attendance/rules/entry_desk.h"
#include "attendance/screens/attendance_screens.h"
#include "framework/library/numbering.h"
#include "members/screens/members_screens.h"
#include "platform/db/engine/engine_counts.h"

#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

// Holds the rows and the clock but no Clerk. Base constructors run before derived members are
// built, so the Clerk of a derived fixture starts on a site that is already seeded and set.
class EntryDeskSite : public SiteTest {
protected:
    EntryDeskSite()
    {
        // A01 may come between 09:00 and 10:00 and is valid until 03-20, four days after the
        // stopped clock, so the five days of notice set below reach it. The phone number is a
        // second way to find the member.
        addRow(ctm, {{ctm.ctmno, "A01"},
                     {ctm.ctmname, "王大明"},
                     {ctm.tel1, "0912345678"},
                     {ctm.chgmode, 1},
                     {ctm.sbtime, "09:00"},
                     {ctm.setime, "10:00"},
                     {ctm.atvdate, Date(2026, 3, 20)},
                     {ctm.ckindno, "金卡"}});
        // No hours, validity date or charges here, and the one seeded name that starts with 李, so
        // that character alone finds a single match.
        addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.chgmode, 1}});
        addRow(ckind, {{ckind.ckindno, "金卡"}, {ckind.rgbno, 255}});
        // One open message and, below it, one closed: the desk is expected to show M1's memo and
        // leave out M2's.
        addRow(svevent, {{svevent.tradeno, "M1"},
                         {svevent.ctmno, "A01"},
                         {svevent.tradedate, Date(2026, 3, 1)},
                         {svevent.askmemo, "請補繳照片"}});
        addRow(svevent,
               {{svevent.tradeno, "M2"}, {svevent.ctmno, "A01"}, {svevent.clsmark, 1}, {svevent.askmemo, "已處理"}});
        // Paid 300 of 1000 and overdue; paid in full; closed with a balance; overpaid by 50, which lowers the unpaid
        // total but is no open line.
        addRow(chargei, {{chargei.tradeno, "C1"},
                         {chargei.ctmno, "A01"},
                         {chargei.itemno, "F1"},
                         {chargei.exdate, Date(2026, 3, 10)},
                         {chargei.amount, 1000},
                         {chargei.payamo, 300}});
        addRow(chargei, {{chargei.tradeno, "C1"},
                         {chargei.ctmno, "A01"},
                         {chargei.itemno, "F2"},
                         {chargei.amount, 200},
                         {chargei.payamo, 200}});
        addRow(chargei, {{chargei.tradeno, "C2"},
                         {chargei.ctmno, "A01"},
                         {chargei.itemno, "F3"},
                         {chargei.amount, 500},
                         {chargei.payamo, 50},
                         {chargei.clsmark, 1}});
        addRow(chargei, {{chargei.tradeno, "C3"},
                         {chargei.ctmno, "A01"},
                         {chargei.itemno, "F4"},
                         {chargei.amount, 100},
                         {chargei.payamo, 150}});
        site.settings().set(setting::groupCodeInput, GroupCodeInput::Optional);
        site.settings().set(setting::expiryNoticeDays, 5);
        at(8, 30);
    }

    // Changes the time on one fixed day. The clock stands still between calls, so the length of a
    // visit is exactly the difference of two at() times.
    void at(int hour, int minute) { site.clock().stopAt(QDateTime(QDate(2026, 3, 16), QTime(hour, minute))); }
};

class EntryDesk : public EntryDeskSite {
protected:
    Clerk clerk{*this, {addAttendanceScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(EntryDesk);

TEST_P(EntryDesk, LetsInAndOutWithOvertimeAndShowsTheMember)
{
    // With this on, 08:30 lies before A01's 09:00, so the desk asks before it writes the visit.
    site.settings().set(setting::askOutsideHours, true);
    clerk.open("bchkinout", {.cell = {8, 12}});
    clerk.type("會員代號/卡號", "A01").answer("刷入/出超時,是否繼續?", Answer::Yes);
    EXPECT_EQ(clerk.text("在館數"), "1");
    EXPECT_EQ(clerk.text("入場次數"), "1") << "the count that the entry raised";
    EXPECT_EQ(clerk.column("會員名稱", "inside"), QStringList{"王大明"});
    // The expiry notice comes first, then the open message on a line of its own.
    EXPECT_EQ(clerk.text("留言事項"), "會員將於2026/03/20到期\n請補繳照片");
    // One line in the list: F1, past its date of 03-10. The settled, closed and overpaid charges
    // are not listed.
    EXPECT_EQ(clerk.column("逾", "charges"), QStringList{"V"});
    // Paid is 300 + 200 + 50 + 150 = 700, the closed charge included. Unpaid is 700 + 0 - 50 =
    // 650, with the 450 left on the closed charge not counted.
    EXPECT_EQ(clerk.text("已繳合計"), "700");
    EXPECT_EQ(clerk.text("未繳合計"), "650");
    const auto& band = *clerk.screen().findChild<QLabel*>("kindband");
    EXPECT_EQ(band.width(), band.parentWidget()->width()) << "the band heads the whole member panel";

    // The marks are saved while A01's visit is still open, and the tick on 註記2 has to land in
    // rmark2 of that visit's row.
    clerk.tick("註記2").type("注意事項", "腳傷").press("更新註記").acknowledge("註記更新完畢");
    EXPECT_EQ(db.lookUp(mindata.rmark2, mindata.ctmno == "A01"), 1);

    at(10, 15);
    // Found by phone this time. 10:15 is past the allowed 10:00, so the desk asks again; the
    // overtime is 30 minutes early plus 15 late, 45 in all.
    clerk.type("會員代號/卡號", "0912345678").answer("刷入/出超時,是否繼續?", Answer::Yes);
    const Row visit = db.first(from(mindata)).value();
    EXPECT_EQ(visit[mindata.mltime], "10:15:00");
    EXPECT_EQ(visit[mindata.overtime], Decimal(45));
    EXPECT_EQ(clerk.text("在館數"), "0");
    EXPECT_EQ(clerk.column("超時(分)", "history"), QStringList{"45"});

    // In query mode a code brings the member up and does nothing else. A01 at 10:20 is outside its
    // hours, so a question or a second row would show that the query had taken the entry path.
    clerk.choose("作業", "查詢狀態").type("會員代號/卡號", "李");
    EXPECT_EQ(clerk.text("會員代號"), "B02");
    EXPECT_EQ(db.count(from(mindata)), 1) << "a query lets nobody in";
    at(10, 20);
    clerk.type("會員代號/卡號", "A01");
    EXPECT_EQ(db.count(from(mindata)), 1) << "no question asked, no visit";
}

// askOutsideHours is left at its default, so the early entry raises no question and the scan runs
// through in one go, which lets its round trips be counted.
TEST_P(EntryDesk, ACodeWithNothingToAskIsLetInAndShownWithTheMembersListsReadTogether)
{
    clerk.open("bchkinout", {.cell = {8, 12}});
    // Taken after the screen has opened, so that the difference holds the traffic of the scan
    // alone.
    EngineCounts before = engineCounts();
    clerk.type("會員代號/卡號", "A01");
    // On a server: the visit's beginning with its read, its writes with the commit, and the member's lists with who
    // is inside; the names in view as the list paints them.
    if (db.answersOverTheWire())
        EXPECT_LE((engineCounts() - before).roundTrips, 4);
    EXPECT_EQ(clerk.text("會員代號"), "A01");
    EXPECT_EQ(clerk.text("在館數"), "1");
    EXPECT_EQ(clerk.text("入場次數"), "1");
    EXPECT_EQ(clerk.column("會員名稱", "inside"), QStringList{"王大明"});
    EXPECT_EQ(clerk.text("留言事項"), "會員將於2026/03/20到期\n請補繳照片");
    EXPECT_EQ(clerk.column("逾", "charges"), QStringList{"V"});
    EXPECT_EQ(clerk.text("已繳合計"), "700");
    EXPECT_EQ(clerk.text("未繳合計"), "650");
    EXPECT_THAT(clerk.text("kindband").toStdString(), testing::HasSubstr("入場成功"));

    // 09:30 lies within the allowed hours, so leaving adds no overtime; the 30 minutes come from
    // the entry at 08:30 against 09:00.
    at(9, 30);
    clerk.type("會員代號/卡號", "A01");
    EXPECT_EQ(clerk.text("在館數"), "0");
    EXPECT_EQ(clerk.text("入場次數"), "1") << "an exit counts nothing";
    EXPECT_EQ(clerk.column("出場", "history"), QStringList{"09:30:00"});
    EXPECT_EQ(db.first(from(mindata)).value()[mindata.overtime], Decimal(30)) << "come half an hour early";

    {
        // Status 3 with no validity date is refused at the desk. The change is committed before
        // the scan so that the desk reads it.
        Transaction tx(db);
        tx.update(ctm, {{ctm.chgmode, 3}}, ctm.ctmno == "B02");
        tx.commit();
    }
    clerk.type("會員代號/卡號", "B02").acknowledge("此卡號目前退會,請申請入會");
    EXPECT_EQ(clerk.text("會員代號"), "B02") << "the refusal stands over the member it concerns";
    EXPECT_EQ(db.count(from(mindata)), 1) << "a refused member gets no visit";
}

// Far more open visits than the list shows at once, so that its order, count and minutes come from all of them.
TEST_P(EntryDesk, ListsWhoIsInsideNewestFirstAndReadsItAgainAtEachMember)
{
    // Leaving out the exit stores a blank time, and that is what makes a visit an open one.
    const auto visit = [this](const QString& member, Date date, const QString& entry, const QString& exit = {}) {
        addRow(mindata,
               {{mindata.ctmno, member}, {mindata.tradedate, date}, {mindata.mtime, entry}, {mindata.mltime, exit}});
    };
    QStringList earlier;
    // Entry times run from 07:00:01 to 07:01:02, a second apart, so the order within the day is
    // never a tie. Prepending builds the expected list newest first, from V062 down to V001.
    for (int i = 1; i <= 62; ++i) {
        const QString code = QString("V%1").arg(i, 3, 10, QChar('0'));
        visit(code, Date(2026, 3, 10), QTime(7, i / 60, i % 60).toString("HH:mm:ss"));
        earlier.prepend(code);
    }
    // Four more rows on top of the 62, one of them closed: 66 are stored and 65 are open. X09 has
    // no member row, hence its blank name in the list.
    visit("B02", Date(2026, 3, 15), "20:00:00");
    visit("B02", Date(2026, 3, 14), "10:00:00", "11:00:00");
    visit("A01", Date(2026, 3, 16), "08:00:00");
    visit("X09", Date(2026, 3, 16), "");

    clerk.open("bchkinout", {.cell = {8, 12}});
    EXPECT_EQ(clerk.text("在館數"), "65");
    EXPECT_EQ(clerk.column("會員代號", "inside"), QStringList({"A01", "X09", "B02"}) + earlier)
        << "newest first; a visit without an entry time last of its day; a closed visit not at all";
    EXPECT_EQ(clerk.column("會員名稱", "inside").mid(0, 3), QStringList({"王大明", "", "李小華"}));
    // Whole minutes up to 08:30: A01 30 from 08:00, X09 0 for want of an entry time, B02 750 from
    // 20:00 the evening before, and V062 8728 from 07:01:02 six days earlier, which is 8640 plus
    // 88 with the odd seconds dropped.
    EXPECT_EQ(clerk.column("分鐘", "inside").mid(0, 4), QStringList({"30", "0", "750", "8728"}));

    // Picking a line also switches the desk to query mode, so the mode has to be set back before
    // the next scan can open or close a visit.
    clerk.pick("李小華", "inside");
    EXPECT_EQ(clerk.text("作業"), "查詢狀態");
    EXPECT_EQ(clerk.text("會員代號"), "B02");
    EXPECT_EQ(db.count(from(mindata)), 66) << "a line taken from the list lets nobody in";

    at(9, 0);
    clerk.choose("作業", "出入場").type("會員代號/卡號", "A01");
    EXPECT_EQ(clerk.text("在館數"), "64") << "let out";
    // B02's open visit belongs to the 15th, and a scan closes visits of its own day only, so this
    // one opens a second.
    clerk.type("會員代號/卡號", "B02");
    EXPECT_EQ(clerk.text("在館數"), "65") << "let in today, with yesterday's visit still open";
    EXPECT_EQ(clerk.column("會員代號", "inside").mid(0, 3), QStringList({"B02", "X09", "B02"}));
    EXPECT_EQ(clerk.column("分鐘", "inside").mid(0, 3), QStringList({"0", "0", "780"})) << "counted to the new read";
}

// The unknown code leads from the desk to newmeb with the code filled in, and a successful save
// leads back to the desk with the new member on show.
TEST_P(EntryDesk, AddsAnUnknownMemberWithTheGroupsRequisition)
{
    site.settings().set(setting::addUnknownMember, true);
    site.settings().set(setting::quickMemberAdd, true);
    site.settings().set(setting::requisitionModule, true);
    addRow(ctmgroup, {{ctmgroup.groupno, "G1"}, {ctmgroup.groupname, "晨泳班"}});
    // Two pieces at 50, so the requisition made for the new member must come to 100.
    addRow(ctmgpitemg, {{ctmgpitemg.groupno, "G1"},
                        {ctmgpitemg.line_no, 1},
                        {ctmgpitemg.goodno, "P01"},
                        {ctmgpitemg.tradeqty, 2},
                        {ctmgpitemg.saleprice, 50}});
    // In place before the save, so that it catches the print that goes with it: one output,
    // although the save is pressed twice.
    CapturedOutput printed;
    clerk.open("bchkinout", {.cell = {8, 12}});
    clerk.type("會員代號/卡號", "N77").answer("無此會員資料,是否即時新增?", Answer::Yes);
    EXPECT_EQ(clerk.screenId(), "newmeb");
    EXPECT_EQ(clerk.text("會員代號"), "N77");
    // A code that is taken is refused inside the save, and leaves the requisition's number to the next save.
    const QString requisition = peekNumber(site, numbering::requisition());
    clerk.type("會員代號", "A01").type("會員名稱", "張新").choose("性別", "女").type("組別", "G1");
    clerk.press("存檔").acknowledge("此編號已存在檔內");
    // The refused save left the form as it was, so correcting the code is enough for the second
    // try.
    clerk.type("會員代號", "N77").press("存檔");
    EXPECT_EQ(clerk.screenId(), "bchkinout");
    const Row member = db.first(from(ctm).where(ctm.ctmno == "N77")).value();
    EXPECT_EQ(member[ctm.sex], 2);
    EXPECT_EQ(member[ctm.groupno], "G1");
    EXPECT_EQ(db.count(from(ctmgpitem).where(ctmgpitem.ctmno == "N77")), 1);
    EXPECT_EQ(db.lookUp(gpreq.amount, gpreq.ctmno == "N77"), Decimal(100));
    EXPECT_EQ(db.lookUp(gpreq.tradeno, gpreq.ctmno == "N77"), requisition);
    EXPECT_EQ(printed.outputs.size(), 1u);
    EXPECT_EQ(clerk.text("會員名稱"), "張新");
}

TEST_P(EntryDesk, ACodeOfNobodysLeavesNobodyOnShowWhileAQuitChooserKeepsTheMember)
{
    // A second name with 王 makes that character ambiguous, so the desk opens the chooser instead
    // of taking a member.
    addRow(ctm, {{ctm.ctmno, "C03"}, {ctm.ctmname, "王小明"}, {ctm.chgmode, 1}});
    clerk.open("bchkinout", {.cell = {8, 12}}).choose("作業", "查詢狀態").type("會員代號/卡號", "A01");
    clerk.type("會員代號/卡號", "王");
    EXPECT_EQ(clerk.screenId(), "lookctm");
    clerk.press("quitbtn");
    EXPECT_EQ(clerk.text("會員代號"), "A01");
    EXPECT_EQ(clerk.text("未繳合計"), "650");

    // addUnknownMember is not set here, so an unknown code brings the message window and no offer
    // to add. Confirming it must empty the member panel, or the charges of A01 would stand under a
    // code that is nobody's.
    clerk.type("會員代號/卡號", "ZZZ");
    EXPECT_EQ(clerk.screenId(), "nocrdmsg");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "");
    EXPECT_EQ(clerk.text("留言事項"), "");
    EXPECT_EQ(clerk.text("未繳合計"), "0");
    EXPECT_EQ(clerk.column("未繳", "charges"), QStringList{});
    EXPECT_EQ(clerk.screen().findChild<QLabel*>("kindband")->text(), "無此會員資料");
    // With nobody on show there is no member to charge, so the button is refused and the desk
    // stays in front.
    clerk.press("charge").acknowledge("請先輸入會員代號");
    EXPECT_EQ(clerk.screenId(), "bchkinout");
}

/// The desk in a window over the desktop of a main window, as a clerk has it.
class EntryDeskOverTheDesktop : public EntryDeskSite {
protected:
    Clerk clerk{*this, {Clerk::addGround, addAttendanceScreens, addMemberScreens}, Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(EntryDeskOverTheDesktop);

// Who is inside moves down a line as a member comes in and up as one goes, and is read again as a chooser over the
// desk closes; its lines that stay show the same entry time, and it has fewer lines than room for them, so that a line
// comes and goes in sight. Each time the desk shows whole, painted as it would be anew, with the pointer
// resting off it.
TEST_P(EntryDeskOverTheDesktop, ShowsWholeAsWhoIsInsideMovesAndAWindowOverItCloses)
{
    // Makes 王 match two members, so that a chooser opens over the desk and closes again.
    addRow(ctm, {{ctm.ctmno, "C03"}, {ctm.ctmname, "王小明"}, {ctm.chgmode, 1}});
    for (int i = 1; i <= 2; ++i)
        addRow(mindata, {{mindata.ctmno, QString("V%1").arg(i)},
                         {mindata.tradedate, Date(2026, 3, 16)},
                         {mindata.mtime, "08:00:00"}});
    clerk.open("ground").growWindow().open("bchkinout", {.cell = {8, 12}}).pointerAway();
    clerk.type("會員代號/卡號", "A01");
    // An assertion that stops the test: the pixel check below proves nothing unless the line has
    // really come into the list.
    ASSERT_EQ(clerk.text("在館數"), "3");
    EXPECT_EQ(clerk.stalePixels(), 0) << "let in";
    at(9, 0);
    clerk.type("會員代號/卡號", "A01");
    ASSERT_EQ(clerk.text("在館數"), "2");
    EXPECT_EQ(clerk.stalePixels(), 0) << "let out";
    clerk.type("會員代號/卡號", "王");
    ASSERT_EQ(clerk.screenId(), "lookctm");
    // The desk is still in its entry mode, so the choice lets C03 in at once. The entry at 09:00
    // puts it above the two visits from 08:00.
    clerk.pick("王小明");
    ASSERT_EQ(clerk.screenId(), "bchkinout");
    EXPECT_EQ(clerk.column("會員代號", "inside").value(0), "C03");
    EXPECT_EQ(clerk.stalePixels(), 0) << "let in from the chooser";
}

} // namespace
} // namespace kesta
