/*
 * Checks the sale tile from touch to finished slip, on both database engines, and its variant that
 * reads the SQL twin tables. A touch finds the item by code or barcode, adds or merges a line,
 * prices it by policy, quantity and promotion, and then totals the slip and shows it on the
 * customer displays. Tests set switches and rows first, touch, and then read the host's lines,
 * header and boxes. Much of the care goes to touches refused halfway: they must undo their own
 * changes and leave earlier lines alone.
 */
#include "tiles_fixture.h"

#include "platform/files/dbf.h"

#include <QDir>

namespace kesta::tiles {

namespace {

const auto& g = localTables().goods;
const auto& l = opitem_v;
// Builds a Decimal from tenths: 15 becomes 1.5.
constexpr auto onePlace = [](int units) { return Decimal::fromScaled(units, 1); };

} // namespace

class SaleTile : public TileTest {};
KESTA_ON_BOTH_ENGINES(SaleTile);

TEST_P(SaleTile, AddsALineAndTotalsTheSlipWithItsTax)
{
    addGoods("A001", 1000, {{g.cost, 600}, {g.scost, 550}, {g.stax, 3}});
    site.settings().set(setting::costIsStandard, true);
    host.setBox(Box::InvoiceKind, "三聯");
    touchTile("A001");

    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.line_no), 1);
    EXPECT_EQ(number(0, l.pkno), 1);
    EXPECT_EQ(number(0, l.tradeqty), 1);
    EXPECT_EQ(number(0, l.saleprice), 1000);
    EXPECT_EQ(number(0, l.saleprice2), 1000);
    EXPECT_EQ(number(0, l.cost), 550); // the standard cost, as 1/328 '0' says
    EXPECT_EQ(number(0, l.stax), 3);
    EXPECT_EQ(text(0, l.rem), "    ");
    EXPECT_EQ(host.header[outp_v.imaxno], 1);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(1000)));
    // 5 percent of 1000. This invoice kind has the tile work the tax out and overwrite the box.
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(50)));
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(1050)));
    EXPECT_EQ(host.box(Box::LineCount), Value(Decimal(1)));
    EXPECT_EQ(host.box(Box::CurrentName), Value("品項A001"));
    EXPECT_EQ(host.current, 0);
    EXPECT_EQ(host.gridRefreshes, 1);

    // Another invoice kind keeps the tax the host set.
    host.setBox(Box::InvoiceKind, "二聯");
    host.setBox(Box::Tax, Decimal(7));
    touchTile("A001");
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(number(1, l.line_no), 2);
    EXPECT_EQ(number(1, l.pkno), 2);
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(7)));
    // The two lines make 2000, and the host's own 7 is added unchanged.
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(2007)));

    // An empty tile does nothing at all.
    touchTile("  ");
    // One refresh for each of the two real touches; the blank code caused none.
    EXPECT_EQ(host.gridRefreshes, 2);
}

TEST_P(SaleTile, MergesARepeatedTouchButNeverIntoAComponent)
{
    site.settings().set(setting::mergeTouches, true);
    site.settings().set(setting::assemblyLines, true);
    addGoods("SET", 300, {{g.cobmk, 1}});
    addGoods("CUP", 50);
    const auto& t = localTables();
    addRow(t.bom, {{t.bom.prodno, "SET"}});
    // Each SET takes two cups, so the component line holds 2 after the first touch and 4 after the
    // second: merging has to scale the components along with their main line.
    addRow(t.bitem, {{t.bitem.prodno, "SET"}, {t.bitem.line_no, 1}, {t.bitem.goodno, "CUP"}, {t.bitem.bomqty, 2}});

    touchTile("SET");
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(text(1, l.okind), "附");
    EXPECT_EQ(text(1, l.prodno), "SET");
    EXPECT_EQ(number(1, l.line_no), 2);
    EXPECT_EQ(number(1, l.pkno), 2);
    EXPECT_EQ(number(1, l.tradeqty), 2);

    touchTile("SET");
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(number(0, l.tradeqty), 2);
    EXPECT_EQ(number(1, l.tradeqty), 4);

    // The cup is also sold on its own: it gets its own line.
    touchTile("CUP");
    ASSERT_EQ(host.lines.size(), 3);
    EXPECT_EQ(number(2, l.line_no), 3);
    EXPECT_EQ(number(2, l.pkno), 3);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(650)));
}

