#pragma once

// The tables of the table map: the dining tables, the areas, the open orders and the users whose staff code an
// order takes. A host keeps them among its goods tables, or, over SQL, as twins named with "kd_" or "vx_" in front,
// reached through its own connection. As the option tables, they are declared once and no builder makes them.

#include "platform/db/structure.h"
#include "schema/declare.h"

namespace kesta::restaurant {

/// `vxtable`: one row for each dining table of an area.
struct DiningTable : Table {
    DiningTable(const char* container, const char* name);
    KESTA_TEXT(areano, 10);
    KESTA_NUMBER(pkno, 5); // the table's key within its area, given out from the area's `imaxno`
    KESTA_NUMBER(line_no, 6, 1);
    KESTA_TEXT(tableno, 20);
    KESTA_TEXT(tablename, 40);
    KESTA_NUMBER(tbtype, 2); // the curvature of its tile
    KESTA_NUMBER(tbpamt, 5); // seats of the layout
    KESTA_NUMBER(tbcolor, 10);
    KESTA_TEXT(tbfont, 40);
    KESTA_NUMBERS(14, 4, tbtop, tbleft, tbwidth, tbheight);
    KESTA_NUMBERS(14, 4, acttop, actleft, actwidth, actheight); // its place while it is split
    KESTA_NUMBER(usetime, 5);                                   // minutes that a meal may last
    KESTA_TEXT(nowcond, 10);                                    // its state: blank, "用餐中", "待結帳" ...
    KESTA_TEXT(intime, 5);                                      // HH:MM
    KESTA_NUMBER(inpeople, 5);
    KESTA_NUMBER(tamount, 14, 4);
    KESTA_NUMBER(prncond, 1);             // 1: the order has been printed
    KESTA_TEXT(btableno, 20);             // merged: the main table
    KESTA_NUMBER(tablebind, 1);           // 0 on its own, 1 merged, 2 split
    KESTA_NUMBERS(1, 0, dpmark, sonmark); // of a split group; `sonmark` 1 for a table that the split made
    KESTA_NUMBER(mpkno, 5);
    KESTA_TEXT(mtableno, 20);
    KESTA_NUMBER(opmark, 1); // 1 while the station `opuser` has the order form open for it
    KESTA_TEXT(opuser, 40);
    KESTA_NUMBER(savemark, 1);
};

/// `kd_vxtable`, which also holds the checkout lock.
struct LockedDiningTable : DiningTable {
    LockedDiningTable(const char* container, const char* name) : DiningTable(container, name) {}
    KESTA_NUMBER(paylock, 1); // 1: the table takes no further orders
};

/// `vxarea`: the dining areas.
struct AreaTable : Table {
    AreaTable(const char* container, const char* name);
    KESTA_TEXT(areano, 10);
    KESTA_TEXT(areaname, 40);
    KESTA_NUMBER(imaxno, 5); // the highest table key given out in the area
};

/// `toutp`: the open orders, each at its table.
struct OpenOrderTable : Table {
    OpenOrderTable(const char* container, const char* name);
    KESTA_TEXT(tradeno, 20);
    KESTA_TEXT(deskno, 20);
};

/// `hnusermark`: the restaurant's users, with the staff code of each login name.
struct WaiterTable : Table {
    WaiterTable(const char* container, const char* name);
    KESTA_TEXT(logno, 20);
    KESTA_TEXT(salesno, 10);
};

/// One set of the tables: the local ones or their SQL twins.
struct DiningTables {
    const DiningTable& vxtable;
    /// Only the twin has it.
    const NumberColumn* paylock;
    const AreaTable& vxarea;
    const OpenOrderTable& toutp;
    const WaiterTable& hnusermark;

    std::vector<const Table*> all() const { return {&vxtable, &vxarea, &toutp, &hnusermark}; }
};

const DiningTables& localDiningTables();
/// `kd_vxtable`, `kd_vxarea`, `kd_toutp`, `vx_usermark`.
const DiningTables& twinDiningTables();

/// The second tile's table of one row for each area, whose columns for table k carry the key in their names
/// (`ttime3`). Its columns come from what is stored: a host keeps as many tables as it has.
struct AreaRowTable : Table {
    AreaRowTable(const char* container, const char* name);
    KESTA_TEXT(areano, 10);
    KESTA_NUMBER(usetime, 5);
};
/// `vxtable` of the host of the second tile, and `vx_vxtable`.
const AreaRowTable& localAreaRows();
const AreaRowTable& twinAreaRows();

/// The columns of table k in the stored area-row table: time in (`ttime`), guests (`tmqty`), amount (`tamo`), own
/// colour (`tabcolor`) and the operator ordering there (`opuser`); those not stored are null.
struct AreaRowColumns {
    const Column* ttime = nullptr;
    const Column* tmqty = nullptr;
    const Column* tamo = nullptr;
    const Column* tabcolor = nullptr;
    const Column* opuser = nullptr;
};
AreaRowColumns areaRowColumns(const StoredTable& stored, int key);

} // namespace kesta::restaurant
