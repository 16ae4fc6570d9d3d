#pragma once

// The rules of the single ticket (tpubitem), which every ticket document follows: which row a line stands for, the
// three stamps of take-out, sale and collection, duplicates, validity, package numbers and runs of numbers.
//
// A ticket has no state field. It is issued while its row exists, taken out, sold or collected while the date and
// document number of that stamp are filled, and expired once its last valid day has passed.

#include "framework/library/document.h"
#include "framework/library/settings.h"
#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

/// The documents that stamp a ticket, each on its own pair of date and number.
enum class TicketDocument { TakeOut, Sale, Collection };

/// How a document of one kind keeps its lines and marks its tickets.
struct TicketDocumentKind {
    const Table& lines;
    const TextColumn& lineDocument; ///< the document number on its lines
    const TextColumn& lineNumber;   ///< the ticket number on its lines
    const TextColumn& lineType;     ///< the ticket type code on its lines
    const DateColumn& stampDate;    ///< on tpubitem
    const TextColumn& stampNumber;  ///< on tpubitem
    const char* verb;               ///< in the duplicate messages: 領用, 銷售, 回收
};
const TicketDocumentKind& ticketDocumentKind(TicketDocument document);

/// What names a ticket on a document's line: its number, and its type where the site keys tickets by both.
struct TicketRef {
    QString number;
    QString type = {};
};

/// Whether a document's handler is the logged-in user's staff code, and not to be changed.
bool staffIsTheUser(const Settings& settings);

/// Whether a ticket is its number together with its type code, rather than its number alone.
bool ticketsKeyedByType(const Settings& settings);

/// The rows of the ticket table that stand for the ticket.
Condition isTicket(const TicketRef& ticket, bool byType);
/// The ticket row a line stands for: the first with that number, and that type where tickets are keyed by type.
std::optional<Row> findTicket(const Reader& db, const TicketRef& ticket, bool byType);
/// The first ticket with that number, whatever its type: for what a scan shows and for the expiry tests.
std::optional<Row> findTicketByNumber(const Reader& db, const QString& number);

/// The ticket rows that many lines stand for, read a few hundred numbers to a statement rather than one line at a
/// time: for each line, the row that `findTicket` gives.
class TicketRows {
public:
    /// With `columns`, only those columns of the rows, besides the number and the type.
    TicketRows(const Reader& db, const std::vector<TicketRef>& tickets, bool byType, Columns columns = {});
    /// The reads that the rows come from, for sending with others; then the rows as they came back.
    static std::vector<Query> reads(const std::vector<TicketRef>& tickets, Columns columns = {});
    TicketRows(const std::vector<Rows>& read, bool byType);
    /// The row the ticket stands for; none when no row does.
    const Row* find(const TicketRef& ticket) const;

private:
    bool byType_;
    QHash<QString, Row> first_;
};

/// A stamp: the document's date and number.
struct TicketStamp {
    Date date;
    QString document;
};
/// What a sale writes on the ticket besides its stamp.
struct SaleParticulars {
    Decimal price;
    QString member;
    /// Written only where validity is given at sale; the empty date then means no limit.
    std::optional<Date> validUntil;
};

/// Stamps the ticket the line stands for; false when no row stands for it, which changes nothing.
bool stampTicket(Transaction& tx, TicketDocument document, const TicketRef& ticket, bool byType,
                 const TicketStamp& stamp, const SaleParticulars* sale = nullptr);
/// Clears the document's stamp on the ticket the line stands for. A stamp that names another document stays, so an
/// edit or a delete never undoes another station's work. Deleting a sale also forgets the buyer and the price.
bool clearTicketStamp(Transaction& tx, TicketDocument document, const TicketRef& ticket, bool byType,
                      const QString& documentNumber, bool saleDeleted = false);

/// 全票, 半票, 敬老票, and 其他 for any other face.
QString faceTypeName(int face);

/// The ticket of each line, for the rules above.
TicketRef lineTicket(const TicketDocumentKind& kind, const Row& line);

/// Clears the document's stamps on the tickets of its lines as they are stored; a deleted sale also forgets their
/// buyers and prices.
/// With `storedLines`, the lines as `storedTicketLines` read them in the same transaction.
void releaseTickets(Transaction& tx, TicketDocument document, const QString& number, bool byType,
                    bool saleDeleted = false, const Rows* storedLines = nullptr);
/// The ticket number and type of each line stored under the document's number.
Query storedTicketLines(const TicketDocumentKind& kind, const QString& number);
/// An edit or a new document: the tickets of the stored lines are released, then those of the present lines
/// stamped, each the ticket its line stands for; a line without one is stored without a stamp. A sale also writes
/// the particulars of each line.
void restampTickets(Transaction& tx, TicketDocument document, const Rows& lines, const TicketStamp& stamp, bool byType,
                    const std::function<SaleParticulars(const Row&)>& particulars = {},
                    const Rows* storedLines = nullptr);

/// Before an edited document is written: what another desk did to it since it was read stands, the lines that it added
/// meanwhile among them, so that the tickets are stamped by the lines that the save leaves stored. A line that another
/// desk took off meanwhile throws ConflictError.
void takeTicketLinesAsStoredNow(const Reader& tx, Document& document, const Details& details);
/// Deletes the document with every line stored under its number, those that another desk added since it was read too.
void eraseTicketDocument(Transaction& tx, TicketDocument document, const QString& number, const Document& stored);

