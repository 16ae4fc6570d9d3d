/*
 * Checks the course reports by two routes: some tests call the report functions with criteria and
 * read the rows, others fill in a report screen through the clerk and read the job that
 * CapturedOutput caught. The fixture seeds classes, members and registrations with deliberate
 * gaps, and a test adds the charges or roll calls it needs. Rows are compared as texts of chosen
 * columns joined by blanks, so an expected string shows both content and order. A screen keeps its
 * entries between prints, so later steps in a test narrow the earlier ones.
 */
#include "courses/reports/course_reports.h"
#include "courses/row_texts.h"
#include "courses/screens/courses_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/screens/payments_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

/// Three classes and four registrations, on 16 March 2026.
class CourseReports : public SiteTest {
protected:
    CourseReports()
    {
        // The tests type dates year first, such as 2026/03/10.
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林老師"}});
        addRow(schjob, {{schjob.schjno, "J1"}, {schjob.schjname, "英文會話"}});
        addRow(schjob, {{schjob.schjno, "J2"}, {schjob.schjname, "數學"}});
        // Codes here often begin with one another, such as R1 and R10 or A1 and A10, so that a
        // match by beginning can be told from an exact one.
        for (const char* room : {"R1", "R10"})
            addRow(classroom, {{classroom.classno, room}});
        // A1 is the complete class: it alone has a tutor, a lecturer and an end date.
        addRow(sclass, {{sclass.sclassno, "A1"},
                        {sclass.scname, "英文A1"},
                        {sclass.schjno, "J1"},
                        {sclass.classkno, "K10"},
                        {sclass.tsalesno, "S1"},
                        {sclass.ssalesno, "S1"},
                        {sclass.datadate, Date(2026, 1, 5)},
                        {sclass.startdate, Date(2026, 2, 1)},
                        {sclass.enddate, Date(2026, 6, 30)},
                        {sclass.stype, 1},
                        {sclass.classno, "R1"}});
        // A10 starts first but was entered on 20 March, after the site's today, and has no teacher
        // and no end date.
        addRow(sclass, {{sclass.sclassno, "A10"},
                        {sclass.scname, "英文A10"},
                        {sclass.schjno, "J1"},
                        {sclass.classkno, "K2"},
                        {sclass.datadate, Date(2026, 3, 20)},
                        {sclass.startdate, Date(2026, 1, 1)},
                        {sclass.stype, 2},
                        {sclass.classno, "R10"}});
        // B1 has a status of 7, for which there is no status text, and no classroom, kind or
        // teacher.
        addRow(sclass, {{sclass.sclassno, "B1"},
                        {sclass.scname, "數學B1"},
                        {sclass.schjno, "J2"},
                        {sclass.datadate, Date(2026, 2, 1)},
                        {sclass.startdate, Date(2026, 3, 1)},
                        {sclass.stype, 7}});
        addRow(ckind, {{ckind.ckindno, "一般"}});
        addRow(ckind, {{ckind.ckindno, "學生"}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.ckindno, "學生"}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "林美玲"}, {ctm.ckindno, "一般"}});
        // The course follows from the first letter of the class code: B gives J2, anything else
        // J1.
        const auto registration = [&](const char* number, const char* member, const char* sclassno, Date date,
                                      const char* salesno) {
            addRow(classreg, {{classreg.regidno, number},
                              {classreg.ctmno, member},
                              {classreg.sclassno, sclassno},
                              {classreg.schjno, sclassno[0] == 'B' ? "J2" : "J1"},
                              {classreg.datadate, date},
                              {classreg.salesno, salesno},
                              {classreg.samount, 1000}});
        };
        registration("R1", "M1", "A1", {2026, 3, 1}, "S1");
        registration("R2", "M2", "A1", {2026, 3, 2}, "");
        registration("R3", "M1", "A10", {2026, 3, 3}, "S1");
        // M9 has no member row, and the date lies after today.
        registration("R4", "M9", "B1", {2026, 3, 30}, "");
        // X9 has no class row, so this registration shows which reports need the class to exist.
        registration("R5", "M2", "X9", {2026, 3, 4}, "");
    }

    Clerk clerk{*this, {addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(CourseReports);

TEST_P(CourseReports, TheRosterListsRegistrationsOfClassesInTheirRanges)
{
    // The null lower end leaves the range open below, and ZZ sorts after the codes used here.
    const Range all{QString(), QString("ZZ")};
    RosterCriteria criteria{
        .classes = all, .courses = all, .entered = {Date(), site.today()}, .ended = {Date(), Date(2099, 1, 1)}};
    // The entry dates are those of the class, not of the registration: R4 of 30 March is listed
    // because B1 was entered on 1 February, while R3 is missing because A10 was entered on 20
    // March. A class without an end date still passes, as B1 shows. R5 falls out for want of a
    // class, but R4 stays although its member is unknown; its line is just "R4" because trailing
    // blanks are dropped.
    EXPECT_THAT(texts(classRoster(db, site.settings(), criteria).rows, {classreg.regidno, ctm.ctmname, tutorName}),
                ElementsAre("R1 王小明 林老師", "R2 林美玲 林老師", "R4"));
    // K1 finds A1, whose kind is K10, so part of the code is enough. A10 with K2 and B1 with no
    // kind fall out.
    criteria.kind = "K1";
    EXPECT_THAT(texts(classRoster(db, site.settings(), criteria).rows, {classreg.regidno}), ElementsAre("R1", "R2"));
    // Grouping by class changes the layout of the report.
    criteria.byClass = true;
    EXPECT_EQ(classRoster(db, site.settings(), criteria).layout, "rpreglist2");

    CapturedOutput output;
    clerk.open("preglist").tick("分班列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("林老師"));
    EXPECT_TRUE(output.text().contains("王小明"));
}

TEST_P(CourseReports, ClassOpeningsGoByStatusAndStartDate)
{
    const Range all{QString(), QString("ZZ")};
    ClassOpeningsCriteria criteria{.classes = all, .starts = {Date(), Date(2099, 1, 1)}, .byStartDate = true};
    // By start date the order is A10 (1 January), A1 (1 February), B1 (1 March). Status 7 has no
    // text, so B1 stands alone.
    EXPECT_THAT(texts(classOpenings(db, site.settings(), criteria).rows, {sclass.sclassno, classStatusText}),
                ElementsAre("A10 上課中", "A1 報名中", "B1"));
    criteria.status = 1;
    criteria.classroom = "R1";
    EXPECT_THAT(texts(classOpenings(db, site.settings(), criteria).rows, {sclass.sclassno}), ElementsAre("A1"));

    CapturedOutput output;
    // As it opens, the screen prints A1 but not A10, so its own preset choices are narrower than
    // the criteria above.
    clerk.open("ppsclass").press("印表列印");
    EXPECT_TRUE(output.text().contains("英文A1"));
    EXPECT_FALSE(output.text().contains("英文A10"));
    // Not even B1 with its status of 7 is listed under this choice.
    clerk.choose("狀　　態", "其他").press("印表列印").acknowledge("無此查詢資料");
}

TEST_P(CourseReports, PeriodRegistrationsNarrowByTheirLists)
{
    CapturedOutput output;
    clerk.open("pdreg").press("印表列印");
    // R4 is dated 30 March, beyond today, and R5 names a class that does not exist.
    EXPECT_THAT(texts(output.last().job.rows, {classreg.regidno, sclass.scname}),
                ElementsAre("R1 英文A1", "R2 英文A1", "R3 英文A10"));
    // Both lists must match: M1 is the student among the members, and both of M1's registrations,
    // R1 and R3, carry S1.
    clerk.choose("學員類別", "學生").choose("業務代號", "S1").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {classreg.regidno}), ElementsAre("R1", "R3"));
    // The two choices above still hold, and R1 of 1 March and R3 of 3 March both lie before the
    // new start.
    clerk.type("報名期間 從", "2026/03/10").press("印表列印").acknowledge("查無資料");
}

TEST_P(CourseReports, ExpectedGraduationsGoByThePlannedEndOfTheClass)
{
    CapturedOutput output;
    clerk.open("pctmgradu").press("印表列印");
    // Classes without an end date come first, so A10 and B1 precede A1, which ends on 30 June. M9
    // is listed without a name, and its registration date of 30 March does not matter here.
    EXPECT_THAT(texts(output.last().job.rows, {classreg.sclassno, classreg.ctmno, ctm.ctmname}),
                ElementsAre("A10 M1 王小明", "B1 M9", "A1 M1 王小明", "A1 M2 林美玲"));
    // A1 is the one class with S1 as its tutor, so its two students remain.
    clerk.type("導師代號", "S1").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {classreg.ctmno}), ElementsAre("M1", "M2"));
    EXPECT_TRUE(output.text().contains("林老師"));
}

