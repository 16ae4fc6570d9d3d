#pragma once

// A stand-in table map that places the dining-table tiles of an area, with the host's command buttons, for tests and
// the gallery. No screen of the program does.

#include "controls/restaurant/table_tiles.h"
#include "framework/screens/registry.h"

#include <memory>

namespace kesta::restaurant {

class TestTableHost;

/// The map of `area` over that host as the screen `id`; a null host is made over the site's own data.
void addTableMap(Registry& registry, const QString& id, std::shared_ptr<TestTableHost> host, const QString& area,
                 TileClass kind = TileClass::Table);

/// Screens named after the tile classes, on demonstration tables: `tablebtn`, `tablebtn-2` (an area with a split
/// table) and `qxtablebtn`.
void addTableMapScreens(Registry& registry);

} // namespace kesta::restaurant
