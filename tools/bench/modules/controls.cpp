#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "controls/restaurant/ordering_grids.h"
#include "controls/restaurant/paging.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/sale_touch.h"
#include "restaurant_host/test_restaurant_host.h"
#include "tile_host/test_tile_host.h"

namespace kesta {

namespace {

constexpr const char* touchedGood = "T0000042";

/// That many goods and stored sales lines in the site's goods database, and both promotions of one of the goods.
void addTileGoods(const SitePlace& place, int goodsCount, int saleLines)
{
    using tiles::PromotionTable, tiles::localTables;
    Workstation workstation(place.folder);
    Database& db = workstation.db;
    tiles::prepareTileTables(db);
    const auto& t = localTables();
    Transaction tx(db);
    Row item(t.goods);
    for (int n = 1; n <= goodsCount; ++n) {
        item[t.goods.goodno] = "T" + zeroFilled(n, 7);
        item[t.goods.gbarcode] = "471" + zeroFilled(n, 10);
        item[t.goods.goodname] = "商品" + QString::number(n);
        item[t.goods.listprice] = Decimal(100 + n % 50);
        tx.insert(item);
    }
    Row sale(t.opitem);
    for (int n = 1; n <= saleLines; ++n) {
        sale[t.opitem.goodno] = "T" + zeroFilled(1 + n % goodsCount, 7);
        sale[t.opitem.ctmno] = n % 7 == 0 ? "C1" : "C" + QString::number(n % 997);
        sale[t.opitem.tradedate] = Date(2025, 1, 1).addDays(n % 400);
        sale[t.opitem.saleprice] = Decimal(90 + n % 20);
        tx.insert(sale);
    }
    for (const PromotionTable* promotions : {&t.promotion1, &t.promotion2}) {
        Row promotion(*promotions);
        promotion[promotions->goodno] = touchedGood;
        promotion[promotions->begdate] = Date(2026, 1, 1);
        promotion[promotions->enddate] = Date(2026, 12, 31);
        promotion[promotions->endhour] = Decimal(23);
        promotion[promotions->promdis] = Decimal(90);
        promotion[promotions->tradeqty] = Decimal(1'000);
        tx.insert(promotion);
    }
    tx.commit();
}

/// A sales screen on a site whose goods database holds those goods, with a price policy, both promotions and the
/// goods' tax flags on, and a slip of 100 lines.
struct TileCounter {
    TileCounter(const SitePlace& place, int goodsCount)
        : workstation(place.folder), host(&workstation.db, place.folder + "/temp", Date(2026, 3, 16))
    {
        using tiles::Box;
        // The tables that the kept site holds, made known to this workstation.
        tiles::prepareTileTables(workstation.db);
        auto& settings = workstation.site.settings();
        settings.set(tiles::setting::pricePolicy, '5');
        settings.set(tiles::setting::timedPromotions, true);
        settings.set(tiles::setting::quantityPromotions, true);
        settings.set(tiles::setting::taxByGoodsFlags, true);
        host.setBox(Box::Key, "C1");
        host.setBox(Box::InvoiceKind, "三聯");
        for (int n = 1; n <= 100; ++n)
            tiles::touch(workstation.site, host, {"T" + zeroFilled(1 + n * 37 % goodsCount, 7)}, tiles::saleTile());
        slip = host.lines;
        header = host.header;
    }

    double touchOnce()
    {
        host.lines = slip;
        host.header = header;
        const double ms = timed([&] { tiles::touch(workstation.site, host, {barcode}, tiles::saleTile()); });
        if (host.lines.size() != 101)
            throw Error("The touch added no line");
        return ms;
    }

    static constexpr const char* barcode = "4710000000042";
    Workstation workstation;
    tiles::TestTileHost host;
    Rows slip;
    Row header;
};

Repetition tileTouch(BenchContext& context, const SitePlace& from, int goodsCount, int saleLines)
{
    // Made once and kept: the touches add their lines to the slip on the screen, which is not saved.
    const SitePlace site = context.sites.kept(
        from, "tiles", [goodsCount, saleLines](const SitePlace& place) { addTileGoods(place, goodsCount, saleLines); });
    auto counter = std::make_shared<TileCounter>(site, goodsCount);
    return [counter](int) { return counter->touchOnce(); };
}

/// A menu on the site whose first kind holds 10,000 items and whose second holds 20.
void addMenu(const SitePlace& place)
{
    Workstation workstation(place.folder);
    restaurant::prepareRestaurantTables(workstation.db);
    tiles::prepareTileTables(workstation.db);
    const auto& g = restaurant::localTables().vxmmg;
    Transaction transaction(workstation.db);
    for (const auto& [kpkno, count] : {std::pair{1, 10'000}, {2, 20}}) {
        for (int n = 1; n <= count; ++n) {
            Row row(g);
            row[g.vxmno] = "B1";
            row[g.kpkno] = kpkno;
            row[g.pkno] = n;
            row[g.goodno] = "R" + zeroFilled(n, 5);
            row[g.goodname2] = "菜色" + QString::number(n);
            row[g.listprice] = 100;
            row[g.line_no] = n;
            transaction.insert(row);
        }
    }
    transaction.commit();
}

/// The small site with that menu, made once and kept, since paging only reads it; each repetition pages the goods
/// grid of one of its kinds forward from the page that the one before it showed, as a clerk steps through a kind,
/// starting 25 pages before its end.
Repetition pageMenuKind(BenchContext& context, int kind)
{
    struct Ordering {
        explicit Ordering(const SitePlace& place) : workstation(place.folder)
        {
            // The tables that the kept site holds, made known to this workstation.
            restaurant::prepareRestaurantTables(workstation.db);
        }
        Workstation workstation;
        // Eleven buttons: both kinds show full pages of ten.
        restaurant::TestRestaurantHost host{nullptr, {.goods = 11}};
    };
    auto ordering = std::make_shared<Ordering>(context.sites.kept(context.small, "restaurant", addMenu));
    restaurant::HostProperties& p = ordering->host.props;
    p.pvxmenuno = "B1";
    p.pvxkno = kind;
    return [ordering, kind](int repetition) {
        restaurant::ButtonGrid& goods = ordering->host.grid(restaurant::Grid::Goods);
        if (repetition == 0 || (goods.page >= goods.pages && goods.pages > 2)) {
            goods.pages = restaurant::pageCount(kind == 1 ? 10'000 : 20, goods.count());
            goods.page = std::max(1, goods.pages - 25);
        }
        return timed([&] { restaurant::pageOrdering(ordering->workstation.site, ordering->host, 3, true); });
    };
}

} // namespace

/// The point-of-sale controls: a sale tile and a restaurant menu.
BenchModule controlsBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"page-menu-kind",
                 21,
                 [](Context& c) { return pageMenuKind(c, 1); },
                 {},
                 [](Context& c) { return pageMenuKind(c, 2); }},
                {"tile-touch",
                 21,
                 [](Context& c) { return tileTouch(c, c.large, amounts.tileGoods, amounts.storedSaleLines); },
                 {},
                 [](Context& c) { return tileTouch(c, c.small, 1'000, 1'000); }},
            },
    };
}

} // namespace kesta
