/*
 * Formats a tile's figure and price as the texts it shows, and marks the tile as not shown when
 * its goods code is blank.
 */
#include "controls/tiles/timed_tiles.h"

#include "controls/tiles/tile_source.h"
#include "framework/library/formats.h"
#include "framework/library/prompter.h"
#include "framework/library/server_helpers.h"
#include "platform/core/text.h"

namespace kesta::tiles {

TextTileLook refreshTextTile(const Site& site, const Tile& tile, bool points)
{
    const Decimals d = site.decimals();
    const auto text = [](Decimal number, int room, int decimals) {
        // Zero becomes an empty text, so a tile without a price shows nothing instead of 0.
        return number.isZero() ? QString() : kesta::figure(number, room, decimals);
    };
    return {!trimBlanks(tile.goodsCode).isEmpty(),
            points ? text(tile.figure, 13, d.quantity) : text(tile.figure, 10, 0), text(tile.price, 14, d.price),
            site.settings()[setting::timed::labelFontSize]};
}

} // namespace kesta::tiles
