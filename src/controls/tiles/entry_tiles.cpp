/*
 * Looks up a tile's item by code, then by barcode, and copies its fields and a weight into the
 * host's entry boxes. The weight is 1 unless the scale setting has it read. When no item is found
 * those boxes keep what they held, yet the input box is still cleared and given the focus.
 */
#include "controls/tiles/entry_tiles.h"

#include "controls/tiles/tile_source.h"

#include "framework/library/prompter.h"
#include "platform/core/text.h"

namespace kesta::tiles {

namespace {

const LinkedGoodsTable& g = localTables().goods;

/// The item of that code, else of that barcode.
std::optional<Row> itemOf(const Reader& db, const QString& code)
{
    // The code is tried first, so a text that is one item's code and another's barcode gives the
    // item with that code.
    if (auto found = db.first(from(g).where(g.goodno == code)))
        return found;
    return db.first(from(g).where(g.gbarcode == code));
}

} // namespace

void touchWeighingTile(const Site& site, TileHost& host, const Tile& tile)
{
    const QString code = trimBlanks(tile.goodsCode);
    if (code.isEmpty())
        return;
    const Settings& s = site.settings();
    if (const auto goods = itemOf(site.db(), code)) {
        host.setBox(Box::Key, (*goods)[g.goodno]);
        host.setBox(Box::Name, (*goods)[g.goodname]);
        host.setBox(Box::ItemSize, (*goods)[g.spec_]);
        host.setBox(Box::Unit, (*goods)[g.unit]);
        host.setBox(Box::WeightUnit, (*goods)[g.wunit]);
        host.setBox(Box::PricePerWeight, (*goods)[g.wgprice]);
        host.setBox(Box::Tax, Decimal(1));
        Decimal weight = 1;
        if (s[setting::weighing::scale]) {
            weight =
                readScale(host, {s[setting::weighing::scalePort], s[setting::weighing::scaleAttempts], false, {}}).net;
            if (weight.isZero())
                site.prompter().msgbox("S 讀取重量為0,請重試!");
        }
        host.setBox(Box::Amount, weight);
    }
    host.setBox(Box::Input, QString());
    host.focus(Box::Input);
    host.setBox(Box::InputMode, "商品");
}

} // namespace kesta::tiles
