// The two performance reports, with figures worked out by hand for March 2026 (the site writes years of the
// Republic, so the month's key is 011503).

#include "crm/crm_desk.h"
#include "crm/reports/development_reports.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

// The rows are chosen so that each has a reason to be counted or left out: a second sheet for the
// same month, a day off listed twice, a target for another month, a member who withdrew. Changing
// one moves several expected figures at once.
class DevelopmentReports : public CrmDesk {
protected:
    DevelopmentReports()
    {
        // The daily report takes its 21 working days from G1: 12 passed and 9 left make 21, and
        // the 99 of G2 has no part in it.
        addRow(apogo, {{apogo.tradeno, "G1"}, {apogo.monthno, "011503"}, {apogo.hwkday, 21}, {apogo.backqty, 3}});
        addRow(apogo, {{apogo.tradeno, "G2"}, {apogo.monthno, "011503"}, {apogo.hwkday, 99}});
        // The third number is tenths of a day worked, so 2 March is half a day. The monthly report
        // weighs it as 0.5, while the daily one counts the date as a day off.
        for (const auto& [sheet, day, part] :
             {std::tuple("G1", 1, 0), {"G1", 2, 5}, {"G1", 7, 0}, {"G1", 8, 0}, {"G2", 8, 0}, {"G1", 21, 0}})
            addRow(apogholi, {{apogholi.tradeno, sheet},
                              {apogholi.monthno, "011503"},
                              {apogholi.holdate, Date(2026, 3, day)},
                              {apogholi.dqty, Decimal(part) / 10}});
        // The 28th of February is filed under its own month and matters only to the monthly
        // report, whose range begins in February.
        addRow(apogholi,
               {{apogholi.tradeno, "G0"}, {apogholi.monthno, "011502"}, {apogholi.holdate, Date(2026, 2, 28)}});
        // Targets go by the month they are for: the April sheet entered in March does not count.
        for (const auto& [sheet, month, joins] :
             {std::tuple("G1", "011503", 8), {"G2", "011503", 2}, {"G9", "011504", 50}})
            addRow(apoitemg4, {{apoitemg4.tradeno, sheet},
                               {apoitemg4.monthno, month},
                               {apoitemg4.datadate, Date(2026, 3, 1)},
                               {apoitemg4.line_no, 1},
                               {apoitemg4.mname, "初回來店者屬性"},
                               {apoitemg4.iname, "網路"},
                               {apoitemg4.miqty, joins}});

        // In March 3 + 4 = 7 first visits bring 1 + 2 = 3 joins, of which 3 visits and 1 join fall
        // on the 16th. The blocks below are built on these sums.
        visit(apoitem4, Date(2026, 3, 16), "初回來店者屬性", "網路", {{apoitem4.mqty, 3}, {apoitem4.miqty, 1}});
        visit(apoitem4, Date(2026, 3, 10), "初回來店者屬性", "網路", {{apoitem4.mqty, 4}, {apoitem4.miqty, 2}});
        visit(apoitem4, Date(2026, 3, 16), "STEP UP 面談", "STEP UP 面談", {{apoitem4.mqty, 2}, {apoitem4.miqty, 1}});
        visit(apoitem, Date(2026, 3, 16), "突發來店", "網路", {{apoitem.rqty, 4}, {apoitem.sqty, 1}});
        visit(apoitem, Date(2026, 3, 2), "電話", "網路", {{apoitem.rqty, 6}, {apoitem.sqty, 3}});
        visit(apoitem, Date(2026, 3, 3), "電話", "CP", {{apoitem.rqty, 2}, {apoitem.sqty, 2}});

        addMember("A002", "二月", {{ctm.indate, Date(2026, 2, 1)}});
        addMember("A003", "三月", {{ctm.indate, Date(2026, 3, 5)}});
        addMember(
            "A004", "退會",
            {{ctm.indate, Date(2025, 1, 1)}, {ctm.chgmode, MemberStatus::Withdrawn}, {ctm.chgdate, Date(2026, 3, 16)}});
    }

