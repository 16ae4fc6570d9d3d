#include "platform/db/sqlite/container_files.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/sqlite/file_system.h"

#include <QDir>
#include <QUuid>

namespace kesta {

namespace {

constexpr auto decidedName = "kesta-incoming";
constexpr auto asidePrefix = "kesta-aside-";
constexpr int staleAfterDays = 1;

QString decidedPath(const QString& target)
{
    return QDir(target).filePath(decidedName);
}

/// Those of killed processes. A young one may be another workstation's work in progress.
void removeStaleFolders(const QString& target)
{
    const QString pattern = asidePrefix + QString(QUuid().toString(QUuid::Id128).size(), u'?');
    for (const QFileInfo& folder : QDir(target).entryInfoList({pattern}, QDir::Dirs)) {
        if (folder.lastModified().addDays(staleAfterDays) < QDateTime::currentDateTime())
            QDir(folder.filePath()).removeRecursively();
    }
}

} // namespace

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
    removeStaleFolders(target_);
    makeFolder(aside_);
}

IncomingFiles::~IncomingFiles()
{
    QDir(aside_).removeRecursively();
}

void IncomingFiles::putInPlace()
{
    QFile::remove(mainPath(aside_));
    QFile::remove(lockPath(aside_));
    syncFolder(aside_);
    moveOver(aside_, decidedPath(target_));
    syncFolder(target_);
    finishMoving(target_);
}

bool IncomingFiles::areWaitingIn(const QString& target)
{
    return !QDir(decidedPath(target)).entryList({"*.sqlite"}, QDir::Files).isEmpty();
}

void IncomingFiles::finishMoving(const QString& target)
{
    const QDir decided(decidedPath(target));
    if (!decided.exists())
        return;
    for (const QString& name : decided.entryList({"*.sqlite"}, QDir::Files)) {
        const QString path = QDir(target).filePath(name);
        QFile::remove(path + "-journal"); // it would be played back into the new file
        moveOver(decided.filePath(name), path);
    }
    syncFolder(target);
    QDir().rmdir(decided.path());
}

} // namespace kesta