TEST_P(CourseReports, TeacherHoursListTheRollCallsWhereEveryGivenTeacherMatches)
{
    // Lecturer and tutor are both text codes side by side; mind their order in the calls below.
    const auto rollCall = [&](const char* number, Date date, const char* lecturer, const char* tutor, int minutes) {
        addRow(ccall, {{ccall.tradeno, number},
                       {ccall.sclassno, "A1"},
                       {ccall.schjno, "J1"},
                       {ccall.datadate, date},
                       {ccall.ssalesno, lecturer},
                       {ccall.tsalesno, tutor},
                       {ccall.totmin, minutes}});
    };
    rollCall("K2", {2026, 3, 10}, "S1", "S1", 90);
    rollCall("K1", {2026, 3, 2}, "S2", "S1", 60);
    // Dated after today, so the period the screen opens with leaves it out.
    rollCall("K3", {2026, 3, 20}, "S1", "", 90);
    CapturedOutput output;
    clerk.open("psalespay").press("印表列印");
    // K2 was added before K1, so the order comes from the report and not from the way the rows
    // were stored.
    EXPECT_THAT(texts(output.last().job.rows, {ccall.tradeno}), ElementsAre("K1", "K2"));
    clerk.type("講師代號", "S1").type("導師代號", "S1").press("印表列印");
    // K1 has the right tutor but S2 as its lecturer, so it fails the pair.
    EXPECT_THAT(texts(output.last().job.rows, {ccall.tradeno, ccall.totmin}), ElementsAre("K2 90"));
    // The lecturer typed before still applies; a tutor who matches nothing empties the report even
    // though S1 does match as lecturer.
    clerk.type("導師代號", "S9").press("印表列印").acknowledge("查無資料");
}

