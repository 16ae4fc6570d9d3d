#pragma once

#include "controls/tiles/sale_touch.h"

namespace kesta::tiles {

/// `thobjtax`: adds the item at its list price, in the slip's foreign currency too, and taxes the slip at the
/// header's rate.
void touchCurrencyTile(const Site& site, TileHost& host, const Tile& tile);

} // namespace kesta::tiles
