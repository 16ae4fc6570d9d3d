#pragma once

// A table's text as a server's COPY gives it, on its way from the one connection that reads every table of a backup to
// the thread that writes the table's file.

#include <QTemporaryFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

namespace kesta {

/// Pieces of whole lines, taken in the order in which they were put. A piece stays in memory while the texts that share
/// `held` hold less than `mostHeld` bytes all together; past that it waits in a temporary file of the text's own, made
/// as the first piece goes there, and is read back in its turn. So the reader waits for the writer only where the
/// temporary folder takes no more, and a club of any size holds little of its text at once.
class CopyText {
public:
    /// Thrown at the reader once the writer has stopped.
    struct Stopped {};

    CopyText(std::atomic<qint64>& held, qint64 mostHeld);
    CopyText(const CopyText&) = delete;
    ~CopyText();

    /// Throws Stopped once the writer has stopped. Where the file cannot take the piece, it waits until it can be held.
    void put(std::string piece);
    /// The text is whole.
    void end();
    /// The next piece, waiting for it; empty once the text is whole. Throws what failed, and Stopped once stopped.
    std::string take();
    /// What the writer's next take is to throw; the reader is stopped.
    void fail(std::exception_ptr failure);
    /// The writer takes no more: it and the reader are both stopped at once.
    void stop();

private:
    /// In memory, or where it waits in the file.
    struct Piece {
        std::string held;
        qint64 at = -1;
        qint64 size = 0;
    };

    /// Puts the piece in the file; false where the file takes no more.
    bool spill(const std::string& piece, qint64 size);

    std::atomic<qint64>& held_;
    const qint64 mostHeld_;
    /// Written at its end by the reader and read by the writer, each at its place, one at a time.
    QTemporaryFile file_;
    qint64 fileSize_ = 0;
    bool spillRefused_ = false;
    std::mutex fileMutex_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> pieces_;
    bool ended_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
};

} // namespace kesta
