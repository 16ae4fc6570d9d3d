#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/ordering_grids.h"
#include "framework/screens/screens.h"
#include "restaurant_host/demo_menus.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

/// The full layout's three grids after `touches`, the menus on the first page as the host puts them.
QWidget* orderingGrids(Screen& screen, const GridSizes& sizes,
                       const std::function<void(Site&, RestaurantHost&)>& touches)
{
    Site& site = screen.site();
    stockDemoOptions(site.db());
    Ordering ordering(site, sizes);
    TestRestaurantHost& host = ordering.host;
    ButtonGrid& menus = host.grid(Grid::Menu);
    putDemoMenus(menus, host.state.lnTmbtn_default_color);
    touches(site, host);
    // As the host form set's Refresh at the end of a touch, which refreshes every button.
    ButtonGrid& goods = host.grid(Grid::Goods);
    for (int n = 1; n <= goods.count(); ++n)
        refreshMenuItem(site, goods.button(n));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(gridPicture("菜單", menus, 4));
    layout->addWidget(gridPicture("類別", host.grid(Grid::Kind), 4));
    layout->addWidget(gridPicture("品項", goods, 4));
    return body;
}

/// A touch on the drinks shows their kinds and the teas.
QWidget* menuButton(Screen& screen)
{
    return orderingGrids(screen, {.menus = 4, .kinds = 4, .goods = 8}, [](Site& site, RestaurantHost& host) {
        touchMenu(site, host, 2);
        touchCaption(host.grid(Grid::Menu).button(2));
    });
}

/// A touch on the side dishes shows theirs.
QWidget* kindButton(Screen& screen)
{
    return orderingGrids(screen, {.menus = 4, .kinds = 4, .goods = 8}, [](Site& site, RestaurantHost& host) {
        touchMenu(site, host, 1);
        touchKind(site, host, 3);
        touchCaption(host.grid(Grid::Kind).button(3));
    });
}

/// Eight main dishes on pages of three: the second page.
QWidget* pagingButtons(Screen& screen)
{
    return orderingGrids(screen, {.menus = 4, .kinds = 4, .goods = 4}, [](Site& site, RestaurantHost& host) {
        touchMenu(site, host, 1);
        pageOrdering(site, host, 3, true);
    });
}

} // namespace

void addOrderingGridScreens(Registry& registry)
{
    addOrdering(registry, "mmenubtn", "點餐菜單", menuButton);
    addOrdering(registry, "kmenubtn", "點餐類別", kindButton);
    addOrdering(registry, "pointbtn", "點餐換頁", pagingButtons);
}

} // namespace kesta::restaurant
