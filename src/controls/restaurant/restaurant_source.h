#pragma once

// Where a touch reads: the local tables, or their twins over the host's connection, whose failures end the touch
// with the item tiles' channel message.

#include "controls/restaurant/restaurant_host.h"
#include "controls/restaurant/restaurant_tables.h"
#include "controls/tiles/tile_source.h"
#include "framework/library/prompter.h"
#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/db/structure.h"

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

/// Runs a touch; false when a statement over the host's connection failed, after saying so.
template <class Run>
bool touching(const Site& site, Run run)
{
    try {
        run();
        return true;
    } catch (const tiles::ChannelFailure& failure) {
        site.prompter().msgbox(failure.message);
        return false;
    }
}

/// A table as the host keeps it: the declared one, or the stored one where it carries the optional style fields,
/// whose presence the font field shows. Columns are reached by name in either.
class StoredSource {
public:
    StoredSource(const Source& source, const Table& declared, QStringView fontField) : declared_(declared)
    {
        stored_ = source.read([&](const Reader& db) { return storedTables(db, declared_.container()); });
        for (const StoredTable& table : stored_) {
            if (table.name().compare(declared_.name(), Qt::CaseInsensitive) == 0 && table.column(fontField))
                table_ = &table;
        }
    }

    const Table& table() const { return *table_; }
    bool styled() const { return table_ != &declared_; }
    const Column& operator[](QStringView name) const { return *table_->column(name); }

private:
    const Table& declared_;
    std::deque<StoredTable> stored_;
    const Table* table_ = &declared_;
};

} // namespace kesta::restaurant
