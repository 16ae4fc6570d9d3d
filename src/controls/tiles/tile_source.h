#pragma once

// Where a touch reads: the local tables, or their twins over the host's connection, whose failures end the touch.

#include "controls/tiles/tile_host.h"
#include "framework/library/site.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/database.h"

#include <QSet>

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

/// The taxable and the zero-rated amount of a slip.
struct TaxBase {
    Decimal taxable, zeroRated;
};

/// Summed line by line from each item's tax flags. A line whose item is missing is taxable, with no duty and not
/// zero-rated.
inline TaxBase taxBase(const Source& src, const Rows& lines, const std::function<Decimal(const Row&)>& amountOf,
                       const Decimals& decimals, const QString& failed = noChannel)
{
    const auto& g = src.t.goods;
    const auto& l = opitem_v;
    TaxBase base;
    // The flags of all the slip's items in one read; the first row of a code counts, as a look-up of the code finds.
    // The codes go in sorted, which spares the condition sorting them as values.
    QStringList distinct;
    QSet<QString> seen;
    for (const Row& line : lines) {
        if (const QString code = line[l.goodno]; !seen.contains(code)) {
            seen.insert(code);
            distinct << code;
        }
    }
    std::ranges::sort(distinct, [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    const std::vector<Value> codes(distinct.begin(), distinct.end());
    QHash<QString, std::optional<Row>> flags;
    if (!codes.empty()) {
        const Rows found = src.read(
            [&](const Reader& db) {
                return db.rows(from(g)
                                   .select({g.goodno, g.notaxmk, g.staxmk, g.stax, g.shmark, g.zmark})
                                   .where(oneOf(g.goodno, codes)));
            },
            failed);
        for (const Row& row : found) {
            if (!flags.contains(row[g.goodno]))
                flags[row[g.goodno]] = row;
        }
    }
    for (const Row& line : lines) {
        const QString code = line[l.goodno];
        const std::optional<Row>& goods = flags[code];
        const Decimal amount = amountOf(line);
        if (!goods || (*goods)[g.notaxmk] == 0)
            base.taxable += amount;
        if (goods && (*goods)[g.staxmk] == 1 && (*goods)[g.shmark] == 0)
            base.taxable -= (line[l.tradeqty] * (*goods)[g.stax]).rounded(decimals.amount);
        if (goods && (*goods)[g.zmark] == 1)
            base.zeroRated += amount;
    }
    return base;
}

/// The touched line, else the slip's last; none for an empty slip.
inline std::optional<int> touchedOrLast(std::optional<int> touched, const Rows& lines)
{
    if (touched || lines.empty())
        return touched;
    return lines.size() - 1;
}

/// The tax, the total with it, and the slip grid shown again.
inline void showTotals(TileHost& host, Decimal amount, Decimal tax)
{
    host.setBox(Box::Tax, tax);
    host.setBox(Box::TotalWithTax, tax + amount);
    host.refreshGrid();
}

} // namespace kesta::tiles
