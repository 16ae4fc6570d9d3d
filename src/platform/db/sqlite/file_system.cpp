/*
 * Moves files and folders through system calls, so that a move broken off midway can be taken up
 * again by calling it once more. A file move tries a plain rename first and falls back, across
 * file systems, to copying, syncing, comparing and renaming the copy, with the source removed
 * last. The folder move refuses a taken path instead of replacing it. System failures go through
 * one helper that throws, which reads the system's error state and so has to follow the failed
 * call directly.
 */
#include "platform/db/sqlite/file_system.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kesta {

namespace {

[[noreturn]] void fail(const char* action, const QString& path, FileAccess access = FileAccess::Writing)
{
    throw fileError(action, path, lastSystemFailure(access));
}

/// A descriptor that closes with this object.
class OpenFile {
public:
    OpenFile(const QString& path, int flags) : path_(path)
    {
        descriptor_ = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, DEFFILEMODE);
        // Throwing here skips the destructor, so close never sees a negative descriptor.
        if (descriptor_ < 0)
            fail("無法開啟檔案", path, (flags & O_ACCMODE) == O_RDONLY ? FileAccess::Reading : FileAccess::Writing);
    }
    OpenFile(const OpenFile&) = delete;
    ~OpenFile() { ::close(descriptor_); }

    /// Fills the buffer as far as the file goes; 0 at its end.
    qint64 read(char* buffer, qint64 size)
    {
        // A single read may return less than asked, so this loops until the buffer is full or the
        // file ends; the comparison of two files relies on that, as a short count would look like
        // a difference.
        qint64 done = 0;
        while (done < size) {
            const ssize_t got = ::read(descriptor_, buffer + done, size_t(size - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail("無法讀取檔案", path_, FileAccess::Reading);
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    void write(const char* buffer, qint64 size)
    {
        for (qint64 done = 0; done < size;) {
            // The system may take only part: if 4096 of 1048576 bytes are taken, the next round
            // goes on at offset 4096.
            const ssize_t put = ::write(descriptor_, buffer + done, size_t(size - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                fail("無法寫入檔案", path_);
            done += put;
        }
    }

    void sync()
    {
        if (::fsync(descriptor_) != 0)
            fail("無法寫入檔案", path_);
    }

private:
    QString path_;
    int descriptor_;
};

constexpr qint64 chunk = 1 << 20;

bool haveSameContents(const QString& a, const QString& b)
{
    OpenFile first(a, O_RDONLY);
    OpenFile second(b, O_RDONLY);
    std::vector<char> one(chunk), other(chunk);
    for (;;) {
        const qint64 size = first.read(one.data(), chunk);
        // Files of 1048581 bytes compare as 1048576, then 5, then 0 bytes, which ends the loop;
        // where one file is shorter, the counts differ in some round.
        if (second.read(other.data(), chunk) != size || std::memcmp(one.data(), other.data(), size_t(size)) != 0)
            return false;
        if (size == 0)
            return true;
    }
}

void copyToDisk(const QString& from, const QString& to)
{
    OpenFile source(from, O_RDONLY);
    OpenFile copy(to, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char> buffer(chunk);
    while (const qint64 size = source.read(buffer.data(), chunk))
        copy.write(buffer.data(), size);
    copy.sync();
}

QString copyingPath(const QString& path)
{
    // Lies in the target's own folder, so the final rename stays within one file system.
    return path + ".kesta-copy";
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

} // namespace

void moveFile(const QString& from, const QString& to)
{
    // What a move that stopped was copying, either way.
    removeFile(copyingPath(from));
    removeFile(copyingPath(to));
    // With no source there is nothing to move, so repeating a finished move does no harm.
    if (plainEntry(from) != Entry::File)
        return;
    if (plainEntry(to) == Entry::File) {
        if (!haveSameContents(from, to))
            throw fileError("無法搬移檔案", to, "已有不同的同名檔案");
    } else if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return;
    } else if (errno != EXDEV) {
        fail("無法更換檔案", to);
    } else {
        const QString copy = copyingPath(to);
        try {
            copyToDisk(from, copy);
            // Reads both files again before the copy gets the real name, while the source still
            // exists.
            if (!haveSameContents(from, copy))
                throw fileError("無法搬移檔案", to, "複製的檔案與原檔不符");
        } catch (const Error&) {
            ::unlink(QFile::encodeName(copy).constData());
            throw;
        }
        moveOver(copy, to);
        // The new name must be on the disk before the source goes, or a power cut could lose both.
        syncFolder(folderOf(to));
    }
    removeFile(from);
    syncFolder(folderOf(from));
}

void moveOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail("無法更換檔案", to);
}

bool moveToFreePath(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // The kernel checks and renames in one step, so no other process can take the path in between.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A shared folder's file system may rename only over what is in the way. There the path is looked at first, and a
    // folder that another process makes meanwhile is replaced only where it is still empty.
    if (errno != EINVAL && errno != ENOSYS)
        fail("無法建立資料夾", to);
    if (plainEntry(to) != Entry::None)
        return false;
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    if (errno == EEXIST || errno == ENOTEMPTY)
        return false;
    fail("無法建立資料夾", to);
}

} // namespace kesta
