#include "restaurant_host/demo_menus.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/tile_tables.h"
#include "framework/screens/screens.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

struct Dish {
    const char* code;
    const char* name;
    int price;
};
// A dish's position, counted from 1, is its item key in menu D1, and other rows refer to it by
// number: 4 is the pork chop rice that gets sizes and groups, 8 the set meal. Reordering the list
// means changing those numbers too.
const Dish dishes[] = {{"VX001", "牛肉麵", 160},  {"VX002", "炸醬麵", 110},       {"VX003", "蝦仁炒飯", 130},
                       {"VX004", "排骨飯", 120},  {"VX005", "酸辣湯", 50},        {"VX006", "燙青菜", 40},
                       {"VX007", "珍珠奶茶", 55}, {"VX008", "商業午餐A套餐", 180}};
const char* const tastes[][2] = {{"T01", "加辣"}, {"T02", "去蔥"}, {"T03", "少鹽"}, {"T04", "加蛋"}};

// Sets only the columns named in `values`; the rest stay as a new Row has them. The caller's
// transaction decides when the row is committed.
void insertRow(Transaction& tx, const Table& table, const std::vector<Assignment>& values)
{
    Row row(table);
    for (const Assignment& value : values)
        row.set(*value.column, value.value);
    tx.insert(row);
}

// Takes red from the highest of the three bytes: 0xF5E6D3 splits into 245, 230 and 211 and comes
// out as "#f5e6d3", a form that style sheets accept. Bits above the lowest 24 are masked away.
QString rgb(int colour)
{
    return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF).name();
}

/// The menus without their goods, which the gallery's other screens see only once the full layout is shown.
void stockMenus(Database& db)
{
    prepareRestaurantTables(db);
    const RestaurantTables& t = localTables();
    // One item of D1 stands for the whole set, because all of it is committed together at the end.
    // A database with D1 items of its own is left alone in the same way.
    if (db.exists(from(t.vxmmg).where(t.vxmmg.vxmno == QString("D1"))))
        return;
    Transaction tx(db);
    const auto insert = [&tx](const Table& table, const std::vector<Assignment>& values) {
        insertRow(tx, table, values);
    };
    insert(t.vxmenu, {{t.vxmenu.vxmno, "D1"}, {t.vxmenu.vxmname, "麵飯類"}, {t.vxmenu.showmk, 1}});
    insert(t.vxmenu, {{t.vxmenu.vxmno, "D2"}, {t.vxmenu.vxmname, "飲料"}, {t.vxmenu.showmk, 1}});
    insert(t.vxmmk, {{t.vxmmk.vxmno, "D1"}, {t.vxmmk.pkno, 1}, {t.vxmmk.mkdname, "主餐"}, {t.vxmmk.line_no, 1}});
    int n = 0;
    for (const Dish& dish : dishes) {
        ++n;
        // The eighth dish alone is marked as a set meal, with a pakqty of 2 to match the two parts
        // of group S1 below.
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
        // The same dish goes into the two-level layout under the same number, so a key means the
        // same dish of D1 in both layouts.
        insert(t.vxmenui, {{t.vxmenui.vxmno, "D1"},
                           {t.vxmenui.pkno, n},
                           {t.vxmenui.goodname, dish.name},
                           {t.vxmenui.goodno, dish.code},
                           {t.vxmenui.saleprice, dish.price},
                           {t.vxmenui.tiindex, n},
                           {t.vxmenui.goodtype, setMeal ? 2 : 0}});
    }
    // The 8 in gpkno is the set meal's key from the loop above, and S1 links it to the parts
    // inserted next.
    insert(t.vxmmgp, {{t.vxmmgp.vxmno, "D1"},
                      {t.vxmmgp.kpkno, 1},
                      {t.vxmmgp.gpkno, 8},
                      {t.vxmmgp.gtstno, "S1"},
                      {t.vxmmgp.pkname, "附餐"},
                      {t.vxmmgp.line_no, 1}});
    // Only the first pair spells out its type; the braces after it are converted to that type.
    for (const auto& [pkno, name] : {std::pair(1, "紅茶"), {2, "布丁"}})
        insert(t.vxtstgi, {{t.vxtstgi.gtstno, "S1"},
                           {t.vxtstgi.pkno, pkno},
                           {t.vxtstgi.pkgoodname, name},
                           {t.vxtstgi.line_no, pkno}});
    // The same two parts for the two-level layout, tied to item 8 directly. Their prices come from
    // the key: 20 for the first, 40 for the second.
    for (const auto& [pkno, name] : {std::pair(1, "紅茶"), {2, "布丁"}})
        insert(
            t.vxtstg,
            {{t.vxtstg.vxmno, "D1"}, {t.vxtstg.pkno, 8}, {t.vxtstg.goodname, name}, {t.vxtstg.saleprice, 20 * pkno}});
    // Counts afresh for the tastes, whose prices alternate: T01 to T04 cost 0, 5, 0 and 5.
    n = 0;
    for (const auto& [code, name] : tastes)
        insert(t.taste, {{t.taste.tasteno, code}, {t.taste.taname, name}, {t.taste.taprice, 5 * (n++ % 2)}});
    tx.commit();
}

