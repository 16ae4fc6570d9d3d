/*
 * Walks the menu tables depth first, to find the cell of a screen or to list the functions, and
 * picks the screen that an entry opens under the current settings.
 */
#include "framework/library/menu_entries.h"

#include "framework/library/settings.h"

namespace kesta {

namespace {

void collectFunctions(const MenuEntry& parent, std::map<MenuCell, MenuFunction>& functions)
{
    for (const MenuEntry& entry : parent.entries) {
        // insert() keeps what is already there, so for a cell on both menus the main menu's
        // caption and screen stand.
        if (!entry.cell.isEmpty())
            functions.insert({entry.cell, {entry.cell, entry.caption.trimmed(), parent.caption, entry.screen}});
        collectFunctions(entry, functions);
    }
}

} // namespace

QString MenuEntry::screenFor(const Settings& settings) const
{
    return screenSwitch && !settings[*screenSwitch] ? otherScreen : screen;
}

MenuCell menu::cellIn(const Entries& entries, const QString& screen)
{
    for (const MenuEntry& entry : entries) {
        // Pads have no screen, so an empty code would otherwise match them.
        const bool opensIt = !screen.isEmpty() && (entry.screen == screen || entry.otherScreen == screen);
        // An entry that opens the screen but has no cell does not end the search; the entries
        // after it are still tried.
        if (const MenuCell cell = opensIt ? entry.cell : cellIn(entry.entries, screen); !cell.isEmpty())
            return cell;
    }
    return {};
}

MenuCell cellOfScreen(const QString& screen)
{
    const MenuCell cell = menu::cellIn(mainMenu(), screen);
    return cell.isEmpty() ? menu::cellIn(memberMenu(), screen) : cell;
}

const std::vector<MenuFunction>& menuitem()
{
    static const auto all = [] {
        std::map<MenuCell, MenuFunction> functions;
        for (const auto* pads : {&mainMenu(), &memberMenu()})
            for (const MenuEntry& pad : *pads)
                collectFunctions(pad, functions);
        const auto values = functions | std::views::values;
        return std::vector<MenuFunction>(values.begin(), values.end());
    }();
    return all;
}

} // namespace kesta
