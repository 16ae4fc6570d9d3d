#pragma once

#include <QFile>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {

/// A pipe made where a file is expected, which tells whether anything waited on it: a reader's opening waits for a
/// writer for ever, so once two seconds have passed a writer comes, writes nothing and goes, and the reader goes on to
/// an empty file. A look that does not wait, as a refusal's, is not told.
class WaitedPipe {
public:
    explicit WaitedPipe(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        watch_ = std::thread([this] {
            std::unique_lock lock(guard_);
            for (std::chrono::milliseconds wait = std::chrono::seconds(2);
                 !changed_.wait_for(lock, wait, [this] { return done_; }); wait = std::chrono::milliseconds(5)) {
                // Only a reader that holds the pipe open lets a writer in without waiting.
                if (const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                    waited_ = true;
                    ::close(writer);
                }
            }
        });
    }
    ~WaitedPipe()
    {
        {
            const std::lock_guard lock(guard_);
            done_ = true;
        }
        changed_.notify_all();
        watch_.join();
        ::unlink(path_.constData());
    }
    WaitedPipe(const WaitedPipe&) = delete;
    WaitedPipe& operator=(const WaitedPipe&) = delete;

    bool made() const { return made_; }
    /// Whether anything has waited on the pipe to read it.
    bool waited() const
    {
        const std::lock_guard lock(guard_);
        return waited_;
    }

private:
    QByteArray path_;
    bool made_ = false;
    mutable std::mutex guard_;
    std::condition_variable changed_;
    bool done_ = false;
    bool waited_ = false;
    std::thread watch_;
};

} // namespace kesta
