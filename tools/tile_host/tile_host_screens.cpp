#include "tile_host/tile_host_screens.h"

#include "controls/tiles/board_tile.h"
#include "controls/tiles/entry_tiles.h"
#include "controls/tiles/timed_tiles.h"
#include "framework/controls/layout.h"
#include "framework/screens/screens.h"
#include "platform/core/text.h"
#include "tile_host/test_tile_host.h"

#include <QtWidgets>

namespace kesta::tiles {

namespace {

struct Item {
    const char* code;
    const char* name;
    int price;
};
const Item items[] = {{"T001", "烏龍茶", 35},    {"T002", "紅茶拿鐵", 55},  {"T003", "綠茶", 30},
                      {"T004", "水果拼盤", 120}, {"T005", "運動毛巾", 150}, {"T006", "護腕", 90},
                      {"T007", "瑜珈墊", 680},   {"T008", "游泳圈", 250}};

/// The demonstration goods, in the local tables and their twins, unless they are there.
void stockDemoGoods(Database& db)
{
    prepareTileTables(db);
    for (const TileTables* t : {&localTables(), &twinTables()}) {
        if (db.exists(from(t->goods).where(t->goods.goodno == items[0].code)))
            continue;
        Transaction tx(db);
        for (const Item& item : items) {
            Row row(t->goods);
            row[t->goods.goodno] = item.code;
            row[t->goods.goodname] = item.name;
            row[t->goods.listprice] = Decimal(item.price);
            row[t->goods.tunitqty] = Decimal(30);
            row[t->goods.pointtype] = Decimal(2);
            row[t->goods.pointqty] = Decimal(item.price / 10);
            row[t->goods.wgprice] = Decimal(item.price);
            row[t->goods.wunit] = "斤";
            row[t->goods.unitp] = "次";
            tx.insert(row);
        }
        tx.commit();
    }
}

using TouchOf = std::function<void(const Site&, TileHost&, const Tile&)>;

/// A sales screen of that tile class: a grid of tiles, the slip, and the boxes that the tiles fill.
QWidget* counter(Screen& screen, const TouchOf& touch, bool sql, bool pictures, bool rental, bool weighing,
                 bool prices = true)
{
    Site& site = screen.site();
    stockDemoGoods(site.db());
    auto* body = new QWidget;
    auto host = std::make_shared<TestTileHost>(&site.db(), site.folder().resolve("temp"), site.today());
    host->overSql = sql;
    host->prices = prices;
    host->pictures = pictures;
    host->hasDigitDisplay = false;
    auto* tiles = new QGridLayout;
    auto* slip = new QTableWidget(0, 5);
    slip->setHorizontalHeaderLabels({"序", "貨號", "數量", "單價", "類"});
    slip->verticalHeader()->hide();
    slip->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* boxes = new QLabel;
    const auto show = [host, slip, boxes, rental, weighing] {
        const Rows& lines = rental ? host->rentalLines_ : host->lines;
        slip->setRowCount(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const Row& line = lines[i];
            const QStringList cells =
                rental ? QStringList{line[rentitem_v.line_no].toString(0), line[rentitem_v.goodno],
                                     line[rentitem_v.rentqty].toString(0), line[rentitem_v.saleprice].toString(0), ""}
                       : QStringList{line[opitem_v.line_no].toString(0), line[opitem_v.goodno],
                                     line[opitem_v.tradeqty].toString(2), line[opitem_v.saleprice].toString(0),
                                     line[opitem_v.okind]};
            for (int c = 0; c < cells.size(); ++c) {
                auto* cell = new QTableWidgetItem(cells[c]);
                if (c != 1 && c != 4)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                slip->setItem(i, c, cell);
            }
        }
        const auto box = [&](Box which) { return host->box(which).toString(); };
        if (weighing)
            boxes->setText(QString("貨號: %1    品名: %2    單位: %3    單價: %4    重量: %5    輸入: %6")
                               .arg(box(Box::Key), box(Box::Name), box(Box::WeightUnit), box(Box::PricePerWeight),
                                    box(Box::Amount), box(Box::InputMode)));
        else
            boxes->setText(QString("品名: %1    筆數: %2    數量: %3    金額: %4    稅額: %5    合計: %6")
                               .arg(box(Box::CurrentName), box(Box::LineCount), box(Box::TotalQuantity),
                                    box(Box::Amount), box(Box::Tax), box(Box::TotalWithTax)));
    };
    for (int n = 0; n < 8; ++n) {
        const Tile tile{items[n].code, items[n].name, {}, Decimal(items[n].price)};
        const TileLook look = refreshTile(tile, *host, {}, false);
        auto* face = new QToolButton;
        face->setObjectName("tile");
        face->setFixedSize(120, 72);
        face->setText((look.label || look.nameBox ? QString(items[n].name) : QString()) +
                      (look.price ? "\n$" + QString::number(items[n].price) : QString()));
        QObject::connect(face, &QToolButton::clicked, body, [&site, host, tile, touch, show] {
            touch(site, *host, tile);
            show();
        });
        tiles->addWidget(face, n / 4, n % 4);
    }
    // Some touches, so that the slip has lines to show.
    for (const int n : {0, 1, 0, 3})
        touch(site, *host, {items[n].code});
    show();
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(tiles);
    layout->addWidget(slip);
    layout->addWidget(boxes);
    return body;
}

void addCounter(Registry& registry, const QString& id, const QString& caption, TouchOf touch, bool sql = false,
                bool pictures = false, bool rental = false, bool weighing = false)
{
    registry.add(id, [=] {
        return Dialog{
            .caption = caption + " (" + id + ")",
            .form = Custom{[=](Screen& screen) { return counter(screen, touch, sql, pictures, rental, weighing); }},
            .foot = Dialog::Foot::Quit};
    });
}

TouchOf profiled(const TileProfile& profile)
{
    return [&profile](const Site& site, TileHost& host, const Tile& tile) { touch(site, host, tile, profile); };
}

} // namespace

void addTileHostScreens(Registry& registry)
{
    addCounter(registry, "thobj", "銷售品項", profiled(saleTile()));
    // Its second look: names under pictures, without prices.
    registry.add("thobj-2", [] {
        return Dialog{.caption = "銷售品項 (thobj)",
                      .form = Custom{[](Screen& screen) {
                          return counter(screen, profiled(saleTile()), false, true, false, false, false);
                      }},
                      .foot = Dialog::Foot::Quit};
    });
    addCounter(registry, "thobjs", "銷售品項 SQL", profiled(sqlSaleTile()), true);
    addCounter(registry, "thobjpr", "加工品項", profiled(processTile()));
    addCounter(registry, "thobjps", "抽成品項", profiled(commissionTile()), false, true);
    addCounter(registry, "thobjp", "單位品項", profiled(unitTile()));
    addCounter(registry, "thobjr", "租借品項", profiled(rentalTile()), false, false, true);
    addCounter(registry, "thobje", "秤重品項", touchWeighingTile, false, false, false, true);
    addCounter(registry, "thobjtax", "外幣品項", profiled(currencyTile()));
    addCounter(registry, "thobjmt", "計時品項", profiled(timedTile()));
    addCounter(registry, "thobjmp", "點數品項", profiled(pointTile()));
    registry.add("mgobj", [] {
        return Dialog{
            .caption = "租借看板 (mgobj)",
            .form = Horizontal{mgobj(boardTile({.goodsCode = "G1", .goodsName = "網球拍"})),
                               mgobj(boardTile({.goodsCode = "G2",
                                                .goodsName = "羽球拍",
                                                .memberCode = "M1",
                                                .memberName = "王小明",
                                                .dueDate = Date(2026, 3, 31),
                                                .isFree = false,
                                                .rgb = "255,148,40"})),
                               mgobj(boardTile({.goodsCode = "G3", .goodsName = "置物櫃鎖", .rgb = "255,148,40"})),
                               mgobj(boardTile({.placeholder = true}))},
            .foot = Dialog::Foot::Quit};
    });
}

} // namespace kesta::tiles
