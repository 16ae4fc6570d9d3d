#pragma once

#include <QString>

#include <memory>

namespace kesta {

/// Locks on single bytes of a file that the operating system holds for this object, even within one process: they die
/// with it, or with the process however it ends, so a lock file that a killed process left behind holds nobody out.
class LockFile {
public:
    enum class Mode { Free, Shared, Exclusive };

    /// Throws an Error that names the file and the cause where it cannot be opened or made.
    explicit LockFile(QString path);
    LockFile(const LockFile&) = delete;
    ~LockFile();

    /// False if somebody else is in the way; the byte then keeps its mode.
    bool trySet(qint64 byte, Mode mode);
    /// Waits up to that long for the byte; false if somebody was still in the way.
    bool set(qint64 byte, Mode mode, int timeoutMs);
    /// Whether the path still names the file that this locks: its holder may have removed it meanwhile.
    bool isStillNamed() const;

private:
    QString path_;
    int descriptor_;
};

/// A lock file that goes with its holder: it is made as the lock is taken and removed as it is given up, so that others
/// who wait for it find no file once nobody holds it. A file that was removed while it was being taken is no lock, and
/// is taken again.
class HeldLockFile {
public:
    explicit HeldLockFile(QString path) : path_(std::move(path)) {}
    HeldLockFile(const HeldLockFile&) = delete;
    ~HeldLockFile();

    /// Waits up to that long in all, over every try; false if somebody still held it.
    bool take(int timeoutMs);

private:
    QString path_;
    std::unique_ptr<LockFile> lock_;
};

} // namespace kesta
