#include "platform/db/sqlite/container_files.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/sqlite/file_system.h"

#include <QDir>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace kesta {

namespace {

constexpr auto decidedName = "kesta-incoming";
constexpr auto asidePrefix = "kesta-aside-";
constexpr auto workingSuffix = ".lock";

QString decidedPath(const QString& target)
{
    return QDir(target).filePath(decidedName);
}

QString workingPath(const QString& aside)
{
    return aside + workingSuffix;
}

/// The lock that a process holds beside its folder while it writes there; it dies with the process.
std::unique_ptr<LockFile> holdWorking(const QString& aside)
{
    auto working = std::make_unique<LockFile>(workingPath(aside));
    if (!working->trySet(0, LockFile::Mode::Exclusive))
        throw Error("無法鎖定檔案 " + QDir::toNativeSeparators(workingPath(aside)));
    return working;
}

/// Whether nobody holds the lock: its process has ended, or never made one.
bool isAbandoned(const QString& lock)
{
    if (!QFile::exists(lock))
        return true;
    LockFile probe(lock);
    return probe.trySet(0, LockFile::Mode::Exclusive);
}

/// The name of every folder that a writer makes for its files.
QString asidePattern()
{
    return asidePrefix + QString(QUuid().toString(QUuid::Id128).size(), u'?');
}

constexpr auto everything = QDir::AllEntries | QDir::System | QDir::Hidden;

/// Whether the folder holds the files of writers that were killed there, and nothing else.
bool holdsOnlyAbandoned(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(everything | QDir::NoDotAndDotDot);
    return !entries.isEmpty() && std::ranges::all_of(entries, [](const QFileInfo& entry) {
        const QString path = entry.filePath();
        if (QDir::match(asidePattern(), entry.fileName()))
            return plainEntry(path) == Entry::Folder && isAbandoned(workingPath(path));
        return QDir::match(asidePattern() + workingSuffix, entry.fileName()) && plainEntry(path) == Entry::File &&
               isAbandoned(path);
    });
}

} // namespace

/// A folder is made only once its lock is held, so a folder whose lock nobody holds is nobody's work in progress.
bool IncomingFiles::removeAbandoned(const QString& target)
{
    bool removed = false;
    const QString pattern = asidePattern();
    const QDir folder(target);
    for (const QFileInfo& aside : folder.entryInfoList({pattern}, everything)) {
        if (plainEntry(aside.filePath()) == Entry::Folder && isAbandoned(workingPath(aside.filePath())))
            removed = QDir(aside.filePath()).removeRecursively() || removed;
    }
    for (const QFileInfo& lock : folder.entryInfoList({pattern + workingSuffix}, everything)) {
        if (plainEntry(lock.filePath()) == Entry::File &&
            plainEntry(lock.path() + u'/' + lock.completeBaseName()) == Entry::None && isAbandoned(lock.filePath()))
            removed = QFile::remove(lock.filePath()) || removed;
    }
    return removed;
}

void IncomingFiles::removeAbandonedWithFolder(const QString& folder)
{
    // By one rename to a writer's name without its lock, which whoever writes beside it next takes for abandoned: a
    // start stopped on its way through the folder then leaves nothing that the next would not take away.
    if (holdsOnlyAbandoned(folder)) {
        const QString abandoned =
            QFileInfo(folder).dir().filePath(asidePrefix + QUuid::createUuid().toString(QUuid::Id128));
        if (::rename(QFile::encodeName(folder).constData(), QFile::encodeName(abandoned).constData()) == 0) {
            QDir(abandoned).removeRecursively();
            return;
        }
    }
    if (removeAbandoned(folder))
        QDir().rmdir(folder); // only if nothing else is there
}

QString containerPath(const QString& folder, const QString& container)
{
    return QDir(folder).filePath(container + ".sqlite");
}

QString mainPath(const QString& folder)
{
    return containerPath(folder, "kesta");
}

QString lockPath(const QString& folder)
{
    return QDir(folder).filePath("kesta.lock");
}

