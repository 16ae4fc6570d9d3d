/*
 * Drives the roll call screens as a clerk would and checks each step twice, on the screen and in
 * the tables behind it. The fixture stores two classes with four registrations. The tests then
 * open a screen, type into fields by their labels, press buttons and answer the questions that
 * come up. Saving a roll call writes a header, its lines, the lessons used on the registrations
 * and the status of the class, so one action is often followed by checks of several tables. Some
 * tests also change rows behind an open screen, to fix the moment at which it reads them again.
 */
#include "courses/lesson_counts.h"
#include "courses/rules/roll_calls.h"
#include "courses/screens/courses_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

#include <QtTest/QTest>

namespace kesta {
namespace {

using testing::ElementsAre;

// Class C1 holds M1 to M3 and class C10 holds only M4. The numbers share a beginning, so a load of
// C1 that matched by prefix would show M4 as a fourth student.
class RollCalls : public SiteTest {
protected:
    RollCalls()
    {
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林老師"}});
        addRow(timesec, {{timesec.tsecno, "T1"}, {timesec.begsec, "09:00"}, {timesec.endsec, "10:30"}});
        // The front desk test reads T1 back as the slot of Monday, 16 March 2026, so it depends on
        // the slots given here.
        for (const char* number : {"C1", "C10"})
            addRow(sclass, {{sclass.sclassno, number},
                            {sclass.schjno, "J1"},
                            {sclass.classno, "R1"},
                            {sclass.tsalesno, "S1"},
                            {sclass.stype, ClassStatus::Registering},
                            {sclass.tsecno1, "T1"},
                            {sclass.tsecno7, "T1"}});
        addRow(schjob, {{schjob.schjno, "J1"}, {schjob.schjname, "游泳"}});
        addRow(classroom, {{classroom.classno, "R1"}, {classroom.classname, "泳池"}});
        // A registration's number is "R" and its member, so M2 is registered under RM2. Each one
        // has 12 lessons, 10 ordinary and 2 given free; the limit on free lessons in the front
        // desk test rests on that 2.
        for (const auto& [member, sclassno] :
             std::vector<std::pair<QString, QString>>{{"M1", "C1"}, {"M2", "C1"}, {"M3", "C1"}, {"M4", "C10"}}) {
            addRow(ctm, {{ctm.ctmno, member}, {ctm.ctmname, "學員" + member}});
            addRow(classreg, {{classreg.regidno, "R" + member},
                              {classreg.ctmno, member},
                              {classreg.sclassno, sclassno},
                              {classreg.schjno, "J1"},
                              {classreg.times, 12},
                              {classreg.atimes, 10},
                              {classreg.stimes, 2},
                              {classreg.datadate, Date(2026, 3, 1)}});
        }
    }
    // Gives three numbers parted by slashes: lessons used in all, ordinary ones, free ones. One
    // ordinary and two free lessons read "3/1/2".
    QString counts(const QString& regidno) { return lessonCounts(db, regidno); }
    // Reads the status from the class's row and not from the screen, so a check after a save
    // proves what was stored.
    int status(const QString& sclassno) { return db.lookUp(sclass.stype, sclass.sclassno == sclassno).toInt(); }

