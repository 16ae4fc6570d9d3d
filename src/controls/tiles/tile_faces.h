#pragma once

// The tiles as a host places them: each shows its item, and a touch on it runs its class's touch on the host. The
// host sets the item of a tile and refreshes its screen, which redraws every tile from its item and the host's
// switches.

#include "controls/tiles/sale_touch.h"
#include "framework/controls/element.h"

namespace kesta::tiles {

/// A tile of the class that the profile describes, named after it (`thobj`). The timed and point tiles show a name, a
/// figure and a price; the others a picture or a name label, a price and a name box, as the host's switches say.
Element itemTile(const TileProfile& profile, std::shared_ptr<Tile> tile, std::shared_ptr<TileHost> host);

/// `thobje`, the weighing tile.
Element weighingTile(std::shared_ptr<Tile> tile, std::shared_ptr<TileHost> host);

/// The members of a tile, by the names that a host and its tests find them by.
namespace member {
inline const char *const picture = "Image1", *const nameLabel = "Slabel1", *const priceFrame = "Shape1",
                         *const price = "Stextbox1", *const nameFrame = "Shape2", *const nameBox = "Stextbox2";
/// The label of the control that holds the timed and point tiles, whose font size they set.
inline const char* const holderLabel = "slabel1";
} // namespace member

} // namespace kesta::tiles
