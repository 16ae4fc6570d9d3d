/*
 * Turns a touch on a table tile into the command now active on the map, and keeps the tiles'
 * colours, texts and time bars in step with the stored rows. A touch first passes the tile's own
 * checks, then stops the redraw timer, binds the local or the host's tables for its duration, and
 * runs one command on them. Ordering claims the table for this station, hands over to the host's
 * order step and afterwards redraws the tile from what is stored. Reads that fail over the host's
 * connection end the touch in one place, while failed writes are reported where they happen and
 * answer false.
 */
#include "controls/restaurant/table_tiles.h"

#include "controls/restaurant/option_grids.h"
#include "controls/restaurant/table_commands.h"
#include "controls/tiles/customer_displays.h"
#include "framework/library/prompter.h"
#include "framework/library/setting_catalogue.h"
#include "platform/devices/desktop.h"
#include "platform/devices/machine.h"
#include "platform/files/dbf.h"
#include "schema/kd/codes.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

namespace kesta::restaurant {

namespace {

constexpr setting::Switch loginAtTable{8, 369, '0'}; // else the logged-in user's staff code
constexpr setting::Switch keypadLogin{7, 323, '0'};  // `class2`; else the host's `class3`
constexpr setting::Switch stationByMachine{0, 96, '!'};
constexpr setting::Amount servicePercent{7, 258, 5};
constexpr setting::Switch amountAfterGuests{7, 340, '1'};
constexpr setting::Number firstWarning{8, 358, 2, 80}; // percent of the allowance
constexpr setting::Number secondWarning{8, 360, 2};    // 0 for none
constexpr setting::Switch secondScreenProgram{3, 91, '2'};
constexpr setting::Switch noInUseTest{0, 186, '!'};

// The second screen's summary as the table map makes it.
const DateColumn datadate{"datadate"};
const TextColumn scrLine1{"scr_line1", 100}, scrLine2{"scr_line2", 100}, scrLine3{"scr_line3", 100};
const IntegerColumn itemCount{"itemcount"}, autoExit{"autoexit"};
const NumberColumn summaryAmount{"tamount", 14, 4}, cashPay{"cashpay", 14, 4}, returnedCash{"retcash", 14, 4};

Answer say(const Site& site, const QString& text)
{
    return site.prompter().msgbox(text);
}

bool english(const Site& site)
{
    return site.settings()[setting::english];
}

/// The second screen's file, with whatever fields it has: the item tiles write some of them.
struct SummaryFile {
    explicit SummaryFile(const QString& path)
    {
        const DbfReader table(path);
        for (const DbfField& field : table.fields()) {
            const ColumnType type = field.type == 'N' || field.type == 'F' || field.type == 'I' ? ColumnType::Number
                                    : field.type == 'D'                                         ? ColumnType::Date
                                    : field.type == 'L'                                         ? ColumnType::Flag
                                                                                                : ColumnType::Text;
            columns.emplace_back(nullptr, field.name, type, field.width, field.decimals);
        }
        Columns refs;
        for (const Column& column : columns)
            refs.push_back(column);
        rows.emplace(refs);
        table.forEach([&](const QList<Value>& record) {
            Row& row = rows->add();
            for (int i = 0; i < int(columns.size()); ++i)
                row.set(columns[i], columns[i].typed(record[i]));
        });
    }
    // Finds the file's own column by name, ignoring case, or gives null where the file lacks it.
    // Callers must use the returned column for the rows, not the constant they searched with.
    const Column* column(const Column& like) const
    {
        for (const Column& column : columns) {
            if (column.name().compare(like.name(), Qt::CaseInsensitive) == 0)
                return &column;
        }
        return nullptr;
    }

