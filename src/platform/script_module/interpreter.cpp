/*
 * Runs JavaScript in a QJSEngine and lets it call C++ natives. A script function made here stores
 * its index and arguments in the bridge and rings the doorbell; serveCall() then runs the native
 * at that index and leaves a result or a failure on the same call object for the script side to
 * return or throw. Wrapped objects are proxies whose reads, writes and searches take that same
 * path. A native's exception thus crosses the engine as text, and run() turns what a program
 * leaves uncaught back into a C++ exception.
 */
#include "platform/script_module/interpreter.h"

#include "platform/core/error.h"

#include <QMetaProperty>

namespace kesta {
namespace {

// Doubles as the file name the bridge is evaluated under, by which failedLine() tells its frames
// from the site's.
constexpr const char* bridgeName = "kesta-bridge";

// QJSEngine calls C++ only through slots. Instead of a generated slot for each function, a call is laid down in
// `bridge.call` and one ready-made slot is rung.
constexpr const char* bridgeProgram = R"js((function (doorbell) {
    const bridge = {
        call: null,
        makeFunction: index => function () {
            const call = bridge.call = {index: index, given: Array.from(arguments)};
            doorbell.map(doorbell);
            if (call.failure !== undefined)
                throw new Error(call.failure);
            return call.result;
        },
        makeVariable: (global, name, get, set) => Object.defineProperty(global, name, {get, set, configurable: true}),
        makeObject: (object, access) => new Proxy({}, {
            get(target, name) {
                if (typeof name !== "string")
                    return undefined;
                if (name === "find")
                    return childName => access.find(object, childName);
                const member = access.read(object, name);
                if (member === undefined && typeof object[name] === "function")
                    return function () { return object[name].apply(object, arguments); };
                return member;
            },
            set(target, name, value) {
                access.write(object, name, value);
                return true;
            },
        }),
    };
    return bridge;
}))js";

QObject& objectIn(const QJSValue& arguments)
{
    // Null once the C++ object has been deleted, as a script may keep its proxy longer than the
    // object lives.
    QObject* object = arguments.property(0).toQObject();
    if (!object)
        throw Error("物件已不存在");
    return *object;
}

void writeProperty(QObject& object, const QString& name, const QJSValue& value)
{
    const QByteArray key = name.toUtf8();
    // setProperty() also returns false when it adds a dynamic property for an undeclared name, so
    // false is a failure only for a declared one.
    const bool declared = object.metaObject()->indexOfProperty(key) >= 0;
    if (!object.setProperty(key, value.toVariant()) && declared)
        throw Error(QString("%1.%2 無法設為 %3").arg(object.objectName(), name, value.toString()));
}

/// The line of the innermost frame that is the site's own. A frame reads "function:line:column:file".
int failedLine(const QJSValue& thrown, const QStringList& frames)
{
    // An error raised by the bridge for a failed native carries the bridge's own line, so the
    // frames are searched for the caller instead. A thrown value that is no Error has no line of
    // its own either.
    if (thrown.isError() && !thrown.property("fileName").toString().endsWith(bridgeName))
        return thrown.property("lineNumber").toInt();
    // For example, "total:12:5:report" gives 12.
    for (const QString& frame : frames) {
        if (!frame.endsWith(bridgeName))
            return frame.section(u':', 1, 1).toInt();
    }
    return 1;
}

} // namespace

Interpreter::Interpreter()
{
    // A QSignalMapper signals only for senders that have a mapping, and the doorbell is rung with
    // itself as the sender.
    doorbell_.setMapping(&doorbell_, 0);
    QObject::connect(&doorbell_, &QSignalMapper::mappedInt, [this] { serveCall(); });
    // The doorbell is a member without a parent; were it the engine's, garbage collection could
    // delete it.
    QJSEngine::setObjectOwnership(&doorbell_, QJSEngine::CppOwnership);
    // Must come before the first function(), which needs the bridge's makeFunction.
    bridge_ = run(bridgeProgram, bridgeName).call({engine_.newQObject(&doorbell_)});

    objectAccess_ = engine_.newObject();
    const auto offer = [this](const char* name, Native native) { objectAccess_.setProperty(name, function(native)); };
    offer("find", [this](const QJSValue& given) { return findBelow(objectIn(given), given.property(1).toString()); });
    offer("read", [this](const QJSValue& given) { return readMember(objectIn(given), given.property(1).toString()); });
    offer("write", [](const QJSValue& given) {
        writeProperty(objectIn(given), given.property(1).toString(), given.property(2));
        return QJSValue();
    });
}

