#include "platform/script_worker/interpreter.h"

#include "platform/core/error.h"
#include "platform/script/loop_marks.h"
#include "platform/script/script_limits.h"
#include "platform/script/script_messages.h"

#include <QJSValueIterator>
#include <QScopeGuard>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <time.h>
#endif

namespace kesta {
namespace {

constexpr const char* bridgeName = "kesta-bridge";
/// Marks the line of the loop that a program last turned in, so that a program stopped in one can be told where.
constexpr const char* loopMark = "$loopLine";

// QJSEngine calls C++ only through slots. Instead of a generated slot for each function, a call is laid down in
// `bridge.call` and one ready-made slot is rung.
constexpr const char* bridgeProgram = R"js((function (doorbell, longestText) {
    // The plain writes kept to be sent together: their values, and where each run of them to one property begins, as
    // the index of its first value, its handle and its name; and their texts' length.
    let unsent = [], starts = [], unsentLength = 0, lastHandle = 0, lastName = null;
    const written = new Map();
    const proxyOf = (handle, access, writtenOnce) => new Proxy({}, {
        get(target, name) {
            if (typeof name !== "string")
                return undefined;
            if (name === "find")
                return childName => access.find(handle, childName);
            const member = access.read(handle, name);
            if (member === access.method)
                return function () { return access.call(handle, name, Array.from(arguments)); };
            return member;
        },
        // The first write of each property waits to hear that it took, so that one that cannot be set fails at its
        // line; the next plain ones are kept and sent together, before anything else the program asks.
        set(target, name, value) {
            const sort = typeof value;
            const length = sort === "string" ? value.length : 1;
            const sameRun = handle === lastHandle && name === lastName;
            if ((sort === "string" ? length <= longestText : value === null || sort === "number" || sort === "boolean") &&
                (sameRun || writtenOnce.has(name))) {
                if (!sameRun) {
                    starts.push(unsent.length, handle, name);
                    lastHandle = handle;
                    lastName = name;
                }
                unsent.push(value);
                unsentLength += length;
                // Few enough that the desk's time for them is soon counted, as the send waits on it.
                if (unsent.length >= 100 || unsentLength >= 1 << 15)
                    access.send();
            } else {
                access.write(handle, name, value);
                if (typeof name === "string")
                    writtenOnce.add(name);
            }
            return true;
        },
    });
    const bridge = {
        call: null,
        line: 0,
        markLine: line => { bridge.line = line; return true; },
        makeFunction: index => function () {
            const call = bridge.call = {index: index, given: Array.from(arguments)};
            doorbell.map(doorbell);
            if (call.failure !== undefined)
                throw new Error(call.failure);
            return call.result;
        },
        makeVariable: (global, name, get, set) => Object.defineProperty(global, name, {get, set, configurable: true}),
        takeUnsent: () => {
            if (unsent.length === 0)
                return null;
            const taken = [starts, unsent];
            unsent = [];
            starts = [];
            unsentLength = 0;
            lastName = null;
            return taken;
        },
        makeObject: (handle, access) => {
            // Of each object, the properties written once.
            let names = written.get(handle);
            if (names === undefined)
                written.set(handle, names = new Set());
            return proxyOf(handle, access, names);
        },
    };
    return bridge;
}))js";

/// Throws where the arrays below `value`, and the objects too where `objects`, hold one another deeper than the bound,
/// or an array holds itself: the engine's conversions would follow them until the worker's stack ran out. An object
/// that holds itself they see through.
void checkDepth(const QJSValue& value, bool objects, std::vector<QJSValue>& within)
{
    const bool array = value.isArray();
    if (!array && (!objects || !value.isObject() || value.isCallable() || value.isDate() || value.isRegExp() ||
                   value.isQObject()))
        return;
    for (const QJSValue& outer : within) {
        if (!outer.strictlyEquals(value))
            continue;
        if (array)
            throw Error("陣列包含其自身，無法處理");
        return;
    }
    if (within.size() == script::deepestValue)
        throw Error(QString("陣列或物件相套超過 %1 層，無法處理").arg(script::deepestValue));
    within.push_back(value);
    if (array) {
        for (quint32 index = 0, count = value.property("length").toUInt(); index < count; ++index)
            checkDepth(value.property(index), objects, within);
    } else {
        for (QJSValueIterator member(value); member.hasNext();) {
            member.next();
            checkDepth(member.value(), objects, within);
        }
    }
    within.pop_back();
}

/// `objects`: whether the conversion follows objects' members, as to a QVariant; to text, only arrays' items.
void checkDepth(const QJSValue& value, bool objects)
{
    if (value.isObject()) {
        std::vector<QJSValue> within;
        checkDepth(value, objects, within);
    }
}