TEST_P(SaleTile, ReadsACombinedBarcodeAndStopsSaleOfTheItemItNames)
{
    using namespace setting;
    auto& s = site.settings();
    s.set(combinedBarcodes, true);
    // Positions count from 1. G000010015007 splits into G00001 (1 to 6), 00150 (7 to 11) and 07
    // (12 and 13). The price in the code, 150, wins over the item's 200, and the remark goes in
    // front of the usual four blanks.
    s.set(combinedGoodsStart, 1), s.set(combinedGoodsLength, 6);
    s.set(combinedPriceStart, 7), s.set(combinedPriceLength, 5);
    s.set(combinedRemarkStart, 12), s.set(combinedRemarkLength, 2);
    s.set(pricePolicy, '1');
    addGoods("G00001", 200);
    // A coupon of this kind has a price below zero, which must reach the line as it is, so that it
    // lowers the slip.
    addGoods("B1", -50, {{g.kindno, "折扣券"}});
    touchTile("G000010015007");
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.saleprice), 150);
    EXPECT_EQ(text(0, l.rem), "07    ");

    s.set(combinedBarcodes, false);
    touchTile("B1");
    EXPECT_EQ(number(1, l.saleprice), -50);

    // A stop-sale period holds on its last day, also for a code given by its barcode.
    addGoods("S1", 90, {{g.gbarcode, "4710001"}});
    const auto& e = localTables().endsales;
    addRow(e, {{e.goodno, "S1"}, {e.besdate, Date(2026, 3, 1)}, {e.eesdate, Date(2026, 3, 16)}});
    expectMessage("停賣狀態");
    touchTile("4710001");
    EXPECT_EQ(host.lines.size(), 2);
    // One day after eesdate the same barcode sells again.
    setNow(Date(2026, 3, 17));
    touchTile("4710001");
    ASSERT_EQ(host.lines.size(), 3);
    // The line is the item's whose barcode it is, priced from the record that the seek found.
    EXPECT_EQ(text(2, l.goodno), "S1");
    EXPECT_EQ(number(2, l.saleprice), 90);
}

TEST_P(SaleTile, PricesByEachPolicy)
{
    const auto& t = localTables();
    // The customer buys at level 2 with 80 percent, the item carries 90 percent of its own. Policy
    // '1' gives the level price 90, '2' takes the item's rate, 90 x 0.9 = 81, and '3' the
    // customer's, 90 x 0.8 = 72.
    addRow(t.ctm, {{t.ctm.ctmno, "C1"}, {t.ctm.outside, 2}, {t.ctm.discrate, 80}});
    addGoods("P", 100, {{g.listprice2, 90}, {g.discrate, 90}});
    addRow(
        t.cgitem,
        {{t.cgitem.goodno, "P"}, {t.cgitem.ctmno, "C1"}, {t.cgitem.saleprice, 70}, {t.cgitem.edate, Date(2026, 3, 1)}});
    // This row has no end date and would give 60. Policy '4' must not reach it: it stops at the
    // expired first row and falls back to 100.
    addRow(t.cgitem, {{t.cgitem.goodno, "P"}, {t.cgitem.ctmno, "C1"}, {t.cgitem.saleprice, 60}});
    addRow(t.opitem, {{t.opitem.goodno, "P"},
                      {t.opitem.ctmno, "C1"},
                      {t.opitem.tradedate, Date(2026, 1, 5)},
                      {t.opitem.saleprice, 85}});
    addRow(t.opitem, {{t.opitem.goodno, "P"},
                      {t.opitem.ctmno, "C1"},
                      {t.opitem.tradedate, Date(2026, 2, 5)},
                      {t.opitem.saleprice, 88}});
    host.setBox(Box::Key, "C1");
    site.settings().set(setting::dealerPricesOff, false);

    struct Case {
        char policy;
        Decimal price;
    };
    // '4' takes the first row only, which has expired; '5' the latest sale.
    for (const Case& c :
         {Case{'0', 100}, Case{'1', 90}, Case{'2', 81}, Case{'3', 72}, Case{'4', 100}, Case{'5', 88}, Case{'7', 100}}) {
        site.settings().set(setting::pricePolicy, c.policy);
        touchTile("P");
        // Touches do not merge here, so the newest line is the one this policy priced.
        EXPECT_EQ(host.lines[host.lines.size() - 1][l.saleprice], c.price) << "policy " << c.policy;
    }

    // With dealer prices off, policy '1' no longer sees the level price of 90 and gives 100.
    site.settings().set(setting::dealerPricesOff, true);
    site.settings().set(setting::pricePolicy, '1');
    touchTile("P");
    EXPECT_EQ(host.lines[host.lines.size() - 1][l.saleprice], 100);

    // With both promotions off, a customer's own price stops at the floor.
    addGoods("F", 100, {{g.limitprice, 90}});
    site.settings().set(setting::pricePolicy, '3');
    site.settings().set(setting::timedPromotions, false);
    site.settings().set(setting::quantityPromotions, false);
    site.settings().set(setting::customerPriceNeverFirst, false);
    touchTile("F");
    EXPECT_EQ(host.lines[host.lines.size() - 1][l.saleprice], 90);
    EXPECT_EQ(host.lines[host.lines.size() - 1][l.saleprice2], 90);
}

