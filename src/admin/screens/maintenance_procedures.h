#pragma once

#include "platform/db/typed_sql.h"

namespace kesta {

class Screen;
class ScriptEngine;

/// Lets a screen's site program, or the support console's commands, call the procedures that
/// docs/maintenance.md lists. The screen must outlive the engine's use.
void defineMaintenanceProcedures(ScriptEngine& engine, Screen& screen);

using RunSql = std::function<SqlResult(const QString& statement, const std::vector<Value>& parameters)>;
/// Defines `name(statement, parameter...)`, which gives a query's rows as objects, or else the number of rows changed.
void defineSql(ScriptEngine& engine, const QString& name, RunSql run);

} // namespace kesta