/// What a program threw, as text.
QString thrownText(const QJSValue& thrown)
{
    try {
        checkDepth(thrown, false);
    } catch (const Error& tooDeep) {
        return tooDeep.message();
    }
    return thrown.toString();
}

/// The engine's own error when calls nest deeper than its stack, which is most often a recursion without an end.
bool ranOutOfStack(const QJSValue& thrown)
{
    return thrown.errorType() == QJSValue::RangeError &&
           thrown.property("message").toString().startsWith(u"Maximum call stack size exceeded");
}

/// The line of the innermost frame that is the site's own. A frame reads "function:line:column:file".
int failedLine(const QJSValue& thrown, const QStringList& frames)
{
    // A call that goes past the stack fails as it begins, before its first line, which the engine gives as line 1:
    // the place is where it was called.
    const bool tooDeep = ranOutOfStack(thrown) && frames.size() > 1;
    if (thrown.isError() && !tooDeep && !thrown.property("fileName").toString().endsWith(bridgeName))
        return thrown.property("lineNumber").toInt();
    for (const QString& frame : frames.sliced(tooDeep ? 1 : 0)) {
        if (!frame.endsWith(bridgeName))
            return frame.section(u':', 1, 1).toInt();
    }
    return 1;
}

} // namespace

Interpreter::Interpreter()
{
    doorbell_.setMapping(&doorbell_, 0);
    QObject::connect(&doorbell_, &QSignalMapper::mappedInt, [this] { serveCall(); });
    QJSEngine::setObjectOwnership(&doorbell_, QJSEngine::CppOwnership);
    bridge_ =
        run(bridgeProgram, bridgeName).call({engine_.newQObject(&doorbell_), double(script::longestPropertyText)});
    engine_.globalObject().setProperty(loopMark, bridge_.property("markLine"));
}

QJSValue Interpreter::run(const QString& program, const QString& name)
{
    cancelled_ = false;
    nested_.reset();
    const bool outermost = runs_++ == 0;
    outermost ? stopwatch_.start(limit_) : stopwatch_.resume();
    const auto ended = qScopeGuard([&] {
        stopwatch_.pause();
        if (--runs_ == 0)
            engine_.setInterrupted(false);
    });
    if (outermost && bridge_.isObject())
        bridge_.setProperty("line", 0);
    QStringList frames;
    const QString marked = withLoopMarks(program, loopMark);
    QJSValue result = engine_.evaluate(marked, name, 1, &frames);
    // Nothing has run of a program that does not compile; should the marks have been what broke it, it runs without.
    if (result.errorType() == QJSValue::SyntaxError && marked != program)
        result = engine_.evaluate(program, name, 1, &frames);
    if (stopwatch_.fired()) {
        const int loopLine = bridge_.property("line").toInt();
        const QString message =
            script::pastItsTime(script::placeOf(name, loopLine > 0 ? loopLine : failedLine(result, frames)), limit_);
        throw script::ProgramFailure(message, 1, message);
    }
    if (frames.isEmpty() && result.errorType() != QJSValue::SyntaxError)
        return result;
    if (cancelled_)
        throw Cancelled();
    const QString place = script::placeOf(name, failedLine(result, frames));
    const QString cause = result.errorType() == QJSValue::GenericError ? result.property("message").toString()
                          : ranOutOfStack(result)                      ? script::tooDeep()
                                                                       : thrownText(result);
    // What a program that it ran said is said once, whatever it went through on the way.
    if (nested_ && nested_->message() == cause)
        throw script::nestedFailure(place, *nested_);
    const QString message = place + "：" + cause;
    throw script::ProgramFailure(message, 1, message);
}

void Interpreter::setGlobal(const QString& name, Native read, Native write)
{
    bridge_.property("makeVariable").call({engine_.globalObject(), name, function(read), function(write)});
}

QJSValue Interpreter::function(Native native)
{
    return make(std::move(native), false);
}

QJSValue Interpreter::counted(Native native)
{
    return make(std::move(native), true);
}

QJSValue Interpreter::make(Native native, bool counted)
{
    natives_.push_back({std::move(native), counted});
    return bridge_.property("makeFunction").call({int(natives_.size() - 1)});
}

void Interpreter::serveCall()
{
    QJSValue call = bridge_.property("call");
    const Call& called = natives_.at(call.property("index").toUInt());
    // A counted call is charged by the clock, as the thread's own time does not pass while it waits on the desk.
    const auto began = std::chrono::steady_clock::now();
    stopwatch_.pause();
    const auto resumed = qScopeGuard([&] {
        if (called.counted)
            stopwatch_.charge(std::chrono::steady_clock::now() - began);
        stopwatch_.resume();
    });
    try {
        call.setProperty("result", called.native(call.property("given")));
    } catch (const std::bad_alloc&) {
        std::_Exit(script::outOfMemoryExit);
    } catch (const std::exception& failure) {
        // An exception must not unwind through the engine's own frames.
        cancelled_ = dynamic_cast<const Cancelled*>(&failure) != nullptr;
        if (const auto* program = dynamic_cast<const script::ProgramFailure*>(&failure))
            nested_ = *program;
        call.setProperty("failure", QString::fromUtf8(failure.what()));
    }
}

