/*
 * Prints the requisition and picking reports from their screens and compares the captured rows and
 * variables with a small fixed set of slips. The fixture writes requisitions and pickings straight
 * into the tables, so the picked quantities and the picking lines have to be kept in step by hand.
 * A test sets the filters, prints, and reads the latest output; filters typed earlier stay in
 * force while the same report is open.
 */
#include "requisition_desk.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class RequisitionReports : public RequisitionDesk {
protected:
    RequisitionReports()
    {
        site.settings().set(setting::amountDecimals, 2);
        addRequested("R00001", 1, "P01", 5, 5, 2);
        addRequested("R00001", 2, "P02", 5, 3, 2);
        addRequested("R00002", 1, "P03", 2, 0, 4);
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}});
        addPicking("K00001", 5, "A01", {{"R00001", 1, 3, "1.5"}, {"R00001", 2, 3, "1.5"}});
        addPicking("K00002", 9, "A01", {{"R00001", 1, 2, "1.5"}});
        addPicking("K00003", 9, "B01", {{"", 0, 4, "2"}});
        // Neither member nor requisition: this slip shows which reports count or drop lines
        // without a member.
        addPicking("K00004", 10, "", {{"", 0, 1, "2"}});
    }

    // Writes the rows without the saving rules, so `shipqty` does not follow; a caller that names
    // a requisition must have given the matching picked quantity to `addRequested`. Line numbers
    // run from 1 within the slip, and the goods code is P01 throughout.
    void addPicking(const QString& number, int day, const QString& member,
                    const std::vector<std::tuple<QString, int, int, QString>>& lines)
    {
        addRow(gmop, {{gmop.tradeno, number}, {gmop.datadate, Date(2026, 3, day)}, {gmop.ctmno, member}});
        int pkno = 0;
        for (const auto& [requisition, line, quantity, price] : lines)
            addRow(gmopi, {{gmopi.tradeno, number},
                           {gmopi.pkno, ++pkno},
                           {gmopi.datadate, Date(2026, 3, day)},
                           {gmopi.ctmno, member},
                           {gmopi.ptradeno, requisition},
                           {gmopi.ppkno, line},
                           {gmopi.goodno, "P01"},
                           {gmopi.tradeqty, quantity},
                           {gmopi.saleprice, Decimal::parse(price).value()}});
    }

    /// The rows the last output printed, as those columns' values.
    QStringList printed(const Columns& columns) const
    {
        QStringList all;
        for (const Row& row : output.last().job.rows) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            // Not trimmed, so an empty last column leaves a blank at the end, as in "R00002 1 ".
            all << values.join(' ');
        }
        return all;
    }

    CapturedOutput output;
};
KESTA_ON_BOTH_ENGINES(RequisitionReports);

TEST_P(RequisitionReports, ListRequisitionLinesByPickedStateWithTheirLastPickingDate)
{
    ASSERT_EQ(requisitionFaults(db), QStringList());
    const Columns columns{gpreqi.tradeno, gpreqi.pkno, gpreqi.pshipdate};
    clerk.open("pgpreqday").press("印表列印");
    EXPECT_THAT(printed(columns), ElementsAre("R00001 1 2026-03-09"));
    clerk.choose("領用狀況", "未領").press("印表列印");
    // A line picked in part, 3 of 5, still counts as not picked and shows its date; a line without
    // any picking has a blank one.
    EXPECT_THAT(printed(columns), ElementsAre("R00001 2 2026-03-05", "R00002 1 "));
    clerk.choose("領用狀況", "全部").type("會員代號 從", "A02").press("印表列印").acknowledge("無資料");
    // The print that found no data must not produce an output, so the count stays at the two
    // before it.
    EXPECT_EQ(output.outputs.size(), 2U);

    clerk.press("結束離開").open("pdaygpreq2").press("印表列印");
    EXPECT_THAT(printed(columns), ElementsAre("R00001 1 "));
    EXPECT_TRUE(output.last().report.text().contains("物品預計領用明細表"));
}

TEST_P(RequisitionReports, CountAndTotalWhatMembersPicked)
{
    clerk.open("pdaygmop").type("會員代號 從", "").press("印表列印");
    EXPECT_THAT(printed({gmopi.tradeno, gmopi.ctmno}),
                ElementsAre("K00001 A01", "K00001 A01", "K00002 A01", "K00003 B01", "K00004 "));
    // Members are counted, not lines or slips: A01 appears on three lines but counts once, B01
    // once, and the slip without a member not at all.
    EXPECT_EQ(output.last().job.variables["nPeocnt"], Value(2));
    // The period now starts on 9 March, which drops K00001 of 5 March.
    clerk.choose("排序方式", "領用日期+會員代號").type("領用期間 從", "2026-03-09").press("印表列印");
    EXPECT_THAT(printed({gmopi.tradeno, gmopi.ctmno}), ElementsAre("K00002 A01", "K00003 B01", "K00004 "));

    clerk.press("結束離開").open("pctmtotg").press("印表列印");
    // The lines are summed by member and goods, and `saleprice` carries the amount: A01 has 3 + 3
    // + 2 = 8 at 1.5, which is 12, and B01 has 4 at 2, which is 8. The slip without a member is
    // left out.
    EXPECT_THAT(printed({gmopi.ctmno, gmopi.goodno, gmopi.tradeqty, gmopi.saleprice}),
                ElementsAre("A01 P01 8 12", "B01 P01 4 8"));
    // Only A01 belongs to G1, so B01 drops out.
    clerk.type("組別代號", "G1").press("印表列印");
    EXPECT_THAT(printed({gmopi.ctmno, gmopi.tradeqty, gmopi.saleprice}), ElementsAre("A01 8 12"));
}

TEST_P(RequisitionReports, PrintOneSlipByGoodsCode)
{
    clerk.open("pgpreq", {.key = "R00001"}).press("印表列印");
    EXPECT_THAT(printed({gpreqi.goodno, goods.goodname}), ElementsAre("P01 背包", "P02 水壺"));
    EXPECT_EQ(output.last().job.variables["cCtmname"], Value("王小明"));
    clerk.press("結束離開").open("pgmop", {.key = "K00001"}).press("印表列印");
    EXPECT_THAT(printed({gmopi.ptradeno, gmopi.ppkno, gpreqi.pshipdate}), ElementsAre("R00001 1 ", "R00001 2 "));
    // A number typed into the open report replaces the key it was opened with, and a slip without
    // member or requisition prints too.
    clerk.type("領用單號", "K00004").press("印表列印");
    EXPECT_EQ(output.last().job.variables["cTradeno"], Value("K00004"));
}

} // namespace
} // namespace kesta
