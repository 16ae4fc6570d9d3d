/*
 * Tests the visit rules directly, without a screen: finding a visitor, admission, entry and exit,
 * groups, lessons, marks and time sums. Most cases call scan(), which passes a request to
 * togglevisit; the rule itself decides from the open visits whether it is an entry or an exit. The
 * clock is moved with at() between scans, and the stored rows are then compared as strings. The
 * order of scans matters, since each one acts on what the one before it left.
 */
#include "attendance/rules/visits.h"

#include "platform/db/child_process.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class Visits : public SiteTest {
protected:
    Visits()
    {
        addRow(ctm, {{ctm.ctmno, "A01"},
                     {ctm.ctmname, "王大明"},
                     {ctm.cardno, "C100"},
                     {ctm.idno, "X001"},
                     {ctm.chgmode, 1},
                     {ctm.groupno, "OWN"}});
        at(9, 0);
    }

    // Seconds default to zero and the day to the 16th. The clock stands still afterwards, so two
    // scans without a call between them carry the same time.
    void at(int hour, int minute, int second = 0, int day = 16)
    {
        site.clock().stopAt(QDateTime(QDate(2026, 3, day), QTime(hour, minute, second)));
    }

    // The defaults are A01, no group and the kiosk. What comes back is either the finished visit
    // or a refusal, so a test reads kind only where it expects no refusal.
    Outcome<VisitDone> scan(const QString& member = "A01", const QString& group = {}, EntryDesk desk = EntryDesk::Kiosk)
    {
        return togglevisit(site, {.member = member, .group = group, .desk = desk});
    }

    /// Each visit as date, entry, exit, hours, overtime and group, in stored order.
    QStringList visits() const
    {
        QStringList out;
        for (const Row& row : db.rows(from(mindata).orderBy({mindata.tradedate, mindata.mtime})))
            out << QString("%1 %2-%3 %4 %5 %6")
                       .arg(row[mindata.tradedate].toIso(), row[mindata.mtime], row[mindata.mltime],
                            row[mindata.ttime].toString(), row[mindata.overtime].toString(), row[mindata.groupno])
                       .trimmed();
        return out;
    }

    // Commits before it returns, so the next scan, which works in a transaction of its own, finds
    // the change.
    void change(const Table& table, const std::vector<Assignment>& values, const Condition& where)
    {
        Transaction tx(db);
        tx.update(table, values, where);
        tx.commit();
    }

    int entries() const { return db.lookUp(ctm.incount, ctm.ctmno == "A01").toInt(); }
};
KESTA_ON_BOTH_ENGINES(Visits);

TEST_P(Visits, AlternatesEntryAndExitWithinTheDay)
{
    EXPECT_EQ(visitMessage(scan()->kind), "S入場成功");
    at(10, 30);
    EXPECT_EQ(visitMessage(scan()->kind), "S離場成功");
    at(11, 0);
    EXPECT_EQ(scan()->kind, VisitKind::Entry);
    // No group was given, so both visits take OWN from the member. An open visit shows a blank
    // exit and 0 hours; 09:00 to 10:30 gives 1.5.
    EXPECT_EQ(visits(), (QStringList{"2026-03-16 09:00:00-10:30:00 1.5 0 OWN", "2026-03-16 11:00:00- 0 0 OWN"}));
    EXPECT_EQ(entries(), 2) << "an exit counts no entry";
    // mindata_cv yields the open visits, here the one from 11:00.
    EXPECT_EQ(db.rows(mindata_cv.query()).size(), 1u);
}

// The member is read in the visit's transaction with its open visit: one deleted since the desk found it is refused,
// its entry and its exit alike, and nothing is written.
TEST_P(Visits, AMemberDeletedMeanwhileIsNeitherLetInNorOut)
{
    addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.chgmode, 1}});
    // B02 is inside before being deleted, which tests the exit; A01, deleted without having come
    // in, tests the entry.
    ASSERT_EQ(scan("B02")->kind, VisitKind::Entry);
    const auto remove = [this](const QString& code) {
        Transaction tx(db);
        tx.remove(ctm, ctm.ctmno == code);
        tx.commit();
    };
    remove("B02");
    at(10, 0);
    EXPECT_EQ(scan("B02").message(), "S 無此會員資料");
    remove("A01");
    EXPECT_EQ(scan("A01").message(), "S 無此會員資料");
    EXPECT_EQ(visits(), QStringList{"2026-03-16 09:00:00- 0 0"});
}

