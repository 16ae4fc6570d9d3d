#pragma once

// Where a touch reads: the local tables, or their twins over the host's connection, whose failures end the touch.

#include "controls/tiles/tile_host.h"
#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/db/database.h"

namespace kesta::tiles {

inline const QString noChannel = "S 無法建立通道,請重新進入系統";

/// A statement over the host's connection failed; the touch ends with this message.
struct ChannelFailure {
    QString message;
};

class Source {
public:
    Source(const Site& site, TileHost& host, bool overSql)
        : t(overSql ? twinTables() : localTables()),
          db_(overSql ? host.sqlConnection() : static_cast<const Reader&>(site.db())), overSql_(overSql)
    {
    }

    /// Runs a read; over SQL a failure ends the touch with `message`.
    template <class Read>
    auto read(Read read, const QString& message = noChannel) const
    {
        if (!overSql_)
            return read(db_);
        try {
            return read(db_);
        } catch (const Error&) {
            throw ChannelFailure{message};
        }
    }

    std::optional<Row> first(const Query& query, const QString& message = noChannel) const
    {
        return read([&](const Reader& db) { return db.first(query); }, message);
    }

    std::optional<Row> goods(const QString& code) const { return first(from(t.goods).where(t.goods.goodno == code)); }

    /// The code of the item of that code, else of that barcode; the code itself when there is neither.
    QString resolve(const QString& code) const
    {
        if (code.isEmpty())
            return code;
        for (const TextColumn* key : {&t.goods.goodno, &t.goods.gbarcode}) {
            if (const auto found = first(from(t.goods).select({t.goods.goodno}).where(*key == code)))
                return (*found)[t.goods.goodno];
        }
        return code;
    }

    const Reader& db() const { return db_; }
    bool overSql() const { return overSql_; }

    const TileTables& t;

private:
    const Reader& db_;
    bool overSql_;
};

} // namespace kesta::tiles
