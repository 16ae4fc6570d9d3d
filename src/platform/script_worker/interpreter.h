#pragma once

#include "platform/core/value.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_messages.h"

#include <QJSEngine>
#include <QSignalMapper>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kesta {

/// Interrupts an engine once the time it has spent running passes a limit. The time is the processor time of the
/// thread that made it, counted only while it runs, so that a busy machine does not stop a program early; what it is
/// charged besides, such as a wait on the desk, counts too.
class Stopwatch {
public:
    using Duration = std::chrono::nanoseconds;

    explicit Stopwatch(QJSEngine& engine);
    ~Stopwatch();

    /// Begins counting from nothing, or at once stops the engine if there is nothing left.
    void start(Duration limit);
    void resume();
    void pause();
    /// Takes that from what is left.
    void charge(Duration time);
    /// Whether it stopped the engine since it was started.
    bool fired() const;

private:
    void watch();
    /// What the counted thread has had of the processor, or the clock where that is not known.
    Duration threadTime() const;

    QJSEngine& engine_;
    /// Of the counted thread's processor time.
    std::optional<int> clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread watcher_;
    Duration left_{};
    Duration since_{};
    bool running_ = false;
    bool fired_ = false;
    bool ending_ = false;
    /// Whether the watcher waits to be woken, rather than to look again.
    bool idle_ = false;
};

/// The JavaScript engine behind ScriptEngine, with the means to call C++ from it.
class Interpreter {
public:
    /// Takes the array of the call's arguments.
    using Native = std::function<QJSValue(const QJSValue& arguments)>;

    Interpreter();

    QJSEngine& engine() { return engine_; }
    /// A run that lasts longer than the time limit is stopped as a failure at the line it reached. Only the program's
    /// own time counts: not that of the functions it calls, nor of the objects' methods. A run inside a function that
    /// a run called counts towards that run.
    QJSValue run(const QString& program, const QString& name);
    void setTimeLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    void setGlobal(const QString& name, const QJSValue& value) { engine_.globalObject().setProperty(name, value); }
    void setGlobal(const QString& name, Native read, Native write);

    QJSValue function(Native native);
    /// A function whose time, the wait on the desk included, counts as the program's own.
    QJSValue counted(Native native);
    /// A screen object of the desk's, which `access` reaches: its functions `find`, `read`, `write` and `call` take
    /// the handle first, and what `read` gives is `access.method` for a method; `send` sends what takeUnsent() gives.
    QJSValue wrap(quint32 handle, const QJSValue& access);
    /// The writes of properties that were kept to be sent together, which are then no longer kept: their values, and
    /// where each run of them to one property begins, as the index of its first value, its handle and its name.
    struct Unsent {
        QVariantList starts;
        QVariantList values;
    };
    Unsent takeUnsent();
    QJSValue toScript(const Value& value);
    /// Arrays become their text, as JavaScript writes them. Both throw for arrays and objects that hold one another
    /// deeper than script::deepestValue, and for an array that holds itself, which the engine's conversions would
    /// follow until the worker's stack ran out.
    static Value toValue(const QJSValue& value);
    static QVariant toVariant(const QJSValue& value);

private:
    void serveCall();
    QJSValue make(Native native, bool counted);

    QSignalMapper doorbell_;
    QJSEngine engine_;
    Stopwatch stopwatch_{engine_};
    std::chrono::milliseconds limit_ = ScriptEngine::defaultTimeLimit;
    int runs_ = 0;
    struct Call {
        Native native;
        bool counted;
    };
    std::deque<Call> natives_;
    QJSValue bridge_;
    bool cancelled_ = false;
    /// The failure of a program that a call ran, which the run's own failure may be.
    std::optional<script::ProgramFailure> nested_;
};

} // namespace kesta
