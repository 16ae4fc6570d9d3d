/*
 * Keeps the worker process for the desk: finds and starts it, passes frames to it, and waits for
 * its answers within a program's allowance. ensureStarted() returns a number for the present
 * start, and receive() compares it with the one in the allowance, so that a run notices when its
 * worker was replaced. Output collects in received_, and taken_ marks how much of its front has
 * been handed out, so the two must be reset together. When the worker has ended or must be
 * stopped, receive() goes through ended(), which throws in each case.
 */
#include "platform/script/script_worker.h"

#include "platform/core/modules.h"
#include "platform/core/paths.h"
#include "platform/core/sanitizers.h"
#include "platform/script/script_limits.h"
#include "platform/script/script_messages.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <time.h>
#endif

namespace kesta {
namespace {

using namespace std::chrono_literals;

constexpr const char* workerName = "kesta-script-worker";

QString workerPath()
{
    bool unusable = false;
    for (const QString& folder : programFolders()) {
        for (const QString& name : {QString(workerName), QString(workerName) + ".exe"}) {
            const QFileInfo file(QDir(folder).filePath(name));
            if (file.isFile() && file.isExecutable())
                return file.filePath();
            // A candidate that exists but cannot be run does not stop the search; it only chooses
            // the message if no other is found.
            unusable = unusable || file.exists();
        }
    }
    throw WorkerUnavailable(unusable ? QString("程式安裝不完整：執行調整程式的程式 %1 不是可執行的檔案").arg(workerName)
                                     : QString("程式安裝不完整：找不到執行調整程式的程式 %1").arg(workerName));
}

/// Why the worker did not start: the system's refusal of the program, in the program's words.
QString causeOf(const QProcess& process)
{
    return causeOfText(process.errorString(), FileAccess::Reading);
}

} // namespace

ScriptWorker& ScriptWorker::shared()
{
    static ScriptWorker worker;
    return worker;
}

ScriptWorker::~ScriptWorker()
{
    close();
}

bool ScriptWorker::close()
{
    // Moved out first, so that process_ is already empty while the waits below run.
    const std::unique_ptr<QProcess> process = std::move(process_);
    received_.clear();
    taken_ = 0;
    if (!process)
        return true;
    process->closeWriteChannel();
    // waitForFinished() also returns false for a process that has already ended, hence the look at
    // the state before it.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(1000)) {
        process->kill();
        process->waitForFinished(1000);
        return false;
    }
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == script::closedExit;
}

quint64 ScriptWorker::ensureStarted()
{
    if (current())
        return start_;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef KESTA_ADDRESS_SANITIZER
    // The sanitizer's allocator has its address space from the start, so its bound is on what the worker holds, met as
    // without the sanitizer by an allocation that fails; and what is freed is not kept aside.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") +
                           QString(":allocator_may_return_null=1:soft_rss_limit_mb=%1:quarantine_size_mb=0:"
                                   "thread_local_quarantine_size_kb=0:handle_segv=0:handle_abort=0")
                               .arg(script::workerMegabytes));
    process->setProcessEnvironment(environment);
#endif
    process->start(workerPath(), {});
    if (!process->waitForStarted(-1))
        throw WorkerUnavailable(
            QString("程式安裝不完整：執行調整程式的程式 %1 無法啟動：%2").arg(workerName, causeOf(*process)));
    // Kept only once it has started, so a failed start leaves the members as they were.
    process_ = std::move(process);
    received_.clear();
    taken_ = 0;
    // A new process counts its processor time from zero, so the old reading and clock must go.
    lastOwnTime_ = {};
    cpuClock_.reset();
#ifdef Q_OS_LINUX
    static_assert(std::is_same_v<clockid_t, int>);
    if (clockid_t clock{}; clock_getcpuclockid(pid_t(process_->processId()), &clock) == 0)
        cpuClock_ = clock;
#endif
    return ++start_;
}

void ScriptWorker::send(const QByteArray& frame)
{
    // A frame for a worker that is gone is dropped here; receive() is where the ending is
    // reported.
    if (current())
        process_->write(frame);
}

