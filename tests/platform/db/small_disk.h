#pragma once

// A disk that fills up, for a forked child (ChildProcess) alone: a file system in memory mounted in a mount namespace
// of the child's own, which ends with the child. Mounting needs root; where the child cannot mount, `mountSmallDisk`
// says why, and the test skips.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kesta {

/// Why no disk was mounted, or "" once the folder, which must exist and may hold files, is a disk of that size
/// holding the same files. Only the calling process and those it starts see it.
inline std::string mountSmallDisk(const QString& folder, qint64 bytes)
{
    if (::geteuid() != 0)
        return "mounting a small disk needs root";
    // Private first, so that no mount made here reaches the namespace that this one was copied from.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("no mount namespace of its own: ") + std::strerror(errno);
    // The files that lie there are carried over onto the new disk, which hides them.
    const std::string path = QFile::encodeName(folder).toStdString(), aside = path + ".before";
    const auto run = [](const std::string& command) { return std::system(command.c_str()) == 0; };
    if (!run("cp -a '" + path + "' '" + aside + "'"))
        return "cannot keep the folder's files";
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("none", path.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a small disk: ") + std::strerror(errno);
    if (!run("cp -a '" + aside + "/.' '" + path + "/' && rm -rf '" + aside + "'"))
        return "cannot put the folder's files on the small disk";
    return {};
}

/// The bytes that the disk of the folder still has room for.
inline qint64 roomOn(const QString& folder)
{
    struct statvfs disk = {};
    ::statvfs(QFile::encodeName(folder).constData(), &disk);
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

/// Fills the folder's disk with a file of that name, until there is room for no more than `room` bytes.
inline void fillDisk(const QString& file, qint64 room = 0)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    while (::write(descriptor, block.data(), block.size()) > 0) {
    }
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    std::ignore = ::ftruncate(descriptor, std::max<off_t>(0, size - off_t(room)));
    ::close(descriptor);
}

} // namespace kesta
