#pragma once

// The grids of the ordering screen: the menu button shows a menu's kinds and the goods of its first kind, the kind
// button a kind's goods, and their paging control pages any of the three. Each touch answers false when a statement
// over the host's connection failed, after saying so.

#include "controls/restaurant/restaurant_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// A touch on menu button n.
bool touchMenu(const Site& site, RestaurantHost& host, int n);
/// A touch on kind button n.
bool touchKind(const Site& site, RestaurantHost& host, int n);
/// The back or next button of the menu, kind or goods grid's paging control, in its mode `ppmode` (1 to 3).
bool pageOrdering(const Site& site, RestaurantHost& host, int ppmode, bool forward);

} // namespace kesta::restaurant