QJSValue Interpreter::run(const QString& program, const QString& name)
{
    cancelled_ = false;
    QStringList frames;
    const QJSValue result = engine_.evaluate(program, name, 1, &frames);
    // Any value can be thrown, so the stack frames, not the result's type, tell a failure. A
    // syntax error is asked for by type, as nothing has run that could leave frames.
    if (frames.isEmpty() && result.errorType() != QJSValue::SyntaxError)
        return result;
    // The engine carries only the failure's text, so the flag set in serveCall() restores the
    // exception's type.
    if (cancelled_)
        throw Cancelled();
    // A plain Error gives its message alone, so a native's text arrives without an "Error: "
    // prefix; a TypeError keeps its name.
    const QJSValue cause = result.errorType() == QJSValue::GenericError ? result.property("message") : result;
    throw Error(QString("%1 第 %2 行：%3").arg(name, QString::number(failedLine(result, frames)), cause.toString()));
}

void Interpreter::setGlobal(const QString& name, Native read, Native write)
{
    bridge_.property("makeVariable").call({engine_.globalObject(), name, function(read), function(write)});
}

QJSValue Interpreter::function(Native native)
{
    // The index is the native's identity in the script, so entries must not be removed or
    // reordered. Adding to a deque leaves references to its elements valid, even while one of them
    // is running.
    natives_.push_back(std::move(native));
    return bridge_.property("makeFunction").call({int(natives_.size() - 1)});
}

void Interpreter::serveCall()
{
    // Held before the native runs, because a script call made during it puts another object in the
    // bridge.
    QJSValue call = bridge_.property("call");
    try {
        call.setProperty("result", natives_.at(call.property("index").toUInt())(call.property("given")));
    } catch (const std::exception& failure) {
        // An exception must not unwind through the engine's own frames.
        cancelled_ = dynamic_cast<const Cancelled*>(&failure) != nullptr;
        call.setProperty("failure", QString::fromUtf8(failure.what()));
    }
}

QJSValue Interpreter::wrap(QObject& object)
{
    // Keeps the engine from deleting the object when its wrapper is collected. A new proxy is made
    // each time, so two wraps of one object are not === in a script.
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return bridge_.property("makeObject").call({engine_.newQObject(&object), objectAccess_});
}

QJSValue Interpreter::readMember(QObject& object, const QString& name)
{
    // A property hides a child of the same name.
    if (const QVariant property = object.property(name.toUtf8()); property.isValid())
        return engine_.toScriptValue(property);
    const QJSValue child = findBelow(object, name);
    // Undefined, not null, makes the proxy go on to look for a method of that name.
    return child.isNull() ? QJSValue() : child;
}

QJSValue Interpreter::findBelow(const QObject& object, const QString& name)
{
    // Level by level, so that the nearest of several with one name is found.
    QObjectList candidates = object.children();
    // The list grows while it is walked, hence the index: with A and B as children and A1 below A,
    // the order is A, B, A1. An empty name finds nothing, as it would otherwise match unnamed
    // objects.
    for (qsizetype next = 0; next < candidates.size() && !name.isEmpty(); ++next) {
        if (candidates[next]->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return wrap(*candidates[next]);
        candidates += candidates[next]->children();
    }
    return QJSValue::NullValue;
}

QJSValue Interpreter::toScript(const Value& value)
{
    if (value.is<Decimal>())
        return value.as<Decimal>().toDouble();
    if (value.is<bool>())
        return value.as<bool>();
    if (!value.is<Date>())
        return value.as<QString>();
    // Midnight in local time, which toValue() turns back into the same day.
    return value.isEmpty() ? QJSValue::NullValue : engine_.toScriptValue(value.as<Date>().toQDate().startOfDay());
}

Value Interpreter::toValue(const QJSValue& value)
{
    if (value.isNumber())
        return Decimal::fromDouble(value.toNumber());
    if (value.isBool())
        return value.toBool();
    // The day is the local one: at UTC+8, 20:00 UTC on 1 May is 2 May.
    if (value.isDate())
        return Date(value.toDateTime().toLocalTime().date());
    return value.isNull() || value.isUndefined() ? Value() : value.toString();
}

} // namespace kesta
