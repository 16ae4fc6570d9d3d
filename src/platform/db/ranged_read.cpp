/*
 * Hands the rows of a query that lie within column ranges to a visitor, one at a time. An engine
 * that plans for bound values gets the ranges as ordinary conditions; for any other, the statement
 * is built from the ranges themselves and streamed on the connection.
 */
#include "platform/db/ranged_read.h"

#include "platform/db/engine/connection.h"
#include "platform/db/engine/sql_writer.h"

namespace kesta {

void forEachWithin(const Reader& db, const Query& query, const Ranges& ranges,
                   const std::function<void(const Row&)>& visit)
{
    if (db.plansStreamsForValues()) {
        // Stays as it is when there are no ranges, and then leaves out no row.
        Condition all;
        for (const auto& [column, range] : ranges)
            all = all && within(*column, range);
        db.forEach(query.where(all), visit);
        return;
    }
    Connection& connection = *db.connection();
    const auto shape = query.shape();
    const auto each = [&](const Fields& fields) {
        int field = 0;
        visit(rowAt(fields, shape, field));
    };
    // As `forEach` reads: outside a transaction one statement that holds every container to its end.
    if (const QString whole = connection.inTransaction() ? QString() : connection.readingEverything();
        !whole.isEmpty()) {
        connection.stream(selectWithinSql(connection.dialect(), query, ranges, whole), each);
        return;
    }
    // Held until the stream has ended.
    const ReadSnapshot snapshot(connection);
    connection.stream(selectWithinSql(connection.dialect(), query, ranges, {}), each);
}

} // namespace kesta
