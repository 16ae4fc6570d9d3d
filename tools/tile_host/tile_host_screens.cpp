/*
 * Builds demonstration sales screens around item tiles and registers them, plus one board of
 * rental tiles that needs no slip. A sales screen is described as data in a `Counter`;
 * `addCounter` wraps it in a factory, so widgets, goods and pictures are made only when that
 * factory and its tabs run. For a look, `counter` stocks the goods, makes a scripted host, lays
 * out the tiles and then touches some of them in code. The host carries the result: touches work
 * on it, and the refresh callback reads its lines and boxes back into the slip and the label.
 * Looks have separate hosts, but share the site's database, settings and picture folder.
 */
#include "tile_host/tile_host_screens.h"

#include "controls/tiles/board_tile.h"
#include "controls/tiles/entry_tiles.h"
#include "controls/tiles/tile_faces.h"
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
    QColor colour;
};
// The order matters, since other code picks items by position. The first is the probe for goods
// already stocked, the second (T002) gets the making options, and the last goes without a picture.
// The touches in `counter` use positions 0, 1 and 3.
const Item items[] = {
    {"T001", "烏龍茶", 35, QColor(0x8d, 0x6e, 0x3f)},    {"T002", "紅茶拿鐵", 55, QColor(0xb0, 0x5a, 0x3a)},
    {"T003", "綠茶", 30, QColor(0x5b, 0x8c, 0x3e)},      {"T004", "水果拼盤", 120, QColor(0xe0, 0x8a, 0x1e)},
    {"T005", "運動毛巾", 150, QColor(0x2f, 0x6d, 0xb5)}, {"T006", "護腕", 90, QColor(0x6a, 0x4c, 0x9c)},
    {"T007", "瑜珈墊", 680, QColor(0x2e, 0x8b, 0x8b)}};

/// The demonstration goods, in the local tables and their twins, unless they are there.
void stockDemoGoods(Database& db)
{
    // This must come first, as the query below already reads the tables it makes.
    prepareTileTables(db);
    // The local tables and the twins are checked apart, so one set can be filled while the other
    // is left alone. T001 stands for its whole set: where it exists nothing is added or updated,
    // so a changed price or a new item does not reach a site that was stocked before.
    for (const TileTables* t : {&localTables(), &twinTables()}) {
        if (db.exists(from(t->goods).where(t->goods.goodno == items[0].code)))
            continue;
        // One transaction covers a set's goods and options. T001, the row that marks the set as
        // stocked, is thus committed together with the rest.
        Transaction tx(db);
        for (const Item& item : items) {
            Row row(t->goods);
            row[t->goods.goodno] = item.code;
            row[t->goods.goodname] = item.name;
            row[t->goods.listprice] = Decimal(item.price);
            row[t->goods.tunitqty] = Decimal(30);
            row[t->goods.pointtype] = Decimal(2);
            // Integer division drops the remainder: 35 gives 3 points and 55 gives 5. `counter`
            // repeats this sum, and the 30 above, for the figure on the tile, so change them
            // together.
            row[t->goods.pointqty] = Decimal(item.price / 10);
            row[t->goods.spec_] = "一般";
            row[t->goods.unit] = "份";
            row[t->goods.wgprice] = Decimal(item.price);
            row[t->goods.wunit] = "斤";
            row[t->goods.unitp] = "次";
            // The latte is made to order.
            row[t->goods.prmark] = Decimal(&item == &items[1] ? 1 : 0);
            tx.insert(row);
        }
        // Each option takes two rows joined by `mkno`: one ties it to the latte under a number,
        // the other holds its name. The `thobjpr` counter marks options by the same numbers, 1 and
        // 2.
        for (const auto& [key, code, name] : {std::tuple{1, "M1", "少冰"}, std::tuple{2, "M2", "半糖"}}) {
            Row option(t->prbitem);
            option[t->prbitem.goodno] = items[1].code;
            option[t->prbitem.mkno] = code;
            option[t->prbitem.pkno] = Decimal(key);
            tx.insert(option);
            Row making(t->makei);
            making[t->makei.mkno] = code;
            making[t->makei.mkname] = name;
            tx.insert(making);
        }
        tx.commit();
    }
}