TEST_P(CourseReports, AttendanceComesFromTheRollCallsOrFromTheCheckIns)
{
    // Writes one attendance line carrying a single mark, and the caller picks the column that gets
    // it.
    const auto line = [&](const char* number, const char* member, Date date, const NumberColumn& mark) {
        addRow(ccitem, {{ccitem.tradeno, number},
                        {ccitem.ctmno, member},
                        {ccitem.sclassno, "A1"},
                        {ccitem.schjno, "J1"},
                        {ccitem.datadate, date},
                        {mark, 1}});
    };
    line("K1", "M2", {2026, 3, 5}, ccitem.inmark2);
    line("K2", "M1", {2026, 3, 2}, ccitem.latemk);
    line("K3", "M1", {2026, 3, 9}, ccitem.cemark);
    line("K4", "M2", {2026, 3, 1}, ccitem.inmark3);
    CapturedOutput output;
    clerk.open("pctmatt").press("印表列印");
    // Ordered by lesson date, from 1 to 9 March, whatever the mark.
    EXPECT_THAT(texts(output.last().job.rows, {ccitem.tradeno}), ElementsAre("K4", "K2", "K1", "K3"));
    clerk.tick("到課").tick("遲到").choose("排序方式", "依學員+上課日期").press("印表列印");
    // The two ticks take in inmark2 (K1) and latemk (K2); inmark3 and cemark stay out. The new
    // order puts M1's K2 before M2's K1.
    EXPECT_THAT(texts(output.last().job.rows, {ccitem.tradeno}), ElementsAre("K2", "K1"));
    clerk.tick("全部").press("印表列印");
    // K4 with inmark3 now joins, ahead of K1 because M2's lines go by date. K3, whose one mark is
    // cemark, stays out although the first print listed it.
    EXPECT_THAT(texts(output.last().job.rows, {ccitem.tradeno}), ElementsAre("K2", "K4", "K1"));

    addRow(mindata, {{mindata.ctmno, "M1"}, {mindata.tradedate, Date(2026, 3, 3)}, {mindata.sclassno, "A1"}});
    // A check-in without a class, which the report leaves out.
    addRow(mindata, {{mindata.ctmno, "M2"}, {mindata.tradedate, Date(2026, 3, 4)}});
    clerk.tick("依入出場").press("印表列印");
    // Check-ins come from another table, so the job has a layout and columns of its own.
    EXPECT_EQ(output.last().job.layout, "rpctmatt2");
    EXPECT_THAT(texts(output.last().job.rows, {mindata.ctmno, ctm.ctmname, visitDate}),
                ElementsAre("M1 王小明 2026-03-03"));
}

