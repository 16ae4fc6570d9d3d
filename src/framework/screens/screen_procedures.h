#pragma once

// Procedures of the library that work on the screens that are open.

#include "framework/screens/workspace.h"

namespace kesta {

class ScriptEngine;

/// Whether the screen of that id is open. Only what comes before the first '.' counts: "meb.form1.name" asks for "meb".
bool isnullobj(const Workspace& workspace, const QString& name);
/// The property at a path of control names, such as "savebtn.enabled"; false if there is no screen or no such thing.
QVariant isSenabled(const Workspace& workspace, const QString& path);
/// While a record is added or edited, follows Enter with the key that moves a row down.
void appendkey(const Workspace& workspace, int key);

/// Gives a site program the three above, as `isnullobj(name)`, `isSenabled(path)` and `appendkey(keyCode, mode)`.
void defineScreenProcedures(ScriptEngine& engine, const Workspace& workspace);

} // namespace kesta
