#pragma once

#include "platform/script/script_engine.h"

#include <QStringList>

namespace kesta {

/// One interpreter of the site's programs, made by the module that holds the JavaScript engine.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;
    /// Null where the object is gone.
    virtual void expose(const QString& name, QObject* object) = 0;
    virtual void expose(const QString& name, const Value& value) = 0;
    /// An array of objects, each row's values under those keys.
    virtual void expose(const QString& name, const QStringList& keys, const std::vector<std::vector<Value>>& rows) = 0;
    virtual void define(const QString& name, ScriptEngine::Function function) = 0;
    virtual void defineVariable(const QString& name, std::function<Value()> read,
                                std::function<void(const Value&)> write) = 0;
    /// The value of the program's last statement.
    virtual Value run(const QString& program, const QString& name) = 0;
    /// For each run from now on; see ScriptEngine.
    virtual void setTimeLimit(std::chrono::milliseconds limit) = 0;
};

/// The JavaScript engine and what it needs are built into a module of their own, loaded with the first program that
/// runs, so that the program starts without those libraries.
struct ScriptModule {
    std::unique_ptr<ScriptRunner> (*start)();
    void (*checkSyntax)(const QString& program, const QString& name);
};

/// The function by which the module hands itself over.
inline constexpr char scriptModuleEntry[] = "kestaScriptModule";

/// Loaded at the first call, and kept. Throws an Error when it is not there.
const ScriptModule& scriptModule();

} // namespace kesta
