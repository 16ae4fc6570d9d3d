/*
 * Runs one typed statement with its parameters. A SELECT outside a transaction goes straight to
 * the connection, while anything else runs in a transaction that commits only if the statement
 * succeeds. The statement's first word decides this, and also whether it is refused.
 */
#include "platform/db/typed_sql.h"

#include "platform/db/engine/connection.h"

#include <QRegularExpression>

namespace kesta {

namespace {

/// In capitals. The engines differ on comments inside comments, so a statement that begins with one has no word.
QString firstWordOf(const QString& sql)
{
    // The possessive repeats give back nothing they have taken, so long leading comments cause no
    // backtracking.
    static const QRegularExpression start(R"(^(?:[\s;(]|--[^\r\n]*+|/\*(?:(?!/\*|\*/)[\s\S])*+\*/)*+([A-Za-z]+))");
    return start.match(sql).captured(1).toUpper();
}

void refuseTransactionControl(const QString& sql)
{
    static const QStringList words{"BEGIN",     "START",   "COMMIT",  "END",    "ROLLBACK", "ABORT",
                                   "SAVEPOINT", "RELEASE", "PREPARE", "ATTACH", "DETACH"};
    const QString word = firstWordOf(sql);
    if (word.isEmpty())
        throw Error("請輸入 SQL 指令");
    if (words.contains(word))
        throw Error(QString("這裡不能執行 %1 指令").arg(word));
}

} // namespace

SqlResult runSql(Database& database, const QString& sql, const std::vector<Value>& parameters)
{
    refuseTransactionControl(sql);
    if (firstWordOf(sql) == "SELECT" && !database.inTransaction())
        return database.connection()->runTyped({sql, parameters});
    Transaction tx(database);
    SqlResult result = tx.connection()->runTyped({sql, parameters});
    tx.commit();
    return result;
}

SqlResult runSql(Transaction& tx, const QString& sql, const std::vector<Value>& parameters)
{
    // Wraps the same connection, so the statement sees what `tx` has written so far.
    Database database(tx.connection());
    return runSql(database, sql, parameters);
}

} // namespace kesta
