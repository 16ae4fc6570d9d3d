/*
 * Builds the restaurant's table declarations and hands out two sets of them, local and twin, so
 * that the same code can work on either through `DiningTables`. Each accessor makes its tables on
 * the first call and returns the same objects from then on. The per-table columns of the area-row
 * table are instead looked up by name in what is stored.
 */
#include "controls/restaurant/dining_tables.h"

namespace kesta::restaurant {

// Index names are the table's name plus a letter, so the twin `kd_vxtable` gets `kd_vxtablen` and
// `kd_vxtablet`.
DiningTable::DiningTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {areano, pkno});
    index((std::string(name) + "t").c_str(), {tableno});
}

AreaTable::AreaTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {areano});
}

OpenOrderTable::OpenOrderTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "d").c_str(), {deskno});
    index((std::string(name) + "t").c_str(), {tradeno});
}

WaiterTable::WaiterTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {logno});
}

AreaRowTable::AreaRowTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {areano});
}

const DiningTables& localDiningTables()
{
    static const DiningTable table("kd", "vxtable");
    static const AreaTable area("kd", "vxarea");
    static const OpenOrderTable orders("kd", "toutp");
    static const WaiterTable waiters("kd", "hnusermark");
    // The set holds only references, so the tables it names must be static too and stand ahead of
    // it.
    static const DiningTables tables{table, nullptr, area, orders, waiters};
    return tables;
}

const DiningTables& twinDiningTables()
{
    static const LockedDiningTable table("", "kd_vxtable");
    static const AreaTable area("", "kd_vxarea");
    static const OpenOrderTable orders("", "kd_toutp");
    static const WaiterTable waiters("", "vx_usermark");
    // The set sees the table as a plain `DiningTable`, so the lock column is reached through this
    // pointer.
    static const DiningTables tables{table, &table.paylock, area, orders, waiters};
    return tables;
}

// The host of the second tile keeps its own local tables, apart from those of the first.
const AreaRowTable& localAreaRows()
{
    static const AreaRowTable table("", "vxtable");
    return table;
}

const AreaRowTable& twinAreaRows()
{
    static const AreaRowTable table("", "vx_vxtable");
    return table;
}

AreaRowColumns areaRowColumns(const StoredTable& stored, int key)
{
    const QString k = QString::number(key);
    // The values fill `AreaRowColumns` by position, so their order must follow its fields.
    return {stored.column(QString("ttime" + k)), stored.column(QString("tmqty" + k)),
            stored.column(QString("tamo" + k)), stored.column(QString("tabcolor" + k)),
            stored.column(QString("opuser" + k))};
}

} // namespace kesta::restaurant
