#pragma once

// For site programs that talk to the database in its own terms. They report failure in their result, and try again
// where a poor line may be the cause. The program's own code uses Query and Transaction.

#include "platform/db/typed_sql.h"

#include <memory>

namespace kesta {

class Site;

/// A column of the first row whose key columns have those values; its empty value if there is no such row, and a blank
/// when the attempts run out or the user gives up. Unknown names throw.
Value getsqlname(const Site& site, const QString& table, const std::vector<std::pair<QString, Value>>& keys,
                 const QString& column);
/// The same through another connection, such as a host's own database, for a declared column and condition.
Value getsqlname(const Site& site, const Reader& connection, const Column& column, const Condition& where);
/// The same at once, without attempts: `missing` if there is no such row, and the column's empty value without it.
Value lookUpByName(const Site& site, const QString& table, const std::vector<std::pair<QString, Value>>& keys,
                   const QString& column, const std::optional<Value>& missing = {});
/// Runs a statement; warns and gives nothing if it is refused.
std::optional<SqlResult> sqlrun(const Site& site, const QString& statement, const std::vector<Value>& parameters = {});
/// The same through another connection.
std::optional<SqlResult> sqlrun(const Site& site, Database& connection, const QString& statement,
                                const std::vector<Value>& parameters = {});
/// Begins a transaction; warns and gives null when the attempts run out.
std::unique_ptr<Transaction> sqlsettrans(const Site& site);
/// Commits it; when the attempts run out, rolls it back, warns and gives false.
bool sqlsetcomi(const Site& site, std::unique_ptr<Transaction> tx);
/// The address of a database on a server, "host" or "host:port". No value can be taken for anything but itself.
QString serverAddress(const QString& server, const QString& database, const QString& user,
                      const QString& password = {});
/// Another database on a PostgreSQL server, as the logged-in user, whose password comes from libpq's own sources.
/// Null if it cannot be opened.
std::unique_ptr<Database> getcnt(const Site& site, const QString& server, const QString& database);

/// The results of the two functions that keep settings strings in the table `sysinit`.
enum class SqlMarkStatus { Done = 1, ReadFailed = -1, NotUpdated = -2, NotInserted = -3, UnknownGroup = -4 };
/// Stores one string, named as its column: "sysmark", "sysmark2" ... "sysmarkj".
SqlMarkStatus savesqlmark(const Site& site, const QString& program, const QString& group);
/// Takes all strings from the program's row into memory; NotUpdated if there is no such row.
SqlMarkStatus getsqlmark(Site& site, const QString& program);

} // namespace kesta