    Clerk clerk{*this, {addCourseScreens, addChargeScreens, addMasterDataScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(RollCalls);

TEST_P(RollCalls, ARollCallIsLoadedFromItsClassMarkedSavedEditedAndDeleted)
{
    clerk.open("ccall", {.cell = {9, 10}}).press("新增");
    // The number is on screen before the save; it is kept here because the checks below find the
    // stored rows by it.
    const QString number = clerk.text("點名單號");
    // Typing the class is enough to fill in its course and teacher, which the next two checks
    // read.
    clerk.type("班別代號", "C1");
    EXPECT_EQ(clerk.text("課程代號"), "J1");
    EXPECT_EQ(clerk.text("導師代號"), "S1");
    clerk.type("上課時段", "T1").type("上課時間", "09:00");
    // The end comes from slot T1, and 09:00 to 10:30 makes the 90 minutes checked next.
    EXPECT_EQ(clerk.text("endsec"), "10:30");
    EXPECT_EQ(clerk.text("本堂時數"), "90");
    clerk.press("學員代入");
    EXPECT_THAT(clerk.column("會員代號"), ElementsAre("M1", "M2", "M3"));
    EXPECT_THAT(clerk.column("剩餘堂數"), ElementsAre("12", "12", "12"));
    // M1 attends, M2 attends on a free lesson and M3 is on leave. That gives two present and one
    // on leave out of three, the figures expected on the stored header.
    clerk.typeCell(0, "出席", "V").typeCell(1, "出席", "V").typeCell(1, "贈送", "V").typeCell(2, "請假", "V");
    EXPECT_EQ(clerk.text("上課人數"), "2");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);

    const Row stored = *db.find(ccall.tradeno, number);
    EXPECT_EQ(stored[ccall.tpqty], 3);
    EXPECT_EQ(stored[ccall.tinqty], 2);
    EXPECT_EQ(stored[ccall.trestqty], 1);
    // A student on leave gets a line like the others, hence three lines for two present.
    EXPECT_EQ(db.count(from(ccitem).where(ccitem.tradeno == number && ccitem.sclassno == "C1")), 3);
    // M1 used an ordinary lesson and M2 a free one. Leave costs M3 nothing, and M4 belongs to the
    // other class.
    EXPECT_EQ(counts("RM1"), "1/1/0");
    EXPECT_EQ(counts("RM2"), "1/0/1");
    EXPECT_EQ(counts("RM3"), "0/0/0");
    EXPECT_EQ(counts("RM4"), "0/0/0");
    // The first saved roll call takes the class from Registering to Running.
    EXPECT_EQ(status("C1"), ClassStatus::Running);

    // An edit must undo what the earlier save counted before it counts anew: M1 loses the mark and
    // gets the lesson back, while M2 stays at one and not two. The tick also finishes the class.
    clerk.press("修改").typeCell(0, "出席", "").tick("結業").press("存檔");
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RM2"), "1/0/1");
    EXPECT_EQ(status("C1"), ClassStatus::Finished);

    CapturedOutput output;
    clerk.press("列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("學員M2"));
    // A number that is not on file brings a message, and the print dialog stays open until it is
    // left.
    clerk.type("點名單號", "NONE").press("印表列印").acknowledge("無此查詢資料").press("結束離開");

    // Deleting takes the lines along, gives M2's lesson back and reopens the finished class. It
    // returns to Running, not to Registering where it began.
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_FALSE(db.find(ccall.tradeno, number));
    EXPECT_EQ(db.count(from(ccitem)), 0);
    EXPECT_EQ(counts("RM2"), "0/0/0");
    EXPECT_EQ(status("C1"), ClassStatus::Running);
}

// A mark ticked by Space and given up by Escape is neither counted on screen nor stored, on a new roll call as on one
// edited.
TEST_P(RollCalls, AMarkGivenUpByEscapeIsNeitherCountedNorStored)
{
    clerk.open("ccall", {.cell = {9, 10}}).press("新增");
    const QString number = clerk.text("點名單號");
    // Space alone changes the count on screen, before the cell is left.
    clerk.type("班別代號", "C1").press("學員代入").goToCell(0, "出席").key(Qt::Key_Space);
    EXPECT_EQ(clerk.text("上課人數"), "1");
    clerk.key(Qt::Key_Escape);
    EXPECT_EQ(clerk.text("上課人數"), "0");
    // Escape leaves the focus in the same cell, so Down and Space below mark M2, one line further
    // down.
    EXPECT_EQ(clerk.focused(), "inmark2_cell");
    clerk.key(Qt::Key_Down).key(Qt::Key_Space).press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_THAT(clerk.column("出席"), ElementsAre("", "V", ""));
    EXPECT_EQ(db.find(ccall.tradeno, number)->value(ccall.tinqty), 1);
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RM2"), "1/1/0");

    // M2's mark is already stored here. Escape has to restore it, or this save would give the
    // lesson back and RM2 would fall to "0/0/0".
    clerk.press("修改").goToCell(1, "出席").key(Qt::Key_Space).key(Qt::Key_Escape).press("存檔");
    EXPECT_EQ(db.find(ccall.tradeno, number)->value(ccall.tinqty), 1);
    EXPECT_EQ(counts("RM2"), "1/1/0");
}

TEST_P(RollCalls, EachLineShowsItsOwnRegistrationAndNameThroughEditsSavesAndSteps)
{
    {
        Transaction tx(db);
        // The classes get different lesson and student numbers, so a header showing the other
        // class's figures is noticed. RM2 starts with 4 of its 12 lessons used.
        tx.update(sclass, {{sclass.times, 20}, {sclass.speople, 5}}, sclass.sclassno == "C1");
        tx.update(sclass, {{sclass.times, 8}, {sclass.speople, 1}}, sclass.sclassno == "C10");
        tx.update(classreg, {{classreg.rqty, 4}}, classreg.regidno == "RM2");
        tx.commit();
    }
    // The roll call of C10 is saved first, so that there is an earlier one to step back to at the
    // end.
    clerk.open("ccall", {.cell = {9, 10}}).press("新增").type("班別代號", "C10").press("學員代入");
    EXPECT_EQ(clerk.text("上課堂數"), "8");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const QString first = clerk.text("點名單號");

    clerk.press("新增").type("班別代號", "C1");
    EXPECT_EQ(clerk.text("schjno_name"), "游泳");
    EXPECT_EQ(clerk.text("classno_name"), "泳池");
    EXPECT_EQ(clerk.text("上課堂數"), "20");
    EXPECT_EQ(clerk.text("報名人數"), "5");
    clerk.press("學員代入");
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("學員M1", "學員M2", "學員M3"));
    // What remains is the total less the lessons used: 12 - 4 = 8 for M2.
    EXPECT_THAT(clerk.column("剩餘堂數"), ElementsAre("12", "8", "12"));
    // A line whose registration is another member's shows its own member's name.
    clerk.typeCell(0, "會員代號", "M4");
    EXPECT_EQ(clerk.column("會員名稱")[0], "學員M4");
    clerk.typeCell(0, "會員代號", "M1");
    EXPECT_EQ(clerk.column("會員名稱")[0], "學員M1");
    // Another desk changes the class and a registration: what the screen shows follows at its next step.
    {
        Transaction tx(db);
        tx.update(sclass, {{sclass.times, 21}}, sclass.sclassno == "C1");
        tx.update(classreg, {{classreg.rqty, 2}}, classreg.regidno == "RM3");
        tx.commit();
    }
    clerk.type("上課時段", "T1");
    EXPECT_EQ(clerk.text("上課堂數"), "21");
    // RM3 now has 2 lessons used, so 12 - 2 = 10 remain. Only the slot was typed, yet the header
    // and the lines both follow.
    EXPECT_THAT(clerk.column("剩餘堂數"), ElementsAre("12", "8", "10"));

    // Typed by hand, with no registration number: M4's only registration is in another class, and M5, who joins now,
    // has two in this one, of which the line shows the first by number.
    addRow(ctm, {{ctm.ctmno, "M5"}, {ctm.ctmname, "學員M5"}});
    // RM5b is stored before RM5a, so the order of storing and the order by number differ. The line
    // must show the 9 lessons of RM5a, not the 7 of RM5b.
    for (const auto& [number, times] : std::vector<std::pair<QString, int>>{{"RM5b", 7}, {"RM5a", 9}})
        addRow(classreg, {{classreg.regidno, number},
                          {classreg.ctmno, "M5"},
                          {classreg.sclassno, "C1"},
                          {classreg.times, times},
                          {classreg.datadate, Date(2026, 3, 1)}});
    clerk.typeCell(3, "會員代號", "M4").typeCell(4, "會員代號", "M5");
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("學員M1", "學員M2", "學員M3", "學員M4", "學員M5"));
    // M4's name comes from the member and is shown, but the total stays blank because no
    // registration of M4 is in C1.
    EXPECT_THAT(clerk.column("總堂數"), ElementsAre("12", "12", "12", "", "9"));
    // M3 now stands on two lines, both showing the one registration RM3.
    clerk.typeCell(3, "會員代號", "M3");
    EXPECT_EQ(clerk.column("會員名稱")[3], "學員M3");
    EXPECT_EQ(clerk.column("總堂數")[3], "12");

    clerk.typeCell(0, "出席", "V").typeCell(1, "出席", "V").press("存檔").answer("是否繼續", Answer::No);
    // The save adds one lesson to each marked line: RM1 goes from 0 to 1 and RM2 from 4 to 5. Both
    // of M3's lines show the same 2, and M5 has none.
    EXPECT_THAT(clerk.column("已上堂數"), ElementsAre("1", "5", "2", "2", "0"));

    // The names beside the header's codes, read with the lines' registrations, follow another desk's change too.
    {
        Transaction tx(db);
        tx.update(schjob, {{schjob.schjname, "潛水"}}, schjob.schjno == "J1");
        tx.update(classroom, {{classroom.classname, "深池"}}, classroom.classno == "R1");
        tx.commit();
    }
    // The earlier roll call is of C10, which has the same course and classroom as C1, so the new
    // names must appear here too.
    clerk.press("上筆");
    EXPECT_EQ(clerk.text("點名單號"), first);
    EXPECT_EQ(clerk.text("schjno_name"), "潛水");
    EXPECT_EQ(clerk.text("classno_name"), "深池");
    EXPECT_EQ(clerk.text("上課堂數"), "8");
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("學員M4"));
    EXPECT_THAT(clerk.column("剩餘堂數"), ElementsAre("12"));
    clerk.press("下筆");
    EXPECT_EQ(clerk.text("上課堂數"), "21");
    // After the save 12 - 1 = 11 and 12 - 5 = 7 remain. RM3 keeps 10 on both its lines, and RM5a
    // its 9.
    EXPECT_THAT(clerk.column("剩餘堂數"), ElementsAre("11", "7", "10", "10", "9"));
}

TEST_P(RollCalls, TheLoadShowsTheHeadersNamesAsTheClerksLastKeyFoundThem)
{
    clerk.open("ccall").press("新增").type("班別代號", "C1");
    EXPECT_EQ(clerk.focused(), "schjno");
    // Another desk deletes the course and renames the classroom after the class was typed. A click of the mouse on
    // the load changes none of the header's codes: the course that it leaves was found beside its name.
    {
        // The change is made through a second Database on the same location, not through the
        // fixture's own db.
        Database other(site.location(), db.containers());
        Transaction tx(other);
        tx.remove(schjob, schjob.schjno == "J1");
        tx.update(classroom, {{classroom.classname, "深池"}}, classroom.classno == "R1");
        tx.commit();
    }
    clerk.run([this] { QTest::mouseClick(&clerk.button("學員代入"), Qt::LeftButton); });
    EXPECT_THAT(clerk.column("會員代號"), ElementsAre("M1", "M2", "M3"));
    // The lines are loaded afresh, but the names are still those read when the class was typed,
    // before the other desk's commit.
    EXPECT_EQ(clerk.text("schjno_name"), "游泳");
    EXPECT_EQ(clerk.text("classno_name"), "泳池");
    // The next key reads them again, and the course is no longer on file.
    clerk.type("上課時段", "T1");
    EXPECT_EQ(clerk.text("schjno_name"), "");
    EXPECT_EQ(clerk.text("classno_name"), "深池");
    // Return on the course field checks the code itself, and J1 was deleted above.
    clerk.goTo("課程代號").key(Qt::Key_Return).acknowledge("此資料不在檔內");
}

TEST_P(RollCalls, ALoadedLineWhoseNumberAnotherClassHasTooShowsTheRegistrationThatTheNumberFinds)
{
    // RM1 stands in C10 too, stored before C1's, so that the number finds the other class's registration first.
    {
        Transaction tx(db);
        tx.remove(classreg, classreg.regidno == "RM1");
        tx.commit();
    }
    for (const auto& [sclassno, times] : std::vector<std::pair<QString, int>>{{"C10", 30}, {"C1", 12}})
        addRow(classreg, {{classreg.regidno, "RM1"},
                          {classreg.ctmno, "M1"},
                          {classreg.sclassno, sclassno},
                          {classreg.times, times},
                          {classreg.datadate, Date(2026, 3, 1)}});
    clerk.open("ccall", {.cell = {9, 10}}).press("新增").type("班別代號", "C1").press("學員代入");
    // The load picks the registrations by class, so M1 comes once although RM1 stands in both
    // classes.
    EXPECT_THAT(clerk.column("會員代號"), ElementsAre("M1", "M2", "M3"));
    EXPECT_THAT(clerk.column("報名單號"), ElementsAre("RM1", "RM2", "RM3"));
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("學員M1", "學員M2", "學員M3"));
    EXPECT_THAT(clerk.column("總堂數"), ElementsAre("30", "12", "12"));
}

TEST_P(RollCalls, AClassCheckInOpensANewRollCallWithItsStudentsAndTheSearchFindsItByItsClass)
{
    // Opened for a class, the screen starts a new roll call and loads the students without the
    // load button being pressed.
    clerk.open("ccall", {.cell = {9, 10}, .startNew = true, .more = RollCallOfClass{"C1"}});
    EXPECT_EQ(clerk.text("班別代號"), "C1");
    EXPECT_THAT(clerk.column("會員代號"), ElementsAre("M1", "M2", "M3"));
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const QString first = clerk.text("點名單號");
    clerk.press("新增").type("班別代號", "C10").press("學員代入").press("存檔").answer("是否繼續", Answer::No);

    clerk.press("查詢").type("班別代號", "C1").press("確定");
    EXPECT_EQ(clerk.screenId(), "lookccall");
    clerk.pick(first);
    EXPECT_EQ(clerk.text("點名單號"), first);
    // Leaving the list without a pick keeps the roll call that was on screen.
    clerk.press("查詢").type("班別代號", "C1").press("確定").press("離開");
    EXPECT_EQ(clerk.text("點名單號"), first);

    // With mode '1' the clerk enters the number: saving without one is refused, and so is a number
    // already on file. The open screen obeys the new mode without being opened again.
    site.settings().set(setting::rollCallNumbers.mode, '1');
    clerk.press("新增").type("班別代號", "C1").press("存檔").acknowledge("單號未輸入，請確認。");
    clerk.type("點名單號", first).acknowledge("此編號已存在檔內");
}

TEST_P(RollCalls, MarksExcludeEachOtherWhereTheSiteWantsIt)
{
    // Whether marks exclude each other hangs on the mode of paymentNumbers, '1' for yes and '0'
    // for no, and not on a setting named after the marks.
    site.settings().set(setting::paymentNumbers.mode, '1');
    clerk.open("ccall").press("新增").type("班別代號", "C1").press("學員代入");
    // Each mark clears the one before it on the line. Leave, the last, also sets the mark for a
    // make-up lesson, which is checked below.
    clerk.typeCell(0, "出席", "V").typeCell(0, "遲到", "V").typeCell(0, "請假", "V");
    EXPECT_THAT(clerk.column("出席"), ElementsAre("", "", ""));
    EXPECT_THAT(clerk.column("遲到"), ElementsAre("", "", ""));
    EXPECT_THAT(clerk.column("另行補課"), ElementsAre("V", "", ""));
    site.settings().set(setting::paymentNumbers.mode, '0');
    // With the mode back at '0' the mark for attendance survives the one for leave, on the same
    // open screen.
    clerk.typeCell(1, "出席", "V").typeCell(1, "請假", "V");
    EXPECT_THAT(clerk.column("出席"), ElementsAre("", "V", ""));
}

// Escape on a mark that cleared another puts the line back as it was: the other mark is shown, counted and stored
// again.
TEST_P(RollCalls, EscapeOnAnExcludingMarkBringsBackTheMarkItCleared)
{
    site.settings().set(setting::paymentNumbers.mode, '1');
    clerk.open("ccall", {.cell = {9, 10}}).press("新增");
    const QString number = clerk.text("點名單號");
    // Moving on to another cell settles the first mark, so the later Escape takes back only what
    // the second Space did.
    clerk.type("班別代號", "C1").press("學員代入").goToCell(0, "出席").key(Qt::Key_Space);
    clerk.goToCell(0, "請假").key(Qt::Key_Space);
    EXPECT_THAT(clerk.column("出席"), ElementsAre("", "", ""));
    EXPECT_THAT(clerk.column("另行補課"), ElementsAre("V", "", ""));
    EXPECT_EQ(clerk.text("上課人數") + "/" + clerk.text("請假人數"), "0/1");
    // One Space changed three marks: attendance off, leave and make-up on. Escape must reverse all
    // three and both counts.
    clerk.key(Qt::Key_Escape);
    EXPECT_EQ(clerk.focused(), "inmark3_cell");
    EXPECT_THAT(clerk.column("出席"), ElementsAre("V", "", ""));
    EXPECT_THAT(clerk.column("請假"), ElementsAre("", "", ""));
    EXPECT_THAT(clerk.column("另行補課"), ElementsAre("", "", ""));
    EXPECT_EQ(clerk.text("上課人數") + "/" + clerk.text("請假人數"), "1/0");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const Row line = *db.first(from(ccitem).where(ccitem.tradeno == number && ccitem.regidno == "RM1"));
    // The three marks are joined into one text, so "100" means attendance stored as 1, leave and
    // make-up as 0.
    EXPECT_EQ(line.value(ccitem.inmark2).toString() + line.value(ccitem.inmark3).toString() +
                  line.value(ccitem.ocmark).toString(),
              "100");
    const Row header = *db.find(ccall.tradeno, number);
    EXPECT_EQ(header[ccall.tinqty], 1);
    EXPECT_EQ(header[ccall.trestqty], 0);
    EXPECT_EQ(counts("RM1"), "1/1/0");
}

// A box of a form that takes no decimals refuses the point as a cell does, by the warning sound.
TEST_P(RollCalls, APointTypedInTheFrontDesksLessonsIsToldByTheWarningSound)
{
    clerk.open("ccacount", {.member = "M1"}).goTo("本次實際堂數").key(Qt::Key_End).key(Qt::Key_Backspace);
    // The counter is set to zero here so that only the typing below is measured.
    desktop.bells = 0;
    clerk.keys("1.5");
    EXPECT_EQ(desktop.bells, 1);
    // Only the point is refused; the digits on either side of it are taken and join up as 15.
    EXPECT_EQ(clerk.text("本次實際堂數"), "15");
}

TEST_P(RollCalls, TheFrontDeskCountsWithinTheLimitsAndStartsTheClass)
{
    clerk.open("ccacount", {.member = "M1"});
    EXPECT_EQ(clerk.text("上課時段"), "T1"); // Monday's slot
    // Without a mark for attendance nothing is filed; the member's data stays on screen for the
    // next try.
    clerk.press("確定").acknowledge("未選取出席狀況");
    // Three free lessons exceed the 2 that RM1 has. After the refusal only that number is typed
    // again; the ordinary lesson and the tick remain.
    clerk.type("本次實際堂數", "1").type("本次贈送堂數", "3").tick("出席").press("確定").acknowledge("贈送堂數已上完");
    clerk.type("本次贈送堂數", "2").press("確定").acknowledge("點名作業完成");

    const Row header = *db.first(from(ccall));
    // The header counts members and not lessons: one present, although three lessons are used.
    EXPECT_EQ(header[ccall.tpqty], 1);
    EXPECT_EQ(header[ccall.tinqty], 1);
    EXPECT_EQ(header[ccall.tsalesno], "");
    EXPECT_EQ(header[ccall.datadate], Date(2026, 3, 16));
    QStringList lines;
    for (const Row& line : db.rows(from(ccitem).orderBy({ccitem.pkno})))
        lines << QString("%1:%2:%3")
                     .arg(line[ccitem.pkno].toInt())
                     .arg(line[ccitem.sendmk].toInt())
                     .arg(line[ccitem.regidno]);
    // Each lesson gets a line of its own, numbered from 1, with the free ones (sendmk 1) before
    // the ordinary one.
    EXPECT_THAT(lines, ElementsAre("1:1:RM1", "2:1:RM1", "3:0:RM1"));
    EXPECT_EQ(counts("RM1"), "3/1/2");
    EXPECT_EQ(status("C1"), ClassStatus::Running);
    // The first attendance also records the day on which the class started.
    EXPECT_EQ(db.lookUp(sclass.rsdate, sclass.sclassno == "C1"), Date(2026, 3, 16));

    clerk.open("ccacount", {.member = "M1"}).tick("遲到").press("確定").acknowledge("點名作業完成");
    // Sorted by number and reversed, the first row is the roll call just filed.
    const Row late = *db.first(from(ccall).orderBy({ccall.tradeno}).reversed());
    EXPECT_EQ(late[ccall.tlateqty], 1);
    EXPECT_EQ(late[ccall.tinqty], 0);
    // Being late is counted in a column of its own and uses no lesson here, so RM1 stays at three.
    EXPECT_EQ(counts("RM1"), "3/1/2");

    site.settings().set(setting::rollCallNumbers.mode, '1');
    clerk.open("ccacount", {.member = "M1"}).tick("出席").press("確定").acknowledge("點名單號不可為自定");
}

TEST_P(RollCalls, RegistrationsAreFoundByNumberMemberOrClass)
{
    clerk.open("classregsfmt").type("學員代號", "M2").press("確定");
    // A single match closes the search at once with its key; the three of C1 below bring up a list
    // to pick from.
    EXPECT_EQ(clerk.result()->key, "RM2");
    // RM4 is dated 1 March, one day before the range begins, so nothing is found.
    clerk.open("classregsfmt").type("班別代號", "C10").type("報名日期 從", "2026/03/02").press("確定");
    clerk.acknowledge("查無資料").press("離開");
    clerk.open("classregsfmt").type("班別代號", "C1").press("確定").pick("RM3");
    EXPECT_EQ(clerk.result()->key, "RM3");
    // The list opens at the key and runs on by number, past the end of the class: RM3 of C1, then
    // RM4 of C10.
    EXPECT_THAT(clerk.open("seekclassreg", {.key = "RM3"}).column("學員名稱"), ElementsAre("學員M3", "學員M4"));
}

} // namespace
} // namespace kesta
