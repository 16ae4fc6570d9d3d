#pragma once

// Stand-in sales screens that place each class of item tile, for the gallery. No screen of the program does.

#include "framework/screens/registry.h"

namespace kesta::tiles {

/// Screens named after the tile classes: `thobj`, `thobjs` ... `mgobj`.
void addTileHostScreens(Registry& registry);

} // namespace kesta::tiles
