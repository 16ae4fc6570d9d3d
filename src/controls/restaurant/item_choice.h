#pragma once

// The item buttons of the item-option screen: a touch chooses or unchooses a size, a taste or a set-meal item
// within its group's limits and rebuilds the running choice, its texts and the price it adds.

#include "controls/restaurant/restaurant_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// Shows a button's price text, quantity note and check mark.
void refreshItem(const Site& site, GridButton& button);

/// A touch on button n of the size, taste-item or set-meal item grid, by the button's `pmode`. False when a limit
/// refuses it or a statement over the host's connection failed, after saying so.
bool touchChoice(const Site& site, RestaurantHost& host, Grid grid, int n);

} // namespace kesta::restaurant