TEST_P(SaleTile, BreaksThePriceByQuantity)
{
    site.settings().set(setting::priceBreaks, true);
    site.settings().set(setting::mergeTouches, true);
    // maxqty1 and maxqty2 are upper bounds of a step, not the quantity at which it starts: mprice1
    // holds towards 5, mprice2 from there towards 10 and beyond.
    addGoods("Q", 100, {{g.maxqty1, 5}, {g.mprice1, 90}, {g.maxqty2, 10}, {g.mprice2, 80}});
    addGoods("N", 100);
    std::vector<Decimal> prices;
    for (int i = 1; i <= 12; ++i) {
        touchTile("Q");
        prices.push_back(number(0, l.saleprice));
    }
    // The index is one less than the quantity. A quantity of 3 lies in the first step and costs
    // 90, 7 in the second and costs 80, and 12 is past both bounds and keeps the last price.
    EXPECT_EQ(prices[2], 90);
    EXPECT_EQ(prices[6], 80);
    EXPECT_EQ(prices[11], 80);
    EXPECT_EQ(number(0, l.discrate), 100);
    touchTile("N");
    EXPECT_EQ(number(1, l.saleprice), 100);
}

TEST_P(SaleTile, AppliesATimedPromotionOnceAndTakesBackOnlyARefusedTouch)
{
    auto& s = site.settings();
    s.set(setting::timedPromotions, true);
    s.set(setting::mergeTouches, true);
    const auto& pr = localTables().promotion1;
    addGoods("T", 100, {{g.limitprice, 95}, {g.listprice1, 120}});
    addRow(pr, {{pr.goodno, "T"},
                {pr.begdate, Date(2026, 3, 1)},
                {pr.enddate, Date(2026, 3, 31)},
                {pr.beghour, 9},
                {pr.endhour, 10},
                {pr.endmin, 30},
                {pr.promdis, 90}});
    // The end minute counts in full: 10:30:59 is still inside a window that ends at 10:30, and
    // 10:31 further down is outside.
    setNow(Date(2026, 3, 16), QTime(10, 30, 59));
    touchTile("T");
    // 90 percent of 100. The limitprice of 95 does not lift a promotion's price here.
    EXPECT_EQ(number(0, l.saleprice), 90);
    EXPECT_EQ(text(0, l.okind), "促");
    // A further touch prices the line from 100 again, not from 90.
    touchTile("T");
    EXPECT_EQ(number(0, l.tradeqty), 2);
    EXPECT_EQ(number(0, l.saleprice), 90);

    // A customer's own price with the price floor.
    s.set(setting::customerPriceNeverFirst, false);
    s.set(setting::pricePolicy, '1');
    s.set(setting::dealerPricesOff, false);
    const auto& c = localTables().ctm;
    addRow(c, {{c.ctmno, "D"}, {c.outside, 1}});
    host.setBox(Box::Key, "D");
    s.set(setting::mergeTouches, false);
    touchTile("T");
    // The promotion works on the customer's price: level 1 is 120, and 90 percent of it is 108.
    EXPECT_EQ(number(1, l.saleprice), 108);
    EXPECT_EQ(text(1, l.okind), "促");
    // Policy and customer are put back, so that the last touch is priced from the plain 100 and
    // only the clock makes the difference.
    s.set(setting::pricePolicy, '0');
    host.setBox(Box::Key, "");

    // Outside the window it sells at its price.
    setNow(Date(2026, 3, 16), QTime(10, 31));
    touchTile("T");
    EXPECT_EQ(number(2, l.saleprice), 100);
}

