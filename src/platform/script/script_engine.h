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

/// The extension of every site program.
inline constexpr const char* scriptExtension = ".js";

/// Runs a site's programs, written in JavaScript, in a worker process of the desk's own (ScriptWorker), with an
/// address space bounded at 512 MB. Making one and handing it things costs next to nothing: the worker starts with the
/// desk's first program, and an engine's interpreter with its own first; it keeps its variables from one program to the
/// next. Screen objects stay in the desk, and the program reaches them by handles.
///
/// Texts, numbers and flags are JavaScript's own; a date is a Date at local midnight, and the empty date is null. A
/// Date handed back that is no day (an Invalid Date) or lies outside the years 1 to 9999 fails where it is handed back.
/// A program that fails throws an Error that names it and the line where one is known. So does one that runs past the
/// time limit, which the worker stops there; what it called is not counted, but what it does with objects' properties
/// is. One that does not stop (recursion that catches its own stop, a long call of the engine's own) is ended with the
/// worker after a further second of its own time, as is one that runs out of memory or crashes: its Error says which,
/// and the engine's next program starts an interpreter afresh, with what was handed to it.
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
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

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
    /// Functions and variables of the engine's own, written in JavaScript, which it has before its first program and
    /// again in an interpreter started afresh. Should it fail, so does the next program.
    void declare(const QString& program);

    /// Reads the file afresh, as UTF-8 or Big5. Errors call the program by `name`: the path as the site stores it.
    void runFile(const QString& path, const QString& name);
    /// Errors call the program by `name`.
    void run(const QString& program, const QString& name);
    /// The value of an expression, or of the last of several statements; blank text if there is none.
    Value evaluate(const QString& expression, const QString& name = "運算式");
    /// Throws as a run would if the program is malformed, and runs none of it.
    static void checkSyntax(const QString& program, const QString& name);

    /// For each run from now on.
    void setTimeLimit(std::chrono::milliseconds limit);

    bool isStarted() const;

private:
    struct Desk;

    Value runInWorker(const QString& program, const QString& name);

    std::unique_ptr<Desk> desk_;
};

/// What a message that a site program failed shows below its own text, "" for nothing: where the worker that runs the
/// programs cannot start, why, the first time in a session, as it is the installation to mend; otherwise the failure's
/// message where `ownCause`.
QString causeToShow(const Error& failure, bool ownCause);

} // namespace kesta
