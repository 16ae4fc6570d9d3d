#pragma once

// The tiles that fill no sales slip: the rental tile, which adds to the open rental slip, and the weighing tile,
// which fills the host's entry boxes with a weighed item.

#include "controls/tiles/sale_touch.h"

namespace kesta::tiles {

/// `thobjr`: adds the item to the rental slip at the customer's dealer price, one line a touch.
void touchRentalTile(const Site& site, TileHost& host, const Tile& tile);

/// `thobje`: fills the entry boxes with the item and its weight, then hands the input back to the host.
void touchWeighingTile(const Site& site, TileHost& host, const Tile& tile);

} // namespace kesta::tiles