/// The dishes among the goods, whose prices the full layout shows.
void stockDishGoods(Database& db)
{
    const auto& goods = tiles::localTables().goods;
    Transaction tx(db);
    for (const Dish& dish : dishes) {
        // Checked dish by dish, not once for all, so goods already present keep their name and
        // price while missing ones are added.
        if (!db.exists(from(goods).where(goods.goodno == QString(dish.code))))
            insertRow(tx, goods,
                      {{goods.goodno, dish.code}, {goods.goodname, dish.name}, {goods.listprice, dish.price}});
    }
    tx.commit();
}

} // namespace

void stockDemoMenus(Database& db)
{
    stockMenus(db);
    stockDishGoods(db);
}

void stockDemoOptions(Database& db)
{
    stockMenus(db);
    const RestaurantTables& t = localTables();
    // `stockMenus` gives D2 a menu row but no kinds, so a kind of D2 shows that this second set
    // was committed before.
    if (db.exists(from(t.vxmmk).where(t.vxmmk.vxmno == QString("D2"))))
        return;
    Transaction tx(db);
    const auto insert = [&tx](const Table& table, const std::vector<Assignment>& values) {
        insertRow(tx, table, values);
    };
    // The kinds of the full layout beyond the main dishes; an item's key is its menu's, and its price its own, since
    // no goods stand for it.
    const struct {
        const char* menu;
        int kind;
        const char* name;
        std::vector<Dish> dishes;
    } kinds[] = {
        {"D1", 2, "湯品", {{"VX101", "貢丸湯", 35}, {"VX102", "餛飩湯", 45}, {"VX103", "味噌湯", 30}}},
        {"D1",
         3,
         "小菜",
         {{"VX111", "滷蛋", 15}, {"VX112", "豆干", 20}, {"VX113", "海帶", 20}, {"VX114", "皮蛋豆腐", 40}}},
        {"D2",
         1,
         "茶飲",
         {{"VX201", "紅茶", 30}, {"VX202", "綠茶", 30}, {"VX203", "烏龍茶", 35}, {"VX204", "冬瓜茶", 30}}},
        {"D2", 2, "果汁", {{"VX211", "柳橙汁", 60}, {"VX212", "西瓜汁", 60}}},
    };
    // The last item key used in each menu. Keys run on across the kinds of a menu: D1 already has
    // its eight dishes, so the soups get 9 to 11 and the side dishes 12 to 15, while D2 starts at
    // 1. The 8 must follow the length of `dishes`, or keys would collide or leave a gap.
    std::map<QString, int> keys{{"D1", 8}, {"D2", 0}};
    for (const auto& kind : kinds) {
        insert(t.vxmmk, {{t.vxmmk.vxmno, kind.menu},
                         {t.vxmmk.pkno, kind.kind},
                         {t.vxmmk.mkdname, kind.name},
                         {t.vxmmk.line_no, kind.kind}});
        // Unlike the key, the line number starts again at 1 in each kind.
        for (int line = 1; const Dish& dish : kind.dishes) {
            const int key = ++keys[kind.menu];
            insert(t.vxmmg, {{t.vxmmg.vxmno, kind.menu},
                             {t.vxmmg.kpkno, kind.kind},
                             {t.vxmmg.pkno, key},
                             {t.vxmmg.goodno, dish.code},
                             {t.vxmmg.goodname2, dish.name},
                             {t.vxmmg.listprice, dish.price},
                             {t.vxmmg.line_no, line++}});
            // The drinks are the two-level layout's second menu too.
            if (QString(kind.menu) == "D2")
                insert(t.vxmenui, {{t.vxmenui.vxmno, kind.menu},
                                   {t.vxmenui.pkno, key},
                                   {t.vxmenui.goodname, dish.name},
                                   {t.vxmenui.goodno, dish.code},
                                   {t.vxmenui.saleprice, dish.price},
                                   {t.vxmenui.tiindex, key}});
        }
    }

    // The pork chop rice comes in three sizes, with three taste groups and two set-meal groups.
    const auto offered = [&](const auto& table, int line, const std::vector<Assignment>& more) {
        // The columns that tie a row to item 4 of kind 1 in D1. The lambda is generic because the
        // size, taste-group and set-meal-group tables are different types that share these column
        // names.
        std::vector<Assignment> values{{table.vxmno, "D1"}, {table.kpkno, 1}, {table.gpkno, 4}, {table.line_no, line}};
        values.insert(values.end(), more.begin(), more.end());
        insert(table, values);
    };
    // The middle size costs 120, the same as the dish itself in `dishes`.
    for (int line = 1; const auto& [name, price] : {std::pair("小份", 100), {"中份", 120}, {"大份", 150}}) {
        offered(t.vxmmgs, line, {{t.vxmmgs.pkno, line}, {t.vxmmgs.sizename, name}, {t.vxmmgs.listprice, price}});
        ++line;
    }
    struct Choice {
        const char* name;
        int price;
    };
    // The order and number of items matter to the option screens, which touch buttons by position.
    // The nine items of G02 need a second page at five a page, and the seven of S2 at three; there
    // the first button is item 4, the coffee. Moving or removing an item changes what those
    // screens show as chosen.
    const struct {
        const char* group;
        const char* name;
        bool setMeal, onlyOne;
        std::vector<Choice> items;
    } groups[] = {
        {"G01", "辣度", false, true, {{"不辣", 0}, {"小辣", 0}, {"中辣", 0}, {"大辣", 0}}},
        {"G02",
         "配料",
         false,
         false,
         {{"加蛋", 10},
          {"加滷蛋", 15},
          {"加豆干", 10},
          {"加海帶", 10},
          {"加酸菜", 0},
          {"加蔥花", 0},
          {"加香菜", 0},
          {"加貢丸", 15},
          {"加肉燥", 20}}},
        {"G03", "飯量", false, true, {{"飯少", 0}, {"飯多", 5}}},
        {"S2",
         "附餐飲料",
         true,
         true,
         {{"紅茶", 0}, {"綠茶", 0}, {"奶茶", 10}, {"咖啡", 20}, {"柳橙汁", 25}, {"豆漿", 0}, {"檸檬紅茶", 10}}},
        {"S3", "附餐甜點", true, true, {{"布丁", 0}, {"仙草", 0}, {"愛玉", 0}, {"豆花", 10}}},
    };
    int tasteLine = 0, setMealLine = 0;
    for (const auto& group : groups) {
        insert(t.vxtst, {{t.vxtst.gtstno, group.group}, {t.vxtst.gtstname, group.name}});
        if (group.setMeal) {
            offered(t.vxmmgp, ++setMealLine, {{t.vxmmgp.gtstno, group.group}, {t.vxmmgp.pkname, group.name}});
            insert(t.vxtstg, {{t.vxtstg.gtstno, group.group}});
        } else {
            offered(t.vxmmgt, ++tasteLine, {{t.vxmmgt.gtstno, group.group}});
        }
        // Set-meal items and tastes live in different tables. The cast to their common base gives
        // the conditional a single type, so that one loop can fill either, with `caption()`
        // supplying the name column.
        const OptionItemTable& items = group.setMeal ? static_cast<const OptionItemTable&>(t.vxtstgi) : t.vxtstm;
        for (int line = 1; const Choice& item : group.items) {
            insert(items, {{items.gtstno, group.group},
                           {items.pkno, line},
                           {items.caption(), item.name},
                           {items.addprice, item.price},
                           {items.oneflag, group.onlyOne ? 1 : 0},
                           {items.line_no, line}});
            ++line;
        }
    }
    tx.commit();
}

