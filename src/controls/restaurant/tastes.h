#pragma once

// The taste buttons of the two-level layout and of the taste screen: a touch switches a taste on the current order
// line, or in the taste screen's working choice, and names and prices the choice again. The taste grid's paging
// control pages the taste list and marks what the current line carries.

#include "controls/restaurant/restaurant_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// A taste button's Refresh: its name, its surcharge, its chosen look and mark, the English font, its picture.
void refreshTaste(const Site& site, GridButton& button, bool tamenubtn);

/// A touch on taste button n of the two-level layout's menu grid (`tamenubtn`), for the current order line.
bool touchLineTaste(const Site& site, RestaurantHost& host, int n);
/// A touch on taste button n of the taste screen (`gflavbtn`).
void touchScreenTaste(const Site& site, RestaurantHost& host, int n);

/// The back or next button of the taste grid's paging control (`tapointbtn`).
bool pageTastes(const Site& site, RestaurantHost& host, bool forward);

} // namespace kesta::restaurant
