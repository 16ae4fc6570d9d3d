#pragma once

// Work on the data as a whole. All of it leaves linked containers, and the tables outside the containers, alone.
// On either engine a backup is a folder with one file for each container.

#include "platform/core/progress.h"
#include "platform/db/structure.h"

namespace kesta {

/// Where the container lies in a data or backup folder. Close the database before touching a live file.
QString containerFile(const QString& folder, const Container& container);

/// Writes all containers, as they are at one moment, into the folder. They replace an earlier backup's files only once
/// all are written; other files stay. The data folder itself is refused.
/// `meanwhile` runs on a thread of its own while the files are written: what it throws is thrown instead, and the
/// backup is then not put in place.
/// Takes up what backups and restores that were stopped at their work left in the folder and in the folders directly
/// in it, so that each holds the old files or the new ones, whole: the files of work that had put them in place are
/// moved on into place, and those of work that had not are removed, with a folder that this leaves empty. A backup or
/// restore that is still running keeps its files. Throws if a file cannot be moved.
void removeUnfinishedWork(const QString& folder);

/// `beside` are files that go into the backup with the containers' files, all or none; one that is missing is left out.
void backUpContainers(const Database& database, const QString& folder, const Progress& progress = {},
                      const std::function<void()>& meanwhile = {}, const QStringList& beside = {});
/// Makes a new folder in `parent`, which `fill` writes while it lies aside there, and then names it whole by the first
/// of the paths from `freePath` that nothing has when it comes to them. Stopped on its way, it leaves no folder of the
/// name, only work that `removeUnfinishedWork` of the parent removes. Gives the path.
QString makeFolderWhole(const QString& parent, const std::function<void(const QString&)>& fill,
                        const std::function<QString()>& freePath);

/// Those of the containers that the folder holds. It reads each file through, and throws an Error that names one that
/// is damaged or cut short. It changes nothing, so it also tests a folder that is about to be linked.
std::vector<const Container*> soundContainersIn(const QString& folder, const std::vector<const Container*>& containers);

/// The container files of a folder, for reading only. Nothing is created there.
Database containerFilesIn(const QString& folder, const std::vector<const Container*>& containers);
/// Whether the folder is some site's data folder rather than a backup.
bool isDataFolder(const QString& folder);
/// Whether the folder holds the file of any of the containers.
bool holdsContainerFiles(const QString& folder, const std::vector<const Container*>& containers);
/// Throws the Error that names the first file of the containers, or of their journals, in the folder that is a link or
/// anything but a plain file: nothing is to be moved, replaced or removed through it.
void requirePlainContainerFiles(const QString& folder, const std::vector<const Container*>& containers);
/// Moves the files of the containers that the folder holds, each with its journal, into the target folder, which may
/// lie on another file system. No database may have them attached. Throws if one cannot be moved; those moved until
/// then stay in the target. A link among the files of either folder moves nothing. Each file is whole in one of the two
/// wherever it stops, so moving again, either way, takes up a move that was stopped. `progress` counts the containers.
void moveContainerFiles(const QString& folder, const QString& target, const std::vector<const Container*>& containers,
                        const Progress& progress = {});
/// Undoes such a move: each file of theirs that is in the target goes back. Whatever else the target holds stays there.
void returnContainerFiles(const QString& folder, const QString& target,
                          const std::vector<const Container*>& containers);

/// A move of a data folder's container files into another folder, noted in the data folder from before its first step
/// until after its last. Whoever finds the note, before anything opens the files, takes the move up: back while it is
/// not decided, on to the end once it is.
struct MoveNote {
    QString target;
    /// Where the data are to be instead: for the caller, who decides.
    QString address;
    bool decided = false;

    /// The note of a move in the folder that has not ended; none if there is none. Throws the damaged note's Error
    /// where it is not one that `write` wrote whole.
    static std::optional<MoveNote> of(const QString& folder);
    /// For a note that cannot be followed, which stays for the administrator: nothing was moved by it.
    static Error damagedNote(const QString& folder, const QString& cause);
    /// Replaces the folder's note in one step.
    void write(const QString& folder) const;
    static void remove(const QString& folder);
    /// What writes of the note that were killed on their way left beside it. Only whoever has the data to itself,
    /// as every writer of the note does, may remove them.
    static QStringList leftovers(const QString& folder);
};

/// After a Database could not be opened: the files of the data folder that are too damaged for that. A link, a pipe or
/// a second name is not among them, for no restore is to replace it.
QStringList unreadableFilesIn(const QString& folder, const std::vector<const Container*>& containers);

struct Rebuild {
    /// The folder whose container files give the rows, by table and column name, in stored order. What it lacks comes
    /// out empty; "" leaves everything empty. It may be the data folder itself.
    QString source;
    BuildStatus status;
    /// Counts tables.
    Progress progress;
    /// Last changes to the new data, before they take the place of the old.
    std::function<void(Transaction&)> finish;
    /// In place of the database's own. Damaged files are replaced through a database that was opened without them.
    std::vector<const Container*> containers;
    /// A token that the new data hold from the moment they stand, committed with them: on a server in a table beside
    /// the containers, on files inside each new file. Whoever takes up a rebuild that was stopped tells by it alone
    /// whether the new data had come that far.
    QString mark;
};

/// Replaces the containers by new ones with the catalogue's structure: a restore, or an upgrade. If it fails or the
/// process is killed, the old data stand. Throws if another workstation has the data open.
void rebuildContainers(Database& database, const Rebuild& rebuild);

/// Whether the stored table is one where rebuilds keep their marks, which are nobody's data.
bool keepsRebuildMarks(const Table& table);
/// Whether the data hold the mark of a rebuild.
bool holdsRebuildMark(const Database& data, const QString& mark);
/// Once nothing needs it: on a server the mark, on files the tables of every mark, since the rebuilds of a data folder
/// with marks run one at a time and leave none that holds another.
void removeRebuildMarks(Database& data, const QString& mark);
/// The step of a rebuild that follows the new data's commit, for one that was stopped between the two.
void finishRebuild(Database& database);

/// Rebuilds the table's indexes, and gives the rows that were written by another program their place in Big5 order.
void reindex(Database& database, const Table& table);
/// Gives back the room of deleted rows.
void compact(Database& database, const Container& container);

} // namespace kesta
