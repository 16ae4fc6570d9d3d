/*
 * Stands in for an ordering screen: it builds the button grids the restaurant controls look up,
 * answers their questions from public fields a test can set, and prepares the tables they read.
 * The tables must be prepared separately, as the constructor does not touch the database.
 */
#include "restaurant_host/test_restaurant_host.h"

#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/promotions.h"
#include "controls/restaurant/restaurant_tables.h"
#include "platform/core/error.h"
#include "platform/db/structure.h"
#include "tile_host/test_tile_host.h"

namespace kesta::restaurant {

// Local tables and SQL twins are made in the same database, so a test can run either side on one
// file.
void prepareRestaurantTables(Database& db)
{
    for (const Table* table : localTables().all())
        ensureTable(db, *table);
    for (const Table* table : twinTables().all())
        ensureTable(db, *table);
    // What the menu-item buttons read besides: the promotions, the holidays, the taste sets, the goods and customers.
    for (const PromotionTables* set : {&localPromotionTables(), &twinPromotionTables()}) {
        for (const Table* table : set->all())
            ensureTable(db, *table);
    }
    ensureTable(db, vxfset);
    tiles::prepareTileTables(db);
}

TestRestaurantHost::TestRestaurantHost(const Reader* sql, const GridSizes& sizes)
    : header(outp_v), orderRows(opitem_v), sql_(sql)
{
    header[outp_v.taxrate] = Decimal(5);
    // The buttons' code reaches a grid by its key, and grid() throws for a key not entered here,
    // so a new kind of grid needs its line. The grids are built inside the map and stay at one
    // address.
    grids_.try_emplace(Grid::Flavours, "form1", "gflavbtn", sizes.flavours);
    grids_.try_emplace(Grid::Menu, "menuctn", "mbtn", sizes.menus);
    grids_.try_emplace(Grid::Kind, "kindctn", "kbtn", sizes.kinds);
    grids_.try_emplace(Grid::Goods, "goodctn", "gbtn", sizes.goods);
    grids_.try_emplace(Grid::Size, "menuctn", "gbtns", sizes.sizes);
    grids_.try_emplace(Grid::TasteGroup, "menuctno", "GBTNO", sizes.tasteGroups);
    grids_.try_emplace(Grid::TasteItem, "menuctnoi", "gbtnoi", sizes.tastes);
    grids_.try_emplace(Grid::SetMealGroup, "menuctnp", "GBTNP", sizes.setMealGroups);
    grids_.try_emplace(Grid::SetMealItem, "menuctnpi", "gbtnpi", sizes.setMealItems);
}

// A box never set reads as empty text for the invoice kind and as zero for the others, without
// being added to the map.
Value TestRestaurantHost::box(Box which) const
{
    const auto found = boxes.find(which);
    if (found != boxes.end())
        return found->second;
    return which == Box::InvoiceKind ? Value(QString()) : Value(Decimal());
}

int TestRestaurantHost::askQuantity(const QString& form, int top, int left, int start)
{
    // Noted as "form top left start"; the answer does not depend on them.
    quantityForms << QString("%1 %2 %3 %4").arg(form).arg(top).arg(left).arg(start);
    return quantityAnswer;
}

const Reader& TestRestaurantHost::sqlConnection()
{
    // The connection is optional, so a host built without one fails only when a control asks for
    // it.
    if (!sql_)
        throw Error("這個畫面沒有SQL連線");
    return *sql_;
}

} // namespace kesta::restaurant