/// Leaving a line's number: a blank number blanks its type; a number fills a blank type with that of the first
/// issued ticket with the number.
void takeTypeOfNumber(const Reader& db, const TicketDocumentKind& kind, Row& line);
/// Appends a line numbered after the last one, with the next identity of the header's counter.
Row& appendTicketLine(Document& document, const TicketDocumentKind& kind, const NumberColumn& counter);

/// The numbers that stand on two lines or more, each once: in the order of their first line, or in number order.
enum class ListOrder { Lines, Numbers };
QStringList repeatedTickets(const TicketDocumentKind& kind, const Rows& lines, bool byType,
                            ListOrder order = ListOrder::Lines);
/// The numbers of the lines, in line order, that a line of another document of the same kind holds.
QStringList ticketsOnOtherDocuments(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                                    const QString& documentNumber, bool byType);
/// The same, from what `otherDocumentReads` read, for sending those reads with others.
std::vector<Query> otherDocumentReads(const TicketDocumentKind& kind, const Rows& lines, const QString& documentNumber);
QStringList ticketsOnOtherDocuments(const TicketDocumentKind& kind, const Rows& lines, bool byType,
                                    const std::vector<Rows>& read);
/// What a save reads of the lines before it writes: those of other documents that hold the lines' tickets, as
/// `otherDocumentReads` reads them, and those stored under the document's number, as `storedTicketLines` does.
struct HeldAndStoredLines {
    std::vector<Rows> held;
    Rows stored;
};
/// Both in one statement where the tickets fit one: the rows are parted by their document's number.
HeldAndStoredLines heldAndStoredLines(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                                      const QString& documentNumber);
/// Sends the read of `heldAndStoredLines` of the same lines and number to go with the next statement that waits (see
/// `Reader::readWithNext`), so that it then takes that read's answer, where the tickets fit one read.
void sendHeldAndStoredLinesAhead(const Reader& tx, const TicketDocumentKind& kind, const Rows& lines,
                                 const QString& documentNumber);
/// Each duplicate test's refusal, with its message.
Verdict repeatedTicketsVerdict(const TicketDocumentKind& kind, const Rows& lines, bool byType,
                               ListOrder order = ListOrder::Lines);
Verdict heldTicketsVerdict(const TicketDocumentKind& kind, const QStringList& held);
/// Both duplicate tests, with their messages.
Verdict checkTicketDuplicates(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                              const QString& documentNumber, bool byType, ListOrder order = ListOrder::Lines);

/// Each number in 「」, one after the other.
QString quotedNumbers(const QStringList& numbers);

/// Expired when it has a last valid day and that day is before the check date.
bool isExpired(Date validUntil, Date checkDate);
/// The numbers of the lines, in line order, whose ticket (by number alone) has expired by that date.
QStringList expiredTickets(const Reader& db, const Rows& lines, const TextColumn& lineNumber, Date checkDate);
/// The same, from what `expiryReads` read.
std::vector<Query> expiryReads(const Rows& lines, const TextColumn& lineNumber);
QStringList expiredTickets(const Rows& lines, const TextColumn& lineNumber, Date checkDate,
                           const std::vector<Rows>& read);

/// A sale line's last valid day where validity is given at sale: the ticket's own when it has one, else the date
/// plus the type's days of validity.
Date saleValidity(const Reader& db, const Row& ticketRow, Date today);
/// Whether a member's tickets carry no last valid day: the site says so and the member pays by charge mode 1 or 4.
bool memberTicketsUnlimited(const Reader& db, const Settings& settings, const QString& member);

/// A run of `quantity` numbers from `start`, counting up in its trailing digits; empty while either is missing.
/// A run that would pass the largest number its digits hold is refused rather than wrapped round to zeros.
Outcome<QStringList> batchTicketNumbers(const QString& start, qint64 quantity);
/// The numbers of the run that no issued ticket stands for (of that type, where tickets are keyed by type).
QStringList unissuedTickets(const Reader& db, const QStringList& numbers, const QString& type, bool byType);
/// The run test of the take-out, sale and collection batch dialogs.
Verdict checkBatchIssued(const Reader& db, const QStringList& numbers, const QString& type, bool byType);
/// The run test of the issue: the first number of the run that the issue's lines or any ticket already hold.
Verdict checkBatchNew(const Reader& db, const QStringList& numbers, const QStringList& onTheIssue, const QString& type,
                      bool byType);

/// What a typed text stands for at the front desk: a ticket number, else a package of tickets.
enum class PackagePurpose { Sale, Collection };
struct PackageLookup {
    bool isTicketNumber = false;
    Rows tickets;
};
/// For a sale, the unsold tickets with that number, else the unsold tickets of that package, with the columns that a
/// sale takes of them: their number, kind, buyer and last valid day. For a collection, the
/// first ticket with that number, else the uncollected tickets of that package, by number; the ticket is read by
/// `ticketRead`, a query of the tickets that may look up what a desk shows beside it, where one is given.
PackageLookup lookUpPackage(const Reader& db, const QString& typed, PackagePurpose purpose,
                            const std::optional<Query>& ticketRead = std::nullopt);

/// A query of the tickets with the names that a desk or a collection shows beside a ticket: its kind's name, and its
/// unit where `withUnit`, and its buyer's name, each looked up with the ticket. On a server a scan then waits for one
/// answer. On a file a statement waits for nothing, but takes the lock of each file that it reads, so only the names
/// kept in the tickets' own file are looked up with it, and the others are read on their own.
Query ticketWithNames(const Reader& db, bool withUnit);

} // namespace kesta
