#pragma once

// Backing up, restoring, and handing containers over to the sibling programs. A refusal or a failure leaves the data,
// and any earlier backup, as they were.

#include "platform/db/lock.h"

#include <QStringList>

namespace kesta {

class Site;

/// As typed. The site's data folder stands for its data on either engine.
struct FolderPair {
    QString source;
    QString target;
};

/// Writes one snapshot of the containers that are not linked, and the settings file; other files in the target stay.
/// It asks before empty data replace a backup that has some.
Verdict backUp(const Site& site, const FolderPair& folders);

/// Puts a whole, readable backup in the place of the data, which are first kept in a dated folder in `bak`. The
/// backup's settings come with it, except for where the data are. It works also when the data cannot be opened.
/// Another target than the data folder must hold no data yet, and leaves the site as it is.
Verdict restore(Site& site, const FolderPair& folders);

/// The files that keep the program from getting as far as its login, so that only a restore helps.
QStringList filesInNeedOfRestore(const Site& site);

/// The data files of a site that is moving to a server. While this lives, no other workstation opens them.
class FilesLeftBehind {
public:
    /// Null when the site's data are not files, or its data folder holds none; refused while another workstation has
    /// them open. It closes the site's database.
    static Outcome<std::unique_ptr<FilesLeftBehind>> hold(Site& site);

    /// Moves them, with the settings file, into a dated folder in `bak`, and gives its path. No later start on the
    /// folder then opens them and gives the numbers that the server has given once more; a restore brings them back.
    QString putAside(const Site& site);

private:
    explicit FilesLeftBehind(const Location& location) : files_(location, {}) {}

    Database files_;
    std::optional<Lock> alone_;
};

/// Tests each database that the settings declare linked, and then moves our own copies into a dated folder in `bak`.
Verdict linkSiblingDatabases(Site& site);

} // namespace kesta
