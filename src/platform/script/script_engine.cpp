#include "platform/script/script_engine.h"

#include "platform/core/modules.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/script/script_module.h"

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

} // namespace

const ScriptModule& scriptModule()
{
    using Entry = const ScriptModule* (*)();
    static const ScriptModule* const loaded = reinterpret_cast<Entry>(moduleEntry("kesta-script", scriptModuleEntry))();
    return *loaded;
}

ScriptEngine::ScriptEngine() = default;
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::expose(const QString& name, QObject& object)
{
    waiting_.push_back(
        [name, object = QPointer(&object)](ScriptRunner& runner) { runner.expose(name, object.data()); });
}

void ScriptEngine::expose(const QString& name, const Value& value)
{
    waiting_.push_back([=](ScriptRunner& runner) { runner.expose(name, value); });
}

void ScriptEngine::expose(const QString& name, const Rows& rows)
{
    std::vector<std::vector<Value>> values;
    values.reserve(size_t(rows.size()));
    const qsizetype columns = rows.columns().size();
    for (int index = 0; index < rows.size(); ++index) {
        std::vector<Value>& row = values.emplace_back();
        row.reserve(size_t(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(rows[index].value(column));
    }
    waiting_.push_back([name, keys = keysOf(rows.columns()), values = std::move(values)](ScriptRunner& runner) {
        runner.expose(name, keys, values);
    });
}

void ScriptEngine::define(const QString& name, Function function)
{
    waiting_.push_back([=](ScriptRunner& runner) { runner.define(name, function); });
}

void ScriptEngine::defineVariable(const QString& name, std::function<Value()> read,
                                  std::function<void(const Value&)> write)
{
    waiting_.push_back([=](ScriptRunner& runner) { runner.defineVariable(name, read, write); });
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
    return started().run(expression, name);
}

void ScriptEngine::checkSyntax(const QString& program, const QString& name)
{
    scriptModule().checkSyntax(program, name);
}

void ScriptEngine::setTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit_ = limit;
    if (runner_)
        runner_->setTimeLimit(limit);
}

ScriptRunner& ScriptEngine::started()
{
    if (!runner_) {
        runner_ = scriptModule().start();
        runner_->setTimeLimit(timeLimit_);
    }
    for (const auto& handOver : std::exchange(waiting_, {}))
        handOver(*runner_);
    return *runner_;
}

} // namespace kesta
