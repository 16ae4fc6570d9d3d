#pragma once

#include <QFunctionPointer>
#include <QString>

namespace kesta {

/// The entry of one of the program's own modules, which hold what only some of the work needs, so that the program
/// starts without their libraries. It is loaded from the program's folder, or from the build's, at the first call,
/// and never unloaded: what it made may outlive any owner. Throws an Error that names the module when it is not there.
QFunctionPointer moduleEntry(const QString& module, const char* entry);

} // namespace kesta
