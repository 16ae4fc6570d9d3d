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
        throw fileError("無法讀取檔案", path, lastSystemFailure(FileAccess::Reading));
    struct stat entry {};
    if (const bool known = ::fstat(descriptor, &entry) == 0; !known || !S_ISREG(entry.st_mode)) {
        const QString cause = known ? QString("不是一般檔案,未讀取") : lastSystemFailure(FileAccess::Reading);
        ::close(descriptor);
        throw fileError("無法讀取檔案", path, cause);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw fileError("無法讀取檔案", path, failureOf(file, FileAccess::Reading));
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
        throw fileError("無法讀取檔案", path, file.exists() ? failureOf(file, FileAccess::Reading) : "檔案不存在");
}

QByteArray readFile(const QString& path)
{
    QFile file;
    openToRead(file, path);
    const QByteArray contents = file.readAll();
    if (file.error() != QFile::NoError)
        throw fileError("無法讀取檔案", path, failureOf(file, FileAccess::Reading));
    return contents;
}

namespace {

/// The operating system's code of its last failure, read before anything else can set it.
int lastCode()
{
#ifdef Q_OS_WIN
    return int(::GetLastError());
#else
    return errno;
#endif
}

constexpr auto cannotWrite = "資料夾唯讀或沒有寫入權限";
constexpr auto cannotRead = "沒有讀取權限";
constexpr auto sameNamedFolder = "已有同名的資料夾";

/// A cause that the program names in its own words, by the system's code for it.
struct OwnWords {
    int code;
    const char* reading;
    const char* writing;
};

// clang-format off
constexpr OwnWords ownWords[] = {
#ifdef Q_OS_WIN
    {ERROR_DISK_FULL,            cause::diskFull,         cause::diskFull},
    {ERROR_HANDLE_DISK_FULL,     cause::diskFull,         cause::diskFull},
    {ERROR_IO_DEVICE,            cause::diskFailing,      cause::diskFailing},
    {ERROR_CRC,                  cause::diskFailing,      cause::diskFailing},
    {ERROR_ACCESS_DENIED,        cannotRead,              cannotWrite},
    {ERROR_WRITE_PROTECT,        cannotWrite,             cannotWrite},
    {ERROR_FILE_NOT_FOUND,       "檔案不存在",            "資料夾不存在"},
    {ERROR_PATH_NOT_FOUND,       "資料夾不存在",          "資料夾不存在"},
    {ERROR_SHARING_VIOLATION,    "檔案正被使用中",        "檔案正被使用中"},
    {ERROR_LOCK_VIOLATION,       "檔案正被使用中",        "檔案正被使用中"},
    {ERROR_FILENAME_EXCED_RANGE, "檔名或路徑太長",        "檔名或路徑太長"},
    {ERROR_TOO_MANY_OPEN_FILES,  "同時開啟的檔案太多",    "同時開啟的檔案太多"},
    {ERROR_FILE_EXISTS,          "已有同名的檔案",        "已有同名的檔案"},
    {ERROR_ALREADY_EXISTS,       "已有同名的檔案",        "已有同名的檔案"},
    {ERROR_NOT_SAME_DEVICE,      "不能搬移到另一個磁碟",  "不能搬移到另一個磁碟"},
    {ERROR_NOT_ENOUGH_MEMORY,    "記憶體不足",            "記憶體不足"},
    {ERROR_OUTOFMEMORY,          "記憶體不足",            "記憶體不足"},
#else
    {ENOSPC,       cause::diskFull,         cause::diskFull},
    {EDQUOT,       cause::diskFull,         cause::diskFull},
    {EIO,          cause::diskFailing,      cause::diskFailing},
    {EACCES,       cannotRead,              cannotWrite},
    {EPERM,        cannotRead,              cannotWrite},
    {EROFS,        cannotWrite,             cannotWrite},
    {ENOENT,       "檔案不存在",            "資料夾不存在"},
    {ENOTDIR,      "路徑中有一段不是資料夾", "路徑中有一段不是資料夾"},
    {EISDIR,       sameNamedFolder,         sameNamedFolder},
    {ENAMETOOLONG, "檔名或路徑太長",        "檔名或路徑太長"},
    {ELOOP,        "路徑中的連結太多層",    "路徑中的連結太多層"},
    {EMFILE,       "同時開啟的檔案太多",    "同時開啟的檔案太多"},
    {ENFILE,       "同時開啟的檔案太多",    "同時開啟的檔案太多"},
    {EEXIST,       "已有同名的檔案",        "已有同名的檔案"},
    {ENOTEMPTY,    "資料夾中還有檔案",      "資料夾中還有檔案"},
    {EXDEV,        "不能搬移到另一個磁碟",  "不能搬移到另一個磁碟"},
    {EFBIG,        "檔案超過系統允許的大小", "檔案超過系統允許的大小"},
    {EBUSY,        "檔案正被使用中",        "檔案正被使用中"},
    {ETXTBSY,      "檔案正被使用中",        "檔案正被使用中"},
    {ENOMEM,       "記憶體不足",            "記憶體不足"},
#endif
};
// clang-format on

const OwnWords* ownWordsOf(int code)
{
    for (const OwnWords& words : ownWords) {
        if (words.code == code)
            return &words;
    }
    return nullptr;
}

/// Of the system's text for a code, alone or after what Qt was doing: "Cannot open destination file: ...".
const OwnWords* ownWordsSaying(const QString& said)
{
    for (const OwnWords& words : ownWords) {
        const QString text = qt_error_string(words.code);
        if (said == text || said.endsWith(": " + text))
            return &words;
    }
    return nullptr;
}

QString wordsFor(const OwnWords& words, FileAccess access)
{
    return access == FileAccess::Reading ? words.reading : words.writing;
}

/// Whether the code is the disk's own: full, or unable to read or write what it was asked to.
bool isDiskCode(int code)
{
    const OwnWords* words = ownWordsOf(code);
    return words && (words->writing == cause::diskFull || words->writing == cause::diskFailing);
}

/// Of a failure that the program has no words for: the system's, in the system's text.
QString systemsOwn(const QString& said)
{
    return withSystemText(cause::systemRefused, said);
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

QString causeOfCode(int code, FileAccess access)
{
    const OwnWords* words = ownWordsOf(code);
    return words ? wordsFor(*words, access) : systemsOwn(qt_error_string(code));
}

QString causeOfText(const QString& said, FileAccess access)
{
    const OwnWords* words = ownWordsSaying(said);
    return words ? wordsFor(*words, access) : systemsOwn(said);
}

QString failureOf(const QFileDevice& file, FileAccess access)
{
    const int code = lastCode();
    // A full or failing disk is told as such, whatever the file made of it.
    if (file.error() == QFileDevice::NoError || isDiskCode(code))
        return causeOfCode(code, access);
    // Where the system refused the call, the file's text is the system's own for the code that it met.
    const QString said = file.errorString();
    if (const OwnWords* words = ownWordsSaying(said))
        return wordsFor(*words, access);
    // What Qt refuses before it asks the system.
    const QFileInfo entry(file.fileName());
    if (file.error() == QFileDevice::ResourceError)
        return cause::diskFull;
    if (entry.isDir())
        return sameNamedFolder;
    if (file.error() == QFileDevice::PermissionsError ||
        (access == FileAccess::Writing && entry.exists() && !entry.isWritable()))
        return access == FileAccess::Reading ? cannotRead : cannotWrite;
    return systemsOwn(said);
}

QString lastSystemFailure(FileAccess access)
{
    return causeOfCode(lastCode(), access);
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
        throw fileError("無法刪除檔案", path, lastSystemFailure());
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
                throw fileError("無法讀取檔案", source, failureOf(from, FileAccess::Reading));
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
    if (const int code = lastCode(); isDiskCode(code))
        return causeOfCode(code, FileAccess::Writing);
    // The nearest step of the path that exists: a file there is in the way of everything below it.
    QFileInfo step(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    while (!step.exists() && !step.isRoot())
        step.setFile(step.path());
    return step.exists() && !step.isDir() ? "已有同名的檔案" : "路徑有誤或沒有權限";
}

namespace {

Error damagedEntry(const QString& path)
{
    return fileError("資料中有連結或特殊檔案", path, "已視為損毀,未開啟、搬移、更換或刪除任何檔案,請系統管理員檢查");
}

} // namespace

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
        throw fileError("無法讀取檔案", path, lastSystemFailure(FileAccess::Reading));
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
    throw damagedEntry(path);
}

Entry plainFileEntry(const QString& path)
{
    const Entry entry = plainEntry(path);
    if (entry == Entry::Folder)
        throw damagedEntry(path);
    return entry;
}

} // namespace kesta
