/*
 * Builds a page of touchable table tiles and registers it under screen ids. Opening a screen runs
 * its form builder, which takes the host it was given, or stocks the demonstration data and makes
 * one. The host then fills its tiles from the database, and the page turns them into widgets. From
 * there the host holds the state: command buttons and tile touches act on it, and the page is
 * drawn afresh from its tiles and properties, a step that does not itself read the database.
 * Colours must be on the host before it fills its tiles, since a tile takes its background then.
 */
#include "restaurant_host/table_map_screens.h"

#include "framework/screens/dialog.h"
#include "framework/screens/screens.h"
#include "platform/db/typed_sql.h"
#include "restaurant_host/test_table_host.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

// Red sits in the lowest byte, the reverse of the #rrggbb order: 0x7FCCFF gives red 0xFF, green
// 0xCC and blue 0x7F, so #ffcc7f.
QColor colourOf(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QLabel* line(const QString& text, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // The labels lie on top of the tile's button; without this they would take the clicks meant
    // for it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QString("background: transparent; border: none;%1").arg(bold ? " font-weight: bold;" : ""));
    return label;
}

/// A tile as the map shows it: its body in the state's colour, its boxes, its time bar and its lights.
QToolButton* face(const TableTile& tile, QWidget* canvas)
{
    auto* button = new QToolButton(canvas);
    // The style sheet below selects the button by this name, which keeps the tile's background and
    // border off the labels inside it.
    button->setObjectName(tile.name());
    const int width = tile.place.width.toInt(), height = tile.place.height.toInt();
    button->setGeometry(tile.place.left.toInt(), tile.place.top.toInt(), width, height);
    button->setVisible(tile.visible);
    // A tile without a border width of its own still gets a thin grey edge.
    const QString border =
        tile.border.width > 0 ? QString("%1px solid %2").arg(tile.border.width).arg(colourOf(tile.border.colour).name())
                              : QString("1px solid #9e9e9e");
    // The three texts are filled in by one call, so a percent sign within one of them is not taken
    // for a later placeholder; the number then fills the fourth place.
    button->setStyleSheet(QString("QToolButton#%1 { background: %2; border: %3; border-radius: %4px; }")
                              .arg(tile.name(), colourOf(tile.background).name(), border)
                              .arg(tile.curvature));
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(0);
    QLabel* name = line(tile.nameCaption.trimmed(), button, true);
    QFont font = name->font();
    if (!tile.fontName.isEmpty())
        font.setFamily(tile.fontName);
    // Qt refuses a point size of 0 or less, which a tile without a font size could bring; 7 is the
    // smallest used.
    font.setPointSize(std::max(7, tile.fontSize));
    font.setBold(true);
    name->setFont(font);
    layout->addWidget(name);
    layout->addWidget(line(tile.intime.trimmed(), button));
    if (tile.inpnoShown)
        layout->addWidget(line(tile.inpno, button));
    if (tile.nowcondShown) {
        QLabel* state = line(tile.nowcond.trimmed(), button);
        // Colour 0 counts as "none set" and leaves the text in its default colour, so black cannot
        // be asked for as such.
        if (tile.nowcondColour != 0)
            state->setStyleSheet(
                QString("background: transparent; color: %1;").arg(colourOf(tile.nowcondColour).name()));
        layout->addWidget(state);
    }
    // Keeps the captions at the top; the bar below is placed by hand, outside the layout, in the
    // last pixels of the tile.
    layout->addStretch();
    // The bar runs on past the tile's end for a meal that has gone over its time; the map shows it up to the edge.
    auto* bar = new QFrame(button);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Scales a bar measured against the full width to the width less a margin of 4 on both sides.
    // On a tile 130 wide, 65 becomes 65 * 122 / 130 = 61, while 200 becomes 187 and is cut to 122.
    // The max keeps a tile of no width from dividing by zero.
    const int barWidth = std::min(width - 8, int(tile.barWidth.toInt() * (width - 8) / std::max(1, width)));
    bar->setGeometry(4, height - 7, barWidth, 4);
    bar->setStyleSheet(QString("background: %1; border: none;")
                           .arg(tile.notelight2  ? "#c62828"
                                : tile.notelight ? "#ef6c00"
                                                 : "#2e7d32"));
    // The lights are set from the right edge leftwards, the print mark first; one that is off
    // leaves no gap.
    int right = width - 6;
    for (const auto& [shown, mark, colour] :
         {std::tuple{tile.prnlight, "印", "#1565c0"}, std::tuple{tile.notelight2, "●", "#c62828"},
          std::tuple{tile.notelight, "●", "#ef6c00"}}) {
        if (!shown)
            continue;
        auto* light = new QLabel(mark, button);
        light->setAttribute(Qt::WA_TransparentForMouseEvents);
        light->setStyleSheet(QString("background: transparent; border: none; color: %1;").arg(colour));
        // The label is in no layout, so it must take its text's size here before its width is used
        // to place it.
        light->adjustSize();
        right -= light->width();
        light->move(right, 3);
        right -= 2;
    }
    return button;
}

// The state line looks a caption up by position, using the command number as the index, so the
// entries have to stay in the order of their numbers from 0 to 6.
const std::vector<std::pair<int, QString>> commands{
    {orderCommand, "點餐"}, {clearCommand, "清桌"}, {reserveCommand, "保留"},   {changeCommand, "換桌"},
    {splitCommand, "拆桌"}, {mergeCommand, "併桌"}, {settleCommand, "併桌結帳"}};

// Puts the command row, the tiles and the state line together. The handlers share ownership of the
// host, so it lives as long as the page; the screen is held by reference and has to outlive both
// the page and any use of the host's openScreen.
QWidget* map(Screen& screen, std::shared_ptr<TestTableHost> host, const QString& area, TileClass kind)
{
    Site& site = screen.site();
    auto* body = new QWidget;
    auto* canvas = new QFrame;
    canvas->setObjectName("tablectn");
    canvas->setFrameShape(QFrame::StyledPanel);
    auto* state = new QLabel;
    state->setObjectName("mapState");
    // A touch on a tile runs through the screen, which shows what fails; the map is drawn again after it.
    auto redraw = std::make_shared<std::function<void()>>();
    const auto draw = [redraw] { (*redraw)(); };
    *redraw = [&screen, &site, host, canvas, state, kind, weak = std::weak_ptr(redraw)] {
        // A redraw may come from a click on one of these very tiles, whose handler is still
        // running. Deleting it at once would destroy the button under its own signal, so Qt
        // removes it later, from the event loop.
        for (QToolButton* old : canvas->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            old->deleteLater();
        int right = 0, bottom = 0;
        for (const auto& [key, tile] : host->tiles) {
            QToolButton* button = face(tile, canvas);
            button->show();
            // The handler keeps the tile's key and not a reference to it, because the host may
            // clear and refill its tiles. The weak pointer keeps the drawing function from owning
            // itself through the copy it stores.
            QObject::connect(button, &QToolButton::clicked, canvas, [&screen, &site, host, kind, key, weak] {
                screen.act([&] { touchTable(site, *host, key, kind); });
                if (const auto again = weak.lock())
                    (*again)();
            });
            right = std::max(right, (tile.place.left + tile.place.width).toInt());
            bottom = std::max(bottom, (tile.place.top + tile.place.height).toInt());
        }
        // The tiles are in no layout, so the canvas has to be told its extent. The demonstration
        // area "A" reaches 430 + 130 = 560 across and 110 + 90 = 200 down, which asks for 570 by
        // 210.
        canvas->setMinimumSize(right + 10, bottom + 10);
        const TableMapProperties& p = host->props;
        state->setText(QString("命令: %1    已選: %2    %3")
                           .arg(commands.at(std::clamp(p.pcmdtype, 0, 6)).second,
                                p.ppklist.isEmpty() ? QString("-") : p.ppklist, host->lockText));
    };
    // Replaces whatever opener the host had. While it is set, the host's scripted logins are not
    // used.
    host->openScreen = [&screen](const QString& id) { return screen.open(id); };
    auto* bar = new QHBoxLayout;
    // A button group is exclusive by default, so choosing one command releases the one before.
    auto* group = new QButtonGroup(body);
    for (const auto& [command, caption] : commands) {
        // The area-row map offers just ordering, clearing and changing tables.
        if (kind == TileClass::AreaRows && command != orderCommand && command != clearCommand &&
            command != changeCommand)
            continue;
        auto* button = new QPushButton(caption);
        button->setObjectName("cmd" + QString::number(command));
        button->setCheckable(true);
        button->setChecked(host->props.pcmdtype == command);
        group->addButton(button);
        QObject::connect(button, &QPushButton::clicked, body, [host, command, draw] {
            host->props.pcmdtype = command;
            // Tables picked under the former command must not count towards the new one.
            host->props.ppklist.clear();
            draw();
        });
        bar->addWidget(button);
    }
    if (kind == TileClass::Table) {
        auto* lock = new QPushButton(lockCommand);
        lock->setObjectName("lock");
        QObject::connect(lock, &QPushButton::clicked, body, [host, draw] {
            // The same text serves as the button's caption and as the host's lock text, which the
            // state line shows.
            host->lockText = lockCommand;
            host->props.paddlock = true;
            draw();
        });
        bar->addWidget(lock);
    }
    bar->addStretch();
    // The host has to fill its tiles before the first drawing, which only turns existing tiles
    // into widgets. For area rows it lays out eight.
    if (kind == TileClass::Table)
        host->drawArea(site, area);
    else
        host->drawAreaRow(site, area, 8);
    draw();
    // The command buttons hold the drawing for as long as the map stands; the tiles only reach it.
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(bar);
    layout->addWidget(canvas, 1);
    layout->addWidget(state);
    return body;
}

/// The program's colours of the states, as a site keeps them.
void colour(TableMapProperties& p)
{
    // These must be set before the host draws an area: area rows take xemptycolor and xusecolor
    // directly, and dining tables pass the whole property set to stateColour.
    p.xemptycolor = 0xF5F5F5;
    p.xusecolor = 0x7FCCFF; // orange, as RGB numbers hold blue highest
    p.xpaycolor = 0xBDBDBD;
    p.xsavecolor = 0xF5D6B3; // light blue
}

/// The demonstration tables: area "A" with a table in each state, area "B" with a split table, and the second tile's
/// row of area "A"; unless they are there.
void stockDemoTables(Site& site)
{
    Database& db = site.db();
    // The tables must exist before they can be asked for rows.
    prepareDiningTables(db);
    const DiningTable& v = localDiningTables().vxtable;
    // One row of area "A" stands for the whole set, so a second opening adds nothing, to area "B"
    // and the area rows either.
    if (db.exists(from(v).where(v.areano == "A")))
        return;
    const QTime now = site.clock().now().time();
    // Counts back from the site's clock, so the meals look equally long whenever the map is
    // opened. The time wraps at midnight: at 00:30, 50 minutes ago is "23:40".
    const auto ago = [&](int minutes) { return now.addSecs(-60 * minutes).toString("HH:mm"); };
    struct Demo {
        int key;
        const char* number;
        const char* name;
        QString state, intime;
        int guests, amount, allowance, printed, colour;
        const char* merged;
    };
    // A6 is the one past its allowance, 100 minutes against 60. A7 is merged with A2 and repeats
    // its time, guests and amount. A8 is empty but has a colour of its own.
    const std::vector<Demo> demos{{1, "A1", "窗邊", "", "", 0, 0, 90, 0, 0, ""},
                                  {2, "A2", "包廂", "用餐中", ago(50), 4, 1280, 90, 0, 0, ""},
                                  {3, "A3", "吧台", "待結帳", ago(75), 2, 560, 90, 1, 0, ""},
                                  {4, "A4", "圓桌", "已結帳", ago(95), 6, 2400, 120, 1, 0, ""},
                                  {5, "A5", "包廂", "保留中", "", 0, 0, 90, 0, 0, ""},
                                  {6, "A6", "大廳", "用餐中", ago(100), 3, 870, 60, 0, 0, ""},
                                  {7, "A7", "大廳", "用餐中", ago(50), 4, 1280, 90, 0, 0, "A2"},
                                  {8, "A8", "露台", "", "", 0, 0, 90, 0, 0xC8E6C9, ""}};
    Transaction tx(db);
    for (const Demo& d : demos) {
        Row row(v);
        row[v.areano] = "A";
        row[v.pkno] = Decimal(d.key);
        row[v.line_no] = Decimal(d.key);
        row[v.tableno] = d.number;
        row[v.tablename] = d.name;
        row[v.tbtype] = Decimal(d.key % 2 == 0 ? 12 : 4);
        // Four tiles to a row, 10 apart: key 6 stands second in the second row, at left 10 + 140 =
        // 150 and top 10 + 100 = 110.
        row[v.tbleft] = Decimal(10 + 140 * ((d.key - 1) % 4));
        row[v.tbtop] = Decimal(10 + 100 * ((d.key - 1) / 4));
        row[v.tbwidth] = Decimal(130);
        row[v.tbheight] = Decimal(90);
        row[v.tbcolor] = Decimal(d.colour);
        row[v.usetime] = Decimal(d.allowance);
        row[v.nowcond] = d.state;
        row[v.intime] = d.intime;
        row[v.inpeople] = Decimal(d.guests);
        row[v.tamount] = Decimal(d.amount);
        row[v.prncond] = Decimal(d.printed);
        row[v.btableno] = d.merged;
        // 1 marks a merged table, here A7 alone; the split tables of area "B" carry 2, which is
        // what drawArea tests for.
        row[v.tablebind] = Decimal(QString(d.merged).isEmpty() ? 0 : 1);
        tx.insert(row);
    }
    // Area B: table B1 split into three, and a table beside them.
    for (const auto& [key, number, left, son] : {std::tuple{1, "B1", 10, 0}, std::tuple{2, "B1-1", 150, 1},
                                                 std::tuple{3, "B1-2", 290, 1}, std::tuple{4, "B2", 430, -1}}) {
        Row row(v);
        row[v.areano] = "B";
        row[v.pkno] = Decimal(key);
        row[v.line_no] = Decimal(key);
        row[v.tableno] = number;
        row[v.tablename] = "大廳";
        row[v.tbtype] = Decimal(8);
        row[v.usetime] = Decimal(90);
        // The place goes into both sets of columns, because drawArea reads the act ones for a
        // split table and the tb ones for the others.
        for (const NumberColumn* at : {&v.tbleft, &v.actleft})
            row[*at] = Decimal(left);
        for (const NumberColumn* at : {&v.tbtop, &v.acttop})
            row[*at] = Decimal(10);
        for (const NumberColumn* at : {&v.tbwidth, &v.actwidth})
            row[*at] = Decimal(130);
        for (const NumberColumn* at : {&v.tbheight, &v.actheight})
            row[*at] = Decimal(90);
        // B2 has -1 and stays an ordinary table. The three others are bound to key 1, table B1,
        // which has sonmark 0 itself while its two parts have 1.
        if (son >= 0) {
            row[v.tablebind] = Decimal(2);
            row[v.dpmark] = Decimal(1);
            row[v.sonmark] = Decimal(son);
            row[v.mpkno] = Decimal(1);
            row[v.mtableno] = "B1";
        }
        if (key == 1) {
            row[v.nowcond] = tableState::dining;
            row[v.intime] = ago(30);
            row[v.inpeople] = Decimal(8);
            row[v.tamount] = Decimal(3200);
        }
        tx.insert(row);
    }
    tx.commit();
    const AreaRowTable& rows = localAreaRows();
    // A site with a database URL keeps its tables in the schema "kesta"; without one they are in
    // "main".
    const bool pg = !site.location().url.isEmpty();
    const QString table = (pg ? "kesta." : "main.") + rows.name();
    // The values fill the placeholders in order. Tables 2 and 5 have an entry time and so show as
    // dining; table 7 has only a colour of its own. The numbered columns must exist, so the table
    // has to be made for at least seven tables.
    runSql(db,
           QString("INSERT INTO %1 (areano, usetime, ttime2, tmqty2, tamo2, ttime5, tmqty5, tamo5, tabcolor7) "
                   "VALUES ('A', 90, ?, 3, 640, ?, 2, 0, ?)")
               .arg(table),
           {ago(40), ago(85), Decimal(0xC8E6C9)});
}

} // namespace

// Only registers the screen; the host is made and the data touched when the form is built.
void addTableMap(Registry& registry, const QString& id, std::shared_ptr<TestTableHost> host, const QString& area,
                 TileClass kind)
{
    registry.add(id, [id, host, area, kind] {
        // The caption drops what follows the first dash, so "tablebtn-2" shows as "tablebtn".
        return Dialog{.caption = QString("餐桌配置 (%1)").arg(id.section(u'-', 0, 0)),
                      .form = Custom{[host, area, kind](Screen& screen) {
                          // A local copy, so a host made here is not kept for the next time: each
                          // building of the form starts with a new one, while a host passed in
                          // keeps its state.
                          auto shown = host;
                          if (!shown) {
                              stockDemoTables(screen.site());
                              shown = std::make_shared<TestTableHost>(&screen.site().db(),
                                                                      screen.site().folder().resolve("temp"));
                              colour(shown->props);
                          }
                          return map(screen, shown, area, kind);
                      }},
                      .foot = Dialog::Foot::Quit};
    });
}

// The null hosts put these screens on the demonstration data. The third reads area "A" from the
// area-row table, not from the dining tables the first one shows.
void addTableMapScreens(Registry& registry)
{
    addTableMap(registry, "tablebtn", nullptr, "A");
    addTableMap(registry, "tablebtn-2", nullptr, "B");
    addTableMap(registry, "qxtablebtn", nullptr, "A", TileClass::AreaRows);
}

} // namespace kesta::restaurant
