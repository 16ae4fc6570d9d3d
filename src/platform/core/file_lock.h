#pragma once

#include <QString>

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

} // namespace kesta