/// A picture of the item in the folder, drawn when it is missing; the last item has none.
QString pictureOf(const QString& folder, const Item& item)
{
    // The test compares addresses, not codes, so `item` must be a reference into `items`; a copy
    // of the last item would get a picture.
    if (&item == &std::end(items)[-1])
        return {};
    const QString path = QDir(folder).filePath(QString(item.code) + ".png");
    // A file that exists is kept as it is. After a change to a colour or to the drawing, the old
    // picture stays until its file is deleted.
    if (!QFileInfo::exists(path)) {
        // `QImage::save` does not create folders, so the path is made first.
        QDir().mkpath(folder);
        QImage image(130, 94, QImage::Format_RGB32);
        // A new `QImage` holds uninitialised pixels, so the background must be filled before
        // anything is drawn.
        image.fill(item.colour.lighter(170));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.colour);
        // The disc spans 43 to 87 across and 8 to 52 down, which leaves the lower 42 of the 94
        // rows plain.
        painter.drawEllipse(QPoint(65, 30), 22, 22);
        // Painting has to be finished before the image is saved.
        painter.end();
        image.save(path);
    }
    return path;
}

/// How a host shows its tiles: `pshowpic` and `pshowpri`.
struct Look {
    QString title;
    bool pictures = false, prices = true;
};
const std::vector<Look> saleLooks{{"名稱與價格", false, true}, {"圖片與價格", true, true}, {"圖片", true, false}};

/// A counter of one tile class: its looks, the slip's columns beyond the common ones, and the boxes it fills.
struct Counter {
    QString id, caption;
    /// None for the weighing tile, which has no profile.
    const TileProfile* profile = nullptr;
    std::vector<Look> looks = saleLooks;
    // The pointers are kept by the refresh callback for as long as a screen lives, so they must
    // point into the global table objects, never into a local copy.
    std::vector<std::pair<QString, const Column*>> columns = {{"類", &opitem_v.okind}};
    std::vector<std::pair<QString, Box>> boxes = {{"品名", Box::CurrentName},   {"筆數", Box::LineCount},
                                                  {"數量", Box::TotalQuantity}, {"金額", Box::Amount},
                                                  {"稅額", Box::Tax},           {"合計", Box::TotalWithTax}};
    bool sql = false;
    /// The weighing tile's host fills entry boxes and keeps no slip.
    bool slip = true;
    QString invoiceKind = "三聯";
    /// Settings that the touches of the screen's making read, and what the slip holds before them.
    std::vector<std::pair<setting::Mark, char>> marks = {};
    // May be empty; `counter` tests it before the call, because calling an empty `std::function`
    // throws.
    std::function<void(TestTileHost&)> prepare = {};
};

QString shown(const Value& value)
{
    return value.toString();
}

