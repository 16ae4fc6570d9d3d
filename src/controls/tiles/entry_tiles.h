#pragma once

// The weighing tile, which fills no slip: it fills the host's entry boxes with a weighed item.

#include "controls/tiles/sale_touch.h"

namespace kesta::tiles {

/// `thobje`: fills the entry boxes with the item and its weight, then hands the input back to the host.
void touchWeighingTile(const Site& site, TileHost& host, const Tile& tile);

} // namespace kesta::tiles