// Fills buttons 1 and 2 and leaves the others as they are, so the grid must have at least two.
void putDemoMenus(ButtonGrid& grid, int background)
{
    for (const auto& [n, code, name] : {std::tuple(1, "D1", "麵飯類"), {2, "D2", "飲料"}}) {
        grid.button(n).pvxmenuno = code;
        grid.button(n).caption = name;
        grid.button(n).visible = true;
        grid.button(n).background = background;
    }
}

// The header declares `host` before `outside`, and members are built in that order, so the host
// exists when `outside` receives it. Keep the order when adding members.
Ordering::Ordering(Site& site, const GridSizes& sizes)
    : host(nullptr, sizes), outside(host, site.folder().resolve("temp"))
{
    host.header[outp_v.taxrate] = 5;
    host.state.lnTgbtn_default_color = 0xF5E6D3;
    host.state.lnTkbtn_default_color = 0xE0ECF8;
    host.state.lnTmbtn_default_color = 0xE8F5E9;
    // The set meal's parts, as its form chooses them.
    outside.setMeal = ScriptedChoice{.lRet = true,
                                     .pmemo = "," + selectionKey("S1", 1) + "    1," + selectionKey("S1", 2) + "    1",
                                     .pmemon = "紅茶,布丁"};
}

QGridLayout* buttonsOf(ButtonGrid& grid, int columns, const std::function<void(int)>& touch, QWidget* owner, bool whole)
{
    // Has no parent yet, and neither have the buttons put into it; the caller must install it in a
    // widget, which then owns them.
    auto* layout = new QGridLayout;
    layout->setAlignment(Qt::AlignLeft);
    for (int n = 1; n <= grid.count(); ++n) {
        const GridButton& button = grid.button(n);
        // A hidden button leaves its cell empty instead of moving the others up, since the cell is
        // worked out from the number.
        if (!button.visible)
            continue;
        auto* face = new QToolButton;
        face->setObjectName(grid.button(n).name);
        face->setFixedSize(128, 64);
        QString text = button.caption + (button.priceText.isEmpty() ? QString() : "\n" + button.priceText);
        if (whole && !button.noteText.isEmpty())
            text += "  " + button.noteText;
        if (whole && button.markShown)
            text = "✓ " + text;
        face->setText(text);
        // A chosen taste shows pressed, and so does a touched group.
        const bool pressed = button.pselect || (whole && button.sunken);
        face->setStyleSheet(QString("QToolButton { background: %1; border: %2; border-radius: 4px; }")
                                .arg(rgb(button.background), pressed ? "2px solid #2f6fb0" : "1px solid #9a9a9a"));
        // The connection holds its own copy of `touch`, and so whatever that captured. With
        // `owner` as context it also ends when the owner is destroyed.
        QObject::connect(face, &QToolButton::clicked, owner, [touch, n] { touch(n); });
        // Numbers start at 1 and cells at 0: with four columns, button 6 lands in row 1, column 1.
        layout->addWidget(face, (n - 1) / columns, (n - 1) % columns);
    }
    if (whole && grid.point1.visible) {
        // The paging control takes the last button's place.
        auto* paging = new QWidget;
        paging->setObjectName("point1");
        paging->setFixedSize(128, 64);
        auto* buttons = new QVBoxLayout(paging);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(2);
        for (const QString& caption : {grid.point1.backCaption, grid.point1.nextCaption}) {
            auto* step = new QPushButton(caption);
            QFont font = step->font();
            font.setBold(grid.point1.bold);
            if (!grid.point1.fontName.isEmpty())
                font.setFamily(grid.point1.fontName);
            step->setFont(font);
            buttons->addWidget(step);
        }
        // This is the cell of the last button too, such as row 0, column 5 for six buttons in six
        // columns. That button has to be hidden while the pager shows, or the two would overlap.
        layout->addWidget(paging, (grid.count() - 1) / columns, (grid.count() - 1) % columns);
    }
    return layout;
}