// Two desks scanning one member at once: the member and its open visit are read under the writer lock, with its
// beginning, so each scan finds what the other's left, and in and out alternate however the scans fall.
TEST_P(Visits, TwoDesksScanningOneMemberAtOnceTakeItInAndOutByTurns)
{
    constexpr int scans = 15;
    // The parent's database is closed before the children start and opened again after both have
    // reported.
    site.closeDatabase();
    // A deque builds each process in place and does not move the first when the second is added.
    std::deque<ChildProcess> desks;
    for (int desk = 0; desk < 2; ++desk) {
        desks.emplace_back([&](const ChildProcess::Say& say) {
            int came = 0;
            for (int time = 0; time < scans; ++time) {
                const auto done = scan();
                // A child reports either its count of entries or the refusal that stopped it. The
                // parent tells them apart by the first character, as a count starts with a digit.
                if (done.refused())
                    return say(done.message().toStdString());
                came += done->kind == VisitKind::Entry ? 1 : 0;
            }
            say(std::to_string(came));
        });
    }
    int came = 0;
    for (ChildProcess& desk : desks) {
        const std::string heard = desk.hear();
        ASSERT_TRUE(!heard.empty() && std::isdigit(heard.front())) << heard;
        came += std::stoi(heard);
    }
    site.reopenDatabase();
    // Thirty scans make 15 entries and 15 exits. How the entries divide between the two desks is
    // open, so the sum is checked and not each desk's share.
    EXPECT_EQ(came, scans) << "as many entries as exits";
    EXPECT_EQ(entries(), scans);
    EXPECT_EQ(db.count(from(mindata)), scans);
    EXPECT_EQ(db.count(from(mindata).where(isEmpty(mindata.mltime))), 0) << "every entry closed by the exit after it";
}

TEST_P(Visits, LeavesAnEarlierDaysVisitOpen)
{
    // Still open from 23:30 the evening before. The scan on the 16th must not close it, so two
    // visits are open afterwards.
    addRow(mindata, {{mindata.ctmno, "A01"}, {mindata.tradedate, Date(2026, 3, 15)}, {mindata.mtime, "23:30"}});
    EXPECT_EQ(scan()->kind, VisitKind::Entry);
    EXPECT_EQ(db.rows(mindata_cv.query()).size(), 2u);
}

TEST_P(Visits, ClosesASwipeCountingItsSecondsAsNoneAndWritesOvertimeAtTheBackOfficeOnly)
{
    change(ctm, {{ctm.sbtime, "09:00"}, {ctm.setime, "18:00"}}, ctm.ctmno == "A01");
    // A swipe stores its time without seconds, and 08:30 has to count as 08:30:00. To 18:15 that
    // is 9.75 hours; the overtime is 30 minutes before 09:00 and 15 after 18:00, together 45.
    addRow(mindata, {{mindata.ctmno, "A01"}, {mindata.tradedate, Date(2026, 3, 16)}, {mindata.mtime, "08:30"}});
    at(18, 15);
    EXPECT_EQ(scan("A01", {}, EntryDesk::BackOffice)->kind, VisitKind::Exit);
    EXPECT_EQ(visits(), QStringList{"2026-03-16 08:30-18:15:00 9.75 45"});
    // With no start time, coming early counts for nothing, while the 15 minutes after 18:00 still
    // do. The member is read again below so that the row holds the blank.
    change(ctm, {{ctm.sbtime, ""}}, ctm.ctmno == "A01");
    const Row member = db.find(ctm.ctmno, "A01").value();
    EXPECT_EQ(overtimeMinutes(member, Date(2026, 3, 16), "08:30:00", QDateTime(QDate(2026, 3, 16), QTime(18, 15))),
              Decimal(15));
    // This visit lies wholly after 18:00, so a desk that wrote overtime would store more than 0.
    at(19, 0);
    ASSERT_FALSE(scan().refused());
    at(19, 30);
    ASSERT_FALSE(scan().refused());
    EXPECT_EQ(visits().last(), "2026-03-16 19:00:00-19:30:00 0.5 0 OWN") << "the kiosk writes no overtime";
}

