/*
 * Makes menu entries that nest as expressions: pad() and wizard() take finished entries as their
 * children, while joined() and thenExit() take an entry, change their own fields and hand it on,
 * so they can wrap the others.
 */
#pragma once

// The words in which the menu tables are written.

#include "framework/library/menus.h"

namespace kesta::menu {

using Entries = std::vector<MenuEntry>;

inline MenuEntry pad(const char* caption, Entries entries)
{
    return {.caption = caption, .entries = std::move(entries)};
}

inline MenuEntry wizard(const char* caption, setting::Switch module, Entries entries)
{
    return {.caption = caption, .module = module, .entries = std::move(entries)};
}

inline MenuEntry bar(MenuCell cell, const char* caption, const char* screen)
{
    return {.caption = caption, .screen = screen, .cell = cell};
}

inline MenuEntry wizardPage(MenuCell cell, const char* caption, int page)
{
    return {.caption = caption, .screen = "advmark", .cell = cell, .page = page};
}

// Without a screen or a cell it opens nothing and yields no function in menuitem().
inline MenuEntry idleBar(const char* caption)
{
    return {.caption = caption};
}

inline MenuEntry exitBar()
{
    return {.caption = "結束系統作業", .action = MenuAction::Exit};
}

inline MenuEntry joined(MenuEntry entry)
{
    entry.joined = true;
    return entry;
}

// Screen and cell stay as the entry had them; the action and the two log texts are replaced.
inline MenuEntry thenExit(MenuEntry entry, const char* event, const char* command)
{
    entry.action = MenuAction::OpenThenExit;
    entry.exitEvent = event;
    entry.exitCommand = command;
    return entry;
}

/// The cell of the first entry that opens the screen, at any depth.
MenuCell cellIn(const Entries& entries, const QString& screen);

} // namespace kesta::menu
