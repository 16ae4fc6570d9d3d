/*
 * Plays the screen that holds the dining-table tiles. Drawing an area reads its rows, from the
 * local tables or their SQL twins as psqlquery says, and replaces the host's tiles with new ones;
 * the tile controls then find them by key and call back to open logins, take orders or split a
 * table. Those calls are noted and answered from scripts. The tables have to be prepared before an
 * area is drawn.
 */
#include "restaurant_host/test_table_host.h"

#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/db/structure.h"

namespace kesta::restaurant {

// The dining tables have a fixed declaration, but an area row has a group of columns for each
// table, so its structure is built here to the length asked for.
void prepareDiningTables(Database& db, int areaTables)
{
    for (const DiningTables* set : {&localDiningTables(), &twinDiningTables()}) {
        for (const Table* table : set->all())
            ensureTable(db, *table);
    }
    for (const AreaRowTable* declared : {&localAreaRows(), &twinAreaRows()}) {
        StoredTable table(declared->container(), declared->name());
        table.addColumn("areano", ColumnType::Text, 10, 0);
        table.addColumn("usetime", ColumnType::Number, 5, 0);
        // Numbering starts at 1, as areas count their tables: the first group is ttime1, tmqty1,
        // tamo1 and tabcolor1.
        for (int k = 1; k <= areaTables; ++k) {
            const QString n = QString::number(k);
            table.addColumn("ttime" + n, ColumnType::Text, 5, 0);
            table.addColumn("tmqty" + n, ColumnType::Number, 5, 0);
            table.addColumn("tamo" + n, ColumnType::Number, 14, 4);
            table.addColumn("tabcolor" + n, ColumnType::Number, 10, 0);
            // Only the SQL twin records a user for each table.
            if (declared == &twinAreaRows())
                table.addColumn("opuser" + n, ColumnType::Text, 20, 0);
        }
        ensureTable(db, table);
    }
}

TestTableHost::TestTableHost(Database* sql, QString folder)
    : layout(localDiningTables().vxtable), sql_(sql), folder_(std::move(folder))
{
}

// Fills the tiles from one row per table. With psqlquery set, a host without an SQL connection
// throws before the old tiles are cleared.
void TestTableHost::drawArea(const Site& site, const QString& area)
{
    props.pnowareano = area;
    const DiningTable& v = props.psqlquery ? twinDiningTables().vxtable : localDiningTables().vxtable;
    const Reader& db = props.psqlquery ? static_cast<const Reader&>(sqlDatabase()) : site.db();
    // Ends the life of the former tiles; a pointer or reference to one must not be kept across a
    // drawing.
    tiles.clear();
    const Rows rows = db.rows(from(v).where(v.areano == area).orderBy({v.line_no, v.pkno}));
    // The layout keeps the local table's structure, whichever side the rows come from.
    layout = Rows(localDiningTables().vxtable);
    for (const Row& row : rows) {
        layout.add(row);
        TableTile& tile = addTile(row[v.pkno].toInt());
        tile.pnowtableno = row[v.tableno];
        tile.pusetime = row[v.usetime].toInt();
        tile.pbtableno = row[v.btableno];
        tile.ptablebind = row[v.tablebind].toInt();
        tile.pnowcond = row[v.nowcond];
        // A split table is drawn at its act place and captioned by number alone, as "B1-1";
        // another uses its tb place and adds its name, as "A1 窗邊".
        const bool split = tile.ptablebind == 2;
        drawTile(tile,
                 split ? Place{row[v.acttop], row[v.actleft], row[v.actwidth], row[v.actheight]}
                       : Place{row[v.tbtop], row[v.tbleft], row[v.tbwidth], row[v.tbheight]},
                 row[v.tbtype].toInt(), row[v.tbcolor].toInt(), row[v.tbfont]);
        tile.nameCaption = row[v.tableno] + (split ? QString() : " " + row[v.tablename]);
        tile.intime = row[v.intime];
        tile.inpno = amountText(site, row[v.inpeople].toInt(), row[v.tamount], tile.pnowcond);
        tile.nowcond = tile.pnowcond;
        // The table's own colour goes along with the state, for stateColour to choose between
        // them.
        tile.background = stateColour(props, tile.pnowcond, row[v.tbcolor].toInt());
        applyTimeBar(site, tile, tile.intime, tile.pusetime, row[v.prncond].toInt() == 1);
    }
}

// Fills `count` tiles from the single row of the area, where table k has the columns ending in k.
void TestTableHost::drawAreaRow(const Site& site, const QString& area, int count)
{
    props.pnowareano = area;
    const AreaRowTable& declared = props.psqlquery ? twinAreaRows() : localAreaRows();
    const Reader& db = props.psqlquery ? static_cast<const Reader&>(sqlDatabase()) : site.db();
    tiles.clear();
    // The number of column groups differs between databases, so the columns are taken from the
    // table as it is stored. It must exist and have areano, which the query below relies on.
    StoredTable stored(declared.container(), declared.name());
    for (const StoredTable& table : storedTables(db, declared.container())) {
        if (table.name() == declared.name()) {
            for (const ColumnRef column : table.columns())
                stored.addColumn(column->name(), column->type(), column->width(), column->decimals());
        }
    }
    const auto row = db.first(from(stored).where(*stored.column(u"areano") == area));
    for (int k = 1; k <= count; ++k) {
        TableTile& tile = addTile(k);
        tile.pnowtableno = area + QString::number(k);
        // Top comes before left. Four tiles to a row: k = 6 gives top 10 + 90 = 100 and left 10 +
        // 130 = 140.
        drawTile(tile, {Decimal(10 + 90 * ((k - 1) / 4)), Decimal(10 + 130 * ((k - 1) % 4)), Decimal(120), Decimal(80)},
                 10, 0, {});
        tile.nameCaption = tile.pnowtableno;
        const AreaRowColumns c = areaRowColumns(stored, k);
        // An area without a row, or a table beyond the stored columns, reads as an empty value, so
        // its tile is drawn as a free table.
        const auto value = [&](const Column* column) { return row && column ? row->value(*column) : Value(); };
        tile.intime = value(c.ttime).toString();
        // The entry time alone decides whether a table is dining; a time of blanks counts as none.
        const bool dining = !tile.intime.trimmed().isEmpty();
        tile.pnowcond = tile.nowcond = dining ? QString(tableState::dining) : QString();
        tile.inpno = QString::number(value(c.tmqty).toNumber().toInt()) + "人";
        const int own = value(c.tabcolor).toNumber().toInt();
        // Dining wins over the table's own colour, which wins over the colour for empty; an own
        // colour of 0 means none.
        tile.background = dining ? props.xusecolor : own > 0 ? own : props.xemptycolor;
    }
}

// Looks without adding, so an unknown key gives null and leaves the map as it was.
TableTile* TestTableHost::tile(int key)
{
    const auto found = tiles.find(key);
    return found == tiles.end() ? nullptr : &found->second;
}

TableTile& TestTableHost::addTile(int key)
{
    // Adds the tile or returns the one already there, so two rows with the same key would share a
    // tile, the later one drawn over the first.
    TableTile& tile = tiles[key];
    tile.ppkno = key;
    return tile;
}

// A set openScreen takes precedence. Otherwise the scripted logins are used up in turn, and an
// empty queue answers as no result.
std::optional<Result> TestTableHost::open(const QString& id)
{
    loginForms << id;
    if (openScreen)
        return openScreen(id);
    if (logins.empty())
        return std::nullopt;
    auto login = logins.front();
    logins.pop_front();
    return login;
}

void TestTableHost::takeOrder(const OrderOpening& opening)
{
    // Noted before the callback, which can therefore already see this order in the list.
    orders.push_back(opening);
    if (whileOrdering)
        whileOrdering(opening);
}

bool TestTableHost::splitTable(const SplitOpening& opening, Rows& work)
{
    splits.push_back(opening);
    // Without a layout the split counts as cancelled and `work` stays untouched; with one, its
    // rows are added after those already there.
    if (!splitLayout)
        return false;
    for (const Row& row : *splitLayout)
        work.add(row);
    return true;
}

Database& TestTableHost::sqlDatabase()
{
    if (!sql_)
        throw Error("這個畫面沒有SQL連線");
    return *sql_;
}

// Makes a row for a scripted split layout: a part of 90 by 60 with an allowance of 90, the caller
// giving its number, place and seats.
Row splitPart(const QString& tableno, int left, int top, int seats)
{
    const DiningTable& v = localDiningTables().vxtable;
    Row row(v);
    row[v.tableno] = tableno;
    row[v.tbleft] = Decimal(left);
    row[v.tbtop] = Decimal(top);
    row[v.tbwidth] = Decimal(90);
    row[v.tbheight] = Decimal(60);
    row[v.tbpamt] = Decimal(seats);
    row[v.usetime] = Decimal(90);
    return row;
}

} // namespace kesta::restaurant