TEST_P(Visits, ClosesEachVisitAtOnceUnderAutomaticExit)
{
    site.settings().set(setting::automaticExit, true);
    site.settings().set(setting::automaticExitMinutes, 30);
    // 30 minutes from 23:50 runs past midnight: the exit reads 00:20:00, the date stays the 16th
    // and the hours stay 0.
    at(23, 50);
    ASSERT_FALSE(scan().refused());
    // The visit before it is already closed, so a second scan at the same time is another entry
    // and not an exit.
    ASSERT_FALSE(scan().refused());
    // With 0 minutes the exit equals the entry, and the visit still counts as closed.
    site.settings().set(setting::automaticExitMinutes, 0);
    at(23, 55);
    ASSERT_FALSE(scan().refused());
    EXPECT_EQ(visits(), (QStringList{"2026-03-16 23:50:00-00:20:00 0 0 OWN", "2026-03-16 23:50:00-00:20:00 0 0 OWN",
                                     "2026-03-16 23:55:00-23:55:00 0 0 OWN"}));
    EXPECT_EQ(entries(), 3);
    EXPECT_TRUE(db.rows(mindata_cv.query()).empty());
}

TEST_P(Visits, FindsByCodeThenCardThenIdentity)
{
    // X001 is now both B02's card number and A01's ID number, which makes the order of the search
    // visible.
    addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.cardno, "X001"}});
    EXPECT_EQ(findVisitor(db, " A01 ").value()[ctm.ctmno], "A01");
    EXPECT_EQ(findVisitor(db, "C100").value()[ctm.ctmno], "A01");
    EXPECT_EQ(findVisitor(db, "X001").value()[ctm.ctmno], "B02") << "a card number wins over an ID number";
    EXPECT_FALSE(findVisitor(db, "ZZZ"));
    // Blank input finds nobody, although B02 has a blank ID number that it could be taken to
    // match.
    EXPECT_FALSE(findVisitor(db, "  "));
}

// checkAdmission works from the row and the date it is given, so the cases build members that are
// never stored. The validity date is itself a valid day, and suspension is reported ahead of
// expiry. Status 3 is admitted while a validity date still lies ahead. A join date of tomorrow
// stops the back office and not the kiosk.
TEST_P(Visits, RefusesByStatusValidityAndJoinDate)
{
    struct Case {
        int status;
        Date joined, until;
        EntryDesk desk;
        QString refusal;
    };
    const Date today(2026, 3, 16);
    for (const Case& c : std::vector<Case>{
             {1, {}, {}, EntryDesk::Kiosk, ""},
             {0, {}, today, EntryDesk::Kiosk, ""},
             {2, {}, {}, EntryDesk::Console, "S 此卡號目前休會中,請先申請復會"},
             {2, {}, Date(2026, 3, 15), EntryDesk::Kiosk, "S 此卡號目前休會中,請先申請復會"},
             {3, {}, {}, EntryDesk::Kiosk, "S 此卡號目前退會,請申請入會"},
             {3, {}, Date(2026, 4, 1), EntryDesk::Console, ""},
             {4, {}, Date(2026, 3, 15), EntryDesk::Console, "S 此卡號已超過有效日,請先申請入會或延長有效日"},
             {1, Date(2026, 3, 17), {}, EntryDesk::Kiosk, ""},
             {1, Date(2026, 3, 17), {}, EntryDesk::BackOffice, "S 此卡號入會日期尚未開始,請確認入會日期"},
         }) {
        Row member(ctm);
        member[ctm.chgmode] = c.status;
        member[ctm.indate] = c.joined;
        member[ctm.atvdate] = c.until;
        const Verdict admitted = checkAdmission(member, today, c.desk);
        EXPECT_EQ(admitted.message(), c.refusal) << c.status;
        // The kiosk rings by the kind of the refusal given, not by the date alone.
        if (admitted.refused())
            EXPECT_EQ(admitted.refusal().kind == RefusalKind::Expired, c.refusal.contains("有效日")) << c.status;
    }
    site.settings().set(setting::groupCodeInput, GroupCodeInput::Required);
    // A single space counts as blank too.
    EXPECT_EQ(checkGroupCode(site.settings(), " ").message(), "S 任務編組代號不可為空白");
    site.settings().set(setting::groupCodeInput, GroupCodeInput::Optional);
    EXPECT_FALSE(checkGroupCode(site.settings(), "").refused());
}

