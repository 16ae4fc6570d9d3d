#include "restaurant_host/menu_item_screens.h"

#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/ordering_grids.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/restaurant/tastes.h"
#include "controls/restaurant/two_level.h"
#include "controls/tiles/tile_tables.h"
#include "framework/screens/screens.h"
#include "restaurant_host/test_menu_item_host.h"
#include "restaurant_host/test_restaurant_host.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

struct Dish {
    const char* code;
    const char* name;
    int price;
};
const Dish dishes[] = {{"VX001", "牛肉麵", 160},  {"VX002", "炸醬麵", 110},       {"VX003", "蝦仁炒飯", 130},
                       {"VX004", "排骨飯", 120},  {"VX005", "酸辣湯", 50},        {"VX006", "燙青菜", 40},
                       {"VX007", "珍珠奶茶", 55}, {"VX008", "商業午餐A套餐", 180}};
const char* const tastes[][2] = {{"T01", "加辣"}, {"T02", "去蔥"}, {"T03", "少鹽"}, {"T04", "加蛋"}};

/// The demonstration menus in the local tables, unless they are there: a kind of the full layout and a menu of
/// the two-level one, the last dish a set meal of two parts.
void stockDemoMenus(Database& db)
{
    prepareRestaurantTables(db);
    const RestaurantTables& t = localTables();
    if (db.exists(from(t.vxmmg).where(t.vxmmg.vxmno == QString("D1"))))
        return;
    Transaction tx(db);
    const auto insert = [&](const Table& table, const std::vector<Assignment>& values) {
        Row row(table);
        for (const Assignment& value : values)
            row.set(*value.column, value.value);
        tx.insert(row);
    };
    insert(t.vxmenu, {{t.vxmenu.vxmno, "D1"}, {t.vxmenu.vxmname, "麵飯類"}, {t.vxmenu.showmk, 1}});
    insert(t.vxmenu, {{t.vxmenu.vxmno, "D2"}, {t.vxmenu.vxmname, "飲料"}, {t.vxmenu.showmk, 1}});
    insert(t.vxmmk, {{t.vxmmk.vxmno, "D1"}, {t.vxmmk.pkno, 1}, {t.vxmmk.mkdname, "主餐"}, {t.vxmmk.line_no, 1}});
    const auto& goods = tiles::localTables().goods;
    int n = 0;
    for (const Dish& dish : dishes) {
        ++n;
        const bool setMeal = n == 8;
        insert(t.vxmmg, {{t.vxmmg.vxmno, "D1"},
                         {t.vxmmg.kpkno, 1},
                         {t.vxmmg.pkno, n},
                         {t.vxmmg.goodno, dish.code},
                         {t.vxmmg.goodname2, dish.name},
                         {t.vxmmg.listprice, dish.price},
                         {t.vxmmg.line_no, n},
                         {t.vxmmg.pakmark, setMeal ? 1 : 0},
                         {t.vxmmg.pakqty, setMeal ? 2 : 0}});
        insert(t.vxmenui, {{t.vxmenui.vxmno, "D1"},
                           {t.vxmenui.pkno, n},
                           {t.vxmenui.goodname, dish.name},
                           {t.vxmenui.goodno, dish.code},
                           {t.vxmenui.saleprice, dish.price},
                           {t.vxmenui.tiindex, n},
                           {t.vxmenui.goodtype, setMeal ? 2 : 0}});
        if (!db.exists(from(goods).where(goods.goodno == QString(dish.code))))
            insert(goods, {{goods.goodno, dish.code}, {goods.goodname, dish.name}, {goods.listprice, dish.price}});
    }
    insert(t.vxmmgp, {{t.vxmmgp.vxmno, "D1"},
                      {t.vxmmgp.kpkno, 1},
                      {t.vxmmgp.gpkno, 8},
                      {t.vxmmgp.gtstno, "S1"},
                      {t.vxmmgp.pkname, "附餐"},
                      {t.vxmmgp.line_no, 1}});
    for (const auto& [pkno, name] : {std::pair(1, "紅茶"), {2, "布丁"}})
        insert(t.vxtstgi, {{t.vxtstgi.gtstno, "S1"},
                           {t.vxtstgi.pkno, pkno},
                           {t.vxtstgi.pkgoodname, name},
                           {t.vxtstgi.line_no, pkno}});
    for (const auto& [pkno, name] : {std::pair(1, "紅茶"), {2, "布丁"}})
        insert(
            t.vxtstg,
            {{t.vxtstg.vxmno, "D1"}, {t.vxtstg.pkno, 8}, {t.vxtstg.goodname, name}, {t.vxtstg.saleprice, 20 * pkno}});
    n = 0;
    for (const auto& [code, name] : tastes)
        insert(t.taste, {{t.taste.tasteno, code}, {t.taste.taname, name}, {t.taste.taprice, 5 * (n++ % 2)}});
    tx.commit();
}

struct Ordering {
    Ordering(Site& site)
        : host(nullptr, {.menus = 5, .kinds = 4, .goods = 9}), outside(host, site.folder().resolve("temp"))
    {
        stockDemoMenus(site.db());
        host.header[outp_v.taxrate] = 5;
        host.state.lnTgbtn_default_color = 0xF5E6D3;
        host.state.lnTkbtn_default_color = 0xE0ECF8;
        host.state.lnTmbtn_default_color = 0xE8F5E9;
        // The set meal's parts, as its form chooses them.
        outside.setMeal =
            ScriptedChoice{.lRet = true,
                           .pmemo = "," + selectionKey("S1", 1) + "    1," + selectionKey("S1", 2) + "    1",
                           .pmemon = "紅茶,布丁"};
    }
    TestRestaurantHost host;
    TestMenuItemHost outside;
};