TEST_P(SaleTile, RefusesAnItemOnItsUnflaggedDaysAndTakesBackOnlyThatTouch)
{
    auto& s = site.settings();
    s.set(setting::timedPromotions, true);
    s.set(setting::assemblyLines, true);
    s.set(setting::secondScreen, '1');
    s.set(setting::secondScreenLines, true);
    const auto& t = localTables();
    addGoods("K", 100, {{g.cobmk, 1}});
    addGoods("KC", 10);
    addRow(t.bom, {{t.bom.prodno, "K"}});
    addRow(t.bitem, {{t.bitem.prodno, "K"}, {t.bitem.line_no, 1}, {t.bitem.goodno, "KC"}, {t.bitem.bomqty, 1}});
    // An earlier line on the slip, which the refused touch must leave alone. It takes line number
    // 1.
    touchTile("KC");
    const auto& pr = t.promotion1;
    // Only Sundays, in a window that holds all day; the clock stands on a Monday.
    addRow(pr, {{pr.goodno, "K"},
                {pr.begdate, Date(2026, 3, 1)},
                {pr.enddate, Date(2026, 3, 31)},
                {pr.endhour, 23},
                {pr.endmin, 59},
                {pr.day7, 1},
                {pr.day10, 1},
                {pr.promprice, 80}});
    expectMessage("此商品為限時促銷");
    touchTile("K");
    ASSERT_EQ(host.lines.size(), 1);
    // The line of K and its component took numbers 2 and 3 before the refusal. The lines are
    // removed again, but the counter is not turned back.
    EXPECT_EQ(host.header[outp_v.imaxno], 3);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(10)));
    // The second screen has to drop the refused lines too, or it would show the customer goods
    // that are not on the slip.
    EXPECT_EQ(readDbf(QDir(folder.path()).filePath(secondScreen::linesFile)).records.size(), 1u);

    // The same row on a Sunday: K and its component join the first line, and promprice sets the
    // price directly, 80, with no percentage involved.
    setNow(Date(2026, 3, 22));
    touchTile("K");
    EXPECT_EQ(host.lines.size(), 3);
    EXPECT_EQ(number(1, l.saleprice), 80);
}

TEST_P(SaleTile, OffersTheAddOnOfAQuantityPromotion)
{
    auto& s = site.settings();
    s.set(setting::quantityPromotions, true);
    s.set(setting::mergeTouches, true);
    addGoods("M", 50);
    addGoods("GIFT", 40, {{g.cost, 20}});
    const auto& pr = localTables().promotion2;
    // Opening for writing creates an empty file. That it exists is enough for the tile to show it.
    addRow(pr, {{pr.goodno, "M"},
                {pr.goodno2, "GIFT"},
                {pr.tradeqty, 3},
                {pr.tradeqty2, 1},
                {pr.begdate, Date(2026, 3, 1)},
                {pr.enddate, Date(2026, 3, 31)},
                {pr.endhour, 23},
                {pr.promdis, 50}});
    // The answers are used up in order: the first offer is declined, the second takes one piece.
    host.addOnAnswers = {std::nullopt, Decimal(1)};
    touchTile("M");
    touchTile("M");
    EXPECT_TRUE(host.offers.empty());
    // The third piece reaches tradeqty, so the first offer comes now. Declining leaves the lines
    // unmarked, and the next touch offers again.
    touchTile("M"); // declined
    ASSERT_EQ(host.offers.size(), 1u);
    EXPECT_EQ(host.offers[0].goodsName, "品項GIFT");
    EXPECT_EQ(host.offers[0].mostQuantity, 1);
    EXPECT_EQ(host.lines.size(), 1);
    touchTile("M");
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(text(1, l.goodno), "GIFT");
    // promdis is a percentage of the add-on's own price: 50 percent of 40 is 20. The Y in gnote15
    // marks the main line as used, which holds back a third offer below.
    EXPECT_EQ(number(1, l.saleprice), 20);
    EXPECT_EQ(text(1, l.okind), "促");
    EXPECT_EQ(text(0, l.gnote15), "Y");
    // Once used, the lines no longer count.
    touchTile("M");
    EXPECT_EQ(host.offers.size(), 2u);
}

