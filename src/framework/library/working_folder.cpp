#include "framework/library/working_folder.h"

#include "framework/library/settings.h"
#include "platform/core/paths.h"

namespace kesta {

WorkingFolder::WorkingFolder(const QString& path, const Settings& settings)
    : path_(resolvePath(QDir::currentPath(), path)), settings_(settings)
{
}

QString WorkingFolder::temporary() const
{
    return resolve(settings_[setting::temporaryFolder]);
}

void WorkingFolder::makeFolders() const
{
    for (const QString& folder : {data(), layouts(), programs(), pictures(), backups(), archives(), temporary()})
        makeFolder(folder);
}

QString WorkingFolder::resolve(const QString& path) const
{
    return resolvePath(path_, path);
}

QString WorkingFolder::stored(const QString& path) const
{
    return storedPath(path_, path);
}

QString WorkingFolder::search(const QString& name) const
{
    constexpr int shortestSearchPath = 12;
    QString searchPath = settings_[setting::searchPath].trimmed();
    if (searchPath.size() < shortestSearchPath)
        searchPath = "data;jpg;prg;rpt;frm;upt;lib";

    QStringList folders = QStringList{"."} + searchPath.replace(u',', u';').split(u';', Qt::SkipEmptyParts);
    for (const setting::Link& link : setting::links)
        if (settings_[link.on] && !settings_[link.folder].isEmpty())
            folders += settings_[link.folder];
    for (const QString& folder : folders) {
        const QFileInfo place(resolvePath(resolve(folder), name));
        if (const QString found = findFile(place.path(), place.fileName()); !found.isEmpty())
            return found;
    }
    return {};
}

bool WorkingFolder::hasMarker(const char* name) const
{
    return !findFile(path_, name).isEmpty();
}

QString WorkingFolder::tempfile(const QString& suffix) const
{
    makeFolder(temporary());
    return temporary() + u'/' + uniqueName() + suffix;
}

void WorkingFolder::erasetemp(const QString& name) const
{
    const QString stem = QFileInfo(resolve(name)).baseName();
    for (const QFileInfo& file : QDir(temporary()).entryInfoList(QDir::Files))
        if (file.baseName() == stem)
            QFile::remove(file.filePath());
}

QString uniqueName()
{
    constexpr int digits = 9;
    constexpr int base = 36;
    constexpr qint64 span = qint64(1) << 46; // just below 36 to the ninth
    // Counting from a random start keeps the workstations that share a folder apart as well.
    static std::atomic<qint64> next = QRandomGenerator::system()->bounded(span);
    return u'_' + QString::number(next++ % span, base).toUpper().rightJustified(digits, u'0');
}

} // namespace kesta
