#pragma once

#include "platform/db/database.h"
#include "platform/db/engine/dialect.h"
#include "platform/db/ranged_read.h"

namespace kesta {

/// Its fields are the columns of the query's shape, then the row id.
Sql selectSql(const Dialect& dialect, const Query& query);
/// As `selectSql`, with the condition written in the engine's own terms beside the query's.
Sql selectHoldingSql(const Dialect& dialect, const Query& query, const QString& holds);
/// The query's rows within every range, ordered by the row id, on an engine that plans a statement once for any values:
/// each range whose column an index holds is sought on that index where it and no range before it leaves out a stored
/// value of its column, and the table is read where none does. The query may look other tables up, but neither order,
/// group nor limit its rows. `holds` as in `selectHoldingSql`.
Sql selectWithinSql(const Dialect& dialect, const Query& query, const Ranges& ranges, const QString& holds);
/// The first column of each query's first row, null where it has none, as the fields of one row: each query must be
/// of one table, with one column, and one that an index serves.
Sql firstValuesSql(const Dialect& dialect, const std::vector<Query>& queries);
/// The first row after another, of a query made by `after` with a limit of one, in one statement. Where the order's
/// keys go the way of the row id and the engine seeks a comparison of rows on an index, the rows after it are those
/// whose keys and row id come after its own as one row; otherwise each stretch of them is sought on its own, as
/// `Reader::rows` does stretch by stretch, and the first found of the nearest stretch is taken. Its fields are those of
/// `selectSql`, then, for stretches, the stretch's number.
Sql firstAfterSql(const Dialect& dialect, const Query& query);
/// A page of the rows after another, of a query made by `after` with a limit, in one statement whose fields are those
/// of `selectSql`, then on a file the order's keys. Where the order's keys go the way of the row id, and the engine
/// seeks a comparison of rows, they are one range, as in `firstAfterSql`; on a file, where the keys are columns of the
/// table that an index holds in order, each stretch is sought on its own and their rows merged in the order as they are
/// read. Nothing otherwise, for the page to be read stretch by stretch.
std::optional<Sql> pageAfterSql(const Dialect& dialect, const Query& query);
/// The first row of the query, as `selectSql` of it with a limit of one or, for a step, `firstAfterSql`, with beside it
/// the first row of each view that belongs to it by the view's parameter, each sought on its index in the same
/// statement. Its fields are those of `selectSql`, then each view's columns and row id (empty where it has no row),
/// then for a step by stretches the stretch's number. Each view must be of a plain table, compared by equality with a
/// column of the query's own table.
Sql firstBesideSql(const Dialect& dialect, const Query& query, const std::vector<const View*>& singles);
Sql countSql(const Dialect& dialect, const Query& query);
/// The values must be as they are stored.
Sql updateSql(const Dialect& dialect, const Table& table, const std::vector<Assignment>& assignments,
              const Condition& where);
Sql deleteSql(const Dialect& dialect, const Table& table, const Condition& where);

} // namespace kesta
