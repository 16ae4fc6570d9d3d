#pragma once

// What every command that replaces or erases data does first.

#include "framework/library/site.h"
#include "platform/db/lock.h"

namespace kesta {

using ContainerList = std::vector<const Container*>;

/// Keeps all other workstations out for as long as it lives; refused while one of them has the data open.
Outcome<Lock> aloneWithData(const Site& site, Database& database);

/// The containers that are not linked. It does not open the data.
ContainerList ownContainersOf(const Site& site);
/// "KD、CO": those of the site's own containers that are not among `found`.
QString namesLacking(const Site& site, const ContainerList& found);

/// The path in `bak` that a folder made now is named by, such as 20260316_103000, with a number after it if that is
/// taken. It makes nothing: another process may take the name before it is made.
QString freeDatedFolder(const Site& site);
/// Makes the folder at a path that `freeDatedFolder` gave, or at the next free one where something took that since,
/// such as another workstation's backup in the same second; `renamed` is told of each other path before it is made.
/// Gives the path made, or nothing where the folder cannot be made.
std::optional<QString> takeDatedFolder(const Site& site, QString folder,
                                       const std::function<void(const QString&)>& renamed = {});
/// A new folder in `bak` named by now, as `takeDatedFolder` makes it; throws where it cannot be made.
QString makeDatedFolder(const Site& site);
/// Writes the database's own containers and the settings file into the folder. `meanwhile` runs alongside, and must
/// not throw for the backup to take the place of an earlier one.
void writeBackup(const Site& site, const Database& database, const QString& folder, const QString& caption,
                 const std::function<void()>& meanwhile = {});
/// Copies the data files byte for byte, with the settings file: all that can be done for damaged ones.
void copyDataFiles(const Site& site, const QString& folder);
void copySettingsFile(const Site& site, const QString& folder);
/// A new folder in `bak` named by now, as `takeDatedFolder` names it, which `fill` writes whole before it has the name;
/// throws where it cannot be made or filled. So a copy that is stopped leaves no folder that would pass for one.
QString makeDatedCopy(const Site& site, const std::function<void(const QString&)>& fill);
/// Keeps the data as they are now, sound or not, in a dated folder, and gives its path.
QString makeSafetyCopy(const Site& site);

/// Throws if a data file is damaged, so that it never takes the place of a good backup.
void requireSoundData(const Site& site);
/// The same test, to be run on another thread; nothing for data on a server.
std::function<void()> soundDataTest(const Site& site);
/// Whether the backup in the folder has rows in a container that is empty in `data`, as after a loss of the data.
bool backupHoldsMore(const Database& data, const QString& folder);

/// With no user left nobody could log in again, so login is switched off; the single account needs no users.
void avoidLockOut(Site& site);

} // namespace kesta