QWidget* gridPicture(const QString& title, ButtonGrid& grid, int columns)
{
    // The page is named only when there are several, so a grid that fits on one page keeps its
    // bare title.
    auto* box = new QGroupBox(
        grid.pages > 1 ? QString("%1　第 %2 頁，共 %3 頁").arg(title).arg(grid.page).arg(grid.pages) : title);
    box->setLayout(buttonsOf(
        grid, columns, [](int) {}, box, true));
    return box;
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
        // The order of the cells has to match the header labels above and the right-aligned
        // columns 0, 2 and 3, which are the line number, quantity and price.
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
    // Header, rows and the frame's two edges added up. An empty order still gets the height of one
    // row.
    slip->setMinimumHeight(slip->horizontalHeader()->sizeHint().height() +
                           slip->verticalHeader()->defaultSectionSize() * std::max(host.orderRows.size(), 1) +
                           2 * slip->frameWidth());
    const auto box = [&](Box which) { return host.box(which).toString(); };
    // Passing all texts in one `arg` call fills the markers in a single pass, so a percent sign
    // and digit inside an item name are not taken for a marker. Without the line count, %2 becomes
    // empty and leaves no gap.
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

void addOrdering(Registry& registry, const QString& id, const QString& caption, QWidget* (*make)(Screen&))
{
    // Captures copies, because the registry may run this after the caller's strings are gone. The
    // caption becomes, for example, "點餐品項 (gmenubtn)".
    registry.add(id, [=] {
        return Dialog{.caption = caption + " (" + id + ")", .form = Custom{make}, .foot = Dialog::Foot::Quit};
    });
}

} // namespace kesta::restaurant
