/*
 * Checks the amounts on charge notices, receipts and the report of unpaid charges by group, partly
 * through the screens and partly by calling the report functions directly. Slips are stored first
 * with chosen amounts, payments and due dates; the checks then search the printed text or compare
 * columns of the job's rows. The tests that go through every notice layout keep one slip open and
 * change only the format, so each layout must show the same sums.
 */
#include "fees/charges/charges_fixture.h"
#include "fees/charges/reports/charge_notice.h"
#include "fees/charges/reports/unpaid_by_group.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

class ChargeReports : public ChargesTest {
protected:
    std::string printed() const { return output.last().report.text().toStdString(); }
    // Picks columns by name and gives each row as one string with spaces between the values, such
    // as "1 11".
    static QStringList named(const Rows& rows, const QStringList& names)
    {
        Columns columns;
        for (const QString& name : names)
            columns.push_back(rows.columns().at(rows.shape()->indexOf(name)));
        return texts(rows, columns);
    }

    CapturedOutput output;
};
KESTA_ON_BOTH_ENGINES(ChargeReports);

TEST_P(ChargeReports, EveryNoticeAsksOnlyForWhatIsStillOwed)
{
    // The total takes in all three lines, 1500 + 600 + 900 = 3000, but the flagged 900 is not
    // owed: 1500 - 400 + 600 = 1700. The 77 on the other slip must not enter either sum.
    addSlip("C1", "M1", {{"A", 1500, {}, 400}, {"B", 600}, {"A", 900, {}, 0, true}});
    addSlip("C2", "M1", {{"A", 77}});
    clerk.open("charge").press("列印").press("螢幕預視");
    EXPECT_EQ(output.last().job.layout, "rppaidadv21");
    for (const NoticeLayout& layout : noticeLayouts) {
        SCOPED_TRACE(layout.name);
        clerk.choose("報表格式", layout.caption).press("螢幕預視");
        EXPECT_EQ(output.last().job.layout, layout.name);
        EXPECT_THAT(printed(), testing::ContainsRegex("王小明.*置物櫃.*3,000[^0-9]+400[^0-9]+1,700"));
    }
}

// Cents stored before the club lowered its decimals are printed as the charge slip shows them, on every notice and
// receipt and in the group report.
TEST_P(ChargeReports, CentsStoredBeforeTheDecimalsWereLoweredArePrintedAsStored)
{
    addRow(ctmgroup, {{ctmgroup.groupno, "G"}, {ctmgroup.groupname, "晨泳班"}});
    addRow(ctmgpitem, {{ctmgpitem.groupno, "G"}, {ctmgpitem.ctmno, "M1"}});
    // Two decimals must be in force while the slip is stored and none while it is printed. The
    // line of 33.33 with 10.01 paid leaves 23.32, and with the 600 that makes 623.32 owed out of
    // 633.33.
    site.settings().set(setting::cashDecimals, 2);
    addSlip("C1", "M1", {{"A", Decimal::fromScaled(3333, 2), {2026, 4, 1}, Decimal::fromScaled(1001, 2)}, {"B", 600}});
    site.settings().set(setting::cashDecimals, 0);
    clerk.open("charge").press("列印");
    for (const NoticeLayout& layout : noticeLayouts) {
        SCOPED_TRACE(layout.name);
        clerk.choose("報表格式", layout.caption).press("螢幕預視");
        EXPECT_THAT(printed(), testing::ContainsRegex("王小明.*置物櫃.*633.33[^0-9]+10.01[^0-9]+623.32"));
        if (isReceiptFormat(layout.format))
            EXPECT_EQ(output.last().job.variables["lcAt"], "633.33");
    }

    clerk.open("punpaidg").type("組別代號", "G").type("預計收款日 從", "2026/04/01").choose("型       態", "未結");
    clerk.press("螢幕預視");
    EXPECT_THAT(printed(), testing::ContainsRegex("晨泳班.*23.32.*600.*623.32"));
}

