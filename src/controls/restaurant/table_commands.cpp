/*
 * Carries out the table map commands that move an open order to another table, split a table or
 * undo the split, and pick tables for a merge. Commands that need several touches keep their
 * progress in the host's properties: a change of table remembers its first tile there until the
 * second touch, and a merge collects its main table and the added keys. A successful pick leaves
 * both the command and the stopped timer as they are, while a finished change or split returns the
 * map to ordering. Rows are written first, and the tiles are redrawn for them only once the
 * transaction has committed.
 */
#include "controls/restaurant/table_commands.h"

#include "framework/library/prompter.h"
#include "framework/library/setting_catalogue.h"
#include "framework/library/site.h"

#include <deque>

namespace kesta::restaurant {

namespace {

constexpr setting::Switch compactSplitTiles{7, 350, '0'};

Answer say(const TableSource& src, const QString& text)
{
    return src.site.prompter().msgbox(text);
}

bool english(const TableSource& src)
{
    return src.site.settings()[setting::english];
}

/// The command is over: the next touch orders, and the map is redrawn again.
void endCommand(TableMapHost& host)
{
    // A first pick returns without coming here, so that pcmdtype still routes the next touch to
    // the same command.
    host.properties().pcmdtype = orderCommand;
    host.setTimer(true);
}

/// A read of the remembered table inside the change, which names itself when the connection fails.
std::optional<Row> rememberedRow(const TableSource& src, Transaction& tx, const Query& query)
{
    try {
        return tx.first(query);
    } catch (const Error&) {
        // Thrown inside a write step, ChannelLost is caught by TableSource::write, which shows its
        // text and answers false with nothing committed. The added "x" tells this failure from
        // that of a read outside a change. On the local tables the error goes up unchanged, and
        // write shows its own text.
        if (src.overSql)
            throw TableSource::ChannelLost{TableSource::noTableChannel + "x"};
        throw;
    }
}

// The second touch of a change of table, reached while poldpkno still holds the first tile's key.
// The trade number and table number remembered at the first touch decide which order and which row
// are moved; the tile passed in is the target.
void changeSecondClick(const TableSource& src, TableMapHost& host, TableTile& tile)
{
    TableMapProperties& p = host.properties();
    const DiningTable& v = src.t.vxtable;
    const OpenOrderTable& o = src.t.toutp;
    const QString number = tile.pnowtableno.trimmed();
    // The target must have a blank state and must not be merged. A split tile carries ptablebind
    // 2, not 1, so an empty part of a split table can receive an order.
    if (!tile.pnowcond.trimmed().isEmpty() || tile.ptablebind == 1) {
        say(src, tile.pnowcond.trimmed().isEmpty() ? "W本桌已併桌,無法執行換桌作業,請重新點選"
                                                   : "W本桌不是空桌,無法執行換桌作業,請重新點選");
        endCommand(host);
        return;
    }
    if (say(src, "Y確定換桌至" + number + "?") == Answer::Yes) {
        const bool moved = src.write([&](Transaction& tx) {
            // The order is found by the trade number remembered at the first touch, not by its old
            // table number, so only that order is given the new deskno.
            tx.update(o, {{o.deskno, number}}, o.tradeno == p.poldtradeno);
            const Columns moving{v.intime, v.inpeople, v.tamount, v.btableno, v.prncond, v.nowcond};
            Row values(moving);
            // The old row has to be read before it is cleared below. Moving table 5 with 4 guests
            // and 1200 to table 8, values takes 4 and 1200, row 5 drops to 0 and 0, and row 8 then
            // receives 4 and 1200; read any later, it would carry zeros.
            if (const auto old =
                    rememberedRow(src, tx, from(v).select(moving).where(v.tableno == p.poldtableno.trimmed()))) {
                values = *old;
            }
            tx.update(v,
                      {{v.nowcond, QString()},
                       {v.intime, QString()},
                       {v.inpeople, 0},
                       {v.tamount, 0},
                       {v.btableno, QString()},
                       {v.prncond, 0},
                       {v.savemark, 0}},
                      v.tableno == p.poldtableno.trimmed());
            // savemark is not among the moved columns: it is set to 0 on both rows, whatever the
            // old table held.
            std::vector<Assignment> taken{{v.savemark, 0}};
            for (const ColumnRef column : moving)
                taken.push_back({column, values.value(*column)});
            tx.update(v, taken, v.tableno == number);
        });
        if (moved) {
            say(src, "S換桌完成!");
            // Only the first tile is cleared by hand. The target tile is not drawn here; it shows
            // the order when endCommand lets the map redraw.
            if (p.poldpkno != 0) {
                if (TableTile* first = host.tile(p.poldpkno))
                    clearTile(*first);
            }
        }
    }
    // A "no" and a failed write also come through here, so neither leaves a remembered table that
    // would turn the next change's first touch into a second one.
    p.poldpkno = 0;
    p.poldtableno.clear();
    p.poldtradeno.clear();
    endCommand(host);
}

/// A split tile shows its part of the main table's order.
struct SplitMain {
    QString font, intime, state;
    int colour = 0, shape = 0, guests = 0, allowance = 0;
    Decimal amount;
};

// Draws one part of a split from its work row. The main part keeps the state, start time, guests
// and amount that the table had before the split; the other parts are drawn as empty tables, but
// share its shape, colour, font and allowance.
void drawSplitTile(const TableSource& src, TableMapHost& host, TableTile& tile, const Row& work, const SplitMain& main,
                   bool isMain)
{
    const DiningTable& v = localDiningTables().vxtable; // the work rows' layout
    const TableMapProperties& p = host.properties();
    const QString state = isMain ? main.state : QString();
    const QString intime = isMain ? main.intime : QString();
    tile.visible = true;
    tile.prunmode = 0;
    tile.pnowtableno = work[v.tableno].trimmed();
    tile.pusetime = main.allowance;
    tile.pbtableno.clear();
    tile.pnowcond = state;
    // The same value that split() stores in tablebind. The merge tests look for 1, so a split tile
    // is not taken for a merged one.
    tile.ptablebind = 2;
    drawTile(tile, {work[v.tbtop], work[v.tbleft], work[v.tbwidth], work[v.tbheight]}, main.shape, main.colour,
             main.font);
    // Has to follow drawTile, which places inpno from the nameTop in force at that moment. Here
    // nameTop becomes 3, so inpnoTop is worked out again: with a nameHeight of 20 it is 24.
    if (src.site.settings()[compactSplitTiles]) {
        tile.nameTop = 3;
        tile.nameLeft = 5;
        tile.nowcondShown = tile.inpnoShown = false;
        tile.intimeTop = 14;
        tile.inpnoTop = tile.nameTop + tile.nameHeight + 1;
    }
    tile.nameCaption = tile.pnowtableno;
    tile.intime = intime;
    tile.inpno = amountText(src.site, isMain ? main.guests : 0, isMain ? main.amount : Decimal(), state);
    tile.nowcond = state;
    // A waiting table keeps its own colour here, whereas stateColour would give it the colour of a
    // table in use. A colour of 0 falls back to xemptycolor in both branches.
    tile.background = state == tableState::waiting ? (main.colour > 0 ? main.colour : p.xemptycolor)
                                                   : stateColour(p, state, main.colour);
    // applyTimeBar leaves a tile untouched when the start time is blank, so the bar and lights
    // left from earlier use of the tile are cleared here instead.
    if (!intime.trimmed().isEmpty()) {
        applyTimeBar(src.site, tile, intime, work[v.usetime].toInt(), work[v.prncond].toInt() == 1);
    } else {
        tile.barWidth = Decimal();
        tile.notelight = tile.notelight2 = tile.prnlight = false;
    }
}

// Splits a table in three stages: the host's split step fills the work rows, one transaction
// stores them, and the tiles are drawn from the same rows. The main table's look and order are
// copied into main beforehand, since both the new rows and the tiles take values from it.
void split(const TableSource& src, TableMapHost& host, TableTile& tile, const Row& row)
{
    TableMapProperties& p = host.properties();
    const DiningTable& v = src.t.vxtable;
    const AreaTable& a = src.t.vxarea;
    const QString area = p.pnowareano.trimmed();
    const int key = tile.ppkno;
    const SplitMain main{row[v.tbfont],          row[v.intime],         row[v.nowcond].trimmed(),
                         row[v.tbcolor].toInt(), row[v.tbtype].toInt(), row[v.inpeople].toInt(),
                         row[v.usetime].toInt(), row[v.tamount]};
    tile.pnowtableno = row[v.tableno].trimmed();
    const QString number = tile.pnowtableno;

    Rows work(localDiningTables().vxtable);
    // Nothing has been written at this point, so giving up only needs the message and the timer.
    // The command goes back to ordering in either case.
    const bool kept = host.splitTable({number, area, key}, work);
    p.pcmdtype = orderCommand;
    if (!kept) {
        say(src, "W放棄拆桌作業");
        host.setTimer(true);
        return;
    }

    // The new tables take keys after the area's last and lines after its last, both read inside the change.
    const DiningTable& w = localDiningTables().vxtable;
    // Pairs each stored key with its work row. The pointers lead into work, which must therefore
    // stay unchanged until the tiles have been drawn.
    std::vector<std::pair<int, const Row*>> made;
    const bool done = src.write([&](Transaction& tx) {
        made.clear();
        const int last = tx.lookUp(a.imaxno, a.areano == area).toInt();
        const Decimal lastLine = tx.highest(v.line_no, v.areano == area).toNumber();
        int n = 0;
        for (const Row& part : work) {
            // The main table stores its new place only in the act columns and keeps its tb
            // columns, from which undoSplit later draws the tile at its old place and size. Added
            // tables store the same place in both sets.
            const std::vector<Assignment> place{{v.acttop, part[w.tbtop]},
                                                {v.actleft, part[w.tbleft]},
                                                {v.actwidth, part[w.tbwidth]},
                                                {v.actheight, part[w.tbheight]}};
            if (part[w.tableno].trimmed() == number) {
                // The main table also gets its own key as mpkno. That lets undoSplit find the
                // whole group with one condition, and lets splitOrUndo recognise the main table by
                // mpkno being equal to its key.
                std::vector<Assignment> marks{
                    {v.sonmark, 0}, {v.dpmark, 1}, {v.tablebind, 2}, {v.mtableno, number}, {v.mpkno, key}};
                marks.insert(marks.end(), place.begin(), place.end());
                tx.update(v, marks, v.areano == area && v.pkno == key);
                made.emplace_back(key, &part);
                continue;
            }
            ++n;
            Row added(v);
            added[v.areano] = area;
            // With imaxno at 12 and a split into three, the main table keeps its key and the two
            // others get 13 and 14; imaxno is then raised to 14.
            added[v.pkno] = Decimal(last + n);
            added[v.line_no] = lastLine + Decimal(n);
            added[v.tableno] = part[w.tableno];
            added[v.tbtype] = Decimal(main.shape);
            added[v.tbcolor] = Decimal(main.colour);
            added[v.tbfont] = main.font;
            added[v.usetime] = Decimal(main.allowance);
            added[v.tbpamt] = part[w.tbpamt];
            added[v.tbtop] = part[w.tbtop];
            added[v.tbleft] = part[w.tbleft];
            added[v.tbwidth] = part[w.tbwidth];
            added[v.tbheight] = part[w.tbheight];
            for (const Assignment& at : place)
                added.set(*at.column, at.value);
            added[v.mpkno] = Decimal(key);
            added[v.mtableno] = number;
            added[v.sonmark] = Decimal(1);
            added[v.dpmark] = Decimal(1);
            added[v.tablebind] = Decimal(2);
            tx.insert(added);
            made.emplace_back(last + n, &part);
        }
        if (n > 0)
            tx.update(a, {{a.imaxno, last + n}}, a.areano == area);
    });
    if (done) {
        for (const auto& [madeKey, part] : made) {
            // The main table reuses the tile already on the map, which may be absent, while each
            // added table gets a new tile under its new key.
            TableTile* shown = madeKey == key ? host.tile(key) : &host.addTile(madeKey);
            if (shown) {
                shown->ppkno = madeKey;
                drawSplitTile(src, host, *shown, *part, main, madeKey == key);
            }
        }
        say(src, "W" + number + "拆桌作業完成!");
    }
    host.setTimer(true);
}

// Tells whether a table holds up the undoing of a split. Reserved, settled and blank states do
// not.
bool seated(const QString& state)
{
    return state == tableState::dining || state == tableState::waiting;
}

// Takes a split back: the added rows are deleted, the main row loses its split marks and order
// values, and the tiles follow. The key is that of the main table, which splitOrUndo has checked.
// imaxno is not lowered, so the keys of deleted tables are not given out again by a later split.
void undoSplit(const TableSource& src, TableMapHost& host, int key)
{
    const DiningTable& v = src.t.vxtable;
    TableMapProperties& p = host.properties();
    const QString area = p.pnowareano.trimmed();
    Rows group(v);
    QString busy, busyState;
    const bool done = src.write([&](Transaction& tx) {
        busy.clear();
        group = tx.rows(from(v).where(v.areano == area && v.mpkno == key).orderBy({descending(v.tableno)}));
        for (const Row& row : group) {
            // The whole group is tested before the first row is changed. Leaving the step here
            // commits a transaction without writes, so write still answers true, and it is busy
            // that tells the refusal from a finished undo.
            if (seated(row[v.nowcond].trimmed())) {
                busy = row[v.tableno].trimmed();
                busyState = row[v.nowcond].trimmed();
                return;
            }
        }
        for (const Row& row : group) {
            const int k = row[v.pkno].toInt();
            if (k != key) {
                tx.remove(v, v.areano == area && v.pkno == k);
                continue;
            }
            tx.update(v,
                      {{v.dpmark, 0},
                       {v.tablebind, 0},
                       {v.acttop, 0},
                       {v.actleft, 0},
                       {v.actheight, 0},
                       {v.actwidth, 0},
                       {v.nowcond, QString()},
                       {v.intime, QString()},
                       {v.inpeople, 0},
                       {v.tamount, 0}},
                      v.areano == area && v.pkno == key);
        }
    });
    if (!done)
        return;
    if (!busy.isEmpty()) {
        say(src, "W桌位" + busy + busyState + "無法取消拆桌!");
        endCommand(host);
        return;
    }
    // The rows in group were read before the update, so their state, time, guests and amount are
    // the old ones. The tile therefore gets fixed empty values for these and takes only number,
    // name, place, look and allowance from the row.
    for (const Row& row : group) {
        const int k = row[v.pkno].toInt();
        if (k != key) {
            host.removeTile(k);
            continue;
        }
        if (TableTile* tile = host.tile(key)) {
            tile->visible = true;
            tile->prunmode = 0;
            tile->ppkno = key;
            tile->pnowtableno = row[v.tableno].trimmed();
            tile->pusetime = row[v.usetime].toInt();
            tile->pbtableno.clear();
            tile->ptablebind = 0;
            tile->pnowcond.clear();
            tile->nowcondShown = tile->inpnoShown = true;
            drawTile(*tile, {row[v.tbtop], row[v.tbleft], row[v.tbwidth], row[v.tbheight]}, row[v.tbtype].toInt(),
                     row[v.tbcolor].toInt(), row[v.tbfont]);
            tile->nameCentred = true;
            tile->nameCaption = row[v.tableno].trimmed() + row[v.tablename].trimmed();
            tile->intime.clear();
            tile->inpno = "0人";
            tile->nowcond.clear();
            tile->background = row[v.tbcolor].toInt() > 0 ? row[v.tbcolor].toInt() : p.xemptycolor;
            tile->barWidth = Decimal();
            tile->notelight = tile->notelight2 = tile->prnlight = false;
        }
        host.setTimer(true);
    }
    say(src, "S桌位併桌已取消完成!");
}

} // namespace

// Handles both touches of a change; poldpkno tells them apart. The first touch needs an open order
// at the table, not just an occupied state, so a table with a blank state but a stored order can
// be moved too.
void changeTable(const TableSource& src, TableMapHost& host, TableTile& tile)
{
    TableMapProperties& p = host.properties();
    if (p.poldpkno != 0)
        return changeSecondClick(src, host, tile);
    const QString state = tile.pnowcond.trimmed();
    const OpenOrderTable& o = src.t.toutp;
    if (!state.isEmpty() && state != tableState::dining && state != tableState::settled) {
        say(src, "W本桌" + state + ",無法執行換桌作業!");
    } else if (tile.ptablebind == 1) {
        say(src, "W本桌已併桌,無法執行換桌作業!");
    } else if (const auto open = src.first(from(o).select({o.tradeno}).where(o.deskno == tile.pnowtableno.trimmed()))) {
        // Returning without endCommand keeps the change command active and the timer off, so the
        // picked border stays visible until the target is touched.
        p.poldpkno = tile.ppkno;
        p.poldtradeno = (*open)[o.tradeno].trimmed();
        p.poldtableno = tile.pnowtableno;
        tile.border = pickedBorder;
        return;
    } else {
        say(src, "W本桌無點餐資料,不須執行換桌作業!");
    }
    endCommand(host);
}

// Decides by the stored row rather than by the tile, which may lag behind it. dpmark then chooses
// the way: 1 means the table is already split and the touch asks for the undo, anything else
// starts a split.
void splitOrUndo(const TableSource& src, TableMapHost& host, TableTile& tile)
{
    const DiningTable& v = src.t.vxtable;
    const QString area = host.properties().pnowareano.trimmed();
    const auto row = src.first(from(v).where(v.areano == area && v.pkno == tile.ppkno));
    const QString state = row ? (*row)[v.nowcond].trimmed() : QString();
    QString refusal;
    // The missing row must be tested first, because the later conditions read from it.
    if (!row)
        refusal = "W本桌已撤桌無法執行拆桌作業,請重新選擇";
    else if ((*row)[v.tablebind].toInt() == 1)
        refusal = "W本桌已併桌,無法再執行拆桌作業,請重新選擇";
    else if (state == tableState::reserved)
        refusal = "W本桌保留中,無法執行拆桌作業,請重新選擇";
    else if ((*row)[v.dpmark].toInt() == 1 && seated(state))
        refusal = "W本桌" + state + ",無法取消拆桌作業,請重新選擇"; // an unpaid bill stays with its tables
    if (!refusal.isEmpty()) {
        say(src, refusal);
        endCommand(host);
        return;
    }
    if ((*row)[v.dpmark].toInt() != 1)
        return split(src, host, tile, *row);
    if ((*row)[v.mpkno].toInt() != tile.ppkno) {
        // The command stays, so that the next touch can pick the main table.
        say(src, "W還原拆桌請點選主桌,請重新選擇");
        return;
    }
    if (say(src, "Y確定執行還原拆桌處理?") != Answer::Yes) {
        endCommand(host);
        return;
    }
    undoSplit(src, host, tile.ppkno);
}

// Collects the tables of a merge or a merged settlement and writes no rows. The first accepted
// table becomes the main one, in paddtableno and paddtablepk; later ones are added to ppklist.
// With the main table 3 and then 5 and 7, paddtablepk is 3 and ppklist ends in ",5,7".
void pickMerge(const TableSource& src, TableMapHost& host, TableTile& tile, bool settlement)
{
    TableMapProperties& p = host.properties();
    const DiningTable& v = src.t.vxtable;
    const QString state = tile.pnowcond.trimmed();
    const bool main = p.paddtableno.trimmed().isEmpty();
    // A dining table can be the main table of a merge but cannot be added to one; a merged
    // settlement accepts dining tables in both roles.
    const bool refused = state == tableState::reserved || state == tableState::settled ||
                         (!main && !settlement && state == tableState::dining);
    if (refused) {
        say(src, "W本桌" + state + "無法執行併桌作業,請重新選擇");
        if (main)
            host.setTimer(true);
        return;
    }
    const auto row =
        src.first(from(v).where(v.areano == host.properties().pnowareano.trimmed() && v.pkno == tile.ppkno));
    if (!row) {
        say(src, "W本桌已撤桌無法執行併桌作業,請重新選擇");
        return;
    }
    if ((*row)[v.tablebind].toInt() == 1) {
        say(src, "W本桌已併桌,無法再執行併桌作業,請重新選擇");
        return;
    }
    if (main) {
        p.paddtableno = (*row)[v.tableno];
        p.paddtablepk = (*row)[v.pkno].toInt();
        tile.border = pickedBorder;
    } else {
        tile.border = addedBorder;
        p.ppklist += "," + QString::number(tile.ppkno);
    }
}

// The same two touches as changeTable, but the guests, time and amount are not in a row for each
// table: one row for each area holds them in separate columns for each tile key. Moving an order
// thus means moving values between columns, and between rows when the area changes.
void changeAreaTable(const TableSource& src, TableMapHost& host, TableTile& tile)
{
    TableMapProperties& p = host.properties();
    const bool en = english(src);
    const OpenOrderTable& o = src.t.toutp;
    const QString state = tile.pnowcond.trimmed();
    const QString number = tile.pnowtableno.trimmed();
    if (p.poldpkno == 0) {
        // orderByArea writes "Dine In" as the state when the language is English, so both
        // spellings count as dining.
        if (!state.isEmpty() && state != tableState::dining && state != "Dine In") {
            say(src, en ? "WThe table" + state + ",can not change table!" : "W本桌" + state + ",無法執行換桌作業!");
        } else if (const auto open = src.first(from(o).select({o.tradeno}).where(o.deskno == number))) {
            p.poldpkno = tile.ppkno;
            p.poldtradeno = (*open)[o.tradeno].trimmed();
            p.poldtableno = tile.pnowtableno;
            tile.border = pickedBorder;
            return;
        } else {
            say(src, en ? "WThis table without order item,not required to perform change table!"
                        : "W本桌無點餐資料,不須執行換桌作業!");
        }
        endCommand(host);
        return;
    }
    if (!state.isEmpty()) {
        say(src, en ? "WThis table not empty table,can not perform,please choice another"
                    : "W本桌不是空桌,無法執行換桌作業,請重新點選");
        endCommand(host);
        return;
    }
    if (say(src, en ? "YChange table to " + number + "?" : "Y確定換桌至" + number + "?") == Answer::Yes) {
        const AreaRowTable& declared = src.overSql ? twinAreaRows() : localAreaRows();
        const bool moved = src.write([&](Transaction& tx) {
            tx.update(o, {{o.deskno, number}}, o.tradeno == p.poldtradeno);
            const StoredAreaRows stored(tx, declared);
            const StoredTable& rows = *stored.table;
            const Column& areano = *rows.column(u"areano");
            // The underscore keeps this name from hiding the query function from(), which is
            // called a few lines below.
            const AreaRowColumns from_ = areaRowColumns(rows, p.poldpkno);
            const AreaRowColumns to = areaRowColumns(rows, tile.ppkno);
            // The area is the first character of the table number. From "A03" to "B07" the values
            // leave row A and enter row B; from "A03" to "A05" both updates hit row A, in
            // different columns.
            const Condition firstArea = areano == p.poldtableno.trimmed().left(1);
            Value intime = QString(), guests = Decimal(), amount = Decimal();
            if (const auto old = rememberedRow(src, tx, from(rows).where(firstArea))) {
                if (from_.ttime)
                    intime = old->value(*from_.ttime);
                if (from_.tmqty)
                    guests = old->value(*from_.tmqty);
                if (from_.tamo)
                    amount = old->value(*from_.tamo);
            }
            if (src.overSql) {
                guests = guests.toNumber().rounded();
                amount = amount.toNumber().rounded();
            }
            std::vector<Assignment> clearing, taking;
            // Queues one value for both ends. A column that the stored table lacks is null and is
            // left out on its side, and if the first table's row is not found, the target receives
            // the empty defaults.
            const auto move = [&](const Column* away, const Column* here, const Value& empty, const Value& value) {
                if (away)
                    clearing.push_back({*away, empty});
                if (here)
                    taking.push_back({*here, value});
            };
            move(from_.ttime, to.ttime, QString(), intime);
            move(from_.tmqty, to.tmqty, Decimal(), guests);
            move(from_.tamo, to.tamo, Decimal(), amount);
            // Clearing runs before taking, and an update is left out when no column was found for
            // it, so no statement without assignments is sent.
            if (!clearing.empty())
                tx.update(rows, clearing, firstArea);
            if (!taking.empty())
                tx.update(rows, taking, areano == number.left(1));
        });
        if (moved) {
            say(src, en ? "SIn other tables to complete!" : "S換桌完成!");
            if (TableTile* first = host.tile(p.poldpkno)) {
                // Only the first tile is reset, and its blank state lets it pass as an empty
                // target at the next change.
                first->border = noBorder;
                first->barWidth = Decimal();
                first->pnowcond.clear();
            }
        }
    }
    p.poldpkno = 0;
    p.poldtableno.clear();
    p.poldtradeno.clear();
    endCommand(host);
}

} // namespace kesta::restaurant
