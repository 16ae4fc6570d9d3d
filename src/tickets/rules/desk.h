#pragma once

// The two front desks of tickets: the use of a member's tickets, which ends in one collection, and the sale by tile
// and scanner, which is paid at the till at once.

#include "framework/library/document.h"
#include "framework/library/site.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

// The desk's collection.

/// What the desk makes of a ticket entered for use.
struct DeskTicketCheck {
    /// Not taken, with this message.
    QString refusal;
    /// Taken, after this message.
    QString warning;
    /// Expired with the site's surcharge on: taken only once a surcharge is paid for these days past its last valid
    /// day.
    int surchargeDays = 0;
};
/// A single ticket entered at the desk, with the tickets already taken: refused when collected, when already taken
/// (a ticket is collected and surcharged once), when unsold where the site collects only sold tickets, and when
/// expired where the site refuses expired tickets and takes no surcharge.
DeskTicketCheck checkDeskTicket(const Settings& settings, const Row& ticket, const std::vector<TicketRef>& taken,
                                Date today);

/// The tickets ticked among a package's, taken in their order: an expired one is shown, and where the site refuses
/// expired tickets the taking stops there; one already taken is passed over. Packages pay no surcharge.
struct PackageTaking {
    Rows taken;
    QStringList messages;
};
PackageTaking takePackageTickets(const Settings& settings, const Rows& ticked, const std::vector<TicketRef>& taken,
                                 Date today);

/// A typed number's ticket as the desk reads it, with the names shown beside it: only what `checkDeskTicket`,
/// `deskTicketRef` and the desk's boxes read of it, since `collectableTickets` reads the tickets again whole.
Query deskTicketRead(const Reader& db);

/// The ticket a desk entry stands for, as it was accepted: its number, and its type where tickets are keyed by both.
TicketRef deskTicketRef(const Settings& settings, const Row& ticket);

/// The tickets of the entries that are still to be collected, read afresh, in the order they are stored: those
/// collected meanwhile are dropped, and expired ones where the site refuses them and takes no surcharge.
Rows collectableTickets(const Reader& db, const Settings& settings, const std::vector<TicketRef>& entries, Date today);

/// What the desk's boxes give every line of its collection.
struct DeskCollection {
    Date date;
    QString collector;
    QString member;
    QString equipment;
    QString staff = {};
    QString course = {};
};
/// A new collection of those tickets, one line each, for `saveCollection` once it has its number.
Document deskCollection(const Rows& tickets, const DeskCollection& desk);

// The desk's sale.

/// The unit price of a ticket type at the desk: for a member who buys at member prices its member price unless that
/// is 0, else its list price; 0 for a type not on file.
Decimal deskPrice(const Reader& db, const QString& type, const QString& member);

/// A new, empty sale at the desk, with the site's tax kind and rate.
Document newDeskSale(const Settings& settings);
/// A ticket-type tile touched: a line without a ticket number, one ticket at the desk price to the price decimals,
/// for the desk's member and at the sale's tax rate.
void addTileLine(const Reader& db, const Site& site, Document& sale, const QString& type, const QString& member);
/// A number read at the desk: the unsold ticket with it, else the unsold tickets of that package. Each becomes a line
/// at the desk price for the desk's member, with the buyer its row names, unless it has expired or the sale holds
/// it already. The messages of those refused, or of a number that stands for no unsold ticket.
QStringList addScannedDeskTickets(const Reader& db, const Site& site, Document& sale, const QString& typed,
                                  const QString& member);
/// Line totals to the amount decimals, their sum, the quantity, and, where the prices include the tax, the tax
/// taken out at the sale's rate to the field's decimals.
void addUpDeskSale(const Settings& settings, Document& sale, int amountDecimals, int quantityDecimals);
/// The desk takes its sale's number and its payment's from their series, and refuses where the site has either typed.
Verdict checkDeskSaleNumbering(const Site& site);
/// The tests before the desk's sale takes its number, on the lines as they stand: validity dropped for members whose
/// tickets never expire, tickets twice on the sale or on another sale, and expired tickets.
Verdict checkDeskSale(const Reader& db, const Site& site, Document& sale);
/// Stores the desk's sale, which has its number, for the desk's member and staff: the tests once more under the
/// writer lock, then the lines numbered, the totals added up at the decimals of the screen that sells (the consoles
/// keep their own) and the tickets stamped sold.
Verdict saveDeskSale(Transaction& tx, const Site& site, Document& sale, const QString& member,
                     const Decimals& decimals);

} // namespace kesta
