#pragma once

#include "platform/core/value.h"
#include "platform/script/script_engine.h"

#include <QJSEngine>
#include <QSignalMapper>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kesta {

/// Interrupts an engine once the time it has spent running passes a limit. The time is counted only while it runs.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit Stopwatch(QJSEngine& engine) : engine_(engine) {}
    ~Stopwatch();

    /// Begins counting from nothing, or at once stops the engine if there is nothing left.
    void start(Clock::duration limit);
    void resume();
    void pause();
    /// Whether it stopped the engine since it was started.
    bool fired() const;

private:
    void watch();

    QJSEngine& engine_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread watcher_;
    Clock::duration left_{};
    Clock::time_point since_;
    bool running_ = false;
    bool fired_ = false;
    bool ending_ = false;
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
    /// A screen object of the desk's, which `access` reaches: its functions `find`, `read`, `write` and `call` take
    /// the handle first, and what `read` gives is `access.method` for a method.
    QJSValue wrap(quint32 handle, const QJSValue& access);
    QJSValue toScript(const Value& value);
    static Value toValue(const QJSValue& value);

private:
    void serveCall();

    QSignalMapper doorbell_;
    QJSEngine engine_;
    Stopwatch stopwatch_{engine_};
    std::chrono::milliseconds limit_ = ScriptEngine::defaultTimeLimit;
    int runs_ = 0;
    std::deque<Native> natives_;
    QJSValue bridge_;
    bool cancelled_ = false;
};

} // namespace kesta
