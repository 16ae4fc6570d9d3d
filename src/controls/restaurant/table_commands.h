#pragma once

// The table commands that move or reshape orders: a change of table, a split and its undo, and the picking of a
// merge or a merged settlement. Each change of rows is one transaction on the tables in use, so that a failed write
// leaves every row as it was. The tiles' touch runs them (table_tiles.h).

#include "controls/restaurant/dining_tables.h"
#include "controls/restaurant/table_tiles.h"
#include "platform/db/database.h"

#include <deque>
#include <functional>

namespace kesta::restaurant {

/// The dining tables that a touch reads and writes: the local ones, or their twins over the host's connection,
/// whose failed reads end the touch with the channel message.
class TableSource {
public:
    TableSource(const Site& site, TableMapHost& host);

    template <class Read>
    auto read(Read read, const QString& failed = noTableChannel) const
    {
        if (!overSql)
            return read(static_cast<const Reader&>(db));
        try {
            return read(static_cast<const Reader&>(db));
        } catch (const Error&) {
            throw ChannelLost{failed};
        }
    }
    Rows rows(const Query& query) const
    {
        return read([&](const Reader& r) { return r.rows(query); });
    }
    std::optional<Row> first(const Query& query, const QString& failed = noTableChannel) const
    {
        return read([&](const Reader& r) { return r.first(query); }, failed);
    }

    /// Runs the step's reads and writes as one transaction. When one of them fails, all is rolled back, the failure
    /// is shown and the answer is false.
    bool write(const std::function<void(Transaction&)>& step) const;

    inline static const QString noTableChannel = "S 無法建立通道,請重新進入系統";
    /// A read over the host's connection failed; the touch ends with this message.
    struct ChannelLost {
        QString message;
    };

    const Site& site;
    const bool overSql;
    const DiningTables& t;
    Database& db;
};

/// The area-row table of the second tile as stored, whose columns for each table are those it has.
struct StoredAreaRows {
    StoredAreaRows(const Reader& db, const AreaRowTable& declared);
    std::deque<StoredTable> all;
    const StoredTable* table = nullptr;
};

/// The key list `ppklist` holds the key.
bool listed(const QString& list, int key);

/// The tile's border goes and its time bar and lights are cleared, as after its order has moved.
void clearTile(TableTile& tile);

// The commands, each on the touched tile after the common start.
void changeTable(const TableSource& src, TableMapHost& host, TableTile& tile);
void splitOrUndo(const TableSource& src, TableMapHost& host, TableTile& tile);
void pickMerge(const TableSource& src, TableMapHost& host, TableTile& tile, bool settlement);
/// The second tile's change of table, over its area rows.
void changeAreaTable(const TableSource& src, TableMapHost& host, TableTile& tile);

} // namespace kesta::restaurant
