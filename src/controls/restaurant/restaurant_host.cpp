/*
 * Names each grid's buttons once, when the grid is built, so that `find` can later match a name
 * against them.
 */
#include "controls/restaurant/restaurant_host.h"

#include "platform/core/error.h"

namespace kesta::restaurant {

ButtonGrid::ButtonGrid(QString container, const QString& baseName, int count) : container_(std::move(container))
{
    if (count < 2)
        throw Error(QString("按鈕區 %1 至少要有兩個按鈕").arg(container_));
    buttons_.resize(count);
    // Names count from 1 and slots from 0: `gbtnoi` with a count of 3 gives `gbtnoi1` to `gbtnoi3`
    // in slots 0 to 2.
    for (int n = 1; n <= count; ++n)
        buttons_[n - 1].name = baseName + QString::number(n);
}

GridButton* ButtonGrid::find(const QString& name)
{
    for (GridButton& button : buttons_) {
        if (button.name.compare(name, Qt::CaseInsensitive) == 0)
            return &button;
    }
    return nullptr;
}

} // namespace kesta::restaurant
