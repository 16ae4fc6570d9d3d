#pragma once

// `mgobj`, the tile of a rental board: the framework's rental tile, which lends an item and takes it back through
// the rental dialogs, with the board's own caption and placeholder tiles.

#include "framework/controls/extras.h"

namespace kesta::tiles {

/// What a board sets on its tile: `pgoodno`, `pgoodname`, `pctmno`, `pctmname`, `pbedate`, `ptradeno`, `pgstatus`,
/// `prgb` ("255,148,40") and `pshow`.
struct BoardItem {
    QString goodsCode, goodsName, memberCode, memberName, slipNumber;
    Date dueDate;
    bool isFree = true;
    QString rgb = "255,255,255";
    bool placeholder = false;
};

/// The tile's state; white for a colour that does not read as three numbers from 0 to 255.
std::shared_ptr<RentalTile> boardTile(const BoardItem& item);
Element mgobj(std::shared_ptr<RentalTile> tile);

} // namespace kesta::tiles
