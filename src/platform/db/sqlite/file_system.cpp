#include "platform/db/sqlite/file_system.h"

#include "platform/db/engine/connection.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {

namespace {

[[noreturn]] void fail(const char* what, const QString& path)
{
    const int code = errno;
    const char* why = code == EACCES || code == EROFS || code == EPERM ? "資料夾唯讀或沒有寫入權限"
                      : code == ENOSPC                                 ? cause::diskFull
                                                                       : what;
    throw Error(failureText(QString("%1:%2").arg(why, QDir::toNativeSeparators(path)), std::strerror(code)));
}

} // namespace

void moveOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail("無法更換檔案", to);
}

LockFile::LockFile(QString path)
    : path_(std::move(path)),
      descriptor_(::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, DEFFILEMODE))
{
    if (descriptor_ < 0)
        fail("無法開啟鎖定檔", path_);
}

LockFile::~LockFile()
{
    ::close(descriptor_);
}

bool LockFile::trySet(qint64 byte, Mode mode)
{
    struct flock range = {};
    range.l_type = mode == Mode::Free ? F_UNLCK : mode == Mode::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    if (::fcntl(descriptor_, F_OFD_SETLK, &range) == 0)
        return true;
    if (errno != EAGAIN && errno != EACCES)
        fail("無法鎖定檔案", path_);
    return false;
}

} // namespace kesta
