#pragma once

// Stand-in ordering, item-option and taste screens that place the menu controls of both layouts, for the gallery. No
// screen of the program does.

#include "framework/screens/registry.h"

namespace kesta::restaurant {

/// Screens named after the classes: `gmenubtn` and `tgmenubtn`, the menu-item buttons, and one for each of the
/// other buttons and paging controls of the menus, the options and the tastes.
void addMenuItemScreens(Registry& registry);

} // namespace kesta::restaurant
