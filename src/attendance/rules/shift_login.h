#pragma once

// The keypad login of a change of shift: a clerk takes over the desk with account and password and names the shift
// that begins.

#include "platform/db/database.h"

namespace kesta {

class Site;

/// Makes the clerk the user at this desk when account (its first 10 characters) and password (its first 20) pass
/// the user table's check; where logins are on, the clerk's stored rights overwrite the cells they name. Gives the
/// account.
Outcome<QString> takeOverDesk(Site& site, const QString& account, const QString& password);

/// What the keypad's letter keys do: "A+" and "A-" step the last capital letter of the text, within A to Z; any
/// other ending is left as it is. Gives the new text, and the letter that the letter key then shows.
std::pair<QString, QChar> stepLetter(const QString& text, QChar shown, int step);

} // namespace kesta
