/*
 * Gives the tile tables their lookup keys and builds two sets of them, one with plain names and
 * one with `kd_` in front. The constructors hand container and name to `Table` and add the
 * indexes. A `Set` owns the names, the tables and a `TileTables` of references to them.
 * `localTables` and `twinTables` each build their set at the first call and keep it until the
 * program ends, so the references they hand out stay good.
 */
#include "controls/tiles/tile_tables.h"

namespace kesta::tiles {

LinkedGoodsTable::LinkedGoodsTable(const char* container, const char* name) : Table(container, name)
{
    index("goodn", {goodno});
    index("goodbc", {gbarcode});
}

PriceBreaksTable::PriceBreaksTable(const char* container, const char* name) : Table(container, name)
{
    index("goods2n", {goodno});
}

LinkedCustomerTable::LinkedCustomerTable(const char* container, const char* name) : Table(container, name)
{
    index("ctmn", {ctmno});
}

StopSaleTable::StopSaleTable(const char* container, const char* name) : Table(container, name)
{
    index("endsalesn", {goodno});
}

CustomerPriceTable::CustomerPriceTable(const char* container, const char* name) : Table(container, name)
{
    index("cgitemn", {goodno, ctmno});
}

StoredSaleLineTable::StoredSaleLineTable(const char* container, const char* name) : Table(container, name)
{
    // The last sale of an item to a customer is the highest date of this key.
    index("opitemgc", {goodno, ctmno, tradedate});
}

AssemblyTable::AssemblyTable(const char* container, const char* name) : Table(container, name)
{
    index("bomn", {prodno});
}

ComponentTable::ComponentTable(const char* container, const char* name) : Table(container, name)
{
    index("bitemn", {prodno, line_no});
}

PromotionTable::PromotionTable(const char* container, const char* name) : Table(container, name)
{
    // The index is named after the table because two tables share this type: `promotion1` gets
    // `promotion1n`, and its twin gets `kd_promotion1n`.
    index((std::string(name) + "n").c_str(), {goodno});
}

ProcessOptionTable::ProcessOptionTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "g").c_str(), {goodno});
}

ProcessTable::ProcessTable(const char* container, const char* name) : Table(container, name)
{
    index((std::string(name) + "n").c_str(), {mkno});
}

std::vector<const Table*> TileTables::all() const
{
    // Kept by hand: a table added to the struct has to be listed here too, or callers that walk
    // the list miss it.
    return {&goods, &goods2, &ctm,        &endsales,   &cgitem,  &opitem,
            &bom,   &bitem,  &promotion1, &promotion2, &prbitem, &makei};
}

namespace {

struct Set {
    Set(const char* container, const char* prefix)
        : goods(container, name(prefix, "goods")), goods2(container, name(prefix, "goods2")),
          ctm(container, name(prefix, "ctm")), endsales(container, name(prefix, "endsales")),
          cgitem(container, name(prefix, "cgitem")), opitem(container, name(prefix, "opitem")),
          bom(container, name(prefix, "bom")), bitem(container, name(prefix, "bitem")),
          promotion1(container, name(prefix, "promotion1")), promotion2(container, name(prefix, "promotion2")),
          prbitem(container, name(prefix, "prbitem")),
          makei(container, name(prefix, "makei")), tables{goods, goods2, ctm,        endsales,   cgitem,  opitem,
                                                          bom,   bitem,  promotion1, promotion2, prbitem, makei}
    {
    }

    const char* name(const char* prefix, const char* stem)
    {
        // A deque leaves its elements in place when it grows at the end, so pointers handed out
        // earlier stay valid. In a vector a reallocation could move the texts away.
        return names.emplace_back(std::string(prefix) + stem).c_str();
    }

    // Declared before the tables because their initialisers call `name`, which needs the deque
    // already built.
    std::deque<std::string> names;
    LinkedGoodsTable goods;
    PriceBreaksTable goods2;
    LinkedCustomerTable ctm;
    StopSaleTable endsales;
    CustomerPriceTable cgitem;
    StoredSaleLineTable opitem;
    AssemblyTable bom;
    ComponentTable bitem;
    PromotionTable promotion1, promotion2;
    ProcessOptionTable prbitem;
    ProcessTable makei;
    // Comes last, as it binds references to the members above. A copied `Set` would still refer to
    // the tables of the one it came from.
    TileTables tables;
};

} // namespace

const TileTables& localTables()
{
    static const Set set("kd", "");
    return set.tables;
}

const TileTables& twinTables()
{
    static const Set set("", "kd_");
    return set.tables;
}

} // namespace kesta::tiles
