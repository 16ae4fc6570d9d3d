#pragma once

// Procedures of the library that work on the screen in front.

#include "framework/screens/workspace.h"

namespace kesta {

/// The property at a path of control names, such as "savebtn.enabled"; false if there is no screen or no such thing.
QVariant isSenabled(const Workspace& workspace, const QString& path);
/// While a record is added or edited, follows Enter with the key that moves a row down.
void appendkey(const Workspace& workspace, int key);

} // namespace kesta
