#pragma once

// The two-level layout of the ordering screen, where menus lead straight to their items: the kind grid holds the
// menus, the goods grid the items of the current menu. The menu button fills the goods grid and the paging control
// pages either grid. Each touch answers false when a statement over the host's connection failed, after saying so.

#include "controls/restaurant/restaurant_host.h"

namespace kesta {
class Site;
}

namespace kesta::restaurant {

/// The looks that a row of the two-level layout offers its button.
struct RowStyle {
    int fore = 0;
    QString font;
    int background = 0;
};

/// Settings 8/136 to 8/138 let the row's own looks through; a blank font falls back to the screen's default. The
/// text colour goes to the caption, and to the note and price of a goods button.
void applyRowStyle(const Site& site, GridButton& button, RowStyle style, bool noteToo, int defaultBackground,
                   const ChoiceState& choices);

/// A menu button's and an item button's Refresh: the English font, the picture, and an item's price.
void refreshTwoLevelMenu(const Site& site, GridButton& button);
void refreshTwoLevelItem(const Site& site, GridButton& button);

/// The Init and Refresh of the two-level layout's paging controls: English captions in bold Arial.
void refreshTwoLevelPaging(const Site& site, PagingControl& control);

/// A touch on menu button n of the kind grid: its menu's first page of items.
bool touchTwoLevelMenu(const Site& site, RestaurantHost& host, int n);
/// The back or next button of the kind grid's (`ppmode` 1) or goods grid's (2) paging control.
bool pageTwoLevel(const Site& site, RestaurantHost& host, int ppmode, bool forward);

} // namespace kesta::restaurant
