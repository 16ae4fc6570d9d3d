#pragma once

// What the stand-in ordering, item-option and taste screens share: the demonstration menus, a host over them, and
// how a grid's buttons and the order's lines are drawn.

#include "framework/screens/registry.h"
#include "restaurant_host/test_menu_item_host.h"
#include "restaurant_host/test_restaurant_host.h"

#include <functional>

class QGridLayout;
class QWidget;

namespace kesta {
class Database;
class Screen;
class Site;
} // namespace kesta

namespace kesta::restaurant {

/// The demonstration menus in the local tables, unless they are there: a kind of the full layout and a menu of the
/// two-level one, the last dish a set meal of two parts, four tastes, and the dishes among the goods.
void stockDemoMenus(Database& db);
/// Those menus without the goods, which other screens of the gallery show, and besides them: the other kinds of both
/// menus, the drinks of the two-level layout, and the sizes, taste groups and set-meal groups of the pork chop rice
/// (kind 1, item 4).
void stockDemoOptions(Database& db);

/// The two menus on the grid's first page, as a host puts them there.
void putDemoMenus(ButtonGrid& grid, int background);

/// A host of that many buttons in each grid, in the house colours, and the forms that choose a set meal's parts.
struct Ordering {
    explicit Ordering(Site& site, const GridSizes& sizes = {.menus = 5, .kinds = 4, .goods = 9});
    TestRestaurantHost host;
    TestMenuItemHost outside;
};

/// The buttons of a grid as the controls left them, `columns` in a row; a touch runs `touch` with its number.
/// `whole` shows also the paging control in the last button's place, and each button's note and choice mark.
QGridLayout* buttonsOf(ButtonGrid& grid, int columns, const std::function<void(int)>& touch, QWidget* owner,
                       bool whole = false);

/// A grid under its title, with the page on show when it has more than one, as a picture: its buttons do nothing.
QWidget* gridPicture(const QString& title, ButtonGrid& grid, int columns);

/// The order's lines and the boxes the buttons fill.
QWidget* orderView(TestRestaurantHost& host, bool lineCount);

/// A stand-in screen `id` that `make` draws, under the caption and its id.
void addOrdering(Registry& registry, const QString& id, const QString& caption, QWidget* (*make)(Screen&));

/// Screens named after the classes of the full layout's grids: `mmenubtn`, `kmenubtn`, `pointbtn`.
void addOrderingGridScreens(Registry& registry);
/// After those of the two-level layout: `tmenubtn`, `pointbtnt`, `tamenubtn`, `tapointbtn`.
void addTwoLevelScreens(Registry& registry);
/// After those of the item-option screens and the taste screen: `gmenubtns`, `gmenubtno`, `pointbtns`,
/// `gmenubtnp`, `pointbtnp`, `gflavbtn`.
void addOptionScreens(Registry& registry);

} // namespace kesta::restaurant
