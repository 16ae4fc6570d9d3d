/*
 * Checks the tile for items made to order, on both database engines. A plain item goes straight
 * onto the slip, while one flagged with prmark first opens a form, whose answer sets the main line
 * and whose marks add option lines beneath it. The lines of one order share a group number in
 * bpkno, counted in the header's bmaxno, while imaxno counts the lines. Tax, cost and English
 * wording are checked apart from that.
 */
#include "tiles_fixture.h"

namespace kesta::tiles {

namespace {
const auto& g = localTables().goods;
const auto& l = opitem_v;
} // namespace

class ProcessTile : public TileTest {};
KESTA_ON_BOTH_ENGINES(ProcessTile);

TEST_P(ProcessTile, WritesAMainLineAndItsChosenOptionsInOneGroup)
{
    const auto& t = localTables();
    addGoods("ORD", 40, {{g.prmark, 1}});
    addGoods("PLAIN", 10);
    for (const auto& [key, code, name] :
         {std::tuple{3, "M1", "少冰"}, std::tuple{5, "M2", "半糖"}, std::tuple{7, "M3", "加大"}}) {
        addRow(
            t.prbitem,
            {{t.prbitem.goodno, "ORD"}, {t.prbitem.mkno, code}, {t.prbitem.pkno, key}, {t.prbitem.mkspec, "舊的說明"}});
        addRow(t.makei, {{t.makei.mkno, code}, {t.makei.mkname, name}});
    }
    site.settings().set(setting::process::mergeTouches, true);
    site.settings().set(setting::process::lineEditAfterTouch, true);
    // Three touches merge into one line of quantity 3. They use one group number, yet each opens
    // the line edit.
    for (int i = 0; i < 2; ++i)
        touchTile("PLAIN", processTile());
    touchTile("PLAIN", processTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.tradeqty), 3);
    EXPECT_EQ(host.header[outp_v.bmaxno], 1);
    EXPECT_EQ(host.lineEdits, 3);

    // An option is chosen by having a mark, even an empty one: 3 and 7 are added, 5 is not. The
    // mark becomes the option line's rem in place of the stored mkspec, and the form's price of 50
    // replaces the item's 40.
    host.processMarks = {{3, "去冰"}, {7, ""}};
    host.processAnswer = ProcessChoice{2, 50, "甜度", "冰塊"};
    touchTile("ORD", processTile());
    EXPECT_EQ(host.processForms, QStringList({"prbom1"}));
    ASSERT_EQ(host.lines.size(), 4);
    EXPECT_EQ(number(1, l.line_no), 2);
    EXPECT_EQ(number(1, l.tradeqty), 2);
    EXPECT_EQ(number(1, l.saleprice), 50);
    EXPECT_EQ(text(1, l.pklist1), "3,7,");
    EXPECT_EQ(text(1, l.pklist2), "甜度");
    EXPECT_EQ(text(2, l.goodname2), "-少冰");
    EXPECT_EQ(text(2, l.rem), "去冰");
    EXPECT_EQ(text(3, l.okind), "附");
    EXPECT_EQ(number(3, l.line_no), 4);
    EXPECT_EQ(number(3, l.saleprice), 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(number(i, l.bpkno), 2);
    EXPECT_EQ(host.header[outp_v.imaxno], 4);
    EXPECT_EQ(host.box(Box::LineCount), Value(Decimal(4)));
    // 3 of the plain item and 2 of the order: the option lines raise the line count but not the
    // quantity.
    EXPECT_EQ(host.box(Box::TotalQuantity), Value(Decimal(5)));
    // Still 3, because a touch answered in the form does not open the line edit.
    EXPECT_EQ(host.lineEdits, 3);

    // A cancelled form leaves the slip and its counters.
    host.processAnswer.reset();
    touchTile("ORD", processTile());
    EXPECT_EQ(host.lines.size(), 4);
    EXPECT_EQ(host.header[outp_v.imaxno], 4);
    EXPECT_EQ(host.header[outp_v.bmaxno], 2);

    // A second order of it is a group of its own, not merged into the first.
    host.processMarks.clear();
    host.processAnswer = ProcessChoice{1, 45, {}, {}};
    // Merging is still switched on here. The cancelled form used up no number, so this group is 3,
    // and without marks it is a main line alone.
    touchTile("ORD", processTile());
    ASSERT_EQ(host.lines.size(), 5);
    EXPECT_EQ(number(1, l.tradeqty), 2);
    EXPECT_EQ(number(4, l.tradeqty), 1);
    EXPECT_EQ(number(4, l.bpkno), 3);
    EXPECT_EQ(text(4, l.pklist1), "");
}

TEST_P(ProcessTile, TaxesAtTheHeadersRate)
{
    addGoods("P", 1000, {{g.cost, 600}, {g.scost, 500}});
    site.settings().set(setting::process::standardCost, true);
    // At 10 percent a price of 1000 gives 100 of tax, where the sale tile's test gets 50. The cost
    // comes from scost, not cost.
    host.header[outp_v.taxrate] = Decimal(10);
    host.setBox(Box::InvoiceKind, "三聯");
    touchTile("P", processTile());
    EXPECT_EQ(number(0, l.cost), 500);
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(100)));
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(1100)));
}

TEST_P(ProcessTile, SpeaksEnglishWhereTheSiteDoes)
{
    site.settings().set(kesta::setting::english, true);
    site.settings().set(setting::process::mergeTouches, true);
    addGoods("P", 100);
    host.setBox(Box::InvoiceKind, "Plus_tax");
    touchTile("P", processTile());
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(5)));
    // A line of kind "Attach" is no line to merge into.
    host.lines[0][l.okind] = "Attach";
    touchTile("P", processTile());
    EXPECT_EQ(host.lines.size(), 2);
    expectMessage("The absence of such goods");
    touchTile("NONE", processTile());
}

} // namespace kesta::tiles
