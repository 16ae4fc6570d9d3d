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

/// For a start, before anything opens the data: a restore that was stopped on its way is finished, its settings put in
/// place, where its data had come as far as theirs; else what it prepared is removed, and the data and settings stay as
/// they were before it. The user is told which. A restore that is still running is left alone.
void settleInterruptedRestore(Site& site);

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
/// is whole or not at all, also when the process is killed: a note in the data folder, written before anything else,
/// lets the next start undo it, unless it had come as far as its decision, which the next start then carries out.
class FilesLeftBehind {
public:
    /// Null when the site's data are not files, or its data folder holds none. Refused while another workstation has
    /// them open, or when the dated folder in `bak` that is to take them cannot be made with a copy of the settings
    /// file; nothing has then changed. An empty refusal: the user gave up. It closes the site's database.
    static Outcome<std::unique_ptr<FilesLeftBehind>> hold(Site& site, const QString& address);
    FilesLeftBehind(const FilesLeftBehind&) = delete;
    /// Unless they were put aside, brings back any that went, and takes the folder that was made for them away again.
    ~FilesLeftBehind();

    /// The folder that they go to.
    const QString& aside() const { return aside_; }
    ClubRows rows() const;

    /// Moves them into that folder, and then `switchOver`, which saves the address, runs. No later start on the folder
    /// then opens them and gives the numbers that the server has given once more; a restore brings them back. Where
    /// either fails, the files are back in their place, and the refusal says what to mend.
    Verdict putAside(const std::function<void()>& switchOver);
    /// What the user is told once they are put aside.
    QString movedMessage() const;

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
    bool noted_ = false;
    bool putAside_ = false;
};

/// Why the text is no address of a server that data may move to, or "": a URL without a password.
QString serverAddressFault(const QString& address);

/// For a start, before it opens anything: a move of the data files to a server that was stopped on its way is undone,
/// or finished if it had been decided, and the user is told which. It takes no time where there was none. A note that
/// is damaged, or names anything but a dated folder of the site's `bak` and a server's address, is refused with an
/// Error, and nothing is moved, removed or switched.
void settleInterruptedMove(Site& site);

/// Tests each database that the settings declare linked, and then moves our own copies into a dated folder in `bak`.
Verdict linkSiblingDatabases(Site& site);

} // namespace kesta
