#pragma once

// The two menu bars as tables, and the list of grantable functions that follows from them.

#include "framework/library/rights.h"
#include "framework/library/setting_catalogue.h"

#include <optional>
#include <vector>

namespace kesta {

class Settings;

enum class MenuAction {
    Open,         ///< the screen; a bar without one does nothing, or leads to its sub-menu
    OpenThenExit, ///< a maintenance screen, after which the program has to be started again
    Exit,
};

/// One entry of a menu: a pad of the menu bar, a sub-menu, or a bar that does something.
struct MenuEntry {
    QString caption;
    QString screen;
    /// The cell whose rights govern it; the same on both menus.
    MenuCell cell;
    /// The page on which the wizard settings open; 0 for none.
    int page = 0;
    MenuAction action = MenuAction::Open;
    /// What the operation log says of an exit after the screen.
    QString exitEvent;
    QString exitCommand;
    /// Disabled while this module is off.
    std::optional<setting::Switch> module;
    /// `otherScreen` is opened instead while this is off.
    std::optional<setting::Switch> screenSwitch;
    QString otherScreen;
    /// No separator stands between it and the entry before.
    bool joined = false;
    std::vector<MenuEntry> entries;

    QString screenFor(const Settings& settings) const;
};

const std::vector<MenuEntry>& mainMenu();
/// The smaller menu of the member edition.
const std::vector<MenuEntry>& memberMenu();

/// A function that can be granted to a user.
struct MenuFunction {
    MenuCell cell;
    QString name;   ///< `funname`
    QString remark; ///< the menu that it stands in
    QString screen;
};

/// Every function of both menus, in the order of their cells.
const std::vector<MenuFunction>& menuitem();
/// The first cell under which the menus open that screen; the empty cell if they never do.
MenuCell cellOfScreen(const QString& screen);

} // namespace kesta
