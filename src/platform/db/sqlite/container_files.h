#pragma once

#include <QString>

#include <memory>

namespace kesta {

class LockFile;

QString containerPath(const QString& folder, const QString& container);
/// The main database, which the containers are attached to. It holds the tables outside them.
QString mainPath(const QString& folder);
QString lockPath(const QString& folder);

/// Container files, and any other files written with them, that are written aside and then replace those of a folder,
/// all or none.
///
/// One rename of the folder they lie in decides. Killed before it, the process leaves the old files; killed after it,
/// it leaves the moving to whoever opens the folder next. The files that a killed process was still writing are removed
/// by the next process that writes to the folder.
class IncomingFiles {
public:
    explicit IncomingFiles(const QString& target);
    IncomingFiles(const IncomingFiles&) = delete;
    ~IncomingFiles();

    const QString& folder() const { return aside_; }
    /// The files must be complete, on the disk and closed.
    void putInPlace();
    /// Gives the folder itself, whole, the path in one rename where nothing has that path yet; false where something
    /// has. The files must be complete, on the disk and closed. From then on they are nobody's work in progress.
    bool nameFolder(const QString& path);

    static bool areWaitingIn(const QString& target);
    /// Removes the files of processes that were killed while they wrote them there; true if there were some.
    static bool removeAbandoned(const QString& target);
    /// Removes those of the folder, and the folder with them where it held nothing else.
    static void removeAbandonedWithFolder(const QString& folder);
    static void finishMoving(const QString& target);

private:
    QString target_;
    QString aside_;
    std::unique_ptr<LockFile> working_;
};

} // namespace kesta
