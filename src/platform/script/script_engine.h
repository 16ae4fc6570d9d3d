#pragma once

#include "platform/core/error.h"
#include "platform/core/value.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace kesta {

class Rows;
class ScriptRunner;

/// The extension of every site program.
inline constexpr const char* scriptExtension = ".js";

/// Runs a site's programs, written in JavaScript. Making one and handing it things costs next to nothing: the
/// interpreter starts with the first program, and keeps its variables from one to the next.
///
/// Texts, numbers and flags are JavaScript's own; a date is a Date at local midnight, and the empty date is null.
/// A program that fails throws an Error that names it and the line. So does one that runs past the time limit, which
/// is stopped there; what it called is not counted, but what it does with objects' properties is.
class ScriptEngine {
public:
    /// Where the site sets none.
    static constexpr std::chrono::seconds defaultTimeLimit{60};

    /// Arrays among the arguments arrive spread out.
    using Arguments = std::vector<Value>;
    /// What it throws, the program can catch. Cancelled, if uncaught, comes out of the run as itself.
    using Function = std::function<Value(const Arguments&)>;

    ScriptEngine();
    ~ScriptEngine();

    /// The program reads and sets the object's properties, dynamic ones too, and calls its slots. It reaches the
    /// objects below it by their names, at any depth and in any case, as `name.child` or `name.find("child")`; the
    /// latter gives null when there is none. The object stays the caller's.
    void expose(const QString& name, QObject& object);
    void expose(const QString& name, const Value& value);
    /// A copy, as an array of objects: `rows[0].ctmno`. A second column of one name is `rows[0]["table.name"]`.
    void expose(const QString& name, const Rows& rows);
    void define(const QString& name, Function function);
    /// A variable that lives outside the interpreter, such as a setting.
    void defineVariable(const QString& name, std::function<Value()> read, std::function<void(const Value&)> write);

    /// Reads the file afresh, as UTF-8 or Big5.
    void runFile(const QString& path);
    /// Errors call the program by `name`.
    void run(const QString& program, const QString& name);
    /// The value of an expression, or of the last of several statements; blank text if there is none.
    Value evaluate(const QString& expression, const QString& name = "運算式");
    /// Throws as a run would if the program is malformed, and runs none of it.
    static void checkSyntax(const QString& program, const QString& name);

    /// For each run from now on.
    void setTimeLimit(std::chrono::milliseconds limit);

    bool isStarted() const { return runner_ != nullptr; }

private:
    ScriptRunner& started();

    std::vector<std::function<void(ScriptRunner&)>> waiting_;
    std::unique_ptr<ScriptRunner> runner_;
    std::chrono::milliseconds timeLimit_ = defaultTimeLimit;
};

} // namespace kesta
