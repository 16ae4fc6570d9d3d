#pragma once

// Stand-in ordering screens that place the menu-item buttons of both layouts, for the gallery. No screen of the
// program does.

#include "framework/screens/registry.h"

namespace kesta::restaurant {

/// Screens named after the button classes: `gmenubtn` and `tgmenubtn`.
void addMenuItemScreens(Registry& registry);

} // namespace kesta::restaurant