QString rgb(int colour)
{
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF).name();
}

/// The buttons of a grid as the controls left them.
QGridLayout* buttonsOf(ButtonGrid& grid, int columns, const std::function<void(int)>& touch, QWidget* owner)
{
    auto* layout = new QGridLayout;
    layout->setAlignment(Qt::AlignLeft);
    for (int n = 1; n <= grid.count(); ++n) {
        const GridButton& button = grid.button(n);
        if (!button.visible)
            continue;
        auto* face = new QToolButton;
        face->setObjectName(grid.button(n).name);
        face->setFixedSize(128, 64);
        face->setText(button.caption + (button.priceText.isEmpty() ? QString() : "\n" + button.priceText));
        // A chosen taste shows pressed.
        face->setStyleSheet(
            QString("QToolButton { background: %1; border: %2; border-radius: 4px; }")
                .arg(rgb(button.background), button.pselect ? "2px solid #2f6fb0" : "1px solid #9a9a9a"));
        QObject::connect(face, &QToolButton::clicked, owner, [touch, n] { touch(n); });
        layout->addWidget(face, (n - 1) / columns, (n - 1) % columns);
    }
    return layout;
}

/// The order's lines and the boxes the buttons fill.
QWidget* orderView(TestRestaurantHost& host, bool lineCount)
{
    auto* view = new QWidget;
    auto* slip = new QTableWidget(host.orderRows.size(), 6);
    slip->setHorizontalHeaderLabels({"序", "品名", "數量", "單價", "類", "備註"});
    slip->verticalHeader()->hide();
    slip->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    slip->horizontalHeader()->setStretchLastSection(true);
    const auto& l = opitem_v;
    for (int i = 0; i < host.orderRows.size(); ++i) {
        const Row& line = host.orderRows[i];
        const QStringList cells{line[l.line_no].toString(0),   line[l.goodname2], line[l.tradeqty].toString(0),
                                line[l.saleprice].toString(0), line[l.okind],     line[l.rem]};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 2 || c == 3)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            slip->setItem(i, c, cell);
        }
    }
    // Tall enough for every line, so that none is hidden.
    slip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slip->setMinimumHeight(slip->horizontalHeader()->sizeHint().height() +
                           slip->verticalHeader()->defaultSectionSize() * std::max(host.orderRows.size(), 1) +
                           2 * slip->frameWidth());
    const auto box = [&](Box which) { return host.box(which).toString(); };
    auto* boxes = new QLabel(QString("品名: %1    %2數量: %3    金額: %4    合計: %5")
                                 .arg(box(Box::CurrentName),
                                      lineCount ? QString("筆數: %1    ").arg(box(Box::LineCount)) : QString(),
                                      box(Box::TotalQuantity), box(Box::Amount), box(Box::TotalWithTax)));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slip);
    layout->addWidget(boxes);
    return view;
}

/// The ordering screen of the full layout: the goods of a kind, some of them ordered.
QWidget* fullLayout(Screen& screen)
{
    Site& site = screen.site();
    auto ordering = std::make_shared<Ordering>(site);
    TestRestaurantHost& host = ordering->host;
    host.grid(Grid::Kind).button(1).pvxmenuno = "D1";
    host.grid(Grid::Kind).button(1).pvxkno = 1;
    touchKind(site, host, 1);
    ButtonGrid& goods = host.grid(Grid::Goods);
    for (int n = 1; n <= goods.count(); ++n)
        refreshMenuItem(site, goods.button(n));
    for (const int n : {1, 3, 1, 8})
        touchMenuItem(site, host, ordering->outside, n);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(buttonsOf(
        goods, 4, [&site, ordering](int n) { touchMenuItem(site, ordering->host, ordering->outside, n); }, body));
    layout->addWidget(orderView(host, true));
    return body;
}

/// The ordering screen of the two-level layout: the menus, the items of one, the tastes of the line.
QWidget* twoLevelLayout(Screen& screen)
{
    Site& site = screen.site();
    auto ordering = std::make_shared<Ordering>(site);
    TestRestaurantHost& host = ordering->host;
    ButtonGrid& menus = host.grid(Grid::Kind);
    for (const auto& [n, code, name] : {std::tuple(1, "D1", "麵飯類"), {2, "D2", "飲料"}}) {
        menus.button(n).pvxmenuno = code;
        menus.button(n).caption = name;
        menus.button(n).visible = true;
        menus.button(n).background = host.state.lnTkbtn_default_color;
    }
    touchTwoLevelMenu(site, host, 1);
    host.grid(Grid::Menu).page = 0;
    host.grid(Grid::Menu).pages = 1;
    for (const int n : {2, 8, 5})
        touchTwoLevelItem(site, host, ordering->outside, n);
    pageTastes(site, host, true);
    // A taste for the line last ordered.
    touchLineTaste(site, host, 1);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    const auto nothing = [](int) {};
    layout->addLayout(buttonsOf(menus, 4, nothing, body));
    layout->addLayout(buttonsOf(host.grid(Grid::Goods), 4, nothing, body));
    layout->addLayout(buttonsOf(host.grid(Grid::Menu), 4, nothing, body));
    layout->addWidget(orderView(host, false));
    return body;
}

void addOrdering(Registry& registry, const QString& id, const QString& caption, QWidget* (*make)(Screen&))
{
    registry.add(id, [=] {
        return Dialog{.caption = caption + " (" + id + ")", .form = Custom{make}, .foot = Dialog::Foot::Quit};
    });
}

} // namespace

void addMenuItemScreens(Registry& registry)
{
    addOrdering(registry, "gmenubtn", "點餐品項", fullLayout);
    addOrdering(registry, "tgmenubtn", "點餐品項 兩層", twoLevelLayout);
}

} // namespace kesta::restaurant
