/*
 * Checks the two tiles that work on an entry form instead of a sale slip, on both database
 * engines. A rental touch looks the item up, appends a line to the host's rental lines and works
 * out the tax and totals again. A weighing touch adds no line: it fills the host's entry boxes,
 * reads the scale if one is set, and gives the focus back to the input box.
 */
#include "controls/tiles/entry_tiles.h"
#include "tiles_fixture.h"

namespace kesta::tiles {

namespace {
const auto& g = localTables().goods;
const auto& r = rentitem_v;
} // namespace

class EntryTiles : public TileTest {};
KESTA_ON_BOTH_ENGINES(EntryTiles);

TEST_P(EntryTiles, RentalTileAddsALineATouchAtTheDealerPrice)
{
    auto& s = site.settings();
    s.set(setting::rental::listPriceOnly, false);
    s.set(setting::rental::lineEditAfterTouch, true);
    // Level 2 has a price and level 3 has 0, so a fallback from level 3 to another price would
    // show up in the third touch.
    addGoods("R1", 1000, {{g.listprice3, 0}, {g.listprice2, 700}, {g.unitp, "片"}, {g.gbarcode, "991"}});
    const auto& c = localTables().ctm;
    addRow(c, {{c.ctmno, "M3"}, {c.outside, 3}});
    host.setBox(Box::InvoiceKind, "三聯");

    // The barcode and the item code lead to the same item. Both lines carry R1, and the repeated
    // touch gets a line of its own instead of raising the quantity. Tax is 5 percent of 2 x 1000.
    touchTile({"991"}, rentalTile());
    touchTile({"R1"}, rentalTile());
    ASSERT_EQ(host.rentalLines_.size(), 2);
    EXPECT_EQ(host.rentalLines_[1][r.line_no], 2);
    EXPECT_EQ(host.rentalLines_[1][r.pkno], 2);
    EXPECT_EQ(host.rentalLines_[1][r.rentqty], 1);
    EXPECT_EQ(host.rentalLines_[0][r.goodno], "R1");
    EXPECT_EQ(host.rentalLines_[0][r.unitp], "片");
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(100)));
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(2100)));
    EXPECT_EQ(host.rentalHeader_[rent_v.taxamount], 2000);
    EXPECT_EQ(host.lineEdits, 2);

    // Level 3 has no price of its own here: it rents for nothing.
    host.setBox(Box::Key, "M3");
    touchTile({"R1"}, rentalTile());
    EXPECT_EQ(host.rentalLines_[2][r.saleprice], 0);

    host.setBox(Box::InvoiceKind, "");
    host.setBox(Box::Tax, Decimal(9));
    expectMessage("無此貨品");
    touchTile({"NONE"}, rentalTile());
    EXPECT_EQ(host.rentalLines_.size(), 3);
    EXPECT_EQ(host.current, 2);
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(9)));
    // The third line made it 3; the touch of the unknown item opens the line edit as well,
    // although it added nothing.
    EXPECT_EQ(host.lineEdits, 4);

    // A selector without a set-up sends nothing.
    s.set(setting::rental::poleDisplay, true);
    s.set(setting::rental::poleSelector, '3');
    touchTile({"R1"}, rentalTile());
    EXPECT_TRUE(desktop.serialBytes.isEmpty());
    EXPECT_TRUE(host.digitBytes.isEmpty());
}

TEST_P(EntryTiles, WeighingTileFillsTheEntryBoxes)
{
    addGoods("W1", 0, {{g.gbarcode, "4711"}, {g.spec_, "大"}, {g.unit, "盒"}, {g.wunit, "斤"}, {g.wgprice, 120}});
    touchWeighingTile(site, host, {"4711"});
    EXPECT_EQ(host.box(Box::Key), Value("W1"));
    EXPECT_EQ(host.box(Box::Name), Value("品項W1"));
    EXPECT_EQ(host.box(Box::ItemSize), Value("大"));
    EXPECT_EQ(host.box(Box::WeightUnit), Value("斤"));
    EXPECT_EQ(host.box(Box::PricePerWeight), Value(Decimal(120)));
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(1)));
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(1)));
    EXPECT_TRUE(host.scalePorts.empty());
    EXPECT_EQ(host.focused, Box::Input);
    EXPECT_EQ(host.box(Box::InputMode), Value("商品"));

    auto& s = site.settings();
    s.set(setting::weighing::scale, true);
    s.set(setting::weighing::scalePort, 2);
    s.set(setting::weighing::scaleAttempts, 3);
    // Reading stops at the first weight that is not zero: 2.5 is taken on the second attempt, and
    // the 9 stays unread though a third attempt was allowed.
    host.weights = {Decimal(), Decimal::fromScaled(25, 1), Decimal(9)};
    touchWeighingTile(site, host, {"W1"});
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal::fromScaled(25, 1)));
    EXPECT_THAT(host.scalePorts, testing::ElementsAre(2, 2));

    // With no reading left, the message appears and the amount box is set to 0, so the 2.5 of the
    // touch before cannot linger.
    host.weights.clear();
    expectMessage("讀取重量為0");
    touchWeighingTile(site, host, {"W1"});
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal()));

    // An unknown item fills nothing, says nothing, and still hands the input back.
    host.boxes.clear();
    host.focused.reset();
    touchWeighingTile(site, host, {"NONE"});
    EXPECT_EQ(host.box(Box::Key), Value(""));
    EXPECT_EQ(host.focused, Box::Input);
}

} // namespace kesta::tiles
