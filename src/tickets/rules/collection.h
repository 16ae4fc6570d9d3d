#pragma once

// A collection of used tickets (tickback with its lines tbitem): the back office's, the front desk's and the one that
// a class attendance makes all store through these.

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

/// How a collection's lines hang on it: stamped with its number, date, department, staff and project.
const Details& collectionDetails();
/// A new, empty collection dated that day.
Document newCollection(Date date);

/// The tests before a collection takes its number. Refuses a ticket on two of its lines; a new collection also
/// refuses an expired ticket, unless the site only warns of them, when their numbers come back for `expiredWarning`.
/// A ticket on another collection is refused before any of that, and otherwise by the save.
Outcome<QStringList> checkCollection(const Reader& db, const Site& site, const Document& collection);
QString expiredWarning(const QString& number);

/// What the caller has done already in the save, so that the collection's save does not do it again.
struct CollectionSave {
    /// A new collection's number is known to be free in this transaction: sought there, or taken there.
    bool keyTested = false;
    /// The lines were tidied with the same details.
    bool linesTidied = false;
    /// The lines were found to hold no ticket twice, as they stand or before tidying, which only drops lines.
    bool repeatsTested = false;
};

/// A new collection whose number is blank takes the series' next, in the save's transaction, so that a save that then
/// refuses leaves it to the next collection. One that has its number keeps it.
Verdict numberCollection(Transaction& tx, const Site& site, Document& collection);

/// Stores the collection, which has its number: the duplicate tests once more, under the writer lock, so that two
/// stations cannot collect one ticket; then the lines take the header's fields, the totals are added up, the
/// tickets of the lines stored before are released and those of the present lines stamped, and the shift noted. The
/// lines that `details` drops are left out; by default those without a ticket number.
Verdict saveCollection(Transaction& tx, const Site& site, Document& collection,
                       const Details& details = collectionDetails(), CollectionSave done = {});
/// Sends the save's read of the tickets held elsewhere and of the lines stored under the collection's number to go
/// with the next statement that waits, as its transaction begins: under the number it shows, which a new collection
/// takes unless another desk took it meanwhile, when the save reads them again under the number taken.
void sendCollectionReadsAhead(const Reader& tx, const Document& collection);
/// Releases the tickets of the stored collection, then deletes it with its lines.
void deleteCollection(Transaction& tx, const Site& site, const Document& stored);

// Lines as the back office enters them.
/// Leaving a line's number: a blank number blanks its type; otherwise it is one ticket, of the type of the first issued
/// ticket with that number unless the line has a type.
void takeCollectedNumber(const Reader& db, Row& line);
/// Leaving a line's type: one ticket, at the price and with the buyer of the issued ticket it stands for.
void takeCollectedType(const Reader& db, const Settings& settings, Row& line);
/// A scanned number becomes a line for the first issued ticket with it, read by `ticketRead` where it is given (the
/// ticket with the names that its line shows beside it); the ticket as read.
Outcome<Row> addScannedTicket(const Reader& db, Document& collection, const QString& number,
                              const std::optional<Query>& ticketRead = std::nullopt);
/// A batch run becomes lines, each at the price and with the buyer of the ticket of that number and type; then
/// every line is numbered afresh.
void addBatchTickets(const Reader& db, Document& collection, const QStringList& numbers, const QString& type);

/// Adds up the number of tickets and their value, to the amount decimals.
void addUpCollection(Document& collection, int amountDecimals);

} // namespace kesta
