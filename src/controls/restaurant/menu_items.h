#pragma once

// The menu-item buttons of the goods grid: a touch adds the item to the open order, with its choices, its set-meal
// parts, the customer's price and its promotions, brings the order's counts, amount and tax up to date and shows the
// new line to the customer. The full layout orders the items of a kind, the two-level layout those of a menu; both
// add their lines the same way. Each touch answers false when a statement over the host's connection failed, after
// saying so.

#include "controls/restaurant/menu_item_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// `vxfset`: the taste sets of an item of the two-level layout, kept only among the local tables.
struct TasteSetTable : Table {
    TasteSetTable();
    KESTA_TEXT(vxmno, 10);
    KESTA_NUMBER(pkno, 5);
    KESTA_TEXT(fsetno, 10);
};
extern const TasteSetTable vxfset;

/// The Refresh of a menu-item button of the full layout: its price text.
void refreshMenuItem(const Site& site, GridButton& button);

/// A touch on button n of the goods grid of the full layout (`gmenubtn`).
bool touchMenuItem(const Site& site, RestaurantHost& host, MenuItemHost& outside, int n);
/// A touch on button n of the goods grid of the two-level layout (`tgmenubtn`).
bool touchTwoLevelItem(const Site& site, RestaurantHost& host, MenuItemHost& outside, int n);

} // namespace kesta::restaurant