    std::deque<Column> columns;
    std::optional<Rows> rows;
};

/// The summary of the second screen is made where it is missing; while its program is not running, the summary is
/// reset and the program started.
void startSecondScreen(const Site& site, TableMapHost& host)
{
    if (!site.settings()[secondScreenProgram])
        return;
    const QString folder = host.workingFolder();
    const QString path = QDir(folder).filePath(tiles::secondScreen::summaryFile);
    if (!QFileInfo::exists(path)) {
        Rows made({datadate, scrLine1, scrLine2, scrLine3, itemCount, summaryAmount, cashPay, returnedCash, autoExit});
        // A negative autoexit is what the test below takes for "not running", so a file just made
        // goes on to the reset and the start.
        made.add()[autoExit] = Decimal(-1);
        writeDbf(path, made);
    }
    SummaryFile summary(path);
    const Column* exit = summary.column(autoExit);
    // An autoexit of 0 or more ends the work here. A new file goes from -1 to 1 below, so the next
    // order finds 1 and does not start the program a second time, unless the file has changed in
    // between.
    if (summary.rows->empty() || !exit || (*summary.rows)[0].value(*exit).toNumber() >= 0)
        return;
    for (Row& row : *summary.rows) {
        row.set(*exit, Decimal(1));
        for (const TextColumn* line : {&scrLine1, &scrLine2, &scrLine3})
            if (const Column* own = summary.column(*line))
                row.set(*own, QString());
        for (const Column* number : {static_cast<const Column*>(&itemCount), static_cast<const Column*>(&summaryAmount),
                                     static_cast<const Column*>(&cashPay), static_cast<const Column*>(&returnedCash)})
            if (const Column* own = summary.column(*number))
                row.set(*own, Decimal());
    }
    // The file is written before the program starts, so that it finds the emptied summary and not
    // the previous order's.
    writeDbf(path, *summary.rows);
    if (!site.desktop().start("vxscreen2.Exe", {}, folder))
        say(site, "S 第二螢幕程式 vxscreen2.Exe 無法啟動");
}

/// How far the meal has gone against its allowance, or nothing where the rule does not apply.
std::optional<Decimal> pace(const Site& site, const QString& intime, int allowance)
{
    // The start time is read as hours and minutes at fixed positions, "HH:mm", once blanks are
    // removed. Only whole minutes count: in at 18:30 and now 19:17 is 47 minutes, which against an
    // allowance of 90 gives 0.5222 after the cut to four places.
    const QString time = QString(intime).remove(u' ');
    if (time.isEmpty() || allowance <= 0)
        return std::nullopt;
    const QDateTime now = site.clock().now();
    const QDateTime in(now.date(), QTime(time.mid(0, 2).toInt(), time.mid(3, 2).toInt()));
    const qint64 passed = in.isValid() ? in.secsTo(now) / 60 : 0;
    return (Decimal(passed) / Decimal(allowance)).abs().truncated(4);
}

std::pair<bool, bool> warnings(const Site& site, Decimal fraction)
{
    const Decimal first = Decimal(site.settings()[firstWarning]) / Decimal(100);
    const Decimal second = Decimal(site.settings()[secondWarning]) / Decimal(100);
    // Both limits must be passed, not just reached. With the first at 80 and an allowance of 90,
    // minute 72 gives 0.8 and no light, while minute 73 gives 0.8111 and lights it.
    return {fraction > first, !second.isZero() && fraction > second};
}

/// The tiles of a merged table show the main table's order, pace and warnings.
void refreshMerged(const Site& site, const TableSource& src, TableMapHost& host, const TableTile& main, const Row& row)
{
    // Works in two steps: the main row's order values are copied to the rows whose btableno names
    // the main table, then those rows are read back and drawn. If the write fails, the tiles show
    // what is still stored.
    const DiningTable& v = src.t.vxtable;
    const QString area = host.properties().pnowareano.trimmed();
    const QString number = main.pnowtableno.trimmed();
    const Condition merged = v.areano == area && v.btableno == number;
    src.write([&](Transaction& tx) {
        tx.update(v,
                  {{v.nowcond, row[v.nowcond]},
                   {v.tamount, row[v.tamount]},
                   {v.prncond, row[v.prncond]},
                   {v.intime, row[v.intime]},
                   {v.inpeople, row[v.inpeople]}},
                  merged);
    });
    const std::optional<Decimal> fraction = pace(site, row[v.intime], row[v.usetime].toInt());
    const auto [first, second] = fraction ? warnings(site, *fraction) : std::pair{false, false};
    for (const Row& bound : src.rows(from(v).where(merged))) {
        TableTile* tile = host.tile(bound[v.pkno].toInt());
        if (!tile)
            continue;
        const QString state = bound[v.nowcond];
        tile->pnowcond = state;
        tile->intime = bound[v.intime];
        tile->inpno = amountText(site, bound[v.inpeople].toInt(), bound[v.tamount], state);
        tile->nowcond = state;
        if (bound[v.prncond].toInt() == 1)
            tile->prnlight = true;
        tile->background = stateColour(host.properties(), state, bound[v.tbcolor].toInt());
        // The bar is taken from the main tile and not computed again, so applyTimeBar must have
        // run on that tile first, as refreshTile does.
        tile->barWidth = fraction ? main.barWidth : Decimal();
        tile->notelight = first;
        tile->notelight2 = second;
    }
}

/// The tile shows its table's row again.
void refreshTile(const Site& site, const TableSource& src, TableMapHost& host, TableTile& tile)
{
    const DiningTable& v = src.t.vxtable;
    const auto row = src.first(
        from(v).where(v.tableno == tile.pnowtableno.trimmed() && v.areano == host.properties().pnowareano.trimmed()));
    // A table whose row is gone keeps the look it had.
    if (!row)
        return;
    const QString state = (*row)[v.nowcond];
    tile.pnowcond = state;
    tile.intime = (*row)[v.intime];
    tile.inpno = amountText(site, (*row)[v.inpeople].toInt(), (*row)[v.tamount], state);
    tile.nowcond = state.trimmed();
    if ((*row)[v.prncond].toInt() == 1)
        tile.prnlight = true;
    tile.background = stateColour(host.properties(), state, (*row)[v.tbcolor].toInt());
    if (!tile.intime.trimmed().isEmpty()) {
        applyTimeBar(site, tile, tile.intime, (*row)[v.usetime].toInt(), (*row)[v.prncond].toInt() == 1);
        // Runs after the bar of this tile is set, because the bound tiles copy its width. It is
        // reached only when the table has a start time.
        if ((*row)[v.tablebind].toInt() == 1)
            refreshMerged(site, src, host, tile, *row);
    }
}

/// The station that marks a table as being ordered at: this computer, or this run of the program.
QString stationId(const Site& site)
{
    // Keeps the part before "#", without blanks: "POS1 # cashier" gives "POS1".
    if (site.settings()[stationByMachine])
        return workstationName().section(u'#', 0, 0).remove(u' ');
    return site.session().runId;
}

// Declaring paylock is not enough: the column must also exist in the table as stored, since
// order() would otherwise name a missing column in its query. Names are compared without regard to
// case.
bool hasLockColumn(const TableSource& src)
{
    if (!src.t.paylock)
        return false;
    return src.read([&](const Reader& db) {
        for (const StoredTable& stored : storedTables(db, src.t.vxtable.container())) {
            if (stored.name().compare(src.t.vxtable.name(), Qt::CaseInsensitive) == 0)
                return stored.column(u"paylock") != nullptr;
        }
        return false;
    });
}

// Takes an order at one table. The operator, the in-use mark and the checkout lock are examined in
// turn, each with its own message, and the order opens only if all three allow it. Refusals after
// the reserved test still reach the end, where the tile is refreshed and the timer restarted.
void order(Site& site, const TableSource& src, TableMapHost& host, TableTile& tile)
{
    TableMapProperties& p = host.properties();
    const DiningTable& v = src.t.vxtable;
    // Forgets a change of table that was begun but not finished.
    p.poldpkno = 0;
    if (tile.pnowcond.trimmed() == tableState::reserved) {
        say(site, "W本桌保留中,無法執行點餐作業!");
        return;
    }

    // The operator: logged in at the table, or the staff code of the user logged in.
    QString user, shift;
    if (site.settings()[loginAtTable]) {
        if (const auto login = host.open(site.settings()[keypadLogin] ? "class2" : "class3")) {
            user = login->key.trimmed();
            if (login->row.has(possch.schno))
                shift = login->row[possch.schno].trimmed();
        }
    } else {
        const WaiterTable& u = src.t.hnusermark;
        if (const auto found = src.first(from(u).select({u.salesno}).where(u.logno == site.session().user)))
            user = (*found)[u.salesno].trimmed();
    }
    if (user.isEmpty())
        say(site, "S 請輸入正確的資訊");

    // Whether another station is ordering here.
    const QString station = stationId(site);
    const QString number = tile.pnowtableno.trimmed();
    const QString area = p.pnowareano.trimmed();
    const Condition here = v.tableno == number && v.areano == area;
    const bool withLock = src.overSql && hasLockColumn(src);
    Columns read{v.opmark, v.opuser};
    if (withLock)
        read.push_back(*src.t.paylock);
    // This read serves the early message and the lock value. It does not claim the table; another
    // station can still take it before the write further down.
    const auto mark = src.first(from(v).select(read).where(here));
    const bool marked = mark && (*mark)[v.opmark].toInt() == 1;
    bool free = true;
    if (marked && (*mark)[v.opuser].trimmed() != station) {
        say(site, "S 目前此桌" + (*mark)[v.opuser].trimmed() + "已在點餐中");
        free = false;
    }

    // The checkout lock, switched by the host's lock command once the operator has passed.
    bool unlocked = true;
    if (src.overSql) {
        const int paylock = withLock && mark ? (*mark)[*src.t.paylock].toInt() : 0;
        // The lock command in the host's box switches the lock: 1 becomes 0 and anything else
        // becomes 1. Unlocking lets this same touch go on to the order, locking stops it. Without
        // an operator, or after a failed write, the command stays in the box and nothing is
        // ordered.
        if (host.lockBox().trimmed() == lockCommand) {
            unlocked = false;
            if (!user.isEmpty()) {
                const int now = paylock == 1 ? 0 : 1;
                const bool written = !withLock || src.write([&](Transaction& tx) {
                    tx.update(v, {{*src.t.paylock, now}}, here);
                });
                if (written) {
                    say(site, "S " + number +
                                  (now == 0 ? "用餐結帳鎖定已解鎖,目前可再加點餐!" : "用餐結帳鎖定,目前無法再加點餐!"));
                    unlocked = now == 0;
                    p.paddlock = false;
                    host.lockBox().clear();
                }
            }
        } else if (paylock == 1) {
            say(site, "S " + number + "目前此桌用餐結帳鎖定,無法加點餐!");
            p.paddlock = false;
            unlocked = false;
        }
    }

    if (!user.isEmpty() && free && unlocked) {
        if (!shift.isEmpty())
            site.session().shift = shift;
        // The mark is taken in one write, only where it is free or this station's, so that two stations never
        // both open the table.
        bool taken = false;
        QString holder;
        // A mark that already stands here is this station's own, since free has ruled out the
        // others, so no write is needed. Otherwise the number of updated rows decides: if two
        // stations both read a free table, the first updates one row, and the second matches none
        // and reads the holder's name for its message.
        bool mayOrder = marked || src.write([&](Transaction& tx) {
            taken =
                tx.update(v, {{v.opmark, 1}, {v.opuser, station}}, here && (v.opmark != 1 || v.opuser == station)) > 0;
            if (!taken) {
                if (const auto now = tx.first(from(v).select({v.opuser}).where(here)))
                    holder = (*now)[v.opuser].trimmed();
            }
        });
        if (mayOrder && !taken && !holder.isEmpty()) {
            say(site, "S 目前此桌" + holder + "已在點餐中");
            mayOrder = false;
        }
        if (mayOrder) {
            host.takeOrder({number, site.clock().now().toString("HH:mm"), area, user, p.paddmode});
            // Only a mark taken by this touch is removed, and only while it still bears this
            // station's name. It stands for as long as takeOrder runs.
            if (taken) {
                src.write([&](Transaction& tx) {
                    tx.update(v, {{v.opmark, 0}, {v.opuser, QString()}}, here && v.opuser == station);
                });
            }
            p.paddmode = false;
            startSecondScreen(site, host);
        }
    }
    refreshTile(site, src, host, tile);
    host.setTimer(true);
}

/// Picking for the host's clear step; a merged table brings its group along.
void pickToClear(const Site& site, const TableSource& src, TableMapHost& host, TableTile& tile, TileClass kind)
{
    TableMapProperties& p = host.properties();
    tile.border = pickedBorder;
    // The border is set even for a table already in the list; only a second entry of its key is
    // prevented.
    if (listed(p.ppklist, tile.ppkno)) {
        say(site, kind == TileClass::AreaRows && english(site)
                      ? "WThis table has been selected,do not have to repeat the selected"
                      : "W本桌已選入,不必重覆選取");
        return;
    }
    p.ppklist = p.ppklist.remove(u' ') + "," + QString::number(tile.ppkno);
    if (kind != TileClass::Table || tile.ptablebind != 1)
        return;
    const DiningTable& v = src.t.vxtable;
    const QString number = tile.pnowtableno.trimmed();
    // The group is the rows whose btableno names the touched table, together with its own row,
    // whose key is already listed and so is skipped. Touching table 3, to which 5 and 7 are bound,
    // makes the list end in ",3,5,7" if the keys equal the numbers and the rows come in that
    // order.
    for (const Row& row : src.rows(from(v).where(v.areano == p.pnowareano.trimmed() && v.tablebind == 1 &&
                                                 (v.btableno == number || v.tableno == number)))) {
        const int key = row[v.pkno].toInt();
        if (listed(p.ppklist, key))
            continue;
        p.ppklist = p.ppklist.remove(u' ') + "," + QString::number(key);
        if (TableTile* bound = host.tile(key))
            bound->border = pickedBorder;
    }
}

// Ordering for the second kind of tile, whose values lie in one row for each area with separate
// columns for each key. There is no table login and no checkout lock here: the operator is the
// user logged in, and the in-use test applies only over the host's connection and where the table
// has an opuser column.
void orderByArea(Site& site, const TableSource& src, TableMapHost& host, TableTile& tile)
{
    TableMapProperties& p = host.properties();
    p.poldpkno = 0;
    const QString user = site.session().user;
    const QString area = p.pnowareano.trimmed();
    const AreaRowTable& declared = src.overSql ? twinAreaRows() : localAreaRows();
    // table points into the object's own list of stored tables, so a copy would still point into
    // the original's list. Holding it through a shared pointer keeps the one object, and the
    // references taken from it below, alive for the whole method.
    const auto stored = src.read([&](const Reader& db) { return std::make_shared<StoredAreaRows>(db, declared); });
    const StoredTable& rows = *stored->table;
    // The stored table must have areano, which is used without a test. The columns in k may be
    // missing and are checked before use.
    const Column& areano = *rows.column(u"areano");
    const AreaRowColumns k = areaRowColumns(rows, tile.ppkno);

    if (!site.settings()[noInUseTest] && src.overSql && k.opuser) {
        // Several users of a remote session can share one machine name, so the account name tells
        // them apart there.
        const QString me =
            isRemoteSession() ? accountName().remove(u' ') : workstationName().section(u'#', 0, 0).remove(u' ');
        const auto refuse = [&](const QString& holder) {
            say(site, "S 目前此桌" + holder + "已在點餐中");
            host.setTimer(true);
        };
        const auto found = src.first(from(rows).select({*k.opuser}).where(areano == area));
        const QString holder = found ? found->value(*k.opuser).toString().trimmed() : QString();
        if (!holder.isEmpty() && holder != me)
            return refuse(holder);
        if (found) {
            QString other;
            const bool written = src.write([&](Transaction& tx) {
                // The name is written only over a blank or this station's own, so a station that
                // got in since the read above is not overwritten. No row updated means that
                // somebody else holds the table, and the name is read for the message.
                if (tx.update(rows, {{*k.opuser, me}}, areano == area && (*k.opuser == QString() || *k.opuser == me)) ==
                    0) {
                    if (const auto now = tx.first(from(rows).select({*k.opuser}).where(areano == area)))
                        other = now->value(*k.opuser).toString().trimmed();
                }
            });
            if (!written) {
                host.setTimer(true);
                return;
            }
            if (!other.isEmpty() && other != me)
                return refuse(other);
        }
    }

    host.takeOrder({tile.pnowtableno.trimmed(), site.clock().now().toString("HH:mm"), area, user, p.paddmode});
    p.paddmode = false;

    // Read after the order step, so that the tile shows what was just stored. This kind of tile
    // has no stored state: a start time means dining, and none means empty.
    if (const auto row = src.first(from(rows).where(areano == area))) {
        const auto value = [&](const Column* column) { return column ? row->value(*column) : Value(); };
        const QString intime = value(k.ttime).toString();
        const bool dining = !intime.trimmed().isEmpty();
        const QString state = dining ? (english(site) ? "Dine In" : tableState::dining) : QString();
        tile.pnowcond = state;
        tile.nowcond = state;
        tile.intime = intime;
        const Decimal amount = value(k.tamo).toNumber();
        // The amount appears as stored, without the service percentage that amountText adds: 4
        // guests and 1250 with no decimals give "4人$1250".
        tile.inpno = QString::number(value(k.tmqty).toNumber().toInt()) + "人" +
                     (amount.isZero() ? QString() : "$" + amount.toString(site.settings()[setting::amountDecimals]));
        const int own = value(k.tabcolor).toNumber().toInt();
        tile.background = dining ? p.xusecolor : own > 0 ? own : p.xemptycolor;
        if (dining) {
            if (const auto fraction = pace(site, intime, row->value(*rows.column(u"usetime")).toNumber().toInt()))
                tile.barWidth = tile.formWidth * *fraction;
        }
    }
    host.setTimer(true);
}

} // namespace

// overSql must stay declared ahead of t and db in the class: members are initialised in the order
// of declaration, and both references are chosen by it. They stay bound for the object's life, so
// one object works on one set of tables throughout.
TableSource::TableSource(const Site& site, TableMapHost& host)
    : site(site), overSql(host.properties().psqlquery), t(overSql ? twinDiningTables() : localDiningTables()),
      db(overSql ? host.sqlDatabase() : site.db())
{
}

// A step that returns early is still committed and answers true, so a step that refuses must tell
// its caller in some other way. A cancellation is passed on rather than shown. Other errors show
// the channel message over the host's connection and their own text on the local tables.
bool TableSource::write(const std::function<void(Transaction&)>& step) const
{
    try {
        Transaction tx(db);
        step(tx);
        tx.commit();
        return true;
    } catch (const ChannelLost& lost) {
        site.prompter().msgbox(lost.message);
    } catch (const Cancelled&) {
        throw;
    } catch (const Error& error) {
        site.prompter().msgbox(overSql ? "W通道無法建立,請重新進入" : "W" + error.message());
    }
    return false;
}

// Finds the declared table by name, ignoring case, among those stored in its container. Throwing
// when it is absent means that table is not null in any finished object; through TableSource::read
// over the host's connection the error becomes the channel message.
StoredAreaRows::StoredAreaRows(const Reader& db, const AreaRowTable& declared)
    : all(storedTables(db, declared.container()))
{
    for (const StoredTable& stored : all) {
        if (stored.name().compare(declared.name(), Qt::CaseInsensitive) == 0)
            table = &stored;
    }
    if (!table)
        throw Error(declared.name() + " 不存在");
}

// Commas around both the list and the key make whole keys match: in ",12,5" the key 2 is not
// found, since ",2," does not occur. They also allow for the leading comma that the picks leave in
// the list.
bool listed(const QString& list, int key)
{
    return ("," + list + ",").contains("," + QString::number(key) + ",");
}

void clearTile(TableTile& tile)
{
    tile.border = noBorder;
    tile.barWidth = Decimal();
    tile.notelight = tile.notelight2 = tile.prnlight = false;
}

// Before settlement the amount is shown with the service percentage added: 4 guests and 1000 at 5
// percent with no decimals read "4人$1050". Once settled the stored 1000 is shown as it is. A zero
// amount leaves only the guests.
QString amountText(const Site& site, int guests, Decimal amount, const QString& state)
{
    QString text = QString::number(guests) + "人";
    if (!site.settings()[amountAfterGuests] || amount.isZero())
        return text;
    const int places = site.settings()[setting::amountDecimals];
    const Decimal percent = site.settings()[servicePercent];
    Decimal shown = amount;
    if (state.trimmed() != tableState::settled && !percent.isZero())
        shown = (amount * (Decimal(1) + percent / Decimal(100))).rounded(places);
    return text + "$" + shown.toString(places);
}

// Blank and unknown states fall through to the table's own colour, or to the map's empty colour
// where the table has none above 0.
int stateColour(const TableMapProperties& p, const QString& state, int ownColour)
{
    const QString s = state.trimmed();
    if (s == tableState::dining || s == tableState::waiting)
        return p.xusecolor;
    if (s == tableState::settled)
        return p.xpaycolor;
    if (s == tableState::reserved)
        return p.xsavecolor;
    return ownColour > 0 ? ownColour : p.xemptycolor;
}

void applyTimeBar(const Site& site, TableTile& tile, const QString& intime, int allowance, bool printed)
{
    if (QString(intime).remove(u' ').isEmpty())
        return;
    // formWidth must already be set, as drawTile does: half the allowance on a tile 120 wide gives
    // a bar of 60. Where the allowance is 0 or less there is no pace, and the bar and warning
    // lights keep their former values while prnlight is still set.
    if (const auto fraction = pace(site, intime, allowance)) {
        tile.barWidth = tile.formWidth * *fraction;
        std::tie(tile.notelight, tile.notelight2) = warnings(site, *fraction);
    }
    tile.prnlight = printed;
}

void drawTile(TableTile& tile, const Place& place, int shape, int colour, const QString& font)
{
    tile.place = place;
    tile.formWidth = place.width;
    tile.curvature = shape;
    // A colour of 0 means none of its own, so the present background is kept for the caller to
    // settle.
    if (colour != 0)
        tile.background = colour;
    tile.boxWidth = place.width - Decimal::fromScaled(5, 1);
    tile.inpnoTop = tile.nameTop + tile.nameHeight + 1;
    // applyFontText works on a grid button, so the font passes through a temporary one that starts
    // from the tile's present font.
    GridButton name;
    name.fontName = tile.fontName;
    name.fontSize = tile.fontSize;
    applyFontText(name, font);
    tile.fontName = name.fontName;
    tile.fontSize = name.fontSize;
}

void touchAreaTile(TableTile& tile)
{
    tile.nowcondColour = tile.nowcond.trimmed() == tableState::settled ? 0x00FF00 : 0;
}

// Answers false when the key has no tile, when a settled table is touched outside the clear
// command, and when a read loses the host's connection. A command that refuses the table with a
// message of its own still counts as true.
bool touchTable(Site& site, TableMapHost& host, int key, TileClass kind)
{
    TableTile* found = host.tile(key);
    if (!found)
        return false;
    TableTile& tile = *found;
    TableMapProperties& p = host.properties();
    if (tile.nowcond.trimmed() == tableState::settled && p.pcmdtype != clearCommand) {
        say(site, "S  請先清桌後,再行點餐!");
        return false;
    }
    // While the layout is being edited a touch only selects the tile; no command runs and the
    // timer is left alone. During sizing or moving even the selection stays as it is.
    if (tile.prunmode >= 1) {
        if (p.ptablesize || p.ptablemove)
            return true;
        // The previous border goes before the new one is set, so touching the same tile twice
        // leaves it selected.
        if (p.pprepkno != 0) {
            if (TableTile* previous = host.tile(p.pprepkno))
                previous->border = noBorder;
        }
        if (kind == TileClass::Table) {
            const DiningTable& v = localDiningTables().vxtable;
            if (const Row* row = host.layoutRows().find(v.pkno == key)) {
                const Column* shown[] = {&v.tbtype,  &v.tbwidth,   &v.tbheight, &v.tbcolor, &v.tbfont,
                                         &v.tableno, &v.tablename, &v.pkno,     &v.tbleft,  &v.tbtop};
                // The boxes are filled by position, so the order of the ten columns above must
                // match that of the host's boxes.
                for (int i = 0; i < 10; ++i)
                    host.layoutBoxes()[i] = row->value(*shown[i]);
            }
        }
        tile.border = layoutBorder;
        p.pprepkno = key;
        return true;
    }

    // Stopped before the command runs, so that the map is not redrawn in the middle of it. Picks
    // leave it stopped, which keeps their borders on the screen until the command is finished.
    host.setTimer(false);
    // Made anew for each touch, so a change of psqlquery takes effect at the next one.
    TableSource src(site, host);
    try {
        switch (p.pcmdtype) {
        case orderCommand:
            kind == TileClass::Table ? order(site, src, host, tile) : orderByArea(site, src, host, tile);
            break;
        case clearCommand:
            pickToClear(site, src, host, tile, kind);
            break;
        case reserveCommand:
            if (kind == TileClass::Table) {
                tile.border = pickedBorder;
                p.ppklist += "," + QString::number(key);
            }
            break;
        case changeCommand:
            kind == TileClass::Table ? changeTable(src, host, tile) : changeAreaTable(src, host, tile);
            break;
        case splitCommand:
            if (kind == TileClass::Table)
                splitOrUndo(src, host, tile);
            break;
        case mergeCommand:
        case settleCommand:
            if (kind == TileClass::Table)
                pickMerge(src, host, tile, p.pcmdtype == settleCommand);
            break;
        default:
            break;
        }
    } catch (const TableSource::ChannelLost& lost) {
        // Only reads made outside a transaction arrive here, because write shows the channel
        // message itself.
        say(site, lost.message);
        return false;
    }
    return true;
}

} // namespace kesta::restaurant
