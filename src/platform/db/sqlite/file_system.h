#pragma once

// What the files need of the operating system beyond Qt. Failures throw an Error that names the cause.

#include "platform/core/file_lock.h"
#include "platform/core/paths.h"

#include <QString>

namespace kesta {

/// Renames in one step, replacing a file that is in the way.
void moveOver(const QString& from, const QString& to);
/// Renames a folder in one step to a path that nothing has; false, with nothing moved, where something has it.
bool moveToFreePath(const QString& from, const QString& to);
/// Moves a file to another folder, where the file system may be another one. There it is copied beside its new name,
/// put on the disk and compared with the file, and only then named and the file removed. So wherever the move stops,
/// a whole file has the name, and where both have it they are the same: moving on, in either direction, removes one.
/// A file of the name that differs is not replaced, nor is anything moved where either path is a link.
void moveFile(const QString& from, const QString& to);

} // namespace kesta
