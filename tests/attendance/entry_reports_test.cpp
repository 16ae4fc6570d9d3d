/*
 * Checks the visit reports twice over: first as rows straight from the functions that build them,
 * then as the text printed from the screen pdaymin. The fixture's visits and charges lie on both
 * sides of a period from 1 to 10 March, so a report that ignores the period gives other figures.
 * The tests flatten chosen columns into strings with rows(), which shows order and values in one
 * comparison.
 */
#include "attendance/reports/entry_reports.h"
#include "attendance/screens/attendance_screens.h"

#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class EntryReports : public SiteTest {
protected:
    EntryReports()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.ctmno2, "K1"}});
        addRow(ctm, {{ctm.ctmno, "B02"}, {ctm.ctmname, "李小華"}, {ctm.ctmno2, "K1"}});
        addRow(ctm, {{ctm.ctmno, "K1"}, {ctm.ctmname, "大同公司"}});
        addRow(ctmgroup, {{ctmgroup.groupno, "G1"}, {ctmgroup.groupname, "晨泳"}, {ctmgroup.price, 120}});
        // The arguments after the day are entry, exit, hours, group and overtime minutes. The last
        // two visits have no exit and no hours, and B02's on the 5th has no group either.
        visit("A01", 2, "08:10:00", "09:40:00", "1.5", "G1", 0);
        visit("A01", 3, "18:05:00", "19:05:00", "1", "G1", 20);
        visit("B02", 3, "08:59", "10:59:00", "2", "G1", 0);
        visit("B02", 5, "20:00:00", "", "0", "", 0);
        visit("A01", 20, "09:00:00", "", "0", "G1", 0); // outside the period
        // Balances of the lines dated in the period, closed or not: 1000 - 300, and 80 - 0.
        addRow(chargei, {{chargei.ctmno, "A01"},
                         {chargei.datadate, Date(2026, 3, 4)},
                         {chargei.amount, 1000},
                         {chargei.payamo, 300}});
        addRow(
            chargei,
            {{chargei.ctmno, "A01"}, {chargei.datadate, Date(2026, 3, 9)}, {chargei.amount, 80}, {chargei.clsmark, 1}});
        addRow(chargei, {{chargei.ctmno, "A01"}, {chargei.datadate, Date(2026, 3, 11)}, {chargei.amount, 999}});
    }

    void visit(const QString& member, int day, const QString& in, const QString& out, const char* hours,
               const QString& group, int overtime)
    {
        addRow(mindata, {{mindata.ctmno, member},
                         {mindata.tradedate, Date(2026, 3, day)},
                         {mindata.mtime, in},
                         {mindata.mltime, out},
                         {mindata.ttime, Decimal::parse(QString(hours)).value()},
                         {mindata.groupno, group},
                         {mindata.overtime, overtime}});
    }

    // The member range runs from blank to ZZZ, which takes in both A01 and B02.
    const EntryCriteria march{.dates = {Date(2026, 3, 1), Date(2026, 3, 10)}, .members = {"", "ZZZ"}};

    // Joins the columns with single spaces and trims nothing, so a blank group shows as a leading
    // space and a blank status as a trailing one.
    static QStringList rows(const ReportJob& job, const Columns& columns)
    {
        QStringList out;
        for (const Row& row : job.rows) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            out << values.join(' ');
        }
        return out;
    }

    CapturedOutput output;
    Clerk clerk{*this, {addAttendanceScreens}};
};
KESTA_ON_BOTH_ENGINES(EntryReports);

TEST_P(EntryReports, PriceVisitsByGroupAndTotalThemByMember)
{
    // Sorted by group, and within G1 the overtime visit comes after the normal ones. A visit with
    // overtime still costs 120, and one without a group costs 0.
    EXPECT_EQ(rows(periodVisits(db, march), {mindata.groupno, mindata.ctmno, stateName, visitFee}),
              (QStringList{" B02 正常 0", "G1 A01 正常 120", "G1 B02 正常 120", "G1 A01 超時 120"}));
    // The balance is the member's, repeated on each of the member's visits: 700 + 80 = 780. The
    // 999 dated the 11th is left out.
    EXPECT_EQ(rows(memberVisits(db, march), {mindata.ctmno, periodBalance}),
              (QStringList{"A01 780", "A01 780", "B02 0", "B02 0"}));
    // A01's hours are 1.5 + 1. B02's visit with no exit counts as a visit and adds no hours.
    EXPECT_EQ(rows(visitTotals(db, march), {mindata.ctmno, visitCount, mindata.ttime}),
              (QStringList{"A01 2 2.5", "B02 2 2"}));
    // Visits of both members are put together by day under K1, the code they share in ctm2no's
    // place on their rows, so the 3rd has two.
    EXPECT_EQ(rows(corporateVisits(db, march), {ctm.ctmno2, mindata.tradedate, visitCount}),
              (QStringList{"K1 2026-03-02 1", "K1 2026-03-03 2", "K1 2026-03-05 1"}));
    // Hours without visits have a row too, so the index is the hour itself. 08:10 and 08:59 both
    // fall under 8.
    const QStringList hours = rows(entryHours(db, march), {hourName, visitCount});
    EXPECT_EQ(hours.size(), 24);
    EXPECT_EQ(hours[8], "08:00-08:59 2");
    EXPECT_EQ(hours[18], "18:00-18:59 1");
    EXPECT_EQ(hours[20], "20:00-20:59 1");
    // The count keeps to the period while the status looks beyond it: A01's visit on the 20th is
    // not counted, yet it keeps the status blank.
    EXPECT_EQ(rows(visitRoster(db, march, false, Date(2026, 3, 16)), {ctm.ctmno, visitCount, visitStatus}),
              (QStringList{"A01 2 ", "B02 2 A"}))
        << "A01 came on the 20th, B02 last 11 days ago";

    // Narrowed to G1, which drops B02's visit without a group and leaves three.
    clerk.open("pdaymin", {.cell = {8, 15}})
        .type("入場日期 從", "2026-03-01")
        .type("至", "2026-03-10")
        .type("組別", "G1")
        .press("印表列印");
    const QString text = output.last().report.text();
    EXPECT_TRUE(text.contains("會員期間入場明細表"));
    EXPECT_TRUE(text.contains("G1 小計 3 人次"));
    EXPECT_TRUE(text.contains("360")) << "three visits at 120";
    EXPECT_TRUE(text.contains("超時"));
}

} // namespace
} // namespace kesta