Stopwatch::Stopwatch(QJSEngine& engine) : engine_(engine)
{
#ifdef Q_OS_UNIX
    if (clockid_t clock{}; pthread_getcpuclockid(pthread_self(), &clock) == 0)
        clock_ = int(clock);
#endif
}

Stopwatch::~Stopwatch()
{
    {
        const std::scoped_lock lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    if (watcher_.joinable())
        watcher_.join();
}

Stopwatch::Duration Stopwatch::threadTime() const
{
#ifdef Q_OS_UNIX
    if (timespec time{}; clock_ && clock_gettime(clockid_t(*clock_), &time) == 0)
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
#endif
    return std::chrono::steady_clock::now().time_since_epoch();
}

void Stopwatch::start(Duration limit)
{
    {
        const std::scoped_lock lock(mutex_);
        left_ = limit;
        fired_ = false;
        running_ = true;
        since_ = threadTime();
        if (!watcher_.joinable())
            watcher_ = std::thread([this] { watch(); });
    }
    changed_.notify_one();
}

void Stopwatch::resume()
{
    bool wake = false;
    {
        const std::scoped_lock lock(mutex_);
        if (running_ || fired_)
            return;
        running_ = true;
        since_ = threadTime();
        wake = idle_;
    }
    if (wake)
        changed_.notify_one();
}

void Stopwatch::pause()
{
    const std::scoped_lock lock(mutex_);
    if (running_)
        left_ -= threadTime() - since_;
    running_ = false;
}

void Stopwatch::charge(Duration time)
{
    const std::scoped_lock lock(mutex_);
    left_ -= time;
}

bool Stopwatch::fired() const
{
    const std::scoped_lock lock(mutex_);
    return fired_;
}

void Stopwatch::watch()
{
    // It is woken only to begin counting or to end, as a program may call out thousands of times a second: what
    // changes while it counts it finds when it looks again, which is soon.
    using namespace std::chrono_literals;
    constexpr Duration longestLook = 20ms;
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!running_) {
            idle_ = true;
            changed_.wait(lock);
            idle_ = false;
        } else if (const Duration used = threadTime() - since_; used < left_) {
            // The thread has at most the clock's time of the processor, so it cannot run out before this.
            changed_.wait_for(lock, std::min(left_ - used, longestLook));
        } else {
            // The engine checks this between the program's steps, and may be told from any thread.
            engine_.setInterrupted(true);
            fired_ = true;
            running_ = false;
        }
    }
}

Interpreter::Unsent Interpreter::takeUnsent()
{
    // In one conversion, each as toVariant() gives it.
    const QVariantList taken = bridge_.property("takeUnsent").call().toVariant().toList();
    if (taken.size() != 2)
        return {};
    return {.starts = taken[0].toList(), .values = taken[1].toList()};
}

QJSValue Interpreter::wrap(quint32 handle, const QJSValue& access)
{
    return bridge_.property("makeObject").call({handle, access});
}

QJSValue Interpreter::toScript(const Value& value)
{
    if (value.is<Decimal>())
        return value.as<Decimal>().toDouble();
    if (value.is<bool>())
        return value.as<bool>();
    if (!value.is<Date>())
        return value.as<QString>();
    return value.isEmpty() ? QJSValue::NullValue : engine_.toScriptValue(value.as<Date>().toQDate().startOfDay());
}

QVariant Interpreter::toVariant(const QJSValue& value)
{
    checkDepth(value, true);
    return value.toVariant();
}

Value Interpreter::toValue(const QJSValue& value)
{
    checkDepth(value, false);
    if (value.isNumber())
        return Decimal::fromDouble(value.toNumber());
    if (value.isBool())
        return value.toBool();
    if (value.isDate()) {
        // The empty date is null: a Date that is no day, or a day that no column holds, is refused rather than
        // taken for it.
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            throw Error("日期無效（Invalid Date），無法處理");
        const QDate day = moment.toLocalTime().date();
        const Date date(day);
        // As the program counts years, with a year 0 before year 1, where the calendar has none.
        if (date.isEmpty())
            throw Error(QString("日期的年份 %1 不在 1 至 9999 之間，無法處理").arg(day.year() + (day.year() < 0)));
        return date;
    }
    return value.isNull() || value.isUndefined() ? Value() : value.toString();
}

} // namespace kesta
