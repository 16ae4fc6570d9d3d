#pragma once

#include "platform/core/error.h"
#include "platform/script/script_wire.h"

#include <QProcess>

#include <chrono>
#include <memory>
#include <optional>

namespace kesta {

/// The worker's program is missing or cannot be run: the installation is incomplete.
class WorkerUnavailable : public Error {
public:
    using Error::Error;
};

/// The process of the desk's own in which the site's programs run, so that one that runs on, takes all the memory or
/// crashes ends there and the desk goes on. One serves every program of the desk, and starts with the first.
class ScriptWorker {
public:
    /// How the program's own time is counted while the desk waits on the worker. Those it calls are the desk's time.
    struct Allowance {
        /// Past it the worker is ended: the worker stops the program itself at the time limit.
        std::chrono::nanoseconds left;
        /// Names the program in what its end says.
        QString program;
        /// The time limit, as the message gives it.
        std::chrono::milliseconds limit;
        /// The worker's start that the program runs in.
        quint64 start = 0;
        /// By the clock, while the desk waits on the worker: past script::longestWait() of the limit, it is ended.
        std::chrono::nanoseconds waited{};
    };

    static ScriptWorker& shared();
    ~ScriptWorker();

    /// Starts it when it is not running. Each start has a number of its own, so that what was handed to an earlier
    /// one can be handed again. Throws a WorkerUnavailable where it cannot be started.
    quint64 ensureStarted();
    /// Closes the desk's end, on which the worker puts its interpreters away and ends, and waits a second for that; one
    /// that has not ended by then is killed. Whether it ended as it should, with script::closedExit; true where none
    /// runs. The next program starts another.
    bool close();
    /// The number of the start that is running, or 0.
    quint64 current() const { return process_ && process_->state() == QProcess::Running ? start_ : 0; }

    /// Nothing if it is not running: a frame that asks nothing is not missed by a worker that is gone.
    void send(const QByteArray& frame);
    /// The next frame. Throws an Error when the worker ends before it, which names the program and why: it was past
    /// its time, did not answer, ran out of memory or crashed; the allowance is then all used.
    wire::Reader receive(Allowance& allowance);

private:
    enum class End { Itself, PastItsTime, NotAnswering };

    ScriptWorker() = default;
    [[noreturn]] void ended(const Allowance& allowance, End end);
    std::chrono::nanoseconds ownTime() const;
    void receiveAvailable();

    std::unique_ptr<QProcess> process_;
    QByteArray received_;
    /// How much of what was received has been taken as frames.
    qsizetype taken_ = 0;
    quint64 start_ = 0;
    /// The clock of the worker's processor time, where there is one.
    std::optional<int> cpuClock_;
    mutable std::chrono::nanoseconds lastOwnTime_{};
};

} // namespace kesta