/// A sales screen of that tile class in one look: a grid of tiles, the slip, and the boxes that the tiles fill.
QWidget* counter(Screen& screen, const Counter& shape, const Look& look)
{
    Site& site = screen.site();
    stockDemoGoods(site.db());
    const QString folder = site.folder().resolve("temp");
    // Shared, because the refresh callback keeps the host after this function returns. The site's
    // own database also serves as the SQL connection: the twins were stocked there, so the SQL
    // screens need no server. The host keeps only a pointer to it, so the database must outlive
    // the host.
    auto host = std::make_shared<TestTileHost>(&site.db(), folder, site.today());
    host->overSql = shape.sql;
    host->prices = look.prices;
    host->pictures = look.pictures;
    // `digitDisplay()` now returns null, so the tiles have no digit display to write to.
    host->hasDigitDisplay = false;
    // False too when there is no profile, as with the weighing tile. It decides which of the
    // host's two slips the refresh reads.
    const bool rental = shape.profile && shape.profile->rentalSlip;
    const TileProfile* profile = shape.profile;

    // The control that holds the tiles, with its own label.
    auto* holder = new QWidget;
    holder->setObjectName("tiles");
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    auto* caption = new QLabel(shape.caption);
    caption->setObjectName(member::holderLabel);
    grid->addWidget(caption, 0, 0, 1, 4);
    std::vector<std::shared_ptr<Tile>> tiles;
    for (const Item& item : items)
        tiles.push_back(
            std::make_shared<Tile>(Tile{item.code, item.name, pictureOf(folder + "/tiles", item), Decimal(item.price),
                                        Decimal(profile && profile->extra == Extra::Points ? item.price / 10 : 30)}));
    // An empty place, as a host pages to the end of its goods.
    tiles.push_back(std::make_shared<Tile>());
    // Row 0 belongs to the caption, so tiles start in row 1, four to a row: n = 5 lands in row 2,
    // column 1. Seven items and the empty place fill two rows exactly.
    for (int n = 0; n < int(tiles.size()); ++n) {
        const Element tile = profile ? itemTile(*profile, tiles[n], host) : weighingTile(tiles[n], host);
        grid->addWidget(whole(tile.make(screen)), 1 + n / 4, n % 4);
    }

    // Stays null for a counter without a slip; the refresh and the final layout both test for
    // that.
    QTableWidget* slip = nullptr;
    if (shape.slip) {
        // The four fixed columns are counted again in the refresh, in the order of its cells and
        // in `c < 4` and `c - 4`. A fifth fixed column must be added in all those places.
        slip = new QTableWidget(0, 4 + int(shape.columns.size()));
        QStringList heads{"序", "貨號", "數量", "單價"};
        for (const auto& [head, column] : shape.columns)
            heads << head;
        slip->setHorizontalHeaderLabels(heads);
        slip->verticalHeader()->hide();
        slip->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        slip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    auto* boxes = new QLabel;
    boxes->setObjectName("boxes");
    // The lists are copied, so the callback does not depend on `shape`, and the copied `host`
    // keeps the host alive. The two widgets are plain pointers, so the callback must not run once
    // they are deleted.
    screen.onRefresh([host, slip, boxes, rental, columns = shape.columns, shownBoxes = shape.boxes] {
        QStringList texts;
        for (const auto& [caption, box] : shownBoxes)
            texts << caption + ": " + shown(host->box(box));
        boxes->setText(texts.join("    "));
        // The boxes are written before this return, since a counter without a slip still has them
        // to show.
        if (!slip)
            return;
        const Rows& lines = rental ? host->rentalLines_ : host->lines;
        slip->setRowCount(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const Row& line = lines[i];
            // Rental lines come from another table with its own columns, so each kind reads its
            // cells through its own table object.
            QStringList cells =
                rental ? QStringList{line[rentitem_v.line_no].toString(0), line[rentitem_v.goodno],
                                     line[rentitem_v.rentqty].toString(0), line[rentitem_v.saleprice].toString(0)}
                       : QStringList{line[opitem_v.line_no].toString(0), line[opitem_v.goodno],
                                     line[opitem_v.tradeqty].toString(2), line[opitem_v.saleprice].toString(0)};
            for (const auto& [head, column] : columns)
                cells << shown(line.value(*column));
            // Of the fixed cells only 1, the goods code, stays on the left. Later cells go by the
            // type of their value: c = 5 looks at `columns[1]`, and a decimal there goes to the
            // right.
            for (int c = 0; c < cells.size(); ++c) {
                auto* cell = new QTableWidgetItem(cells[c]);
                // Numbers to the right.
                const bool number = c < 4 ? c != 1 : line.value(*columns[c - 4].second).is<Decimal>();
                if (number)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the cell and deletes the one it replaces, so
                // repeated refreshes do not pile up items.
                slip->setItem(i, c, cell);
            }
        }
        // The whole slip shows, with room for a few more lines.
        slip->setMinimumHeight(slip->horizontalHeader()->sizeHint().height() + 2 * slip->frameWidth() +
                               slip->verticalHeader()->defaultSectionSize() * std::max(int(lines.size()) + 1, 5));
    });
    // Some touches, so that the slip has lines to show, under the class's settings, which other screens read too.
    host->setBox(Box::InvoiceKind, shape.invoiceKind);
    // Runs before the touches, which may need the header fields and scripted answers it sets.
    if (shape.prepare)
        shape.prepare(*host);
    Settings& settings = site.settings();
    // The old values are read before each change and put back after the touches. A mark may appear
    // only once in `marks`: the values go back in the same order, so a second entry would restore
    // the first entry's value instead of the site's.
    std::vector<std::pair<setting::Mark, char>> before;
    for (const auto& [mark, value] : shape.marks) {
        before.emplace_back(mark, settings[mark]);
        settings.set(mark, value);
    }
    // Touches T001, T002, T001 again and T004, so the same goods come up twice with another item
    // between them. The empty place at index 7 is left out.
    for (const int n : {0, 1, 0, 3}) {
        if (profile)
            touch(site, *host, *tiles[n], *profile);
        else
            touchWeighingTile(site, *host, *tiles[n]);
    }
    // From here on the site's own settings hold again, also for touches made by hand on the
    // finished screen.
    for (const auto& [mark, value] : before)
        settings.set(mark, value);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(holder);
    if (slip)
        layout->addWidget(slip);
    layout->addWidget(boxes);
    // `body` has no parent yet, so the caller must place it; the layout has already made the
    // holder, the slip and the boxes its children.
    return body;
}

void addCounter(Registry& registry, Counter shape)
{
    // Copied before `shape` is moved from below, after which its `id` could no longer be relied
    // on.
    const QString id = shape.id;
    // The factory can run many times, so the description is const and shared. Each page's lambda
    // holds the pointer as well, which keeps the description alive after the factory has returned.
    registry.add(id, [shape = std::make_shared<const Counter>(std::move(shape))] {
        std::vector<Tab> pages;
        for (const Look& look : shape->looks)
            pages.push_back(
                {look.title, Custom{[shape, look](Screen& screen) { return counter(screen, *shape, look); }}});
        // A single look is shown without tabs, and its title then appears nowhere; `thobjmt` and
        // `thobjmp` are such cases.
        Element form = pages.size() == 1 ? pages[0].content : Element(Tabs(pages));
        return Dialog{.caption = shape->caption + " (" + shape->id + ")", .form = form, .foot = Dialog::Foot::Quit};
    });
}

} // namespace