    template <class Lines>
    void visit(const Lines& lines, Date day, const QString& middle, const QString& detail,
               std::vector<Assignment> counts)
    {
        counts.insert(counts.end(), {{lines.tradeno, "D" + day.toDigits()},
                                     {lines.datadate, day},
                                     {lines.line_no, 1},
                                     {lines.mname, middle},
                                     {lines.iname, detail}});
        addRow(lines, counts);
    }

    /// The figures a1 to a7 of the row of that block and label.
    std::vector<Decimal> figures(const ReportJob& job, const QString& block, const QString& label,
                                 bool subtotal = false)
    {
        // Finds a column by its name in the finished row; an unknown name gives an empty value, so
        // the row does not match.
        const auto cell = [&](const Row& row, const QString& name) {
            for (const ColumnRef& column : row.columns())
                if (column->name() == name)
                    return row.value(*column);
            return Value();
        };
        for (const Row& row : job.rows) {
            // A subtotal can share its block with ordinary rows, and its label may be empty, so
            // the mark in gmark2 has to agree as well.
            if (cell(row, "gmark").toString() != block || cell(row, "iname").toString() != label ||
                (cell(row, "gmark2").toString() == "1") != subtotal)
                continue;
            std::vector<Decimal> found;
            for (int i = 1; i <= 7; ++i)
                found.push_back(cell(row, QString("a%1").arg(i)).toNumber());
            return found;
        }
        ADD_FAILURE() << "No row " << qPrintable(block + " " + label);
        return {};
    }
};
KESTA_ON_BOTH_ENGINES(DevelopmentReports);

// Built from whole numbers, so the comparison is exact; 0.25 is written as two tenths and five
// hundredths.
Decimal tenths(int count)
{
    return Decimal(count) / 10;
}

TEST_P(DevelopmentReports, TheDailyReportCountsTheDayAndTheMonthAgainstTheTargets)
{
    const ReportJob job = dailyDevelopmentReport(site, Date(2026, 3, 16));
    // Days off up to the 16th: the 1st, 2nd, 7th and 8th, the 8th of both sheets once.
    EXPECT_EQ(job.variables.value("nPassdays").toNumber(), 12);
    // 16 days less 4 off are 12 passed, and 21 - 12 = 9 remain. The target of 10 joins adds the 8
    // and 2 of both March sheets.
    EXPECT_EQ(job.variables.value("nRestdays").toNumber(), 9);
    EXPECT_EQ(job.variables.value("nJointarget").toNumber(), 10);

    using D = std::vector<Decimal>;
    EXPECT_EQ(figures(job, "1", "前期會員數")[0], 2);
    EXPECT_EQ(figures(job, "1", "目前會員數")[0], 3);
    // Joins less withdrawals: 1 - 1 = 0 for the day and 3 - 1 = 2 for the month. The target is 10
    // less the 3 of backqty, and 2 - 7 = -5 is the gap.
    EXPECT_EQ(figures(job, "2", "純增"), (D{0, 2, 0, 7, 0, -5, 0}));
    EXPECT_EQ(figures(job, "2", "新增入會"), (D{1, 3, 0, 10, 0, -7, 0}));
    // One withdrawal against three is 33.3 percent, shown as 33.
    EXPECT_EQ(figures(job, "2", "退會率%")[1], 33);
    EXPECT_EQ(figures(job, "A", "網路"), (D{1, 3, 0, 10, 0, -7, 0}));
    EXPECT_EQ(figures(job, "B", "網路"),
              (D{4, 1, tenths(2) + Decimal(5) / 100, 0, 4, 1, tenths(2) + Decimal(5) / 100}));
    EXPECT_EQ(figures(job, "C", "網路"), (D{0, 0, 0, 0, 6, 3, tenths(5)}));
    // Block D adds B and C: for the month 4 + 6 = 10 and 1 + 3 = 4, a rate of 0.4.
    EXPECT_EQ(figures(job, "D", "網路"), (D{4, 1, tenths(2) + Decimal(5) / 100, 0, 10, 4, tenths(4)}));
    EXPECT_EQ(figures(job, "D", "CP"), (D{0, 0, 0, 0, 2, 2, 1}));
    // The chain for the month: 4 of 10 give 0.4, the 7 visits over those 4 give 1.75, and 3 joins
    // from 7 visits give 0.43, rounded to two places.
    EXPECT_EQ(figures(job, "E", "網路"), (D{10, 4, tenths(4), 7, Decimal(175) / 100, 3, Decimal(43) / 100}));
    // The subtotal adds CP, so 10 + 2 = 12 and 4 + 2 = 6. Its rates are worked out from these
    // sums, 7 / 6 = 1.17, and not added up.
    EXPECT_EQ(figures(job, "E", "", true), (D{12, 6, tenths(5), 7, Decimal(117) / 100, 3, Decimal(43) / 100}));
    EXPECT_EQ(figures(job, "G", "STEP UP 面談"), (D{2, 1, tenths(5), 0, 2, 1, tenths(5)}));
    EXPECT_EQ(figures(job, "G", "入會數"), (D{0, 1, 0, 0, 0, 3, 0}));
}

