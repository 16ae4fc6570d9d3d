#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "controls/restaurant/ordering_grids.h"
#include "controls/restaurant/paging.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/sale_touch.h"
#include "restaurant_host/test_restaurant_host.h"
#include "tile_host/test_tile_host.h"

#include <QSet>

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

/// What a touch shows of the slip and of its current line, as the tile's screen has it in its boxes.
struct BareSlipBoxes {
    int lines = 0;
    Decimal quantity, amount, tax, withTax;
    QString currentName;
    int currentLine = 0;
};

/// A line of the slip as a floor keeps it: the item, its quantity and its unit price.
struct BareSlipLine {
    QString goodsCode;
    Decimal quantity, price;
};

/// A touch by the engine's library alone, with the same settings as the case's counter: the item sought by its code
/// and then by its barcode on their indexes, the whole of its row read by the barcode; its stop-sale period, the
/// customer's terms, the price that the customer last paid for it on the index of the stored sales lines, and its
/// timed and quantity promotions of the day, each on the item's index; the tax flags of the slip's items in one
/// statement on the codes' index. The line added at the last price, reduced by the timed promotion, and the slip's
/// count, quantity, amount and tax, by the items' flags, put in its boxes with the current line's name.
Repetition bareTileTouch(BenchContext& context, const SitePlace& from, int goodsCount, int saleLines)
{
    const SitePlace site = context.sites.kept(
        from, "tiles", [goodsCount, saleLines](const SitePlace& place) { addTileGoods(place, goodsCount, saleLines); });
    // The slip of 100 lines on the screen, as the case's counter makes it before its clock.
    std::vector<BareSlipLine> slip;
    Decimals decimals;
    QString working, today;
    {
        const TileCounter counter(site, goodsCount);
        const auto& l = tiles::opitem_v;
        for (const Row& line : counter.slip)
            slip.push_back({line[l.goodno], line[l.tradeqty], line[l.saleprice]});
        decimals = counter.workstation.site.decimals();
        // The stop-sale period is of the working date, the promotions of the clock's day.
        working = counter.workstation.site.today().toQDate().toString("yyyy-MM-dd");
        today = counter.workstation.site.clock().today().toQDate().toString("yyyy-MM-dd");
    }
    std::shared_ptr<Bare> connection = Bare::open(site);
    auto boxes = std::make_shared<BareSlipBoxes>();
    return [connection, slip, decimals, working, today, boxes](int) {
        const auto& t = tiles::localTables();
        Bare& bare = *connection;
        const double ms = timed([&] {
            std::vector<BareSlipLine> lines = slip;
            const QString barcode = TileCounter::barcode, customer = "C1";
            const QString byCode =
                QString("SELECT g.goodno FROM kd.goods g WHERE %1 = ? LIMIT 1").arg(bare.keyOf("g", t.goods.goodno));
            if (!bare.query(byCode, {barcode}).empty())
                throw Error("A code of an item that is a barcode");
            const auto found = bare.query(
                QString(
                    "SELECT g.goodno, g.goodname, g.listprice, g.limitprice, g.notaxmk, g.staxmk, g.stax, g.shmark, "
                    "g.zmark FROM kd.goods g WHERE %1 = ? LIMIT 1")
                    .arg(bare.keyOf("g", t.goods.gbarcode)),
                {barcode});
            if (found.empty())
                throw Error("No item of the barcode " + barcode);
            const QStringList& goods = found.front();
            const QString code = goods.value(0);
            const auto stop = bare.query(QString("SELECT s.gmark, s.besdate, s.eesdate FROM kd.endsales s WHERE %1 = ? "
                                                 "LIMIT 1")
                                             .arg(bare.keyOf("s", t.endsales.goodno)),
                                         {code});
            if (!stop.empty() && stop[0].value(0).toInt() == 0 && stop[0].value(1) <= working &&
                working <= stop[0].value(2))
                throw Error("The item is not on sale");
            bare.query(QString("SELECT c.outside, c.discrate FROM kd.ctm c WHERE %1 = ? LIMIT 1")
                           .arg(bare.keyOf("c", t.ctm.ctmno)),
                       {customer});
            const auto last =
                bare.query(QString("SELECT o.saleprice FROM kd.opitem o WHERE %1 = ? AND %2 = ? "
                                   "ORDER BY o.tradedate DESC, o.%3 LIMIT 1")
                               .arg(bare.keyOf("o", t.opitem.goodno), bare.keyOf("o", t.opitem.ctmno), bare.rowId()),
                           {code, customer});
            Decimal price = last.empty() ? Decimal() : Decimal::parseLeading(last[0].value(0));
            if (price.isZero())
                price = Decimal::parseLeading(goods.value(2));
            std::vector<std::vector<QStringList>> promotions;
            for (const char* table : {"kd.promotion1", "kd.promotion2"})
                promotions.push_back(bare.query(
                    QString("SELECT p.promprice, p.promdis, p.tradeqty, p.beghour, p.begmin, p.endhour, p.endmin FROM "
                            "%1 p WHERE %2 = ? AND p.begdate <= ? AND p.enddate >= ? AND p.enddate <> %3")
                        .arg(table, bare.keyOf("p", t.promotion1.goodno), bare.emptyDate()),
                    {code, today, today}));
            // The timed promotion takes its rate off the price when that is lower; the quantity promotion's
            // threshold is not reached.
            if (!promotions[0].empty()) {
                const Decimal rate = Decimal::parseLeading(promotions[0][0].value(1));
                const Decimal reduced = (price * rate * Decimal::fromScaled(1, 2)).rounded(decimals.price);
                if (!rate.isZero() && reduced < price)
                    price = reduced;
            }
            lines.push_back({code, Decimal(1), price});
            QSet<QString> codes;
            for (const BareSlipLine& line : lines)
                codes.insert(line.goodsCode);
            const QStringList inCodes(codes.begin(), codes.end());
            std::map<QString, QStringList> flags;
            for (QStringList& row :
                 bare.query(QString("SELECT g.goodno, g.notaxmk, g.staxmk, g.stax, g.shmark, g.zmark FROM kd.goods g "
                                    "WHERE %1 IN (%2)")
                                .arg(bare.keyOf("g", t.goods.goodno), QStringList(inCodes.size(), "?").join(", ")),
                            inCodes))
                flags.emplace(row.value(0), row);
            Decimal quantity, amount, taxable, zeroRated;
            for (const BareSlipLine& line : lines) {
                const Decimal lineAmount = (line.quantity * line.price).rounded(decimals.amount);
                quantity += line.quantity;
                amount += lineAmount;
                const auto flag = flags.find(line.goodsCode);
                const bool known = flag != flags.end();
                if (!known || flag->second.value(1).toInt() == 0)
                    taxable += lineAmount;
                if (known && flag->second.value(2).toInt() == 1 && flag->second.value(4).toInt() == 0)
                    taxable -= (line.quantity * Decimal::parseLeading(flag->second.value(3))).rounded(decimals.amount);
                if (known && flag->second.value(5).toInt() == 1)
                    zeroRated += lineAmount;
            }
            const Decimal tax =
                ((taxable - zeroRated) * Decimal(5) * Decimal::fromScaled(1, 2)).rounded(decimals.amount);
            *boxes = {int(lines.size()), quantity, amount, tax, amount + tax, goods.value(1), int(lines.size())};
        });
        if (boxes->lines != 101)
            throw Error("The touch added no line");
        return ms;
    };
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

/// What a button of the goods grid shows and holds, as the menu's grid has it.
struct BareMenuButton {
    QString caption, goodsCode;
    int colour = 0, background = 0;
    QString font;
    Decimal price;
    bool visible = false;
};

/// The same paging by the engine's library alone: the kind's colour and font on the kind's index, and the page of ten
/// items after the last that the page before showed on the index of the menu, the kind and the line, each with its
/// goods' list price on the codes' index, in one statement; the first page on from the start reads the line of the last
/// row before it, passing over the rows before that on the index, and then the page after it the same way. Its
/// buttons get each item's name, code, colours, font and price, the menu's where the goods have none.
Repetition barePageMenuKind(BenchContext& context, int kind)
{
    std::shared_ptr<Bare> connection = Bare::open(context.sites.kept(context.small, "restaurant", addMenu));
    constexpr int buttons = 11, shown = buttons - 1;
    struct Paging {
        int pages = 0, page = 0;
        /// The line and row of the last item shown, after which the next page begins.
        QStringList last;
        std::vector<BareMenuButton> grid = std::vector<BareMenuButton>(buttons);
    };
    auto paging = std::make_shared<Paging>();
    return [connection, kind, paging](int repetition) {
        Bare& bare = *connection;
        const auto& g = restaurant::localTables().vxmmg;
        const auto& k = restaurant::localTables().vxmmk;
        const auto& goods = tiles::localTables().goods;
        if (repetition == 0 || (paging->page >= paging->pages && paging->pages > 2)) {
            paging->pages = restaurant::pageCount(kind == 1 ? 10'000 : 20, buttons);
            paging->page = std::max(1, paging->pages - 25);
            paging->last.clear();
        }
        return timed([&] {
            if (paging->page < paging->pages)
                ++paging->page;
            const QString columns =
                QString("SELECT m.goodname2, m.goodno, m.vxgcolor, m.vxgbcolor, m.vxgfont, m.listprice, "
                        "coalesce(d.listprice, 0), m.line_no, m.%1 FROM kd.vxmmg m LEFT JOIN kd.goods d ON %2 = %3 "
                        "WHERE %4 = ? AND m.kpkno = ?")
                    .arg(bare.rowId(), bare.keyOf("d", goods.goodno), bare.keyOf("m", g.goodno),
                         bare.keyOf("m", g.vxmno));
            const QString order = QString(" ORDER BY m.line_no, m.%1 LIMIT %2").arg(bare.rowId()).arg(shown);
            if (paging->last.isEmpty() && paging->page > 1) {
                // The first page on passes over the rows before it on the order's own columns, which the index
                // holds, and reads on from the last of them as each page after it does.
                const auto before = bare.query(
                    QString("SELECT m.line_no, m.%1 FROM kd.vxmmg m WHERE %2 = ? AND m.kpkno = ? ORDER BY m.line_no, "
                            "m.%1 LIMIT 1 OFFSET %3")
                        .arg(bare.rowId(), bare.keyOf("m", g.vxmno))
                        .arg(shown * (paging->page - 1) - 1),
                    {"B1", QString::number(kind)});
                if (!before.empty())
                    paging->last = before.front();
            }
            const auto rows =
                paging->last.isEmpty()
                    ? bare.query(columns + order, {"B1", QString::number(kind)})
                    : bare.query(columns +
                                     QString(" AND m.line_no >= ? AND (m.line_no > ? OR m.%1 > ?)").arg(bare.rowId()) +
                                     order,
                                 {"B1", QString::number(kind), paging->last.value(0), paging->last.value(0),
                                  paging->last.value(1)});
            const auto look = bare.query(
                QString(
                    "SELECT k.vxkcolor, k.vxkfont FROM kd.vxmmk k WHERE k.pkno = ? AND %1 = ? ORDER BY k.%2 LIMIT 1")
                    .arg(bare.keyOf("k", k.vxmno), bare.rowId()),
                {QString::number(kind), "B1"});
            const int kindColour = look.empty() ? 0 : look[0].value(0).toInt();
            const QString kindFont = look.empty() ? QString() : look[0].value(1);
            for (size_t n = 0; n < paging->grid.size(); ++n) {
                BareMenuButton& button = paging->grid[n];
                button = {};
                if (n >= rows.size())
                    continue;
                const QStringList& row = rows[n];
                const int colour = row.value(2).toInt();
                const Decimal listed = Decimal::parseLeading(row.value(6));
                button = {row.value(0),
                          row.value(1),
                          colour != 0 ? colour : kindColour,
                          row.value(3).toInt(),
                          row.value(4).isEmpty() ? kindFont : row.value(4),
                          listed.isZero() ? Decimal::parseLeading(row.value(5)) : listed,
                          true};
            }
            paging->last = rows.empty() ? QStringList() : QStringList{rows.back().value(7), rows.back().value(8)};
        });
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
                {"page-menu-kind", 21, [](Context& c) { return pageMenuKind(c, 1); },
                 [](Context& c) { return barePageMenuKind(c, 1); }, [](Context& c) { return pageMenuKind(c, 2); }},
                {"tile-touch", 21,
                 [](Context& c) { return tileTouch(c, c.large, amounts.tileGoods, amounts.storedSaleLines); },
                 [](Context& c) { return bareTileTouch(c, c.large, amounts.tileGoods, amounts.storedSaleLines); },
                 [](Context& c) { return tileTouch(c, c.small, 1'000, 1'000); }},
            },
    };
}

} // namespace kesta
