#include "controls/restaurant/restaurant_tables.h"

#include <deque>

namespace kesta::restaurant {

GroupNameTable::GroupNameTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {gtstno});
}

OfferedGroupTable::OfferedGroupTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, gpkno, line_no});
}

SetMealGroupTable::SetMealGroupTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {vxmno, kpkno, gpkno, line_no});
}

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

std::vector<const Table*> RestaurantTables::all() const
{
    return {&vxtst, &vxmmgt, &vxmmkt, &vxmmgp, &vxtstm, &vxtstgi, &vxmmgs, &vxtstg};
}

namespace {

struct Set {
    Set(const char* container, const char* prefix)
        : vxtst(container, name(prefix, "vxtst")), vxmmgt(container, name(prefix, "vxmmgt")),
          vxmmkt(container, name(prefix, "vxmmkt")), vxmmgp(container, name(prefix, "vxmmgp")),
          vxtstm(container, name(prefix, "vxtstm")), vxtstgi(container, name(prefix, "vxtstgi")),
          vxmmgs(container, name(prefix, "vxmmgs")),
          vxtstg(container, name(prefix, "vxtstg")), tables{vxtst,  vxmmgt,  vxmmkt, vxmmgp,
                                                            vxtstm, vxtstgi, vxmmgs, vxtstg}
    {
    }

    const char* name(const char* prefix, const char* stem)
    {
        return names.emplace_back(std::string(prefix) + stem).c_str();
    }

    std::deque<std::string> names;
    GroupNameTable vxtst;
    OfferedGroupTable vxmmgt, vxmmkt;
    SetMealGroupTable vxmmgp;
    TasteTable vxtstm;
    SetMealItemTable vxtstgi;
    SizeTable vxmmgs;
    SetMealHeaderTable vxtstg;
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