TEST_P(DevelopmentReports, TheMonthlyReportWeighsEachDayUnderItsOwnMonth)
{
    // Of these four amounts two count: the 1000 received and the 200 with paymark 2, which is
    // subtracted. The 77 under another item and the 999 with paymark 1 must not show.
    addRow(paychai, {{paychai.datadate, Date(2026, 3, 2)}, {paychai.tpay, 1000}});
    addRow(paychai, {{paychai.datadate, Date(2026, 3, 2)}, {paychai.itemno, "OTHER"}, {paychai.tpay, 77}});
    addRow(chargeb, {{chargeb.datadate, Date(2026, 3, 3)}, {chargeb.paymark, 2}, {chargeb.tamount, 200}});
    addRow(chargeb, {{chargeb.datadate, Date(2026, 3, 3)}, {chargeb.paymark, 1}, {chargeb.tamount, 999}});
    addRow(mindata, {{mindata.tradedate, Date(2026, 3, 2)}});
    addRow(mindata, {{mindata.tradedate, Date(2026, 3, 2)}});

    const ReportJob job = monthlyDevelopmentReport(site, Date(2026, 2, 27), Date(2026, 3, 3));
    // One row for each day, both ends included: row 0 is 27 February, row 3 is 2 March and row 4
    // is 3 March.
    ASSERT_EQ(job.rows.size(), 5);
    const auto cell = [&](int row, const QString& name) {
        for (const ColumnRef& column : job.rows.columns())
            if (column->name() == name)
                return job.rows[row].value(*column).toNumber();
        // No expected figure is -999, so a misspelt column name fails the check instead of passing
        // as zero.
        return Decimal(-999);
    };
    // 27 Feb 1, 28 Feb off, 1 Mar off, 2 Mar half, 3 Mar 1.
    EXPECT_EQ(cell(1, "wqty"), 1);
    // The days run on as a sum across the change of month: 1 + 0 + 0 + 0.5 = 1.5, and 2.5 a day
    // later.
    EXPECT_EQ(cell(3, "wqty"), tenths(15));
    EXPECT_EQ(cell(4, "wqty"), tenths(25));
    EXPECT_EQ(cell(3, "qty1"), 2);
    EXPECT_EQ(cell(3, "amount3"), 1000);
    EXPECT_EQ(cell(4, "amount3"), -200);
    // amount4 is the running sum, 1000 - 200 = 800, and amount5 divides it by the 2.5 days worked
    // so far, which gives 320.
    EXPECT_EQ(cell(4, "amount4"), 800);
    EXPECT_EQ(cell(4, "amount5"), 320);
    EXPECT_EQ(cell(4, "amount6"), 800);
    EXPECT_EQ(cell(3, "apoqty5"), 6);
    EXPECT_EQ(cell(4, "apoqty10"), 2);
    EXPECT_EQ(cell(4, "aqty1"), 2);
    EXPECT_EQ(cell(3, "aqty3"), 0);

    CapturedOutput output;
    clerk.open("pdayapo").press("螢幕預視");
    EXPECT_TRUE(output.text().contains("SET UP率"));
    clerk.press("exitbtn").open("pdayapo2").press("螢幕預視");
    EXPECT_TRUE(output.text().contains("會員開發實績月報表"));
}

} // namespace
} // namespace kesta
