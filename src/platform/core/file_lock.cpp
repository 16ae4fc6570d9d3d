/*
 * Locks bytes of an open file with fcntl, and builds on that a lock file that vanishes with its
 * holder. One try is repeated until time runs out; the holder then checks that the locked file
 * still bears its name, and otherwise starts over.
 */
#include "platform/core/file_lock.h"

#include "platform/core/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {

LockFile::LockFile(QString path)
    : path_(std::move(path)),
      descriptor_(::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, DEFFILEMODE))
{
    if (descriptor_ < 0)
        throw fileError("無法開啟鎖定檔", path_, lastSystemFailure());
}

LockFile::~LockFile()
{
    ::close(descriptor_);
}

bool LockFile::trySet(qint64 byte, Mode mode)
{
    // Zeroed, since the kernel refuses an OFD lock whose l_pid is not 0.
    struct flock range = {};
    range.l_type = mode == Mode::Free ? F_UNLCK : mode == Mode::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    if (::fcntl(descriptor_, F_OFD_SETLK, &range) == 0)
        return true;
    if (errno != EAGAIN && errno != EACCES)
        throw fileError("無法鎖定檔案", path_, lastSystemFailure());
    return false;
}

bool LockFile::set(qint64 byte, Mode mode, int timeoutMs)
{
    constexpr int pauseMs = 20;
    QElapsedTimer waited;
    waited.start();
    while (!trySet(byte, mode)) {
        // Checked after a try, so a timeout of 0 still tries once.
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(pauseMs);
    }
    return true;
}

bool LockFile::isStillNamed() const
{
    struct stat opened = {}, named = {};
    return ::fstat(descriptor_, &opened) == 0 && ::stat(QFile::encodeName(path_).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

HeldLockFile::~HeldLockFile()
{
    // Removed while still locked: the descriptor closes only after this body, when lock_ is
    // destroyed.
    if (lock_)
        QFile::remove(path_);
}

bool HeldLockFile::take(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    do {
        lock_ = std::make_unique<LockFile>(path_);
        if (!lock_->set(0, LockFile::Mode::Exclusive, int(std::max<qint64>(0, timeoutMs - waited.elapsed())))) {
            // Without this, the destructor would remove the file that somebody else holds.
            lock_.reset();
            return false;
        }
    } while (!lock_->isStillNamed());
    return true;
}

} // namespace kesta
