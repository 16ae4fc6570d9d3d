#include "platform/script/script_engine.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/script/interpreter.h"

#include <QDir>
#include <QPointer>

namespace kesta {
namespace {

QStringList keysOf(const Columns& columns)
{
    QStringList keys;
    for (const ColumnRef& column : columns) {
        const bool qualified = column->table() && keys.contains(column->name());
        keys += qualified ? column->table()->name() + u'.' + column->name() : column->name();
    }
    return keys;
}

QJSValue toArray(Interpreter& interpreter, const Rows& rows)
{
    const QStringList keys = keysOf(rows.columns());
    QJSValue array = interpreter.engine().newArray(rows.size());
    for (int index = 0; index < rows.size(); ++index) {
        QJSValue object = interpreter.engine().newObject();
        for (int column = 0; column < keys.size(); ++column)
            object.setProperty(keys[column], interpreter.toScript(rows[index].value(column)));
        array.setProperty(index, object);
    }
    return array;
}

/// `levels` of arrays are spread; deeper ones, such as an array that holds itself, become text.
void spread(const QJSValue& value, int levels, ScriptEngine::Arguments& arguments)
{
    if (!value.isArray() || levels == 0) {
        arguments.push_back(Interpreter::toValue(value));
        return;
    }
    for (quint32 index = 0, count = value.property("length").toUInt(); index < count; ++index)
        spread(value.property(index), levels - 1, arguments);
}

Interpreter::Native toNative(Interpreter& interpreter, ScriptEngine::Function function)
{
    return [&interpreter, function = std::move(function)](const QJSValue& given) {
        ScriptEngine::Arguments arguments;
        spread(given, 2, arguments);
        return interpreter.toScript(function(arguments));
    };
}

} // namespace

ScriptEngine::ScriptEngine() = default;
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::expose(const QString& name, QObject& object)
{
    waiting_.push_back([name, object = QPointer(&object)](Interpreter& interpreter) {
        interpreter.setGlobal(name, object ? interpreter.wrap(*object) : QJSValue::NullValue);
    });
}

void ScriptEngine::expose(const QString& name, const Value& value)
{
    waiting_.push_back([=](Interpreter& interpreter) { interpreter.setGlobal(name, interpreter.toScript(value)); });
}

void ScriptEngine::expose(const QString& name, const Rows& rows)
{
    waiting_.push_back([=](Interpreter& interpreter) { interpreter.setGlobal(name, toArray(interpreter, rows)); });
}

void ScriptEngine::define(const QString& name, Function function)
{
    waiting_.push_back([=](Interpreter& interpreter) {
        interpreter.setGlobal(name, interpreter.function(toNative(interpreter, function)));
    });
}

void ScriptEngine::defineVariable(const QString& name, std::function<Value()> read,
                                  std::function<void(const Value&)> write)
{
    waiting_.push_back([=](Interpreter& interpreter) {
        interpreter.setGlobal(
            name, [read, &interpreter](const QJSValue&) { return interpreter.toScript(read()); },
            [write](const QJSValue& given) {
                write(Interpreter::toValue(given.property(0)));
                return QJSValue();
            });
    });
}

void ScriptEngine::runFile(const QString& path)
{
    run(decodeText(readFile(path)), QDir::toNativeSeparators(path));
}

void ScriptEngine::run(const QString& program, const QString& name)
{
    started().run(program, name);
}

Value ScriptEngine::evaluate(const QString& expression, const QString& name)
{
    return Interpreter::toValue(started().run(expression, name));
}

void ScriptEngine::checkSyntax(const QString& program, const QString& name)
{
    // The whole text is compiled before its first statement runs, and that statement leaves.
    Interpreter interpreter;
    interpreter.setGlobal("$leave", interpreter.function([](const QJSValue&) -> QJSValue { throw Cancelled(); }));
    try {
        interpreter.run("$leave(); " + program, name);
    } catch (const Cancelled&) {
    }
}

void ScriptEngine::setTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
    if (interpreter_)
        interpreter_->setTimeLimit(limit);
}

Interpreter& ScriptEngine::started()
{
    if (!interpreter_) {
        interpreter_ = std::make_unique<Interpreter>();
        interpreter_->setTimeLimit(timeLimit_);
    }
    for (const auto& handOver : std::exchange(waiting_, {}))
        handOver(*interpreter_);
    return *interpreter_;
}

} // namespace kesta
