#pragma once

#include "framework/screens/screens.h"

namespace kesta {

/// A memo of the line in `arguments.row`, under the line's date; it hands the line back, and its text can be changed
/// only in the opener's new and edit modes.
Dialog lineMemo(const QString& caption, const DateColumn& date, const MemoColumn& memo);

/// Opens that memo dialog over the current line of the table, and keeps what it hands back while the screen is being
/// edited.
Hook editLineMemo(const Table& table, const MemoColumn& memo, const QString& dialogId);

} // namespace kesta
