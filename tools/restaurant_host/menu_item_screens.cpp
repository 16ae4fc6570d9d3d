#include "restaurant_host/menu_item_screens.h"

#include "controls/restaurant/menu_items.h"
#include "controls/restaurant/ordering_grids.h"
#include "controls/restaurant/tastes.h"
#include "controls/restaurant/two_level.h"
#include "restaurant_host/demo_menus.h"

#include <QtWidgets>

namespace kesta::restaurant {

namespace {

/// The ordering screen of the full layout: the goods of a kind, some of them ordered.
QWidget* fullLayout(Screen& screen)
{
    Site& site = screen.site();
    stockDemoMenus(site.db());
    // Shared, because the click handlers below keep using the host after this function has
    // returned.
    auto ordering = std::make_shared<Ordering>(site);
    TestRestaurantHost& host = ordering->host;
    host.grid(Grid::Kind).button(1).pvxmenuno = "D1";
    host.grid(Grid::Kind).button(1).pvxkno = 1;
    touchKind(site, host, 1);
    ButtonGrid& goods = host.grid(Grid::Goods);
    for (int n = 1; n <= goods.count(); ++n)
        refreshMenuItem(site, goods.button(n));
    // The first item is touched twice with another between, and 8 is the set meal's number in the
    // demonstration menu, whose parts `outside` supplies without opening a form.
    for (const int n : {1, 3, 1, 8})
        touchMenuItem(site, host, ordering->outside, n);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(buttonsOf(
        goods, 4, [&site, ordering](int n) { touchMenuItem(site, ordering->host, ordering->outside, n); }, body));
    layout->addWidget(orderView(host, true));
    return body;
}

/// The ordering screen of the two-level layout: the menus, the items of one, the tastes of the line.
QWidget* twoLevelLayout(Screen& screen)
{
    Site& site = screen.site();
    stockDemoMenus(site.db());
    auto ordering = std::make_shared<Ordering>(site);
    TestRestaurantHost& host = ordering->host;
    ButtonGrid& menus = host.grid(Grid::Kind);
    putDemoMenus(menus, host.state.lnTkbtn_default_color);
    touchTwoLevelMenu(site, host, 1);
    // The Menu grid carries the tastes in this layout, so its paging state is set before
    // `pageTastes` runs.
    host.grid(Grid::Menu).page = 0;
    host.grid(Grid::Menu).pages = 1;
    for (const int n : {2, 8, 5})
        touchTwoLevelItem(site, host, ordering->outside, n);
    pageTastes(site, host, true);
    // A taste for the line last ordered.
    touchLineTaste(site, host, 1);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // No handler holds the `Ordering` here, so it is gone once the function returns; the widgets
    // keep only copied texts and colours.
    const auto nothing = [](int) {};
    layout->addLayout(buttonsOf(menus, 4, nothing, body));
    layout->addLayout(buttonsOf(host.grid(Grid::Goods), 4, nothing, body));
    layout->addLayout(buttonsOf(host.grid(Grid::Menu), 4, nothing, body));
    layout->addWidget(orderView(host, false));
    return body;
}

} // namespace

void addMenuItemScreens(Registry& registry)
{
    addOrdering(registry, "gmenubtn", "點餐品項", fullLayout);
    addOrdering(registry, "tgmenubtn", "點餐品項 兩層", twoLevelLayout);
    addOrderingGridScreens(registry);
    addTwoLevelScreens(registry);
    addOptionScreens(registry);
}

} // namespace kesta::restaurant