wire::Reader ScriptWorker::receive(Allowance& allowance)
{
    for (;;) {
        // Frames are taken from the front without moving what follows them, which may be many.
        if (const QByteArrayView rest = QByteArrayView(received_).sliced(taken_);
            const auto length = wire::frameLength(rest)) {
            // A frame is taken only when whole: a length of 6 needs 10 bytes. This comes before
            // the limits are looked at, so an answer that has already arrived is not lost to a
            // timeout.
            if (rest.size() >= *length + qsizetype(sizeof(quint32))) {
                QByteArray frame = rest.sliced(sizeof(quint32), *length).toByteArray();
                taken_ += *length + qsizetype(sizeof(quint32));
                if (taken_ == received_.size()) {
                    received_.clear();
                    taken_ = 0;
                }
                return wire::Reader(std::move(frame));
            }
        }
        if (!process_ || start_ != allowance.start)
            throw Error(allowance.program + "：執行調整程式的程式已為另一個程式停止，已停止");
        // What came while the desk served a call in an event loop of its own, or before the worker ended, is here.
        if (process_->bytesAvailable() > 0) {
            receiveAvailable();
            continue;
        }
        if (!current())
            ended(allowance, End::Itself);
        // Where the worker's processor clock can be read, a looping program uses up this
        // allowance, while one that gets no processor time runs into the elapsed time checked
        // next.
        if (allowance.left <= 0ns) {
            process_->kill();
            ended(allowance, End::PastItsTime);
        }
        if (allowance.waited >= script::longestWait(allowance.limit)) {
            process_->kill();
            ended(allowance, End::NotAnswering);
        }
        const std::chrono::nanoseconds before = ownTime();
        const auto began = std::chrono::steady_clock::now();
        // At most 100 ms at a time, as a looping program sends nothing and its time must still be
        // checked. Rounding up makes 0.2 ms left a wait of 1 ms rather than 0, and the floor of 1
        // keeps out negative values, which would wait for ever.
        const auto timeout = std::min(
            {std::chrono::ceil<std::chrono::milliseconds>(allowance.left),
             std::chrono::ceil<std::chrono::milliseconds>(script::longestWait(allowance.limit) - allowance.waited),
             std::chrono::milliseconds(100)});
        process_->waitForReadyRead(int(std::max<std::chrono::milliseconds::rep>(timeout.count(), 1)));
        allowance.left -= ownTime() - before;
        allowance.waited += std::chrono::steady_clock::now() - began;
        receiveAvailable();
    }
}

void ScriptWorker::receiveAvailable()
{
    // Moves the rest forward once per read, not once per frame: with 100 bytes held and 60 taken,
    // 40 stay and the new output follows them.
    received_.remove(0, std::exchange(taken_, 0));
    received_ += process_->readAllStandardOutput();
}

void ScriptWorker::ended(const Allowance& allowance, End end)
{
    // The exit status and code hold only once the process has finished, and must be read before
    // process_ is reset.
    process_->waitForFinished(-1);
    const bool outOfMemory = end == End::Itself && process_->exitStatus() == QProcess::NormalExit &&
                             process_->exitCode() == script::outOfMemoryExit;
    process_.reset();
    received_.clear();
    taken_ = 0;
    switch (end) {
    case End::PastItsTime:
        throw Error(script::pastItsTime(allowance.program, allowance.limit));
    case End::NotAnswering:
        throw Error(script::notAnswering(allowance.program, script::longestWait(allowance.limit)));
    case End::Itself:
        break;
    }
    throw Error(outOfMemory ? script::outOfMemory(allowance.program) : script::crashed(allowance.program));
}

std::chrono::nanoseconds ScriptWorker::ownTime() const
{
    // The time the worker has had of the processor: a busy machine does not make it run out sooner.
#ifdef Q_OS_LINUX
    if (timespec time{}; cpuClock_ && clock_gettime(*cpuClock_, &time) == 0)
        lastOwnTime_ = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    // If the reading fails, the last one is returned. Falling through to the steady clock would
    // mix two clocks in the difference that receive() takes.
    if (cpuClock_)
        return lastOwnTime_;
#endif
    // Without a processor clock, elapsed time is charged instead.
    return std::chrono::steady_clock::now().time_since_epoch();
}

} // namespace kesta