void addTileHostScreens(Registry& registry)
{
    // This must stay a reference. The addresses taken through `l` are kept in the registry after
    // this function ends, and with a copy they would dangle.
    const auto& l = opitem_v;
    addCounter(registry, {.id = "thobj", .caption = "銷售品項", .profile = &saleTile()});
    // `.sql` makes the host report that it works over SQL; the profile must be the matching one,
    // as nothing ties the two together.
    addCounter(registry, {.id = "thobjs",
                          .caption = "銷售品項 SQL",
                          .profile = &sqlSaleTile(),
                          .columns = {{"金額", &l.gamount}},
                          .sql = true});
    addCounter(registry, {.id = "thobjpr",
                          .caption = "加工品項",
                          .profile = &processTile(),
                          .columns = {{"組", &l.bpkno}, {"類", &l.okind}, {"選項", &l.goodname2}, {"說明", &l.rem}},
                          .prepare = [](TestTileHost& host) {
                              // The form takes both options of the latte, one with a word for the kitchen.
                              host.processMarks = {{1, "去冰"}, {2, ""}};
                              // The answer is scripted in advance because the latte is touched
                              // while the screen is being built, when nobody can fill in a form.
                              host.processAnswer = ProcessChoice{1, 60, {}, {}};
                          }});
    addCounter(
        registry,
        {.id = "thobjr", .caption = "租借品項", .profile = &rentalTile(), .columns = {{"單位", &rentitem_v.unitp}}});
    addCounter(
        registry,
        {.id = "thobjps", .caption = "抽成品項", .profile = &commissionTile(), .columns = {{"金額", &l.gamount}}});
    addCounter(
        registry,
        {.id = "thobjp", .caption = "單位品項", .profile = &unitTile(), .columns = {{"換算數量", &l.wtradeqty}}});
    // A list given here replaces the default of `Counter` entirely and adds nothing to it, so this
    // counter shows no 品名 or 筆數 box. The currency and its rate belong in the header before the
    // first touch, hence `prepare`.
    addCounter(registry, {.id = "thobjtax",
                          .caption = "外幣品項",
                          .profile = &currencyTile(),
                          .columns = {{"外幣單價", &l.oprice}, {"外幣金額", &l.oamount}},
                          .boxes = {{"幣別金額", Box::CurrentLine},
                                    {"外幣金額", Box::ForeignAmount},
                                    {"金額", Box::Amount},
                                    {"稅額", Box::Tax},
                                    {"合計", Box::TotalWithTax}},
                          .invoiceKind = "應稅",
                          .marks = {{{2, 340}, '1'}, {{2, 344}, '1'}, {{1, 278}, '0'}},
                          .prepare = [](TestTileHost& host) {
                              host.header[outp_v.curtype] = "USD";
                              host.header[outp_v.exrate] = Decimal(30);
                          }});
    // With no profile, `counter` takes the weighing versions of the tile and of the touch.
    // `Box::Amount`, a sum of money on the other screens, is shown here as the weight. The looks
    // are the default three, so this screen still has tabs.
    addCounter(registry, {.id = "thobje",
                          .caption = "秤重品項",
                          .columns = {},
                          .boxes = {{"貨號", Box::Key},
                                    {"品名", Box::Name},
                                    {"規格", Box::ItemSize},
                                    {"單位", Box::WeightUnit},
                                    {"單價", Box::PricePerWeight},
                                    {"重量", Box::Amount},
                                    {"輸入", Box::InputMode}},
                          .slip = false});
    // `Box::TotalQuantity` appears under the caption for time here, and under the one for points
    // in the next counter; only the caption differs, the box is the same.
    addCounter(registry, {.id = "thobjmt",
                          .caption = "計時品項",
                          .profile = &timedTile(),
                          .looks = {{"計時"}},
                          .columns = {{"時間", &l.tunitqty}},
                          .boxes = {{"品名", Box::CurrentName},
                                    {"筆數", Box::LineCount},
                                    {"時間", Box::TotalQuantity},
                                    {"小時", Box::TotalInHours},
                                    {"金額", Box::Amount},
                                    {"合計", Box::TotalWithTax}}});
    addCounter(registry, {.id = "thobjmp",
                          .caption = "點數品項",
                          .profile = &pointTile(),
                          .looks = {{"點數"}},
                          .columns = {{"點數", &l.pointqty}},
                          .boxes = {{"品名", Box::CurrentName},
                                    {"筆數", Box::LineCount},
                                    {"點數", Box::TotalQuantity},
                                    {"金額", Box::Amount},
                                    {"合計", Box::TotalWithTax}}});
    // Registered directly, since these boards take fixed data and use no host, goods table or
    // refresh. The five differ in which fields are given: goods alone, a member with a due date, a
    // colour alone, a member without name or date, and a bare placeholder. Designated fields must
    // keep the order of their declaration, or the code does not compile.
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
                               mgobj(boardTile({.goodsCode = "G4",
                                                .goodsName = "籃球",
                                                .memberCode = "M2",
                                                .isFree = false,
                                                .placeholder = true})),
                               mgobj(boardTile({.placeholder = true}))},
            .foot = Dialog::Foot::Quit};
    });
}

} // namespace kesta::tiles
