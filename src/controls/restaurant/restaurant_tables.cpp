/*
 * Gives each restaurant table its index and builds the whole family twice from the same
 * declarations, as local tables and as twins. A `Set` owns the tables of one family together with
 * their composed names, and hands them out through a `RestaurantTables` of references. Each family
 * is built on the first call that asks for it and then lasts for the rest of the run.
 */
#include "controls/restaurant/restaurant_tables.h"

#include <deque>

namespace kesta::restaurant {

MenuTable::MenuTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno});
}

// The index takes its name from the table's, `vxmmk` giving `vxmmkn`, so a twin's differs too:
// `vx_vxmmkn`.
KindTable::KindTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, line_no});
}

MenuItemTable::MenuItemTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, line_no});
}

TwoLevelItemTable::TwoLevelItemTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, tiindex});
}

TasteListTable::TasteListTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {tasteno});
}

OrderHeaderTable::OrderHeaderTable() : Table("", "outp_v") {}
const OrderHeaderTable outp_v;

OrderLineTable::OrderLineTable() : Table("", "opitem_v") {}
const OrderLineTable opitem_v;

GroupNameTable::GroupNameTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {gtstno});
}

// Rows for a whole kind have `gpkno` 0, so the one key serves both tables.
OfferedGroupTable::OfferedGroupTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, gpkno, line_no});
}

SetMealGroupTable::SetMealGroupTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, gpkno, line_no});
}

// Runs before the derived table's own columns exist, so the index can use only the shared ones.
OptionItemTable::OptionItemTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {gtstno, line_no});
}

TasteTable::TasteTable(const char* container, const char* name) : OptionItemTable(container, name) {}

SetMealItemTable::SetMealItemTable(const char* container, const char* name) : OptionItemTable(container, name) {}

SizeTable::SizeTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, gpkno, line_no});
}

SetMealHeaderTable::SetMealHeaderTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {gtstno});
}

// Leaves out `outp_v` and `opitem_v`, which belong to neither family.
std::vector<const Table*> RestaurantTables::all() const
{
    return {&vxmenu, &vxmmk,  &vxmmg,  &vxmenui, &taste,  &vxtst, &vxmmgt,
            &vxmmkt, &vxmmgp, &vxtstm, &vxtstgi, &vxmmgs, &vxtstg};
}

namespace {

struct Set {
    // `tables` is filled by position, in the order that `RestaurantTables` declares; swapping two
    // of one type, such as `vxmmgt` and `vxmmkt`, would still compile.
    Set(const char* container, const char* prefix)
        : vxmenu(container, name(prefix, "vxmenu")), vxmmk(container, name(prefix, "vxmmk")),
          vxmmg(container, name(prefix, "vxmmg")), vxmenui(container, name(prefix, "vxmenui")),
          taste(container, name(prefix, "taste")), vxtst(container, name(prefix, "vxtst")),
          vxmmgt(container, name(prefix, "vxmmgt")), vxmmkt(container, name(prefix, "vxmmkt")),
          vxmmgp(container, name(prefix, "vxmmgp")), vxtstm(container, name(prefix, "vxtstm")),
          vxtstgi(container, name(prefix, "vxtstgi")), vxmmgs(container, name(prefix, "vxmmgs")),
          vxtstg(container, name(prefix, "vxtstg")), tables{vxmenu, vxmmk,  vxmmg,  vxmenui, taste,  vxtst, vxmmgt,
                                                            vxmmkt, vxmmgp, vxtstm, vxtstgi, vxmmgs, vxtstg}
    {
    }

    // The pointer stays good as more names are added, because a deque does not move its elements
    // when it grows at the end; a vector could.
    const char* name(const char* prefix, const char* stem)
    {
        return names.emplace_back(std::string(prefix) + stem).c_str();
    }

    // Must stay ahead of the tables: members are built in declaration order, and each table's
    // initialiser already adds its name here.
    std::deque<std::string> names;
    MenuTable vxmenu;
    KindTable vxmmk;
    MenuItemTable vxmmg;
    TwoLevelItemTable vxmenui;
    TasteListTable taste;
    GroupNameTable vxtst;
    OfferedGroupTable vxmmgt, vxmmkt;
    SetMealGroupTable vxmmgp;
    TasteTable vxtstm;
    SetMealItemTable vxtstgi;
    SizeTable vxmmgs;
    SetMealHeaderTable vxtstg;
    // Refers to the members above, so a copied `Set` would still point into the one it was copied
    // from.
    RestaurantTables tables;
};

} // namespace

const RestaurantTables& localTables()
{
    static const Set set("kd", "");
    return set.tables;
}

const RestaurantTables& twinTables()
{
    static const Set set("", "vx_");
    return set.tables;
}

} // namespace kesta::restaurant
