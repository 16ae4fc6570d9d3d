#pragma once

// The buttons that the families' bars share.

#include "framework/controls/button.h"

namespace kesta {

class Site;

enum class Command { New, Find, Edit, Delete, Close, Save, Undo, Print, Adjust, First, Previous, Next, Last, Browse };

/// With its name, caption, icon, tip and right; usable in the modes in which the command is.
Button commandButton(const Site& site, Command command, Hook action, const QString& caption = {});
/// Opens the screen's adjust window; hidden where the site has switched that off.
Button adjustButton(const Site& site);
/// Calculator, calendar and help.
Element helpStrip(const Site& site);
/// The buttons side by side; an empty element draws a divider.
Element bar(Elements buttons);

/// "確定" and "離開" for the foot of a dialog, named "okbtn" and "quitbtn".
Button okButton(const Site& site, Hook action, const QString& caption = {});
Button quitButton(const Site& site, Hook action, const QString& caption = {});

} // namespace kesta
