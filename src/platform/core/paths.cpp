#include "platform/core/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifndef Q_OS_WIN
namespace {

void openFileToRead(QFile& file, const QString& path)
{
    // Opening a pipe waits for its writer, and reading it waits for its bytes: the kind is asked of the open file
    // itself, which cannot change under the question, before anything waits.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw fileError("無法讀取檔案", path, errno == ENOENT ? QString("檔案不存在") : lastSystemFailure());
    struct stat entry {};
    if (const bool known = ::fstat(descriptor, &entry) == 0; !known || !S_ISREG(entry.st_mode)) {
        const QString cause = known ? QString("不是一般檔案,未讀取") : lastSystemFailure();
        ::close(descriptor);
        throw fileError("無法讀取檔案", path, cause);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw fileError("無法讀取檔案", path, file.errorString());
    }
}

} // namespace
#endif

void openToRead(QFile& file, const QString& path)
{
#ifndef Q_OS_WIN
    // What the program carries within itself is no file of the disk.
    if (!path.startsWith(u':')) {
        openFileToRead(file, path);
        return;
    }
#endif
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError("無法讀取檔案", path, file.exists() ? file.errorString() : "檔案不存在");
}

QByteArray readFile(const QString& path)
{
    QFile file;
    openToRead(file, path);
    const QByteArray contents = file.readAll();
    if (file.error() != QFile::NoError)
        throw fileError("無法讀取檔案", path, file.errorString());
    return contents;
}

namespace {

/// Whether the operating system's last failure was a full disk.
bool diskWasFull()
{
#ifdef Q_OS_WIN
    const DWORD code = ::GetLastError();
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
#else
    return errno == ENOSPC || errno == EDQUOT;
#endif
}

/// Whether the operating system's last failure was the disk's own: it could not read or write what it was asked to.
bool diskFailed()
{
#ifdef Q_OS_WIN
    const DWORD code = ::GetLastError();
    return code == ERROR_IO_DEVICE || code == ERROR_CRC;
#else
    return errno == EIO;
#endif
}

/// The cause of a failure that the operating system has just reported: a full or failing disk in our words, anything
/// else in those that the file gave it.
QString causeOf(const QString& said)
{
    return diskWasFull() ? QString(cause::diskFull) : diskFailed() ? QString(cause::diskFailing) : said;
}

bool syncHandle(int handle)
{
#ifdef Q_OS_WIN
    return handle >= 0 && ::FlushFileBuffers(HANDLE(::_get_osfhandle(handle)));
#else
    return handle >= 0 && ::fsync(handle) == 0;
#endif
}

/// Replaces the file with what `write` writes, once it is all on the disk. `write` gives the cause of its failure, or
/// "" once it has written everything.
void replaceWith(const QString& path, const std::function<QString(QSaveFile&)>& write)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& cause) { throw fileError("無法寫入檔案", path, cause); };
    // Unbuffered, so that each refusal is seen at the write that met it, with its cause.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(QFileInfo(path).dir().exists() ? failureOf(file) : "資料夾不存在");
    if (const QString failure = write(file); !failure.isEmpty())
        fail(failure);
    putOnDisk(file, path);
    if (!file.commit())
        fail(failureOf(file));
    syncFolder(QFileInfo(path).path());
}

} // namespace

bool writeAll(QFileDevice& file, QByteArrayView bytes)
{
    // A write that the system takes only in part leaves no error; the rest, tried again, gets the system's refusal.
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

QString failureOf(const QFileDevice& file)
{
    if (file.error() == QFileDevice::ResourceError)
        return cause::diskFull;
    return causeOf(file.error() == QFileDevice::NoError ? qt_error_string() : file.errorString());
}

QString lastSystemFailure()
{
    return causeOf(qt_error_string());
}

void putOnDisk(QFileDevice& file, const QString& path)
{
    // Qt's own flush at the close or commit is not checked everywhere, and the disk may still refuse the bytes that the
    // system took: only a checked sync says that they are there.
    if (!file.flush())
        throw fileError("無法寫入檔案", path, failureOf(file));
    if (!syncHandle(file.handle()))
        throw fileError("無法寫入檔案", path, lastSystemFailure());
}

void syncFolder(const QString& path)
{
#ifndef Q_OS_WIN
    // Some network file systems cannot do this, and need not.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#else
    Q_UNUSED(path); // the system keeps a folder's names with the files' own writes
#endif
}

void writeFile(const QString& path, const QByteArray& contents)
{
    replaceWith(path, [&](QSaveFile& file) { return writeAll(file, contents) ? QString() : failureOf(file); });
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw fileError("無法刪除檔案", path,
                        errno == EACCES || errno == EROFS || errno == EPERM ? "資料夾唯讀或沒有寫入權限"
                                                                            : lastSystemFailure());
}

void copyFile(const QString& source, const QString& target)
{
    QFile from;
    openToRead(from, source);
    replaceWith(target, [&](QSaveFile& file) {
        constexpr qint64 bytesAtOnce = 4 << 20;
        while (!from.atEnd()) {
            const QByteArray bytes = from.read(bytesAtOnce);
            if (from.error() != QFile::NoError)
                throw fileError("無法讀取檔案", source, from.errorString());
            if (!writeAll(file, bytes))
                return failureOf(file);
        }
        return QString();
    });
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw fileError("無法建立資料夾", path, folderFailure(path));
}

QString folderFailure(const QString& path)
{
    // Read before anything else here can set it.
    if (diskWasFull())
        return cause::diskFull;
    if (diskFailed())
        return cause::diskFailing;
    // The nearest step of the path that exists: a file there is in the way of everything below it.
    QFileInfo step(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    while (!step.exists() && !step.isRoot())
        step.setFile(step.path());
    return step.exists() && !step.isDir() ? "已有同名的檔案" : "路徑有誤或沒有權限";
}

Entry plainEntry(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return Entry::None;
    if (!entry.isSymLink() && (entry.isFile() || entry.isDir()))
        return entry.isDir() ? Entry::Folder : Entry::File;
#else
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Entry::None;
        throw fileError("無法讀取檔案", path, lastSystemFailure());
    }
    // A second name may lie anywhere on the disk, in another club's folder too; only the name the file was made under
    // is ours.
    if (S_ISREG(entry.st_mode) && entry.st_nlink > 1)
        throw fileError("資料中有連結或特殊檔案", path,
                        QString("另有 %1 個名稱(硬連結),已視為損毀,未開啟、搬移、更換或刪除任何檔案,請系統管理員檢查")
                            .arg(entry.st_nlink - 1));
    if (S_ISREG(entry.st_mode))
        return Entry::File;
    if (S_ISDIR(entry.st_mode))
        return Entry::Folder;
#endif
    throw fileError("資料中有連結或特殊檔案", path, "已視為損毀,未開啟、搬移、更換或刪除任何檔案,請系統管理員檢查");
}

} // namespace kesta
