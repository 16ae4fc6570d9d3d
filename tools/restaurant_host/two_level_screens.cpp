#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/paging.h"
#include "controls/restaurant/tastes.h"
#include "controls/restaurant/two_level.h"
#include "framework/screens/screens.h"
#include "restaurant_host/demo_menus.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

/// The two-level layout after `touches`: the menus on the first page as the host puts them, their items and the
/// tastes; or, when `lines`, the items, the tastes and the order.
QWidget* twoLevel(Screen& screen, const GridSizes& sizes, bool lines,
                  const std::function<void(Site&, Ordering&)>& touches)
{
    Site& site = screen.site();
    stockDemoOptions(site.db());
    Ordering ordering(site, sizes);
    TestRestaurantHost& host = ordering.host;
    ButtonGrid& menus = host.grid(Grid::Kind);
    putDemoMenus(menus, host.state.lnTkbtn_default_color);
    for (const Grid grid : {Grid::Kind, Grid::Goods, Grid::Menu})
        refreshTwoLevelPaging(site, host.grid(grid).point1);
    touches(site, ordering);
    // As the host form set's Refresh at the end of a touch, which refreshes every button.
    for (int n = 1; n <= menus.count(); ++n)
        refreshTwoLevelMenu(site, menus.button(n));
    ButtonGrid& goods = host.grid(Grid::Goods);
    for (int n = 1; n <= goods.count(); ++n)
        refreshTwoLevelItem(site, goods.button(n));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // The taste pictures leave the menus out, so that the order fits under them.
    if (!lines)
        layout->addWidget(gridPicture("菜單", menus, 5));
    layout->addWidget(gridPicture("品項", goods, 5));
    if (host.grid(Grid::Menu).button(1).visible)
        layout->addWidget(gridPicture("口味", host.grid(Grid::Menu), 5));
    if (lines)
        layout->addWidget(orderView(host, false));
    return body;
}

/// The first page of the taste grid, its control shown once there is a line to taste.
void showTastes(Site& site, RestaurantHost& host)
{
    ButtonGrid& tastes = host.grid(Grid::Menu);
    tastes.pages = pageCount(4, tastes.count());
    tastes.page = 0;
    pageTastes(site, host, true);
}

/// A touch on the drinks shows them.
QWidget* menuButton(Screen& screen)
{
    return twoLevel(screen, {.menus = 5, .kinds = 4, .goods = 9}, false,
                    [](Site& site, Ordering& ordering) { touchTwoLevelMenu(site, ordering.host, 2); });
}

/// Eight dishes on pages of three: the second page.
QWidget* pagingButtons(Screen& screen)
{
    return twoLevel(screen, {.menus = 5, .kinds = 4, .goods = 4}, false, [](Site& site, Ordering& ordering) {
        touchTwoLevelMenu(site, ordering.host, 1);
        pageTwoLevel(site, ordering.host, 2, true);
    });
}

/// Two dishes ordered, the second hot and with an egg.
QWidget* tasteButton(Screen& screen)
{
    return twoLevel(screen, {.menus = 5, .kinds = 4, .goods = 9}, true, [](Site& site, Ordering& ordering) {
        TestRestaurantHost& host = ordering.host;
        touchTwoLevelMenu(site, host, 1);
        for (const int n : {2, 1})
            touchTwoLevelItem(site, host, ordering.outside, n);
        showTastes(site, host);
        touchLineTaste(site, host, 1);
        touchLineTaste(site, host, 4);
    });
}

/// Four tastes on pages of two: the second page, the egg that the line carries marked.
QWidget* tastePaging(Screen& screen)
{
    return twoLevel(screen, {.menus = 3, .kinds = 4, .goods = 9}, true, [](Site& site, Ordering& ordering) {
        TestRestaurantHost& host = ordering.host;
        touchTwoLevelMenu(site, host, 1);
        touchTwoLevelItem(site, host, ordering.outside, 1);
        showTastes(site, host);
        pageTastes(site, host, true);
        touchLineTaste(site, host, 2);
    });
}

} // namespace

void addTwoLevelScreens(Registry& registry)
{
    addOrdering(registry, "tmenubtn", "點餐菜單 兩層", menuButton);
    addOrdering(registry, "pointbtnt", "點餐換頁 兩層", pagingButtons);
    addOrdering(registry, "tamenubtn", "點餐口味 兩層", tasteButton);
    addOrdering(registry, "tapointbtn", "點餐口味換頁 兩層", tastePaging);
}

} // namespace kesta::restaurant
