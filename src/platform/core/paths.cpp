#include "platform/core/paths.h"

#include <QDir>
#include <QFileInfo>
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

QString findFile(const QString& folder, const QString& name)
{
    const QDir directory(folder);
    if (QFileInfo(directory, name).isFile())
        return directory.filePath(name);
    for (const QString& entry : directory.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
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
        throw fileError("無法建立資料夾", path, QFileInfo::exists(path) ? "已有同名的檔案" : "路徑有誤或沒有權限");
}

} // namespace kesta