TEST_P(Visits, AppliesEachTaskGroupRule)
{
    // The group's salesno and date are there to be copied to members who join. Its one line has
    // number 4, so that the next must be 5 and not a count of lines.
    addRow(ctmgroup, {{ctmgroup.groupno, "G1"}, {ctmgroup.salesno, "S1"}, {ctmgroup.datadate, Date(2026, 3, 1)}});
    addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.line_no, 4}, {ctmgpitem.ctmno, "Z09"}});
    addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}});

    site.settings().set(setting::groupEntryRule, GroupEntryRule::Refuse);
    EXPECT_EQ(scan("A01", "G1").message(), "S 會員「王大明」不在編組資料內");
    site.settings().set(setting::groupEntryRule, GroupEntryRule::AdmitWithNotice);
    // The same scan as before, now admitted: the refusal text comes along as a notice, and the
    // visit takes G1 as typed instead of the member's OWN.
    const auto noticed = scan("A01", "G1");
    EXPECT_EQ(noticed->notice, "S 會員「王大明」不在編組資料內");
    EXPECT_EQ(noticed->kind, VisitKind::Entry);
    EXPECT_EQ(noticed->visit[mindata.groupno], "G1");

    site.settings().set(setting::groupEntryRule, GroupEntryRule::AddToGroup);
    at(9, 5);
    // Joining writes its own visit from 09:05 to 09:05 and leaves the one from 09:00 open. Trying
    // again is refused, so a member has one line in the group.
    EXPECT_EQ(scan("A01", "G1")->kind, VisitKind::JoinedGroup) << "even with a visit open";
    EXPECT_EQ(scan("A01", "G1").message(), "S 會員「王大明」已存在於編組資料內");
    site.settings().set(setting::groupEntryRule, GroupEntryRule::AddWithoutEntry);
    // B02 gets a line in the group and no visit at all.
    EXPECT_EQ(scan("B02", "G1")->kind, VisitKind::JoinedGroupOnly);
    EXPECT_EQ(scan("B02", "G1").message(), "S 會員「李小華」已存在於編組資料內");

    QStringList members;
    for (const Row& row : db.rows(from(ctmgpitem).orderBy({ctmgpitem.line_no})))
        members << QString("%1 %2 %3 %4 %5")
                       .arg(row[ctmgpitem.line_no].toString(), row[ctmgpitem.ctmno], row[ctmgpitem.salesno],
                            row[ctmgpitem.datadate].toIso(), row[ctmgpitem.intime]);
    // New lines take the next numbers, the group's salesno and date, and the time of the scan.
    // Nothing is trimmed, so the blank fields of Z09 show as trailing spaces.
    EXPECT_EQ(members, (QStringList{"4 Z09   ", "5 A01 S1 2026-03-01 09:05:00", "6 B02 S1 2026-03-01 09:05:00"}));
    EXPECT_EQ(visits(), (QStringList{"2026-03-16 09:00:00- 0 0 G1", "2026-03-16 09:05:00-09:05:00 0 0 G1"}));
    EXPECT_EQ(entries(), 1) << "joining a group counts no entry";
}

