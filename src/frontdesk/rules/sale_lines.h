#pragma once

// The ticket sale scanned at the collection console, before it is saved: its lines in the shape of `tsitem_tv`, each
// with the collect-at-once flag in `pkno` and the gift flag in `sendmk` until the save, and the price a gift would
// have had in `taxamt`.

#include "framework/library/site.h"

namespace kesta {

/// How the unsold tickets of a typed number are found: by ticket number, else by package number, as the tickets
/// module finds them for a sale.
using SaleTicketFinder = std::function<Rows(const Reader& db, const QString& number)>;
Rows unsoldTickets(const Reader& db, const QString& number);

class SaleLines {
public:
    SaleLines();

    Rows lines;

    /// Adds a line for each unsold ticket of the number that is valid today and not on a line already, priced for
    /// the member shown (`status` the member's, 0 for none). Returns the messages to show, one for each ticket left
    /// out, or the one that nothing was found.
    QStringList scan(const Site& site, const QString& number, const QString& member, int status,
                     const SaleTicketFinder& find = unsoldTickets);
    /// A line of that ticket type from the tile page, without a ticket number.
    void addTile(const Site& site, const QString& ticketType, const QString& member, bool collect, bool gift);
    void setGift(int line, bool gift);
    void setCollect(int line, bool collect);
    void remove(int line);
    void clear() { lines.clear(); }

    /// Price times quantity over the lines, each rounded to so many decimals, or none rounded (-1).
    Decimal total(int decimals = -1) const;

private:
    void renumber();
};

/// The console's tax rate for lines from the tile page: the site's own rate where it has one, with 0 read as 5.
Decimal tileTaxRate(const Settings& settings);

} // namespace kesta