TEST_P(SaleTile, WeighsItemsSoldByWeight)
{
    auto& s = site.settings();
    s.set(setting::scaleInUse, true);
    s.set(setting::scalePort, 3);
    s.set(setting::scaleAttempts, 2);
    // wgw is the tare taken off the reading: 1.6 - 0.1 = 1.5 becomes the quantity.
    addGoods("W", 200, {{g.weightmk, 1}, {g.wgw, onePlace(1)}});
    host.weights = {Decimal(), Decimal::fromScaled(16, 1)};
    touchTile("W");
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(number(0, l.tradeqty), onePlace(15));
    EXPECT_THAT(host.scalePorts, testing::ElementsAre(3, 3));

    expectMessage("讀取重量為0");
    // The readings are used up, so the weight is 0 and no line is made. Unlike a refusal by
    // promotion, this one comes before a number is taken: imaxno stays 1 and the first line stays
    // current.
    touchTile("W");
    EXPECT_EQ(host.lines.size(), 1);
    EXPECT_EQ(host.header[outp_v.imaxno], 1);
    EXPECT_EQ(host.current, 0);
}

TEST_P(SaleTile, ShowsTheLineOnThePoleDisplay)
{
    auto& s = site.settings();
    s.set(setting::poleDisplay, '1');
    s.set(setting::poleMode, '1');
    s.set(setting::poleWidth, 20);
    host.port = 2;
    addGoods("A", 1000);
    touchTile("A");
    EXPECT_THAT(desktop.serialPorts, testing::ElementsAre(2));
    // A form feed byte goes out first, then two pieces of exactly 20 bytes with nothing between
    // them.
    EXPECT_EQ(desktop.serialBytes, QByteArray("\x0C") + "PRICE:          1000" + "TOTAL:          1000");

    // A port that cannot be opened shows nothing and stops nothing.
    desktop.equipped = false;
    touchTile("A");
    EXPECT_EQ(host.lines.size(), 2);

    s.set(setting::poleMode, '2');
    s.set(setting::digitShowsUnitPrice, true);
    touchTile("A");
    // In this mode the bytes go out through the host, not the desktop's port, so they arrive
    // although the port is still unavailable.
    EXPECT_EQ(host.digitBytes, QByteArray("\x1B\x51\x41"
                                          "1000\x0D\x1B\x73\x31"));
}

TEST_P(SaleTile, TakesBackOnlyTheQuantityARefusedTouchAddedToItsLine)
{
    auto& s = site.settings();
    s.set(setting::timedPromotions, true);
    s.set(setting::mergeTouches, true);
    addGoods("K", 100);
    setNow(Date(2026, 3, 22)); // a Sunday
    touchTile("K");
    const auto& pr = localTables().promotion1;
    // The row goes in only after the first touch and names no price, so the second touch still
    // merges at 100.
    addRow(pr, {{pr.goodno, "K"},
                {pr.begdate, Date(2026, 3, 1)},
                {pr.enddate, Date(2026, 3, 31)},
                {pr.endhour, 23},
                {pr.day7, 1},
                {pr.day10, 1}});
    touchTile("K");
    EXPECT_EQ(number(0, l.tradeqty), 2);
    setNow(Date(2026, 3, 23));
    expectMessage("此商品為限時促銷");
    touchTile("K");
    ASSERT_EQ(host.lines.size(), 1);
    // The refused touch had merged into the line and raised it to 3. Taking back the whole line,
    // as for a new one, would lose the two pieces sold before.
    EXPECT_EQ(number(0, l.tradeqty), 2);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(200)));
}