TEST_P(CourseReports, TheOpenedSummaryAddsUpEachCourseWithAllItsCharges)
{
    Transaction tx(db);
    // The empty condition updates all three classes, giving each 4 people and 10 lessons.
    tx.update(sclass, {{sclass.speople, 4}, {sclass.times, 10}}, {});
    tx.commit();
    const auto slip = [&](const char* number, const char* course, int source, int amount, int paid) {
        addRow(charge, {{charge.tradeno, number},
                        {charge.schjno, course},
                        {charge.dsource, source},
                        {charge.tamount, amount},
                        {charge.pamount, paid}});
    };
    slip("C1", "J1", 1, 3000, 1000);
    slip("C2", "J1", 1, 2000, 0);
    slip("C3", "J1", 2, 300, 300);
    // Source 0 belongs neither to tuition nor to sundries, so its 999 must not turn up in any
    // column.
    slip("C4", "J1", 0, 999, 999);
    slip("C5", "J2", 1, 500, 0);
    CapturedOutput output;
    clerk.open("ptsclass").press("印表列印");
    // J1 has two classes, hence 2 openings, 8 people and 20 lessons. Its tuition is 3000 + 2000 =
    // 5000 with 1000 paid, and its sundries are 300 with 300 paid. The charges are added per
    // course and not once per class, or two classes would double them to 10000.
    EXPECT_THAT(texts(output.last().job.rows, {sclass.schjno, timesOpened, sclass.speople, sclass.times, tuitionCharged,
                                               tuitionPaidIn, sundriesCharged, sundriesPaidIn}),
                ElementsAre("J1 2 8 20 5000 1000 300 300", "J2 1 4 10 500 0 0 0"));
    // The tutor narrows the classes that are counted: only A1 has S1, so J1 drops from 2 openings
    // to 1 and J2 disappears.
    clerk.type("導師代號", "S1").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {sclass.schjno, timesOpened}), ElementsAre("J1 1"));
}

TEST_P(CourseReports, StatisticsAddUpEachStudentAndEachTeacher)
{
    const auto line = [&](const char* member, const char* sclassno, const NumberColumn& mark) {
        addRow(ccitem, {{ccitem.ctmno, member},
                        {ccitem.sclassno, sclassno},
                        {ccitem.schjno, "J1"},
                        {ccitem.datadate, Date(2026, 3, 1)},
                        {mark, 1}});
    };
    line("M1", "A1", ccitem.inmark2);
    line("M1", "A10", ccitem.inmark3);
    line("M1", "A1", ccitem.latemk);
    line("M2", "A1", ccitem.inmark1);
    CapturedOutput output;
    clerk.open("ptsatten").press("印表列印");
    // One row per student, not per class: M1's lines in A1 and A10 are added together and shown
    // under A1. M1's three marks make two lessons due, so not every mark counts as one. M2's only
    // mark, inmark1, adds nothing, yet the row stays with zeros.
    EXPECT_THAT(texts(output.last().job.rows,
                      {ccitem.ctmno, ccitem.sclassno, lessonsDue, ccitem.inmark2, ccitem.inmark3, ccitem.latemk}),
                ElementsAre("M1 A1 2 1 1 1", "M2 A1 0 0 0 0"));
    // Leaves the first report before the second one is opened in the same session.
    clerk.press("結束離開");

    const auto call = [&](const char* tutor, const char* lecturer, int present) {
        addRow(ccall, {{ccall.sclassno, "A1"},
                       {ccall.schjno, "J1"},
                       {ccall.datadate, Date(2026, 3, 1)},
                       {ccall.tsalesno, tutor},
                       {ccall.ssalesno, lecturer},
                       {ccall.tinqty, present}});
    };
    call("S1", "S2", 5);
    call("S1", "S1", 3);
    call("S2", "S1", 4);
    clerk.open("ptthour").press("印表列印");
    // By tutor, S1 has two calls with 5 + 3 = 8 present, and S2 has one with 4. S2 has no row in
    // sales, so its name is empty and leaves two blanks in the text.
    EXPECT_THAT(texts(output.last().job.rows, {ccall.tsalesno, tutorName, lessonsDue, ccall.tinqty}),
                ElementsAre("S1 林老師 2 8", "S2  1 4"));
    clerk.choose("統計方式", "依講師").press("印表列印");
    // By lecturer, the tsalesno column of the result carries the lecturer's code: S1 gives 3 + 4 =
    // 7 and S2 gives 5.
    EXPECT_THAT(texts(output.last().job.rows, {ccall.tsalesno, lessonsDue, ccall.tinqty}),
                ElementsAre("S1 2 7", "S2 1 5"));
}

