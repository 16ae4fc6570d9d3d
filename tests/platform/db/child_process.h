#pragma once

#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/db/engine/connection.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kesta {

/// Another workstation in a process of its own, which can be killed. It must open its own Database.
class ChildProcess {
public:
    using Say = std::function<void(const std::string&)>;

    explicit ChildProcess(const std::function<void(const Say&)>& work)
    {
        if (::pipe(pipe_) != 0 || (id_ = ::fork()) < 0)
            throw std::runtime_error("cannot start a process");
        if (id_ > 0) {
            ::close(pipe_[1]);
            return;
        }
        const Say say = [this](const std::string& text) {
            std::ignore = ::write(pipe_[1], text.c_str(), text.size() + 1);
        };
        try {
            work(say);
        } catch (const std::exception& failure) {
            say(failure.what());
        }
        ::_exit(0);
    }

    ChildProcess(const ChildProcess&) = delete;

    ~ChildProcess()
    {
        kill();
        ::close(pipe_[0]);
    }

    /// Waits for the next thing it says, or for its failure; "" once it has ended.
    std::string hear()
    {
        std::string text;
        for (char letter = 0; ::read(pipe_[0], &letter, 1) == 1 && letter != 0;)
            text += letter;
        return text;
    }

    void kill()
    {
        if (id_ > 0) {
            ::kill(id_, SIGKILL);
            ::waitpid(std::exchange(id_, 0), nullptr, 0);
        }
    }

private:
    int pipe_[2] = {};
    pid_t id_ = 0;
};

/// Opens a database after a workstation was killed: `open` is tried again while it is refused for maintenance. A server
/// ends the killed workstation's session, and gives up its locks, only once it is next scheduled and finds the
/// connection closed; until then the session counts as a workstation at work, and a busy machine, or one under the
/// sanitizers, can take longer than an opening waits. So a maintenance lock that it still holds is waited for, as the
/// clerk told to try again later would, for a minute at most.
template <class Open>
void openAfterKill(Open open)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            open();
            return;
        } catch (const Error& error) {
            if (error.message() != cause::underMaintenance || waited.elapsed() > 60'000)
                throw;
        }
        QThread::msleep(20);
    }
}

inline void reopenAfterKill(Database& db)
{
    openAfterKill([&] { db.reopen(); });
}

} // namespace kesta
