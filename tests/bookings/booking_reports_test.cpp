/*
 * Seeds bookings, attendances, payments and charges, and checks the report builders' rows and
 * variables against totals worked out by hand. Criteria go in and rows come out, with header texts
 * and sums as named variables beside them in some reports. Several reports are also printed
 * through their screens, where the clerk types and presses and CapturedOutput holds the printed
 * text. Tests that count attendances first delete those of the fixture, so that only their own
 * rows enter the sums. Calculated columns are read by position or by column name.
 */
#include "bookings/reports/attendance_statistics.h"
#include "bookings/reports/daily_sales.h"
#include "bookings/reports/month_grids.h"
#include "bookings/reports/period_lists.h"
#include "bookings/screens/bookings_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "platform/core/paths.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class BookingReports : public SiteTest {
protected:
    BookingReports()
    {
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(schjob, {{schjob.schjno, "J1"}, {schjob.schjname, "游泳"}});
        // J10 begins with J1, so a course filter that compared only the beginning would return B2
        // along with B1.
        addRow(schjob, {{schjob.schjno, "J10"}, {schjob.schjname, "網球"}});
        const Date day(2026, 4, 1);
        addRow(boclass,
               {{boclass.tradeno, "B1"}, {boclass.ctmno, "M1"}, {boclass.bodate, day}, {boclass.schjno, "J1"}});
        addRow(boclass,
               {{boclass.tradeno, "B2"}, {boclass.ctmno, "M1"}, {boclass.bodate, day}, {boclass.schjno, "J10"}});
        // M9 has no row in ctm, which lets the booking list show what it does with an unknown
        // member.
        addRow(boclass, {{boclass.tradeno, "B3"}, {boclass.ctmno, "M9"}, {boclass.bodate, day}, {boclass.tsecno, "X"}});
        // Due against taken: I1 still owes 3 - 1 = 2 tickets, I2 owes 3 - 3 = 0, and I3 has taken
        // one more than was due. Only I1 belongs in the owed list.
        for (const auto& [number, due, taken] :
             std::vector<std::tuple<QString, int, int>>{{"I1", 3, 1}, {"I2", 3, 3}, {"I3", 2, 3}}) {
            addRow(inclass, {{inclass.tradeno, number},
                             {inclass.ctmno, "M1"},
                             {inclass.datadate, day},
                             {inclass.rtqty, due},
                             {inclass.tqty, taken},
                             {inclass.schjno, "J1"}});
            // Two lines for each of three attendances make the six rows of the attendance line
            // list.
            for (int line = 1; line <= 2; ++line)
                addRow(initem, {{initem.tradeno, number},
                                {initem.line_no, line},
                                {initem.ctmno, "M1"},
                                {initem.bodate, day},
                                {initem.schjno, "J1"},
                                {initem.amount, 100 * line}});
        }
    }

    static QStringList numbers(const ReportJob& job)
    {
        QStringList all;
        for (const Row& row : job.rows)
            all += row.value(*job.rows.columns().front()).toString();
        return all;
    }

    // The widest selection: a blank lower end is open, "ZZZ" lies above the codes used here, and
    // the course stays blank to leave it unfiltered. Tests copy it before narrowing it.
    PeriodListCriteria all{.members = {"", "ZZZ"}, .dates = {Date(), Date(2026, 12, 31)}};
    Clerk clerk{*this, {addBookingScreens, addMasterDataScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(BookingReports);

TEST_P(BookingReports, ThePeriodListsFilterByWholeCodesAndListOnlyAttendancesThatOweTickets)
{
    const ReportJob bookings = bookingList(db, all);
    ASSERT_EQ(bookings.rows.size(), 3);
    EXPECT_EQ(bookings.rows[2][ctm.ctmname], ""); // a member not on file
    PeriodListCriteria course = all;
    course.course = "J1";
    const ReportJob exact = bookingList(db, course);
    ASSERT_EQ(exact.rows.size(), 1);
    EXPECT_EQ(exact.rows[0][boclass.tradeno], "B1");

    EXPECT_EQ(attendanceLineList(db, all).rows.size(), 6);
    const ReportJob owed = owedTicketList(db, all);
    ASSERT_EQ(owed.rows.size(), 1);
    EXPECT_EQ(owed.rows[0][inclass.tradeno], "I1");
    // The last column is calculated, 3 - 1, so it is read by position.
    EXPECT_EQ(owed.rows[0].value(*owed.rows.columns().back()).toString(), "2");

    PeriodListCriteria before = all;
    // The attendances are all dated 1 April, one day after this range ends.
    before.dates = {Date(), Date(2026, 3, 31)};
    EXPECT_TRUE(owedTicketList(db, before).rows.empty());
}

TEST_P(BookingReports, TheOwedTicketListPrintsThroughItsScreenAndSaysWhenNothingMatches)
{
    // The test types no dates, so the clock is set before the screen opens, to a day after the
    // attendances.
    setNow(Date(2026, 5, 1));
    CapturedOutput output;
    clerk.open("pdowetick", {.cell = {9, 55}}).press("印表列印");
    EXPECT_TRUE(output.text().contains("I1"));
    EXPECT_FALSE(output.text().contains("I2"));
    // The attendances are all on J1. With J10 the screen has nothing to print and shows a message
    // that has to be acknowledged.
    clerk.type("課程代號", "J10").press("印表列印").acknowledge("查無資料");
}

TEST_P(BookingReports, BonusesComeAtTheCoursesTwoRatesAndTicketsCountByTeacherAndByEquipment)
{
    Transaction tx(db);
    // An empty Condition matches every row. The fixture's attendances would otherwise add to the
    // bonuses and ticket counts below.
    tx.remove(inclass, Condition());
    tx.commit();
    // Two rates for the same course: 100 in cbouns and 30 in gbouns.
    addRow(schjob, {{schjob.schjno, "C"}, {schjob.cbouns, 100}, {schjob.gbouns, 30}});
    addRow(sales, {{sales.salesno, "T"}, {sales.salesname, "林老師"}});
    const Date day(2026, 4, 2);
    addRow(inclass, {{inclass.tradeno, "I1"},
                     {inclass.indate, day},
                     {inclass.tsalesno, "T"},
                     {inclass.schjno, "C"},
                     {inclass.goodno, "E"},
                     {inclass.totqty, 2},
                     {inclass.rtqty, 3}});
    // Without a course this attendance earns no bonus, but its four tickets still count for the
    // teacher.
    addRow(inclass, {{inclass.tradeno, "I2"}, {inclass.indate, day}, {inclass.tsalesno, "T"}, {inclass.rtqty, 4}});
    // Has neither teacher, equipment nor tickets: it gives the bonus list a row with a blank
    // teacher and adds none to the ticket count.
    addRow(inclass, {{inclass.tradeno, "I3"}, {inclass.indate, day}, {inclass.totqty, 1}});
    const AttendanceStatisticsCriteria criteria{.courses = {"", "ZZ"},
                                                .dates = {Date(), day},
                                                .members = {"", "ZZ"},
                                                .equipment = {"", "ZZ"},
                                                .ticketPrice = 50};
    const ReportJob bonuses = courseBonuses(db, criteria);
    ASSERT_EQ(bonuses.rows.size(), 2);
    EXPECT_EQ(bonuses.rows[0][inclass.tsalesno], ""); // a teacher's row for the attendance without one
    const Row& teacher = bonuses.rows[1];
    EXPECT_EQ(teacher[sales.salesname], "林老師");
    EXPECT_EQ(teacher.value(*teacher.columns()[teacher.columns().size() - 4]).toString(), "2");
    // I1 has a totqty of 2, which gives 2 × 100 = 200 here and 2 × 30 = 60 in the last column.
    EXPECT_EQ(teacher.value(*teacher.columns()[teacher.columns().size() - 2]).toString(), "200");
    EXPECT_EQ(teacher.value(*teacher.columns()[teacher.columns().size() - 1]).toString(), "60");

    const ReportJob tickets = ticketUsage(db, criteria);
    ASSERT_EQ(tickets.rows.size(), 2);
    const auto cell = [&](int row, int column) { return tickets.rows[row].value(column).toString(); };
    EXPECT_EQ(cell(0, 0), "教師");
    // The teacher has 3 + 4 = 7 tickets, worth 7 × 50 = 350. Equipment E was used in I1 only and
    // has 3, so the same tickets appear once under each heading.
    EXPECT_EQ(cell(0, 3), "7");
    EXPECT_EQ(cell(0, 4), "350");
    EXPECT_EQ(cell(1, 0), "設備");
    EXPECT_EQ(cell(1, 1), "E");
    EXPECT_EQ(cell(1, 3), "3");

    // The ticket's worth starts as the site program sets it.
    writeFile(site.folder().programs() + "/Scr_ptktot.js", "ooKey.ptickprice = 50;");
    addRow(goods, {{goods.goodno, "E"}});
    setNow(Date(2026, 4, 30));
    CapturedOutput output;
    clerk.open("ptktot", {.cell = {9, 57}});
    EXPECT_EQ(clerk.text("票卷金額"), "50");
    clerk.press("印表列印");
    // The same 7 × 50 as in the direct call, now with the price that came from the script.
    EXPECT_TRUE(output.text().contains("350"));
}

TEST_P(BookingReports, TheDailySalesPutEachItemInItsColumnTellTheWaysOfPaymentAndShowWhatIsStillOwed)
{
    const Date day(2026, 4, 3);
    // Nine items, one more than the columns that carry an item's own name: the eighth still shows
    // its name, the ninth falls under "其他".
    for (int n = 1; n <= 9; ++n)
        addRow(costi, {{costi.itemno, QString("F%1").arg(n)}, {costi.itemname, QString("科目%1").arg(n)}});
    // A card number together with a cash amount: the report calls this payment "刷卡" only, so the
    // card number takes precedence over the cash.
    addRow(paycharge, {{paycharge.cashino, "P1"}, {paycharge.crdno, "4111"}, {paycharge.cashpay, 100}});
    // Three tenders on one payment, which the report joins with commas into one text.
    addRow(paycharge,
           {{paycharge.cashino, "P2"}, {paycharge.cashpay, 100}, {paycharge.checkpay, 50}, {paycharge.dispay, 10}});
    // The ticket list ends in a comma, which the report drops: "A1,A2," becomes "A1,A2".
    addRow(paychai, {{paychai.cashino, "P1"},
                     {paychai.datadate, day},
                     {paychai.ctmno, "M1"},
                     {paychai.itemno, "F1"},
                     {paychai.tpay, 300},
                     {paychai.tnumrem, "A1,A2,"}});
    addRow(paychai, {{paychai.cashino, "P2"},
                     {paychai.datadate, day},
                     {paychai.ctmno, "M1"},
                     {paychai.itemno, "F9"},
                     {paychai.tpay, 160}});
    addRow(paychai, {{paychai.cashino, "P2"},
                     {paychai.datadate, day},
                     {paychai.ctmno, "M1"},
                     {paychai.itemno, "F2"},
                     {paychai.tpay, 40}});
    // 1000 - 400 leaves 600 owed, which becomes a row of its own. The F4 line after it is paid in
    // full and gives none.
    addRow(chargei, {{chargei.tradeno, "C1"},
                     {chargei.datadate, day},
                     {chargei.ctmno, "M1"},
                     {chargei.itemno, "F3"},
                     {chargei.amount, 1000},
                     {chargei.payamo, 400}});
    addRow(chargei, {{chargei.tradeno, "C1"},
                     {chargei.datadate, day},
                     {chargei.ctmno, "M1"},
                     {chargei.itemno, "F4"},
                     {chargei.amount, 500},
                     {chargei.payamo, 500}});
    // These lines bring the items in use to nine. They add no rows themselves, being fully paid
    // and belonging to M9, who lies beyond the member range that ends at M5.
    for (int n = 5; n <= 8; ++n)
        addRow(chargei, {{chargei.tradeno, "C2"},
                         {chargei.datadate, day},
                         {chargei.ctmno, "M9"},
                         {chargei.itemno, QString("F%1").arg(n)},
                         {chargei.amount, 10},
                         {chargei.payamo, 10}});

    DailySalesCriteria criteria{.items = {"", "ZZ"}, .members = {"", "M5"}, .dates = {Date(), day}};
    const auto listed = dailySales(db, criteria);
    ASSERT_FALSE(listed.refused());
    const Rows& rows = listed->rows;
    const auto text = [&](int row, const char* column) {
        return rows[row].value(rows.shape()->indexOf(QString(column))).toString();
    };
    // One row for what is owed on F3, two for the lines of P2 and one for P1.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(text(0, "payment"), "應收");
    EXPECT_EQ(text(0, "price3"), "600");
    EXPECT_EQ(text(1, "payment"), "現金,期票,折讓");
    EXPECT_EQ(text(1, "price9"), "160"); // the ninth item is "其他"
    EXPECT_EQ(text(3, "payment"), "刷卡");
    EXPECT_EQ(text(3, "price1"), "300");
    EXPECT_EQ(text(3, "tnumlist"), "A1,A2");
    EXPECT_EQ(listed->variables.value("lcItemname9").toString(), "其他");
    EXPECT_EQ(listed->variables.value("lcItemname8").toString(), "科目8");

    criteria.totalled = true;
    const auto totalled = dailySales(db, criteria);
    // Totalling merges the two lines of P2 into one row with 40 under the second item and 160
    // under the ninth, so four rows become three.
    ASSERT_EQ(totalled->rows.size(), 3);
    EXPECT_EQ(totalled->rows[1].value(totalled->rows.shape()->indexOf(u"price2")).toString(), "40");
    EXPECT_EQ(totalled->rows[1].value(totalled->rows.shape()->indexOf(u"price9")).toString(), "160");

    criteria.dates = {day.addDays(1), day.addDays(1)};
    // A range without any line is refused instead of giving an empty report.
    EXPECT_TRUE(dailySales(db, criteria).refused());
}

TEST_P(BookingReports, TheMonthGridsCountEachDayAndSumTheCoursesBeyondTheThirdInTheFourthSummaryLine)
{
    Transaction tx(db);
    // The grids must count only the attendances made by attend() below.
    tx.remove(inclass, Condition());
    tx.commit();
    int number = 0;
    // Adds one attendance in February 2024, a leap year, so day 29 exists. The counter gives each
    // a number of its own; due and taken matter only for the ticket counts.
    const auto attend = [&](const QString& teacher, const QString& course, const QString& equipment, int day,
                            int lessons, int due = 0, int taken = 0) {
        addRow(inclass, {{inclass.tradeno, QString("I%1").arg(++number)},
                         {inclass.tsalesno, teacher},
                         {inclass.schjno, course},
                         {inclass.goodno, equipment},
                         {inclass.indate, Date(2024, 2, day)},
                         {inclass.totqty, lessons},
                         {inclass.rtqty, due},
                         {inclass.tqty, taken}});
    };
    attend("T1", "C1", "E1", 1, 0, 2, 1);
    attend("T1", "C1", "", 29, 2);
    attend("T1", "C2", "", 3, 1);
    attend("T2", "C3", "", 3, 1);
    attend("T2", "C4", "", 4, 3);
    attend("T2", "C5", "", 5, 4);
    MonthGridCriteria criteria{
        .courses = {"", "ZZ"}, .members = {"", "ZZ"}, .equipment = {"", "ZZ"}, .month = "011302"};
    // The month is typed as a four-digit Republic of China year and two digits for the month:
    // "011302" is year 113, that is 113 + 1911 = 2024, February.
    const auto grid = monthGrid(db, DateStyle::Roc, criteria);
    ASSERT_FALSE(grid.refused());
    const auto cell = [](const Rows& rows, int row, const QString& column) {
        return rows[row].value(rows.shape()->indexOf(column)).toString();
    };
    // One row for each pair of teacher and course. The two attendances of T1 on C1 share a row
    // although only one has equipment.
    ASSERT_EQ(grid->rows.size(), 5);
    EXPECT_EQ(cell(grid->rows, 0, "A1"), "1"); // no lessons count one
    EXPECT_EQ(cell(grid->rows, 0, "A29"), "2");
    // The row's total uses the counted values: 1 for the attendance without lessons plus 2 on day
    // 29.
    EXPECT_EQ(cell(grid->rows, 0, "tqty"), "3");
    // 29 February 2024 was a Thursday. Day 30 does not exist in that month, so its heading stays
    // blank.
    EXPECT_EQ(grid->variables.value("cW29").toString(), "四");
    EXPECT_EQ(grid->variables.value("cW30").toString(), "");
    // C4 and C5 come after the third course and share the fourth line: 3 + 4 = 7. On day 4 only C4
    // was held, which gives the 3 below.
    EXPECT_EQ(grid->variables.value("nItot4").toString(), "7");
    EXPECT_EQ(grid->variables.value("nI44").toString(), "3");

    criteria.byTickets = true;
    EXPECT_EQ(cell(monthGrid(db, DateStyle::Roc, criteria)->rows, 0, "A1"), "1");
    criteria.kind = MonthGridKind::Equipment;
    const auto equipment = monthGrid(db, DateStyle::Roc, criteria);
    // The blank equipment comes first, so E1 is row 1. Its day 1 shows the 2 tickets due, where
    // the teacher's grid shows 1 for the same attendance.
    EXPECT_EQ(cell(equipment->rows, 1, "A1"), "2");
    EXPECT_EQ(equipment->rows.size(), 2); // the attendances without equipment have a line of their own

    // There is no thirteenth month. A malformed month and a blank one are refused with different
    // messages.
    criteria.month = "011313";
    EXPECT_EQ(monthGrid(db, DateStyle::Roc, criteria).refusal().message, "S 查詢月份輸入格式不正確,請檢查");
    criteria.month = "";
    EXPECT_EQ(monthGrid(db, DateStyle::Roc, criteria).refusal().message, "S 查詢月份未輸入,請檢查");
    // The way back: 2024 - 1911 = 113, padded to four digits before the month.
    EXPECT_EQ(monthOfDate(Date(2024, 5, 1), DateStyle::Roc), "011305");

    addRow(goods, {{goods.goodno, "E1"}, {goods.goodname, "跑步機"}});
    addRow(schjob, {{schjob.schjno, "C5"}});
    CapturedOutput output;
    clerk.open("pmontott", {.cell = {9, 53}}).type("查詢月份", "011302").press("印表列印");
    EXPECT_TRUE(output.text().contains("T2"));
    // The first screen is left before the second opens. The month field has a different label
    // here, so it is addressed by that label.
    clerk.press("結束離開").open("pmontotg", {.cell = {9, 52}}).type("上課月份", "011302").press("印表列印");
    EXPECT_TRUE(output.text().contains("E1"));
}

} // namespace
} // namespace kesta
