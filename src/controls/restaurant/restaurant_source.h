#pragma once

// Where a touch reads: the local tables, or their twins over the host's connection, whose failures end the touch
// with the item tiles' channel message.

#include "controls/restaurant/restaurant_host.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/tile_source.h"
#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/db/database.h"

namespace kesta::restaurant {

class Source {
public:
    Source(const Site& site, RestaurantHost& host)
        : overSql(host.properties().psqlquery), t(overSql ? twinTables() : localTables()),
          db(overSql ? host.sqlConnection() : static_cast<const Reader&>(site.db()))
    {
    }

    template <class Read>
    auto read(Read read) const
    {
        if (!overSql)
            return read(db);
        try {
            return read(db);
        } catch (const Error&) {
            throw tiles::ChannelFailure{tiles::noChannel};
        }
    }
    Rows rows(const Query& query) const
    {
        return read([&](const Reader& reader) { return reader.rows(query); });
    }
    std::optional<Row> first(const Query& query) const
    {
        return read([&](const Reader& reader) { return reader.first(query); });
    }

    const bool overSql;
    const RestaurantTables& t;
    const Reader& db;
};

} // namespace kesta::restaurant