TEST_P(Visits, CountsTheClassLessonWithTheEntryOnly)
{
    addRow(classreg, {{classreg.regidno, "R1"}, {classreg.ctmno, "A01"}, {classreg.times, 10}});
    // The same request serves for both scans. Its lesson has to be counted at the entry and passed
    // over at the exit, or rqty would reach 2.
    const VisitRequest request{.member = "A01", .lesson = ClassLesson{"R1", "CL1", true}};
    EXPECT_EQ(togglevisit(site, request)->visit[mindata.sclassno], "CL1");
    at(10, 0);
    EXPECT_EQ(togglevisit(site, request)->kind, VisitKind::Exit);
    const Row stored = db.find(classreg.regidno, "R1").value();
    EXPECT_EQ(stored[classreg.rqty], Decimal(1));
    EXPECT_EQ(stored[classreg.srqty], Decimal(1));
    EXPECT_EQ(stored[classreg.arqty], Decimal(0));
}

TEST_P(Visits, MarksTheNewestOpenVisit)
{
    // Positions count from 0 while the columns count from 1, so the third tick goes to rmark3. The
    // remaining elements are zero.
    std::array<int, 10> ticks{1, 0, 1};
    // Nobody is inside yet, so there is no visit to mark and the call is refused.
    EXPECT_EQ(markVisit(site, "A01", ticks, "x").message(), "S 此會員目前沒有入場記錄,無法更新註記");
    ASSERT_FALSE(scan().refused());
    EXPECT_FALSE(markVisit(site, "A01", ticks, "看過醫生").refused());
    const Row visit = db.first(from(mindata)).value();
    EXPECT_EQ(visit[mindata.rmark3], 1);
    EXPECT_EQ(visit[mindata.rrem], "看過醫生");
}

// Pure functions over times and one unsaved row, so no site or database is needed.
TEST(VisitTimes, AddsMinutesAndNotesExpiry)
{
    // The result wraps at midnight and carries no date: 23:50 plus 30 gives 00:20:00. Input
    // without seconds is accepted and comes back with them.
    EXPECT_EQ(timeAfter("23:50:00", 30), "00:20:00");
    EXPECT_EQ(timeAfter("08:00", 90), "09:30:00");
    // 75 minutes and 40 seconds count as 75. A blank entry time gives 0 instead of an error.
    EXPECT_EQ(minutesInside(Date(2026, 3, 16), "09:00", QDateTime(QDate(2026, 3, 16), QTime(10, 15, 40))), 75);
    EXPECT_EQ(minutesInside(Date(2026, 3, 16), "", QDateTime(QDate(2026, 3, 16), QTime(10, 15))), 0);
    Row member(ctm);
    member[ctm.atvdate] = Date(2026, 3, 20);
    // The 20th is four days off, so a span of 4 just reaches it and a span of 3 does not.
    EXPECT_EQ(expiryNotice(member, Date(2026, 3, 16), 4), "會員將於2026/03/20到期");
    EXPECT_EQ(expiryNotice(member, Date(2026, 3, 16), 3), "");
    EXPECT_EQ(expiryNotice(member, Date(2026, 3, 16), 0), "");
    member[ctm.sbtime] = "09:00";
    member[ctm.setime] = "18:00";
    EXPECT_TRUE(outsideAllowedHours(member, QTime(8, 59)));
    // Hours are compared by the minute, so 18:00:59 still belongs to the closing minute and 18:01
    // is the first one outside.
    EXPECT_FALSE(outsideAllowedHours(member, QTime(18, 0, 59)));
    EXPECT_TRUE(outsideAllowedHours(member, QTime(18, 1)));
    // An input mask left unfilled counts as no time. Without an end the start no longer binds
    // either, so 03:00 is not outside although the start is 09:00.
    member[ctm.setime] = "  :  ";
    EXPECT_FALSE(outsideAllowedHours(member, QTime(3, 0)));
}

} // namespace
} // namespace kesta
