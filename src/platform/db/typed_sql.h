#pragma once

// SQL that a person typed, for the support console and site programs. The program's own code uses Query.

#include "platform/db/database.h"

namespace kesta {

struct SqlResult {
    QStringList columns;
    /// A null reads as an empty value.
    std::vector<QList<Value>> rows;
    /// The rows that an INSERT, UPDATE or DELETE reached.
    qint64 changed = 0;
};

/// Runs one statement, whose `?` marks take the parameters in turn. Tables go by their bare names or as `kd.ctm`.
/// A statement that fails throws an Error and changes nothing; one that begins or ends a transaction is refused.
SqlResult runSql(Database& database, const QString& sql, const std::vector<Value>& parameters = {});
SqlResult runSql(Transaction& tx, const QString& sql, const std::vector<Value>& parameters = {});

} // namespace kesta