TEST_P(CourseReports, TheStudentsUnpaidReportTakesASalesperson)
{
    addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "學費"}});
    Transaction tx(db);
    // The salesperson is set on the member; the charges below carry none, so the report must find
    // S1 through the student.
    tx.update(ctm, {{ctm.salesno, "S1"}}, ctm.ctmno == "M1");
    tx.commit();
    for (const auto& [number, member] : {std::pair("C1", "M1"), std::pair("C2", "M2")}) {
        addRow(charge, {{charge.tradeno, number}, {charge.ctmno, member}});
        addRow(chargei, {{chargei.tradeno, number},
                         {chargei.ctmno, member},
                         {chargei.itemno, "A"},
                         {chargei.amount, 1000},
                         {chargei.exdate, Date(2026, 3, 1)}});
    }
    CapturedOutput output;
    clerk.open("pclaunpay").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {chargei.tradeno}), ElementsAre("C1", "C2"));
    clerk.type("業務代號", "S1").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {chargei.tradeno, ctm.ctmname}), ElementsAre("C1 王小明"));
    // A salesperson without students gives a message here, not an empty print.
    clerk.type("業務代號", "S9").press("印表列印").acknowledge("沒有資料");
}

TEST_P(CourseReports, TheStudentsSummaryTakesAClassAndASalesperson)
{
    Transaction tx(db);
    tx.update(ctm, {{ctm.salesno, "S1"}}, ctm.ctmno == "M1");
    tx.commit();
    // M1 is charged in both A1 and A10, so a class filter that went by beginnings would show.
    for (const auto& [number, member, sclassno, amount] :
         {std::tuple("C1", "M1", "A1", 1000), std::tuple("C2", "M1", "A10", 300), std::tuple("C3", "M2", "A1", 500)}) {
        addRow(charge, {{charge.tradeno, number}, {charge.ctmno, member}});
        addRow(chargei, {{chargei.tradeno, number},
                         {chargei.ctmno, member},
                         {chargei.sclassno, sclassno},
                         {chargei.amount, amount},
                         {chargei.payamo, 100},
                         {chargei.exdate, Date(2026, 3, 1)}});
    }
    CapturedOutput output;
    clerk.open("ppaidt1").press("印表列印");
    // M1 adds up to 1000 + 300 = 1300, with 100 paid on each of the two charges.
    EXPECT_THAT(texts(output.last().job.rows, {chargei.ctmno, chargei.amount, chargei.payamo}),
                ElementsAre("M1 1300 200", "M2 500 100"));
    clerk.type("班別代號", "A1").press("印表列印");
    // The class must match exactly: A10's 300 is gone from M1's amount.
    EXPECT_THAT(texts(output.last().job.rows, {chargei.ctmno, chargei.amount}), ElementsAre("M1 1000", "M2 500"));
    clerk.type("業務代號", "S1").press("印表列印");
    // The class typed before still applies, so M1 stays at 1000 and M2 falls out by salesperson.
    EXPECT_THAT(texts(output.last().job.rows, {chargei.ctmno, chargei.amount}), ElementsAre("M1 1000"));
    clerk.type("業務代號", "S9").press("印表列印").acknowledge("查無資料");
}

