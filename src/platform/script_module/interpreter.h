#pragma once

#include "platform/core/value.h"

#include <QJSEngine>
#include <QSignalMapper>

#include <deque>
#include <functional>

namespace kesta {

/// The JavaScript engine behind ScriptEngine, with the means to call C++ from it.
class Interpreter {
public:
    /// Takes the array of the call's arguments.
    using Native = std::function<QJSValue(const QJSValue& arguments)>;

    Interpreter();

    QJSEngine& engine() { return engine_; }
    QJSValue run(const QString& program, const QString& name);
    void setGlobal(const QString& name, const QJSValue& value) { engine_.globalObject().setProperty(name, value); }
    void setGlobal(const QString& name, Native read, Native write);

    QJSValue function(Native native);
    QJSValue wrap(QObject& object);
    QJSValue toScript(const Value& value);
    static Value toValue(const QJSValue& value);

private:
    void serveCall();
    QJSValue readMember(QObject& object, const QString& name);
    QJSValue findBelow(const QObject& object, const QString& name);

    QSignalMapper doorbell_;
    QJSEngine engine_;
    std::deque<Native> natives_;
    QJSValue bridge_;
    QJSValue objectAccess_;
    bool cancelled_ = false;
};

} // namespace kesta
