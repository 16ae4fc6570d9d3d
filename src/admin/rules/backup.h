#pragma once

// Backing up, restoring, and handing containers over to the sibling programs. A refusal or a failure leaves the data,
// and any earlier backup, as they were.

#include "platform/core/progress.h"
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

/// Members and payment slips: the rows that make data a club's own, which a new site lacks.
struct ClubRows {
    qint64 members = 0;
    qint64 payments = 0;
    bool any() const { return members > 0 || payments > 0; }
};
/// Nothing of a container that is not there.
ClubRows clubRows(const Reader& data);

/// The data files of a site that is moving to a server. While this lives, no other workstation opens them. The move
/// is whole or not at all: the files leave only together with the switch to the server.
class FilesLeftBehind {
public:
    /// Null when the site's data are not files, or its data folder holds none. Refused while another workstation has
    /// them open, or when the dated folder in `bak` that is to take them cannot be made with a copy of the settings
    /// file; nothing has then changed. It closes the site's database.
    static Outcome<std::unique_ptr<FilesLeftBehind>> hold(Site& site, const QString& address);
    FilesLeftBehind(const FilesLeftBehind&) = delete;
    /// Unless they were put aside, takes the folder that was made for them away again.
    ~FilesLeftBehind();

    /// The folder that they go to.
    const QString& aside() const { return aside_; }
    ClubRows rows() const;

    /// Moves them into that folder, and then `switchOver`, which saves the address, runs. No later start on the folder
    /// then opens them and gives the numbers that the server has given once more; a restore brings them back. Where
    /// either fails, the files are back in their place, and the refusal says what to mend.
    Verdict putAside(const std::function<void()>& switchOver);

private:
    FilesLeftBehind(Site& site, QString address);
    Progress beginWork() const;

    Refusal notMoved(const QString& cause) const;
    Refusal notSwitched(const QString& failure, const QString& mend) const;

    Site& site_;
    Database files_;
    std::optional<Lock> alone_;
    QString address_;
    QString aside_;
    bool putAside_ = false;
};

/// Tests each database that the settings declare linked, and then moves our own copies into a dated folder in `bak`.
Verdict linkSiblingDatabases(Site& site);

} // namespace kesta
