#pragma once

#include <QStringList>

#include <optional>

namespace kesta {

enum class MenuChoice {
    Main,
    Member,   ///< the member edition's menu bar, with its launchers at the desk in place of the desktop
    Launcher, ///< the main menu bar, with the picture launcher in place of the desktop
    /// The member edition's menu bar, with its launcher of every function in place of the desktop.
    MemberLauncher,
};

struct CommandLine {
    QString folder;
    /// A PostgreSQL URL, or "" for the files in the data folder; nothing keeps what the settings say.
    std::optional<QString> database;
    MenuChoice menu = MenuChoice::Main;
    /// The program ends as soon as its first screens are painted, as a start is timed.
    bool endWhenPainted = false;
    /// The text of --help or --version: it is printed instead of starting.
    QString answer;
};

/// The first argument is the program's name. Throws an Error that says what is wrong with the others.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace kesta
