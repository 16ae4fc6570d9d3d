#pragma once

#include "platform/db/database.h"
#include "platform/db/engine/dialect.h"

namespace kesta {

/// Its fields are the columns of the query's shape, then the row id.
Sql selectSql(const Dialect& dialect, const Query& query);
Sql countSql(const Dialect& dialect, const Query& query);
/// The values must be as they are stored.
Sql updateSql(const Dialect& dialect, const Table& table, const std::vector<Assignment>& assignments,
              const Condition& where);
Sql deleteSql(const Dialect& dialect, const Table& table, const Condition& where);

} // namespace kesta