TEST_P(CourseReports, SignInSheetsListTheExactClassAgainstItsLessons)
{
    for (int lesson = 1; lesson <= 10; ++lesson)
        addRow(sclassoi,
               {{sclassoi.sclassno, "A1"}, {sclassoi.line_no, lesson}, {sclassoi.sdate, Date(2026, 3, lesson)}});
    // A lesson of the class with the longer code, which must not get onto A1's sheets.
    addRow(sclassoi, {{sclassoi.sclassno, "A10"}, {sclassoi.line_no, 1}, {sclassoi.sdate, Date(2026, 5, 1)}});
    CapturedOutput output;
    clerk.open("pctmsign").press("印表列印").acknowledge("班別代號不可為空白");
    clerk.type("班別代號", "A1");
    // Entering the class fills in its tutor.
    EXPECT_EQ(clerk.text("導師代號"), "S1");
    // This field takes free text, which is printed as it stands.
    clerk.type("上課日期", "每週一").press("印表列印");
    EXPECT_THAT(texts(output.last().job.rows, {classreg.regidno}), ElementsAre("R1", "R2"));
    EXPECT_EQ(output.last().job.variables.value("dSdate").toString(), "每週一");

    clerk.choose("表單類型", "堂數簽到").type("終止堂數", "10").press("印表列印");
    // One sheet from the print above and two from this one, as ten lessons need a second sheet.
    ASSERT_EQ(output.outputs.size(), 3u);
    const ReportJob& first = output.outputs[1].job;
    // Two students, filled up with blank rows to 12 so that the form keeps its full length.
    EXPECT_EQ(first.rows.size(), 12);
    // A sheet has eight lesson columns, so column 8 holds lesson 8 of 8 March.
    EXPECT_EQ(first.variables.value("cClasspk8").toString() + " " + first.variables.value("dDate8").toString(),
              "8 03/08");
    const ReportJob& second = output.outputs[2].job;
    // Lessons 9 and 10 take the first two columns. Joining columns 2 and 3 gives just "10", which
    // also proves that column 3 is blank.
    EXPECT_EQ(second.variables.value("cClasspk2").toString() + second.variables.value("cClasspk3").toString(), "10");
    EXPECT_THAT(texts(second.rows, {classreg.ctmno}).mid(0, 3), ElementsAre("M1", "M2", ""));
}

TEST_P(CourseReports, FeeTotalsRankTheItemsAndChartThem)
{
    Transaction tx(db);
    // A1 and A10 go to different departments, so that item A's payments are split between them.
    tx.update(sclass, {{sclass.deptno, "D1"}}, sclass.sclassno == "A1");
    tx.update(sclass, {{sclass.deptno, "D2"}}, sclass.sclassno == "A10");
    tx.commit();
    addRow(dept, {{dept.deptno, "D1"}});
    for (const char* item : {"A", "B", "C"})
        addRow(costi, {{costi.itemno, item}});
    const auto paid = [&](const char* item, const char* sclassno, int amount) {
        addRow(paychai, {{paychai.cashino, "P1"},
                         {paychai.datadate, Date(2026, 3, 1)},
                         {paychai.itemno, item},
                         {paychai.sclassno, sclassno},
                         {paychai.tpay, amount}});
    };
    paid("B", "A1", 300);
    paid("A", "A1", 200);
    paid("A", "A10", 500);
    // A payment that belongs to no class.
    paid("C", "", 300);
    const auto ranked = [&](const FeeTotalsCriteria& criteria) {
        return texts(feeTotals(db, criteria).totals, {paychai.line_no, paychai.itemno, paychai.tpay});
    };
    const Range all{QString(), QString("ZZ")};
    const Range always{Date(), site.today()};
    // A is 200 + 500 = 700. B and C tie at 300 and still get ranks of their own, 2 and 3.
    EXPECT_THAT(ranked({.courses = all, .items = all, .dates = always}), ElementsAre("1 A 700", "2 B 300", "3 C 300"));
    // Department D1 leaves A only A1's 200, which puts it third and beyond the two ranks asked
    // for. C stays in although its payment has no class and so no department.
    EXPECT_THAT(ranked({.courses = all, .items = all, .dates = always, .department = "D1", .ranks = 2}),
                ElementsAre("1 B 300", "2 C 300"));

    CapturedOutput output;
    clerk.open("ptcosti").press("印表列印");
    // Leaves what the print brought up, back to the criteria, where the chart kind is chosen next.
    clerk.press("離開");
    EXPECT_EQ(output.last().job.layout, "rptcosti");
    clerk.choose("chartkind", "長條圖").press("印表列印");
    clerk.press("離開");
    EXPECT_EQ(output.last().job.layout, "rpcostitoo");
    EXPECT_EQ(output.last().job.rows.size(), 3);
}

} // namespace
} // namespace kesta
