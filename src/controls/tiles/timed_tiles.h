#pragma once

// Text tiles without a picture: the timed tile sells hours of a service, the point tile goods that give or take
// points.

#include "controls/tiles/sale_touch.h"

namespace kesta::tiles {

/// What a timed or point tile shows after its Refresh.
struct TextTileLook {
    bool shown = false;
    QString figure; ///< the time per unit or the points
    QString price;
    int labelFontSize = 12; ///< of the label of the control holding the tile
};
/// The figure is the tile's time per unit (`ptunitqty`), or with `points` its points (`ppoint`).
TextTileLook refreshTextTile(const Site& site, const Tile& tile, bool points);

} // namespace kesta::tiles
