#pragma once

// What the start expects of the screens that it opens, all of them without a menu cell:
//   qxtool   the support console, a dialog; no database is open.
//   autondx  a dialog that, without a cell, offers only the backed-up structure update; accepted once that succeeded.
//   preduce  the restore, a dialog, when the data cannot be read.
//   getpass  a dialog, accepted once it has filled the session.
//   fmenu, funiomeb   backdrops.

#include "app/command_line.h"

namespace kesta {

class MainWindow;

/// Everything from reading the settings to the desktop. False if the program is to end instead; the user has then been
/// told why, or chose it. A failure of a file or the database throws.
bool startUp(MainWindow& window, const CommandLine& line);

/// Whether the program is known to run on the system with that version text, such as "Windows 6.01".
bool isSupportedSystem(const QString& version);

} // namespace kesta
