#include "platform/core/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

namespace kesta {
namespace {

/// Where the path really leads, even if its last steps do not exist yet.
QString realPath(const QString& path)
{
    constexpr int mostLinks = 40;
    const QString absolute = QDir::current().filePath(QString(path).replace(u'\\', u'/'));
    QStringList steps = absolute.split(u'/');
    QString real = steps.takeFirst() + u'/';
    for (const QString& step : steps) {
        QFileInfo next(QDir::cleanPath(QDir(real).filePath(step)));
        for (int links = 0; links < mostLinks && next.isSymLink() && !next.exists(); ++links)
            next.setFile(next.symLinkTarget());
        real = next.exists() ? next.canonicalFilePath() : next.filePath();
    }
    return real;
}

bool leadsOutside(const QString& relative)
{
    return relative == u".." || relative.startsWith(u"../") || QDir::isAbsolutePath(relative);
}

} // namespace

Error fileError(const QString& action, const QString& path, const QString& cause)
{
    return Error(QString("%1 %2：%3").arg(action, QDir::toNativeSeparators(path), cause));
}

QString resolvePath(const QString& base, const QString& path)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(path.trimmed().replace(u'\\', u'/')));
}

QString storedPath(const QString& base, const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    const QString absolute = resolvePath(base, path);
    const QString relative = QDir(base).relativeFilePath(absolute);
    return leadsOutside(relative) ? absolute : relative;
}

bool isInside(const QString& folder, const QString& path)
{
    return !leadsOutside(QDir(realPath(folder)).relativeFilePath(realPath(path)));
}

bool isSameFolder(const QString& a, const QString& b)
{
    return isInside(a, b) && isInside(b, a);
}

namespace {

/// The names in a folder, of files, folders and links alike, in the order of their names.
QStringList entriesOf(const QDir& folder)
{
    // A folder's time of change moves on whenever a name is added to it, removed or renamed, so its listing is kept
    // for as long as that time stays as it was. Kept only when that time lay well before the listing was read: where
    // the file system keeps times to two seconds, a change made just after the listing may be given the same time as
    // the change just before it.
    constexpr qint64 settledMs = 2500;
    struct Listing {
        QDateTime changed;
        QStringList entries;
    };
    static QMutex guard;
    static QHash<QString, Listing> kept;

    const QString path = folder.absolutePath();
    const QDateTime changed = QFileInfo(path).lastModified();
    {
        const QMutexLocker lock(&guard);
        if (const auto found = kept.constFind(path);
            found != kept.cend() && changed.isValid() && found->changed == changed)
            return found->entries;
    }
    const QDateTime listed = QDateTime::currentDateTime();
    QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const QMutexLocker lock(&guard);
    if (changed.isValid() && changed.msecsTo(listed) > settledMs)
        kept.insert(path, {changed, entries});
    else
        kept.remove(path);
    return entries;
}

} // namespace

QString findFile(const QString& folder, const QString& name)
{
    const QDir directory(folder);
    if (QFileInfo(directory, name).isFile())
        return directory.filePath(name);
    for (const QString& entry : entriesOf(directory)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(directory, entry).isFile())
            return directory.filePath(entry);
    }
    return {};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!file.isOpen() || file.error() != QFile::NoError)
        throw fileError("無法讀取檔案", path, file.exists() ? file.errorString() : "檔案不存在");
    return contents;
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw fileError("無法寫入檔案", path, QFileInfo(path).dir().exists() ? file.errorString() : "資料夾不存在");
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw fileError("無法建立資料夾", path, folderFailure(path));
}

QString folderFailure(const QString& path)
{
    // The nearest step of the path that exists: a file there is in the way of everything below it.
    QFileInfo step(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    while (!step.exists() && !step.isRoot())
        step.setFile(step.path());
    return step.exists() && !step.isDir() ? "已有同名的檔案" : "路徑有誤或沒有權限";
}

} // namespace kesta