TEST_P(ChargeReports, TheTwoColumnReceiptFillsTenLeftThenTenRight)
{
    // Amounts 1 to 21 show where each line lands: 1 to 10 go left, 11 to 20 right, and 21 starts a
    // second block of ten rows, padded with zeros. Their sum is 231, and eleven of the twenty rows
    // hold a line.
    std::vector<Line> lines;
    for (int amount = 1; amount <= 21; ++amount)
        lines.push_back({"A", amount});
    addSlip("C1", "GONE", lines);
    const ReportJob job = chargeSlipNotice(site, "C1", NoticeFormat::TwoColumnReceipt);
    const QStringList rows = named(job.rows, {"amount", "amount2"});
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[0], "1 11");
    EXPECT_THAT(rows.mid(9, 3), ElementsAre("10 20", "21 0", "0 0"));
    EXPECT_EQ(job.variables["lcAt"], "231");
    EXPECT_EQ(job.variables["nTotrecno"], 11);
    EXPECT_TRUE(chargeSlipNotice(site, "C2", NoticeFormat::Receipt).rows.empty());
}

TEST_P(ChargeReports, TheGroupReportPutsEachBalanceInOneColumn)
{
    addRow(ckind, {{ckind.ckindno, "學生"}});
    addRow(ctmgroup, {{ctmgroup.groupno, "G"}, {ctmgroup.groupname, "晨泳班"}});
    // M2 is in the group twice and must still be reported, and summed, once.
    for (const char* member : {"M1", "M2", "M2"})
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G"}, {ctmgpitem.ctmno, member}});
    // The 50 due the day before the period goes to the column for earlier debts, and the flagged 9
    // is left out. M1 owes 50 + (1500 - 400) + 600 = 1750.
    addSlip("C1", "M1",
            {{"A", 1500, {2026, 4, 1}, 400}, {"B", 600}, {"OLD", 50, {2026, 3, 31}}, {"A", 9, {2026, 4, 2}, 0, true}});
    // Paid 30 too much, so the balance is negative and lowers the column's total from 600 to 570.
    addSlip("C2", "M2", {{"B", 200, {2026, 4, 1}, 230}});
    addSlip("C3", "GONE", {{"A", 800}}, "G");
    const auto rows = [this] { return named(output.last().job.rows, {"ctmno", "iamo0", "iamo1", "iamo2", "amount"}); };

    clerk.open("punpaidg").press("螢幕預視").acknowledge("班別序號不可以為空白");
    clerk.type("組別代號", "G").type("預計收款日 從", "2026/04/01").choose("型       態", "未結").tick("加入前期未收");
    clerk.press("螢幕預視");
    EXPECT_THAT(rows(), ElementsAre("M1 50 1100 600 1750", "M2 0 0 -30 -30"));
    EXPECT_THAT(printed(), testing::ContainsRegex("晨泳班.*前期未收 月費 置物櫃 未收合計.*50 1,100 570 1,720"));

    clerk.choose("會員類別", "學生").press("螢幕預視");
    // Columns follow the items that are left: without M1's charges, B moves from the second item
    // column to the first.
    EXPECT_THAT(rows(), ElementsAre("M2 0 -30 0 -30"));
    clerk.choose("統計方式", "組別代號").press("螢幕預視");
    // Now the group on the charge itself decides, so GONE appears without being listed in the
    // group, and the slips stored without a group drop out.
    EXPECT_THAT(rows(), ElementsAre("GONE 0 800 0 800"));
    clerk.choose("型       態", "結案").press("螢幕預視").acknowledge("沒有資料");
}

TEST_P(ChargeReports, ItemsBeyondTheFifteenthShareOneColumn)
{
    std::vector<Line> lines;
    // Codes start at 101, so they sort alike as text and as numbers. Items 16 and 17 share the
    // last column, 16 + 17 = 33, and the row still adds up to 153.
    for (int item = 1; item <= 17; ++item)
        lines.push_back({QString::number(100 + item), item});
    addSlip("C1", "M1", lines, "G");
    using Criteria = UnpaidByGroupCriteria;
    const auto job = unpaidByGroup(site, {.dueDates = {Date(), Date(2026, 12, 31)},
                                          .status = Criteria::Status::All,
                                          .group = "G",
                                          .grouping = Criteria::Grouping::LineCode});
    EXPECT_THAT(named(job->rows, {"iamo15", "iamo16", "amount"}), ElementsAre("15 33 153"));
    EXPECT_EQ(job->variables["cName16"], "其它");
}

} // namespace
} // namespace kesta
