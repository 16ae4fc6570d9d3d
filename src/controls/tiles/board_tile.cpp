/*
 * Turns what a rental board knows of an item into the state of the framework's rental tile, and
 * hands that state to the framework's own element. The goods name is the one text passed on
 * untrimmed, and mgobj sets the board's caption again just before gobj takes the state over, so a
 * tile not built by boardTile carries it too.
 */
#include "controls/tiles/board_tile.h"

namespace kesta::tiles {

namespace {

QColor colourOf(const QString& rgb)
{
    const QStringList parts = rgb.split(u',');
    if (parts.size() != 3)
        return Qt::white;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Blanks around a number are allowed, so "255, 148, 40" reads like "255,148,40"; an empty
        // part fails the conversion and gives white.
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return Qt::white;
    }
    return QColor(values[0], values[1], values[2]);
}

} // namespace

std::shared_ptr<RentalTile> boardTile(const BoardItem& item)
{
    return std::make_shared<RentalTile>(RentalTile{.goodsCode = item.goodsCode.trimmed(),
                                                   .goodsName = item.goodsName,
                                                   .memberCode = item.memberCode.trimmed(),
                                                   .memberName = item.memberName.trimmed(),
                                                   .slipNumber = item.slipNumber,
                                                   .dueDate = item.dueDate,
                                                   .isFree = item.isFree,
                                                   .colour = colourOf(item.rgb),
                                                   .dueCaption = "預計歸還:",
                                                   .placeholder = item.placeholder});
}

Element mgobj(std::shared_ptr<RentalTile> tile)
{
    tile->dueCaption = "預計歸還:";
    return gobj(std::move(tile));
}

} // namespace kesta::tiles