TEST_P(SaleTile, RefreshesItsLookFromTheHostsSwitches)
{
    const QString picture = folder.filePath("tea.png");
    QFile(picture).open(QIODevice::WriteOnly);
    const Tile tea{"A", "烏龍茶", picture, 35};
    // With pictures and prices off on the host, the tile is a plain label, even though it has a
    // picture and a price.
    TileLook look = refreshTile(tea, host, {}, false);
    EXPECT_TRUE(look.label);
    EXPECT_FALSE(look.picture || look.priceFrame || look.nameBox);

    host.pictures = host.prices = true;
    look = refreshTile(tea, host, look, false);
    EXPECT_TRUE(look.picture && look.priceFrame && look.price && look.nameBox);
    EXPECT_EQ(look.shownPicture, picture);
    EXPECT_FALSE(look.label);

    // A price of 0 leaves the price box as it was; a missing picture shows none.
    look = refreshTile({"A", "烏龍茶", "nowhere.png", 0}, host, TileLook{}, false);
    EXPECT_FALSE(look.price || look.picture);
    // An empty tile hides all, unless its refresh blanks first: then it shows its frames.
    EXPECT_FALSE(refreshTile({" "}, host, look, false).priceFrame);
    const TileLook blank = refreshTile({" "}, host, look, true);
    EXPECT_TRUE(blank.priceFrame && blank.nameBox);
    EXPECT_FALSE(blank.price);
}

class SqlSaleTile : public TileTest {};
KESTA_ON_BOTH_ENGINES(SqlSaleTile);

TEST_P(SqlSaleTile, ReadsTheTwinsAndKeepsTheLineAmounts)
{
    // The variant has tables and settings of its own, so items are added to the twins, and
    // switches are set under setting::sql.
    const auto& t = twinTables();
    addGoods(t, "S1", 100, {{t.goods.gbarcode, "471"}, {t.goods.cobmk, 1}});
    addGoods(t, "S2", 10);
    addRow(t.bom, {{t.bom.prodno, "S1"}});
    addRow(t.bitem, {{t.bitem.prodno, "S1"}, {t.bitem.line_no, 1}, {t.bitem.goodno, "S2"}, {t.bitem.bomqty, 2}});
    host.overSql = true;
    host.setBox(Box::InvoiceKind, "三聯");
    touchTile("471", sqlSaleTile());
    touchTile("S1", sqlSaleTile());
    // Two touches, by barcode and by code, each give a main line and a component. Component lines
    // have an amount of 0 and, unlike the local tile's, an empty prodno.
    ASSERT_EQ(host.lines.size(), 4);
    EXPECT_EQ(number(0, l.gamount), 100);
    EXPECT_EQ(text(1, l.okind), "附");
    EXPECT_EQ(text(1, l.prodno), "");
    EXPECT_EQ(number(1, l.gamount), 0);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(200)));
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(10)));

    expectMessage("無此貨品");
    touchTile("NONE", sqlSaleTile());
    // An unknown item clears the current line and its name, where the rental tile keeps its last
    // line current.
    EXPECT_EQ(host.current, std::nullopt);
    EXPECT_EQ(host.box(Box::CurrentName), Value(""));
}

TEST_P(SqlSaleTile, EndsTheTouchWhenATwinFails)
{
    const auto& t = twinTables();
    addGoods(t, "S1", 100);
    site.settings().set(setting::sql::timedPromotions, true);
    // The promotion table is read only after the line has been added. The line therefore stays,
    // but the touch ends before totals and refresh: the amount keeps its 5 and the grid is not
    // redrawn.
    breakTwin(db, t.promotion1);
    host.setBox(Box::Amount, Decimal(5));
    expectMessage("無法建立通道,請重新進入系統prom1");
    touchTile("S1", sqlSaleTile());
    EXPECT_EQ(host.lines.size(), 1);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(5)));
    EXPECT_EQ(host.gridRefreshes, 0);

    site.settings().set(setting::sql::timedPromotions, false);
    site.settings().set(setting::sql::taxByGoodsFlags, true);
    // Without the goods table the touch fails earlier, before a line exists, so the slip keeps the
    // one line from above.
    breakTwin(db, t.goods);
    expectMessage("無法建立通道,請重新進入系統");
    touchTile("S1", sqlSaleTile());
    EXPECT_EQ(host.lines.size(), 1);
}

} // namespace kesta::tiles
