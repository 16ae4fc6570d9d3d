#pragma once

// The grids of the item-option screen: the paging model that every paged grid follows, the paging controls of the
// taste and set-meal grids, and the group buttons that show a group's items. Each touch answers false when a
// statement over the host's connection failed, after saying so.

#include "controls/restaurant/restaurant_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// The key of an item in a memo: the group padded to 20 and the item's sequence number right-aligned in 10.
QString selectionKey(const QString& group, int pkno);
/// The quantity that the 5 characters after the key's first entry in a set-meal memo read as; 0 when it has none.
int memoQuantity(const QString& memo, const QString& key);

/// A font text: a name, a comma, a size, and after another comma what is not applied. Without a comma, or with a
/// blank name, nothing changes; a size that reads as 0 keeps the size.
void applyFontText(GridButton& button, const QString& fontText);

/// The two families of option grids: tastes (`pointbtns`, `gmenubtno`) and set meals (`pointbtnp`, `gmenubtnp`).
enum class Options { Tastes, SetMeals };

/// The paging control's back and next buttons; `ppmode` is its grid's paging control's mode.
bool pageBack(const Site& site, RestaurantHost& host, Options family, int ppmode);
bool pageNext(const Site& site, RestaurantHost& host, Options family, int ppmode);

/// A touch on group button n of the taste-group or set-meal group grid.
bool touchGroup(const Site& site, RestaurantHost& host, Options family, int n);

} // namespace kesta::restaurant
