/*
 * Prints rental and return slips, period lists and gift reports from their screens and reads the
 * result from a captured output. A preview that finds data leaves a job, with its rows and
 * variables, and the report made of it; one that finds nothing ends in a message. The helpers look
 * at the last job captured, so an expectation has to follow directly on the preview it means.
 */
#include "rentals/rentals_fixture.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

class RentalReports : public RentalsTest {
protected:
    std::string printed() const { return output.last().report.text().toStdString(); }
    QStringList column(const char* name) const
    {
        // The column is found by its name in the shape of the row, so the name must be one that
        // the job's rows have.
        QStringList values;
        for (const Row& row : output.last().job.rows)
            values << row.value(*row.shape()->columns().at(row.shape()->indexOf(QString(name)))).toString();
        return values;
    }
    CapturedOutput output;
};
KESTA_ON_BOTH_ENGINES(RentalReports);

TEST_P(RentalReports, SlipsPrintInPagesOfTenLines)
{
    std::vector<Line> lines;
    // Odd lines are G1. The even ones are G9, which is not on file and so prints without a name.
    for (int n = 1; n <= 11; ++n)
        lines.push_back({n % 2 ? "G1" : "G9", n});
    lend("B1", "A", lines);
    clerk.open("borrow").press("列印");
    EXPECT_EQ(clerk.text("租借單號"), "B1");
    clerk.press("螢幕預視");
    EXPECT_EQ(output.last().job.layout, "rpborwfmt");
    // Eleven lines fill one page and begin a second, and the rest is made up to 2 times 10 rows.
    // The row after the last line, index 11, carries the mark for blank space below.
    EXPECT_EQ(output.last().job.rows.size(), 20);
    EXPECT_EQ(column("goodno").value(11), "***以下空白***");
    EXPECT_EQ(column("goodname").first(), "網球拍");
    EXPECT_EQ(column("goodname").last(), "");
    EXPECT_EQ(output.last().report.pages.size(), 2);
    EXPECT_THAT(printed(), testing::ContainsRegex("王小明.*02-2345678"));
    clerk.type("租借單號", "").press("螢幕預視").acknowledge("沒有資料");

    giveBack("R1", "B1", "B", {{"G1", 1}});
    clerk.open("pretbor", {.key = "R1"}).press("螢幕預視");
    EXPECT_EQ(output.last().job.rows.size(), 10);
    EXPECT_EQ(output.last().job.variables.value("dPretdate"), output.last().job.variables.value("dTradedate"));
    // The slip shows the store the goods came back to, not A, which they were lent from.
    EXPECT_EQ(output.last().job.variables.value("cStno").toString(), "B");
}

TEST_P(RentalReports, PeriodListsTellOpenFromReturnedLines)
{
    lend("B1", "A", {{"G1", 3}, {"G2", 1}, {"G3", 1}});
    // 1 of 3 leaves G1 open, 1 of 1 closes G2, and 2 of 1 closes G3 as well.
    giveBack("R1", "B1", "A", {{"G1", 1}, {"G2", 1}, {"G3", 2}});
    clerk.open("pborday").press("螢幕預視");
    EXPECT_THAT(column("goodno"), ElementsAre("G1"));
    EXPECT_EQ(output.last().job.variables.value("lcDatatype").toString(), "未還");
    clerk.choose("列印資料", "已還").press("螢幕預視");
    EXPECT_THAT(column("goodno"), ElementsAre("G2", "G3"));
    clerk.choose("列印資料", "全部").press("螢幕預視");
    EXPECT_THAT(column("goodno"), ElementsAre("G1", "G2", "G3"));
    // The rental is M1's, so a range of M2 alone finds nothing even with lines of both states
    // asked for.
    clerk.type("ctmno_from", "M2").type("ctmno_to", "M2").press("螢幕預視").acknowledge("無資料");

    clerk.open("pretday").press("螢幕預視");
    EXPECT_EQ(output.last().job.layout, "rpretday");
    EXPECT_THAT(column("goodno"), ElementsAre("G1", "G2", "G3"));
    EXPECT_THAT(printed(), testing::HasSubstr("B1"));
}

TEST_P(RentalReports, CourtesyGiftsAreRecordedFoundAndReportedByEitherDate)
{
    clerk.open("mpack").press("新增");
    EXPECT_EQ(clerk.text("單據編號"), "G00001");
    clerk.goTo("建檔日期").type("當事人代號", "M1").choose("禮儀類別", "白禮");
    EXPECT_EQ(clerk.text("電　　話"), "02-2345678");
    clerk.type("舉行日期", "2026/03/20").type("禮儀性質", "告別式");
    // The third amount is left out and counts as nothing: 100, 200 and 50 make 350.
    clerk.type("amount1", "100").type("amount2", "200").type("amount4", "50");
    EXPECT_EQ(clerk.text("合　　計"), "350");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_EQ(db.lookUp(mpack.tamount, mpack.tradeno == "G00001"), 350);
    EXPECT_EQ(db.lookUp(mpack.datadate, mpack.tradeno == "G00001"), site.today());

    clerk.press("historybtn");
    EXPECT_EQ(clerk.screenId(), "lookmpack");
    EXPECT_THAT(clerk.column("單據編號"), ElementsAre("G00001"));
    clerk.press("確定");

    // The ceremony on 20 March lies outside the dates first offered, so this search finds nothing
    // and lands back on the slip. Moving the end to 31 March finds it.
    clerk.press("查詢").choose("禮儀類別", "白禮").press("確定");
    EXPECT_EQ(clerk.screenId(), "mpack");
    clerk.press("查詢").choose("禮儀類別", "白禮").type("obsdate_to", "2026/03/31").press("確定");
    EXPECT_THAT(clerk.column("單據編號"), ElementsAre("G00001"));
    clerk.press("確定");

    clerk.open("pdaympack").press("螢幕預視").acknowledge("查無資料");
    // The report goes by the filing date at first, which is today. By the date of the ceremony it
    // comes up empty until the period reaches past 20 March.
    clerk.choose("禮儀類別", "白禮").press("螢幕預視");
    EXPECT_THAT(column("tradeno"), ElementsAre("G00001"));
    clerk.choose("日期類型", "舉行日期").press("螢幕預視").acknowledge("查無資料");
    // Part of the word is not enough here: 告別 finds nothing, while 告別式 does.
    clerk.type("giftdate_to", "2026/03/31").type("禮儀性質", "告別").press("螢幕預視").acknowledge("查無資料");
    clerk.type("禮儀性質", "告別式").press("螢幕預視");
    EXPECT_EQ(output.last().job.variables.value("cDatetype").toString(), "依舉行日期");
    EXPECT_THAT(printed(), testing::HasSubstr("王小明"));
}

} // namespace
} // namespace kesta