IncomingFiles::IncomingFiles(const QString& target)
    : target_(target), aside_(QDir(target).filePath(asidePrefix + QUuid::createUuid().toString(QUuid::Id128)))
{
    finishMoving(target_);
    removeAbandoned(target_);
    makeFolder(target_);
    working_ = holdWorking(aside_);
    try {
        makeFolder(aside_);
    } catch (const Error&) {
        // No destructor runs for what was never made.
        working_.reset();
        QFile::remove(workingPath(aside_));
        throw;
    }
}

IncomingFiles::~IncomingFiles()
{
    if (aside_.isEmpty())
        return; // named as a folder of its own
    QDir(aside_).removeRecursively();
    QFile::remove(workingPath(aside_));
}

namespace {

/// The files of the folder that are to replace those of the target, each checked with the target's files that it
/// replaces before any is moved.
QStringList filesReplacing(const QString& folder, const QString& target)
{
    QStringList files;
    constexpr auto everything = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(everything, QDir::Name)) {
        // A folder in there is nobody's: it stays.
        if (plainEntry(entry.filePath()) != Entry::File)
            continue;
        // A folder by the name of a file replaced, or of its journal, would stop the moves halfway.
        const QString replaced = QDir(target).filePath(entry.fileName());
        plainFileEntry(replaced);
        if (entry.fileName().endsWith(".sqlite"))
            plainFileEntry(replaced + "-journal");
        files << entry.fileName();
    }
    return files;
}

} // namespace

void IncomingFiles::putInPlace()
{
    QFile::remove(mainPath(aside_));
    QFile::remove(lockPath(aside_));
    // What the writing kept in folders of its own: once the files are moved on, the folder they came in must go.
    for (const QFileInfo& inside : QDir(aside_).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (plainEntry(inside.filePath()) == Entry::Folder && !QDir(inside.filePath()).removeRecursively())
            throw fileError("無法刪除資料夾", inside.filePath(), lastSystemFailure());
    }
    filesReplacing(aside_, target_);
    plainEntry(decidedPath(target_));
    syncFolder(aside_);
    moveOver(aside_, decidedPath(target_));
    syncFolder(target_);
    finishMoving(target_);
}

bool IncomingFiles::nameFolder(const QString& path)
{
    syncFolder(aside_);
    if (!moveToFreePath(aside_, path))
        return false;
    syncFolder(QFileInfo(path).path());
    // A lock left without its folder is taken away by whoever writes beside it next.
    QFile::remove(workingPath(aside_));
    working_.reset();
    aside_.clear();
    return true;
}

bool IncomingFiles::areWaitingIn(const QString& target)
{
    return !QDir(decidedPath(target)).entryList(QDir::Files).isEmpty();
}

void IncomingFiles::finishMoving(const QString& target)
{
    const QDir decided(decidedPath(target));
    if (plainEntry(decided.path()) != Entry::Folder)
        return;
    // By one process or thread at a time, lest one find a name gone that another has just moved. The lock dies with its
    // holder, who may have been killed at any of the moves: the next one takes up the rest.
    const int folder =
        ::open(QFile::encodeName(decided.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return; // moved by another meanwhile
    const auto release = qScopeGuard([folder] { ::close(folder); });
    while (::flock(folder, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw fileError("無法鎖定資料夾", decided.path(), lastSystemFailure());
    }
    if (plainEntry(decided.path()) != Entry::Folder)
        return;
    // The files that go with the containers' too, such as a backup's settings. Nothing moves while one of them, or one
    // that it would replace, is a link.
    for (const QString& name : filesReplacing(decided.path(), target)) {
        const QString path = QDir(target).filePath(name);
        if (name.endsWith(".sqlite"))
            QFile::remove(path + "-journal"); // it would be played back into the new file
        moveOver(decided.filePath(name), path);
    }
    syncFolder(target);
    QDir().rmdir(decided.path());
}

} // namespace kesta
