#pragma once

#include "platform/db/database.h"
#include "platform/db/engine/dialect.h"

namespace kesta {

/// Its fields are the columns of the query's shape, then the row id.
Sql selectSql(const Dialect& dialect, const Query& query);
/// The first row after another, of a query made by `after` with a limit of one: each stretch of the rows after it is
/// sought on its own, as `Reader::rows` does stretch by stretch, and the first found of the nearest stretch is taken,
/// in one statement. Its fields are those of `selectSql`, then the stretch's number.
Sql firstAfterSql(const Dialect& dialect, const Query& query);
Sql countSql(const Dialect& dialect, const Query& query);
/// The values must be as they are stored.
Sql updateSql(const Dialect& dialect, const Table& table, const std::vector<Assignment>& assignments,
              const Condition& where);
Sql deleteSql(const Dialect& dialect, const Table& table, const Condition& where);

} // namespace kesta
