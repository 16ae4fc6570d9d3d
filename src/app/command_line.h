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
    /// How the folder was chosen: --folder is remembered once the start has opened it, and a start without it opens
    /// the folder remembered, which must then be there.
    enum class Folder { Usual, Given, Remembered } folderChoice = Folder::Usual;
    /// A PostgreSQL URL, or "" for the files in the data folder; nothing keeps what the settings say.
    std::optional<QString> database;
    MenuChoice menu = MenuChoice::Main;
    /// The program ends as soon as its first screens are painted, as a start is timed.
    bool endWhenPainted = false;
    /// The program uses its worker and modules once the start has opened the site, says so, and ends.
    bool checkInstallation = false;
    /// The text of --help or --version: it is printed instead of starting.
    QString answer;
};

/// The first argument is the program's name. Throws an Error that says what is wrong with the others.
CommandLine parseCommandLine(const QStringList& arguments);

/// The file in which the program keeps, for the user, the folder of the last start with --folder.
QString rememberedFolderFile();

/// Keeps the folder, by its absolute path, for the starts without --folder. Throws an Error when it cannot.
void rememberFolder(const QString& folder);

/// Throws an Error that tells what to do where the folder that the line opens was remembered and is gone, as a
/// shared folder whose disk is not connected is: a new site there would be an empty club.
void checkRememberedFolder(const CommandLine& line);

} // namespace kesta
