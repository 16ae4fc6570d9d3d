/*
 * Touches goods tiles of two kinds, commission and unit, and checks the sale lines, boxes, scale
 * reads and display output they cause. Settings decide whether a repeated touch merges into its
 * line, which price applies, and whether a form or a choice of unit comes first. Goods are stored
 * locally or on the twins, and host.overSql has to match before the touch. Lines and header
 * numbers add up over the touches of a test, so later expectations rest on earlier ones.
 */
#include "platform/files/dbf.h"
#include "tiles_fixture.h"

#include <QDir>

namespace kesta::tiles {

namespace {
const auto& g = localTables().goods;
const auto& l = opitem_v;
namespace cs = setting::commission;
} // namespace

class CommissionTile : public TileTest {};
KESTA_ON_BOTH_ENGINES(CommissionTile);

TEST_P(CommissionTile, CopiesTheSharesAndMergesAtFivePercentTax)
{
    auto& s = site.settings();
    s.set(cs::commissionsOn, true);
    s.set(cs::commissionsToo, true);
    s.set(cs::mergeTouches, true);
    s.set(cs::pricePolicy, '3');
    const auto& c = localTables().ctm;
    // The customer's rate of 33.3 turns the price of 3000 into 999. The Key box below names this
    // customer.
    addRow(c, {{c.ctmno, "C"}, {c.discrate, Decimal::fromScaled(333, 1)}});
    host.setBox(Box::Key, "C");
    host.setBox(Box::InvoiceKind, "三聯");
    host.header[outp_v.taxrate] = Decimal(10);
    addGoods("P", 3000, {{g.gdrate1, 30}, {g.gdrate2, 70}});
    touchTile("P", commissionTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.rate1), 30);
    EXPECT_EQ(number(0, l.rate2), 70);
    EXPECT_EQ(number(0, l.saleprice), 999);
    touchTile("P", commissionTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.tradeqty), 2);
    EXPECT_EQ(number(0, l.gamount), 1998); // a merge counts the line amount again
    EXPECT_EQ(number(0, l.rate1), 30);
    // Five percent of 1998 is 99.9, rounded to 100. The header's rate of 10 would have given 200,
    // so it is not the one used.
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(100)));
}

TEST_P(CommissionTile, HonoursTheHostsScaleSwitchAndTheCompoundForm)
{
    auto& s = site.settings();
    s.set(setting::scaleInUse, true);
    addGoods("W", 100, {{g.weightmk, 1}, {g.gw, Decimal::fromScaled(5, 1)}, {g.bommark, 1}});
    // With this on, a weighed item is sold as 1 with a blank note and the scale is not touched,
    // although the setting has it in use.
    host.noWeight = true;
    touchTile("W", commissionTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.tradeqty), 1);
    EXPECT_EQ(text(0, l.rem), "   ");
    EXPECT_TRUE(host.scalePorts.empty());

    host.noWeight = false;
    // A first figure of 0.5 counts as no weight, so the message appears and no line is added.
    host.weights = {QString("0.5,0.0.5")};
    expectMessage("讀取重量為0");
    touchTile("W", commissionTile());
    EXPECT_EQ(host.lines.size(), 1);
    host.weights = {QString("2.5,0.4.2")};
    touchTile("W", commissionTile());
    ASSERT_EQ(host.lines.size(), 2);
    // From the reading 2.5,0.4.2 the quantity becomes 2, and the part after the comma gives the
    // note 4兩2.
    EXPECT_EQ(number(1, l.tradeqty), 2);
    EXPECT_EQ(text(1, l.rem), "4兩2");

    s.set(cs::compoundForm, true);
    host.noWeight = true;
    touchTile("W", commissionTile());
    // The form takes the place of the sale line: it opens once and the order stays at two lines.
    EXPECT_EQ(host.compoundForms, 1);
    EXPECT_EQ(host.lines.size(), 2);
    EXPECT_EQ(host.header[outp_v.imaxno], 3);
}

TEST_P(CommissionTile, CountsPeopleOverSqlAndFeedsBothDisplays)
{
    auto& s = site.settings();
    s.set(cs::peopleCount, true);
    s.set(cs::poleDisplay, true);
    s.set(cs::poleSelector, '1');
    s.set(cs::secondScreen, true);
    s.set(cs::compoundForm, true);
    const auto& t = twinTables();
    addGoods(t, "T", 250, {{t.goods.peoplemk, 1}, {t.goods.bommark, 1}});
    // The goods were stored on the twins, so the touch must read there.
    host.overSql = true;
    host.people = 4;
    touchTile("T", commissionTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.peopleqty), 4);
    EXPECT_EQ(host.compoundForms, 0); // the compound form is for local goods only
    // Two texts of 20 characters follow the leading byte, label left and number right.
    EXPECT_EQ(desktop.serialBytes, QByteArray("\x0C") + "PRICE:           250" + "TOTAL:           250");

    // A line the host deleted keeps its row, marked.
    touchTile("T", commissionTile());
    // The next touch finds the first line gone and marks its row instead of dropping it. Three
    // touches therefore leave three rows in the file, though two lines remain.
    host.lines.removeAt(0);
    touchTile("T", commissionTile());
    const DbfTable rows = readDbf(QDir(folder.path()).filePath(secondScreen::linesFile));
    ASSERT_EQ(rows.records.size(), 3u);
    EXPECT_EQ(rows.records[0][rows.indexOf(u"delmark")], Value(Decimal(1)));
    EXPECT_EQ(rows.records[2][rows.indexOf(u"delmark")], Value(Decimal(0)));
    EXPECT_EQ(rows.records[2][rows.indexOf(u"goodname2")], Value("品項T"));
}

TEST_P(CommissionTile, ChoosesAUnitAndCountsInTheParentsUnits)
{
    auto& s = site.settings();
    s.set(cs::unitChoice, true);
    s.set(cs::mergeTouches, true);
    addGoods("CAN", 20);
    // A box holds 12 cans: pgoodno names the unit it is made of and pqty says how many.
    addGoods("BOX", 220, {{g.pgoodno, "CAN"}, {g.pqty, 12}});
    addGoods("ONE", 5);
    touchTile("ONE", unitTile());
    // Nothing is linked to ONE, so there is no choice to offer.
    EXPECT_TRUE(host.unitsOffered.empty());
    EXPECT_EQ(number(0, l.wtradeqty), 1);

    host.unit = "BOX";
    touchTile("CAN", unitTile());
    ASSERT_EQ(host.unitsOffered.size(), 1u);
    EXPECT_EQ(host.unitsOffered[0], QStringList({"BOX", "CAN"}));
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(text(1, l.goodno), "BOX");
    // The line sells the chosen BOX, while goodno2 keeps the CAN that was touched.
    EXPECT_EQ(text(1, l.goodno2), "CAN");
    EXPECT_EQ(number(1, l.wtradeqty), 12);
    touchTile("CAN", unitTile());
    EXPECT_EQ(number(1, l.tradeqty), 2);
    // The second touch merges: 2 boxes x 12 = 24 cans.
    EXPECT_EQ(number(1, l.wtradeqty), 24);

    // The host's switch does not keep this tile's scale unread.
    s.set(setting::scaleInUse, true);
    addGoods("KG", 80, {{g.weightmk, 1}});
    host.noWeight = true;
    // The reading of 3 becomes the quantity even with noWeight on, where the commission tile would
    // have sold 1.
    host.weights = {Decimal(3)};
    touchTile("KG", unitTile());
    EXPECT_EQ(number(2, l.tradeqty), 3);
    EXPECT_EQ(text(2, l.rem), "   ");
}

} // namespace kesta::tiles
