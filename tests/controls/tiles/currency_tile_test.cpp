/*
 * Touches currency tiles and checks the price in the slip's currency, the tax base in the header
 * and the totals in the boxes. The slip's currency and rate are read from the header, the kind of
 * tax from the invoice box, so both are set before a touch. Totals cover all lines present, which
 * is why some steps clear the lines first.
 */
#include "controls/tiles/sale_touch.h"
#include "tiles_fixture.h"

namespace kesta::tiles {

namespace {
const auto& l = opitem_v;
} // namespace

class CurrencyTile : public TileTest {};
KESTA_ON_BOTH_ENGINES(CurrencyTile);

TEST_P(CurrencyTile, PricesInTheSlipsCurrencyAndTaxesAtItsRate)
{
    auto& s = site.settings();
    s.set(setting::currency::foreignSlip, true);
    s.set(setting::currency::convertListPrice, true);
    const auto& g = localTables().goods;
    addGoods("U1", 3000, {{g.stax, 2}});
    host.header[outp_v.curtype] = "USD";
    host.header[outp_v.exrate] = Decimal(30);
    host.header[outp_v.taxrate] = Decimal(5);
    host.setBox(Box::InvoiceKind, "應稅");
    // Two touches give two lines of 3000 / 30 = 100 USD. Together they make 200 USD or 6000 at
    // home, with 5 percent tax of 300 and a total of 6300.
    touchTile({"U1"}, currencyTile());
    touchTile({"U1"}, currencyTile());
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(host.lines[1][l.oprice], 100);
    EXPECT_EQ(host.lines[1][l.amount], 3000);
    EXPECT_EQ(host.lines[1][l.stax], 2);
    EXPECT_EQ(host.box(Box::ForeignAmount), Value(Decimal(200)));
    EXPECT_EQ(host.box(Box::CurrentLine), Value("USD$ 200.00"));
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(300)));
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(6300)));

    // Tax-free by the flags: a base of nothing. Other kinds keep the tax; a setting other than '0' makes it 0.
    s.set(setting::currency::taxByGoodsFlags, true);
    addGoods("F1", 500, {{g.notaxmk, 1}, {g.zmark, 0}});
    host.lines.clear();
    touchTile({"F1"}, currencyTile());
    EXPECT_EQ(host.header[outp_v.taxamount], 0);
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(0)));
    s.set(setting::currency::taxOfTaxedSlips, false);
    addGoods("T1", 1000);
    touchTile({"T1"}, currencyTile());
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(0)));
    // F1 at 500 and T1 at 1000 are both on the slip, with no tax added.
    EXPECT_EQ(host.box(Box::TotalWithTax), Value(Decimal(1500)));
    host.setBox(Box::InvoiceKind, "三聯");
    host.setBox(Box::Tax, Decimal(8));
    touchTile({"T1"}, currencyTile());
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(8)));

    // A blank currency and rate are "NTD" at 1.
    host.header[outp_v.curtype] = "";
    host.header[outp_v.exrate] = Decimal();
    host.lines.clear();
    touchTile({"T1"}, currencyTile());
    EXPECT_EQ(host.lines[0][l.oprice], 1000);
    EXPECT_EQ(host.box(Box::CurrentLine), Value("NTD$ 1,000.00"));
}

TEST_P(CurrencyTile, ReadsTheTaxFlagsOfTheTwinsOverSql)
{
    const auto& t = twinTables();
    addGoods(t, "Z1", 1000, {{t.goods.zmark, 1}});
    addGoods(t, "N1", 1000, {{t.goods.notaxmk, 1}});
    site.settings().set(setting::currency::taxByGoodsFlags, true);
    host.overSql = true;
    host.setBox(Box::InvoiceKind, "應稅");
    touchTile({"Z1"}, currencyTile());
    touchTile({"N1"}, currencyTile());
    // The zmark goods count in taxamount and the notaxmk goods in taxamount0, as F1 above left
    // taxamount at 0. Neither adds tax.
    EXPECT_EQ(host.header[outp_v.taxamount], 1000);
    EXPECT_EQ(host.header[outp_v.taxamount0], 1000);
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(0)));

    // With the goods twin broken, the touch reports the failure and leaves the two lines as they
    // were.
    breakTwin(db, t.goods);
    expectMessage("無法建立通道");
    touchTile({"Z1"}, currencyTile());
    EXPECT_EQ(host.lines.size(), 2);
}

} // namespace kesta::tiles
