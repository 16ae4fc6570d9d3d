// The JavaScript engine behind the site's programs, built as a module that the program loads with the first of them.

#include "platform/script/script_module.h"
#include "platform/script_module/interpreter.h"

namespace kesta {
namespace {

/// `levels` of arrays are spread; deeper ones, such as an array that holds itself, become text.
void spread(const QJSValue& value, int levels, ScriptEngine::Arguments& arguments)
{
    // An array met with no levels left goes to toValue() whole and becomes one text argument.
    if (!value.isArray() || levels == 0) {
        arguments.push_back(Interpreter::toValue(value));
        return;
    }
    // An empty array adds no argument at all.
    for (quint32 index = 0, count = value.property("length").toUInt(); index < count; ++index)
        spread(value.property(index), levels - 1, arguments);
}

// Keeps one interpreter for its whole life, so globals exposed or defined before a run are still
// there in later ones.
class Runner : public ScriptRunner {
public:
    void expose(const QString& name, QObject* object) override
    {
        interpreter_.setGlobal(name, object ? interpreter_.wrap(*object) : QJSValue::NullValue);
    }

    void expose(const QString& name, const Value& value) override
    {
        interpreter_.setGlobal(name, interpreter_.toScript(value));
    }

    void expose(const QString& name, const QStringList& keys, const std::vector<std::vector<Value>>& rows) override
    {
        // The script gets a copy: what it changes in the array or its objects does not reach
        // `rows`.
        QJSValue array = interpreter_.engine().newArray(quint32(rows.size()));
        for (quint32 index = 0; index < rows.size(); ++index) {
            QJSValue object = interpreter_.engine().newObject();
            // Each row needs at least as many cells as there are keys, or at() throws; cells
            // beyond them are left out.
            for (qsizetype column = 0; column < keys.size(); ++column)
                object.setProperty(keys[column], interpreter_.toScript(rows[index].at(size_t(column))));
            array.setProperty(index, object);
        }
        interpreter_.setGlobal(name, array);
    }

    void define(const QString& name, ScriptEngine::Function function) override
    {
        interpreter_.setGlobal(name,
                               interpreter_.function([this, function = std::move(function)](const QJSValue& given) {
                                   ScriptEngine::Arguments arguments;
                                   // One level is the argument list itself, the other an array
                                   // passed in it: f(1, [2, 3], [[4]]) gives 1, 2, 3 and the text
                                   // "4".
                                   spread(given, 2, arguments);
                                   return interpreter_.toScript(function(arguments));
                               }));
    }

    void defineVariable(const QString& name, std::function<Value()> read,
                        std::function<void(const Value&)> write) override
    {
        // Nothing is stored in the engine: `read` is called at each use of the variable and
        // `write` at each assignment.
        interpreter_.setGlobal(
            name, [this, read](const QJSValue&) { return interpreter_.toScript(read()); },
            [write](const QJSValue& given) {
                write(Interpreter::toValue(given.property(0)));
                return QJSValue();
            });
    }

    Value run(const QString& program, const QString& name) override
    {
        // The result is the value of the program's last evaluated statement, empty where that is
        // undefined or null.
        return Interpreter::toValue(interpreter_.run(program, name));
    }

    void setTimeLimit(std::chrono::milliseconds limit) override { interpreter_.setTimeLimit(limit); }

private:
    Interpreter interpreter_;
};

void checkSyntax(const QString& program, const QString& name)
{
    // The whole text is compiled before its first statement runs, and that statement leaves.
    Interpreter interpreter;
    // Cancelled marks the way out for a program that compiled; a syntax error comes from run() as
    // an Error and goes on to the caller.
    interpreter.setGlobal("$leave", interpreter.function([](const QJSValue&) -> QJSValue { throw Cancelled(); }));
    try {
        interpreter.run("$leave(); " + program, name);
    } catch (const Cancelled&) {
    }
}

const ScriptModule module{
    .start = [] { return std::unique_ptr<ScriptRunner>(std::make_unique<Runner>()); },
    .checkSyntax = checkSyntax,
};

} // namespace
} // namespace kesta

// C linkage keeps the exported name unmangled, so that it can be looked up by name. The table is
// static and stays the module's, so the caller must not delete it.
extern "C" Q_DECL_EXPORT const kesta::ScriptModule* kestaScriptModule()
{
    return &kesta::module;
}
