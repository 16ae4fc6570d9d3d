#pragma once

// The dining-table tiles of the table map, one for each table of the area shown, and what a touch on one does: in
// the layout mode it picks the tile for the host's table editor; in the ordering mode it runs the host's table
// command. `tablebtn` keeps one row for each table; `qxtablebtn` keeps the tables of an area in one row and knows
// only ordering, picking to clear and changing tables.

#include "framework/screens/opening.h"
#include "platform/core/value.h"
#include "platform/db/rows.h"

#include <QString>

#include <array>
#include <optional>

namespace kesta {
class Database;
class Site;
} // namespace kesta

namespace kesta::restaurant {

/// The table commands of the host's `pcmdtype`.
enum TableCommand {
    orderCommand = 0,
    clearCommand = 1,   ///< pick tables to clear
    reserveCommand = 2, ///< pick tables to reserve
    changeCommand = 3,  ///< move an open order to a free table
    splitCommand = 4,   ///< split a table, or undo a split
    mergeCommand = 5,   ///< pick a main table and the tables to merge into it
    settleCommand = 6,  ///< pick a main table and the tables to settle with it
};

/// The states of a table, as its rows and tiles show them.
namespace tableState {
inline const QString dining = "用餐中", waiting = "待結帳", settled = "已結帳", reserved = "保留中";
}

/// The border of a tile's click area.
struct Border {
    int colour = 0; ///< RGB number
    bool solid = false;
    int width = 0;
    bool operator==(const Border&) const = default;
};
inline const Border noBorder{}, layoutBorder{0x0000FF, true, 2}, pickedBorder{0xFF0000, true, 3},
    addedBorder{0x00FF00, true, 3};

struct Place {
    Decimal top, left, width, height;
};

/// A tile `Tablebtn` + key in the host's `tablectn`, with the boxes that it shows.
struct TableTile {
    QString name() const { return "Tablebtn" + QString::number(ppkno); }

    int ppkno = 0;
    int prunmode = 0; ///< 0 ordering; 1 or more layout
    QString pnowtableno;
    int pusetime = 0;
    QString pbtableno;
    int ptablebind = 0;
    QString pnowcond;

    bool visible = true;
    Place place;
    int curvature = 0;   ///< `tableform`'s
    int background = 0;  ///< `tableform`'s back colour
    Decimal formWidth;   ///< of `tableform` and `execbtn`
    QString nameCaption; ///< `tbname`
    QString fontName;
    int fontSize = 9;
    bool nameCentred = false;
    int nameTop = 0, nameLeft = 0, nameHeight = 16;
    Decimal boxWidth;  ///< of `tbname`, `tbintime` and `tbinpno`
    int intimeTop = 0; ///< 0 where the host placed it
    int inpnoTop = 0;  ///< `tbname`'s top and height plus 1
    QString intime, inpno, nowcond;
    bool inpnoShown = true, nowcondShown = true;
    int nowcondColour = 0; ///< the second tile: `tbnowcond`'s disabled fore colour
    Border border;
    Decimal barWidth;
    bool notelight = false, notelight2 = false, prnlight = false;
    QString nowlock = "  ";
};

/// The host form set's properties that the tiles read and set, and the program's colours of the states.
struct TableMapProperties {
    bool psqlquery = false;
    int pcmdtype = orderCommand;
    QString pnowareano;
    int pprepkno = 0; ///< the tile picked last in the layout mode
    int poldpkno = 0; ///< a change of table: the table whose order moves, 0 for none
    QString poldtableno, poldtradeno;
    QString ppklist; ///< the picked tiles: a comma and a key each
    bool ptablemove = false, ptablesize = false;
    bool paddlock = false, paddmode = false;
    QString paddtableno; ///< a merge: the main table, blank for none
    int paddtablepk = 0;

    int xemptycolor = 0xFFFFFF, xusecolor = 0xFFFFFF, xpaycolor = 0xFFFFFF, xsavecolor = 0xFFFFFF;
};

/// What the order form `output4` is opened with, after 5 and 1.
struct OrderOpening {
    QString tableNo, time, area, user;
    bool addMode = false;
    bool operator==(const OrderOpening&) const = default;
};

/// What the split form `sptable` is opened with; it fills the work rows, in the layout of `vxtable`, with a row for
/// each table of the split layout.
struct SplitOpening {
    QString tableNo, area;
    int key = 0;
};

/// The box `stextbox1` holds this while the next touch is to switch a table's checkout lock.
inline const QString lockCommand = "鎖定處理";

class TableMapHost {
public:
    virtual ~TableMapHost() = default;

    virtual TableMapProperties& properties() = 0;
    /// The tile of that key in `tablectn`, or null.
    virtual TableTile* tile(int key) = 0;
    virtual TableTile& addTile(int key) = 0;
    virtual void removeTile(int key) = 0;
    /// `timer1`, which redraws the map.
    virtual void setTimer(bool on) = 0;
    /// `stextbox1`.
    virtual QString& lockBox() = 0;
    /// `getkey2` to `getkey11` of the table editor.
    virtual std::array<Value, 10>& layoutBoxes() = 0;
    /// `vxtable_v`: the rows of the table editor.
    virtual Rows& layoutRows() = 0;
    /// Opens the operator login and waits for it: `class2` of the program, or the host's `class3`, which hands back
    /// the same, the account as its key and the shift as `possch.schno` of its row.
    virtual std::optional<Result> open(const QString& id) = 0;
    /// The host's forms: the order form `output4`, and the split form `sptable`, which answers false when the user
    /// abandons the split.
    virtual void takeOrder(const OrderOpening& opening) = 0;
    virtual bool splitTable(const SplitOpening& opening, Rows& work) = 0;
    /// `_xconnectionid`: the SQL database of the twins; its statements may fail.
    virtual Database& sqlDatabase() = 0;
    /// Where the second screen's files lie.
    virtual QString workingFolder() const = 0;
};

/// The two classes of tile.
enum class TileClass {
    Table,    ///< `tablebtn`: a row for each table
    AreaRows, ///< `qxtablebtn`: a row for each area
};

/// A touch on the click area `execbtn` of the tile of that key; false when it stopped at a settled table or on a
/// failed statement over the host's connection.
bool touchTable(Site& site, TableMapHost& host, int key, TileClass kind = TileClass::Table);
/// A touch on the second tile outside its click area.
void touchAreaTile(TableTile& tile);

// The display rules, each over one tile and one row.

/// The guests and the amount: "4人$1100".
QString amountText(const Site& site, int guests, Decimal amount, const QString& state);
/// The back colour for a state and a table's own colour.
int stateColour(const TableMapProperties& p, const QString& state, int ownColour);
/// How far a meal has gone against its allowance: the bar and the warnings; the print light.
void applyTimeBar(const Site& site, TableTile& tile, const QString& intime, int allowance, bool printed);
/// Places the tile and gives it its shape, own colour and font.
void drawTile(TableTile& tile, const Place& place, int shape, int colour, const QString& font);

} // namespace kesta::restaurant
