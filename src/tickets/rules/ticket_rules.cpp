/*
 * Turns the lines of ticket documents into tests and changes on the rows of the ticket table. A
 * TicketDocumentKind supplies the columns of one kind of document, so take-out, sale and
 * collection share the same functions. Lines are reduced to trimmed TicketRefs, their numbers are
 * queried in chunks, and the answers are matched in memory by the key from keyOf. A save releases
 * the tickets of the stored lines before it stamps those of the present ones. The later functions
 * handle expiry, runs of numbers and package scans.
 */
#include "tickets/rules/ticket_rules.h"

#include "framework/library/document.h"
#include "platform/core/text.h"
#include "schema/schema.h"

#include <array>
#include <set>

namespace kesta {

namespace {

/// Numbers asked for in one query, so that a long run stays within what either engine binds.
constexpr int chunkSize = 400;

// Calls visit once for each slice of the list: 900 numbers give slices of 400, 400 and 100. An
// empty list gives no call at all, so callers that collect queries here end up with none.
template <class Visit>
void inChunks(const QStringList& numbers, Visit visit)
{
    for (qsizetype at = 0; at < numbers.size(); at += chunkSize) {
        std::vector<Value> chunk;
        for (const QString& number : numbers.mid(at, chunkSize))
            chunk.emplace_back(number);
        visit(chunk);
    }
}

/// Number and type as one key; the type counts only where tickets are keyed by it.
QString keyOf(const TicketRef& ticket, bool byType)
{
    // The null character keeps the two parts apart: number "A1" with type "2" and number "A" with
    // type "12" would otherwise make the same key.
    return byType ? ticket.number + QChar(0) + ticket.type : ticket.number;
}

/// The distinct numbers of the tickets, blanks left out.
QStringList numbersOf(const std::vector<TicketRef>& tickets)
{
    QStringList numbers;
    numbers.reserve(qsizetype(tickets.size()));
    QSet<QString> seen;
    seen.reserve(qsizetype(tickets.size()));
    for (const TicketRef& ticket : tickets) {
        const QString number = ticket.number.trimmed();
        if (number.isEmpty())
            continue;
        // A number seen before leaves the set as it was.
        const qsizetype before = seen.size();
        seen.insert(number);
        if (seen.size() != before)
            numbers += number;
    }
    return numbers;
}

// Keys are compared exactly in memory, so a ref that may carry surrounding blanks has to be
// trimmed before keyOf sees it.
TicketRef trimmedRef(const TicketRef& ticket)
{
    return {ticket.number.trimmed(), ticket.type.trimmed()};
}

TicketRef storedRef(const Row& row)
{
    return {row[tpubitem.tnum], row[tpubitem.ticketno]};
}

// Date and number are assigned together, so that a stamp is written as a pair.
std::vector<Assignment> stampOf(const TicketDocumentKind& kind, const TicketStamp& stamp)
{
    return {{kind.stampDate, stamp.date}, {kind.stampNumber, stamp.document}};
}

// Without sale particulars just the stamp is written. An unset validUntil leaves the ticket's last
// valid day as it is, whereas an empty date that is set overwrites it and so lifts the limit.
void writeStamp(Transaction& tx, const TicketDocumentKind& kind, RowId ticket, const TicketStamp& stamp,
                const SaleParticulars* sale)
{
    std::vector<Assignment> values = stampOf(kind, stamp);
    if (sale) {
        values.push_back({tpubitem.saleprice, sale->price});
        values.push_back({tpubitem.ctmno, sale->member});
        if (sale->validUntil)
            values.push_back({tpubitem.usedate, *sale->validUntil});
    }
    tx.updateUncounted(tpubitem, values, hasRowId(ticket));
}

void eraseStamp(Transaction& tx, TicketDocument document, RowId ticket, bool saleDeleted)
{
    const TicketDocumentKind& kind = ticketDocumentKind(document);
    std::vector<Assignment> values{{kind.stampDate, Date()}, {kind.stampNumber, QString()}};
    // Price and buyer are blanked when a sale is deleted, not when it is edited: restampTickets
    // passes false for saleDeleted.
    if (saleDeleted && document == TicketDocument::Sale) {
        values.push_back({tpubitem.saleprice, Decimal()});
        values.push_back({tpubitem.ctmno, QString()});
    }
    tx.updateUncounted(tpubitem, values, hasRowId(ticket));
}

// Accepts the ASCII digits alone, because addToDigits computes with the distance from '0', which
// digits of other scripts would upset. An empty text counts as digits.
bool isDigits(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// The digits plus a small number, at the same width; nothing when that width cannot hold the sum.
std::optional<QString> addToDigits(const QString& digits, qint64 add)
{
    QString result = digits;
    qint64 carry = add;
    // Adds from the right as on paper, and stops early once nothing is carried. "0098" plus 5
    // makes 13 in the last place, so 3 stays and 1 is carried through the 9, giving "0103". "98"
    // plus 5 ends with 1 still to carry, so there is no result.
    for (qsizetype at = result.size() - 1; at >= 0 && carry > 0; --at) {
        const qint64 sum = (result[at].unicode() - u'0') + carry % 10;
        carry = carry / 10 + sum / 10;
        result[at] = QChar(u'0' + int(sum % 10));
    }
    if (carry > 0)
        return std::nullopt;
    return result;
}

} // namespace

const TicketDocumentKind& ticketDocumentKind(TicketDocument document)
{
    // The kinds are built once and live as long as the program, so callers may hold on to the
    // returned reference. The order of the values follows the fields of TicketDocumentKind.
    static const TicketDocumentKind takeOut{
        tritem, tritem.tradeno, tritem.tnum, tritem.ticketno, tpubitem.catchdate, tpubitem.ctradeno, "領用"};
    static const TicketDocumentKind sale{
        tsitem, tsitem.tradeno, tsitem.tnum, tsitem.ticketno, tpubitem.salesdate, tpubitem.stradeno, "銷售"};
    static const TicketDocumentKind collection{
        tbitem, tbitem.tbackno, tbitem.tnum, tbitem.ticketno, tpubitem.backdate, tpubitem.btradeno, "回收"};
    switch (document) {
    case TicketDocument::TakeOut:
        return takeOut;
    case TicketDocument::Sale:
        return sale;
    case TicketDocument::Collection:
        // Collection leaves the switch for the return below it, which gives every path a kind
        // without a default case.
        break;
    }
    return collection;
}

bool staffIsTheUser(const Settings& settings)
{
    return settings[setting::loginRequired] && settings.stored(setting::operatorEditable) == "1";
}

bool ticketsKeyedByType(const Settings& settings)
{
    return settings[setting::ticketKeyHasType];
}

// A condition on the number may match several rows, as a number can stand under more than one
// type. Callers that need one row take the first, and have to rule out a blank number themselves.
Condition isTicket(const TicketRef& ticket, bool byType)
{
    const Condition number = tpubitem.tnum == ticket.number.trimmed();
    return byType ? number && tpubitem.ticketno == ticket.type.trimmed() : number;
}

std::optional<Row> findTicket(const Reader& db, const TicketRef& ticket, bool byType)
{
    // A line without a number stands for no ticket; without this test it would match a row whose
    // number is blank.
    if (ticket.number.trimmed().isEmpty())
        return std::nullopt;
    return db.first(from(tpubitem).where(isTicket(ticket, byType)));
}

std::optional<Row> findTicketByNumber(const Reader& db, const QString& number)
{
    return findTicket(db, {number}, false);
}

std::vector<Query> TicketRows::reads(const std::vector<TicketRef>& tickets, Columns columns)
{
    Query query = from(tpubitem);
    if (!columns.empty()) {
        // The constructor builds its keys from number and type, so both are read even if the
        // caller did not ask for them. The type is added in either case, since this function is
        // not told whether tickets are keyed by it.
        for (const Column* key : {&tpubitem.tnum, &tpubitem.ticketno}) {
            if (!holds(columns, *key))
                columns.emplace_back(*key);
        }
        query = query.select(columns);
    }
    std::vector<Query> reads;
    // Blank and repeated numbers are left out of the queries. The type is not tested here; find
    // sorts that out by the key.
    inChunks(numbersOf(tickets),
             [&](const std::vector<Value>& chunk) { reads.push_back(query.where(oneOf(tpubitem.tnum, chunk))); });
    return reads;
}

TicketRows::TicketRows(const Reader& db, const std::vector<TicketRef>& tickets, bool byType, Columns columns)
    : TicketRows(db.rowsTogether(reads(tickets, std::move(columns))), byType)
{
}

// Keeps one row for each key. Without the type in the key, rows 7 and 3 of the same number under
// two types fall together and row 3 is kept.
TicketRows::TicketRows(const std::vector<Rows>& read, bool byType) : byType_(byType)
{
    for (const Rows& rows : read) {
        for (const Row& row : rows) {
            // The lowest row id is the first, whatever order the engine gives them in.
            const QString key = keyOf(storedRef(row), byType_);
            if (const auto at = first_.find(key); at == first_.end())
                first_.insert(key, row);
            else if (row.id() < at->id())
                *at = row;
        }
    }
}

// The pointer leads into this object's own hash, so it must not outlive the object.
const Row* TicketRows::find(const TicketRef& ticket) const
{
    const auto at = first_.constFind(keyOf(trimmedRef(ticket), byType_));
    return at == first_.constEnd() ? nullptr : &*at;
}

bool stampTicket(Transaction& tx, TicketDocument document, const TicketRef& ticket, bool byType,
                 const TicketStamp& stamp, const SaleParticulars* sale)
{
    const std::optional<Row> row = findTicket(tx, ticket, byType);
    if (!row)
        return false;
    // The update goes by row id, so that other rows with the same number stay untouched.
    writeStamp(tx, ticketDocumentKind(document), row->id(), stamp, sale);
    return true;
}

bool clearTicketStamp(Transaction& tx, TicketDocument document, const TicketRef& ticket, bool byType,
                      const QString& documentNumber, bool saleDeleted)
{
    const TicketDocumentKind& kind = ticketDocumentKind(document);
    // A blank document number has to be refused: it would match tickets that bear no stamp of this
    // kind.
    if (ticket.number.trimmed().isEmpty() || documentNumber.trimmed().isEmpty())
        return false;
    // The stamp's number is part of the search, not a test made afterwards. Where several rows
    // share the key, this finds one that bears the stamp even if the first of them does not.
    const std::optional<Row> row =
        tx.first(from(tpubitem).where(isTicket(ticket, byType) && kind.stampNumber == documentNumber.trimmed()));
    if (!row)
        return false;
    eraseStamp(tx, document, row->id(), saleDeleted);
    return true;
}

QString faceTypeName(int face)
{
    switch (face) {
    case TicketFace::Full:
        return "全票";
    case TicketFace::Half:
        return "半票";
    case TicketFace::Senior:
        return "敬老票";
    default:
        return "其他";
    }
}

// Both parts come back trimmed, so keyOf can be applied to the result directly, and a line of
// blanks shows as an empty number.
TicketRef lineTicket(const TicketDocumentKind& kind, const Row& line)
{
    return {line[kind.lineNumber].trimmed(), line[kind.lineType].trimmed()};
}

Query storedTicketLines(const TicketDocumentKind& kind, const QString& number)
{
    return from(kind.lines).select({kind.lineNumber, kind.lineType}).where(kind.lineDocument == number.trimmed());
}

// Finds the tickets from the document's stored lines, reads which of them bear its stamp, and
// clears one ticket for each line. Because the lines are read from the tables unless they are
// handed in, it has to run before they are replaced or deleted.
void releaseTickets(Transaction& tx, TicketDocument document, const QString& number, bool byType, bool saleDeleted,
                    const Rows* storedLines)
{
    const TicketDocumentKind& kind = ticketDocumentKind(document);
    const QString stamped = number.trimmed();
    // Tickets without a stamp have a blank document number, so a blank number here would select
    // them as if they were this document's.
    if (stamped.isEmpty())
        return;
    std::vector<TicketRef> tickets;
    for (const Row& line : storedLines ? *storedLines : tx.rows(storedTicketLines(kind, stamped)))
        tickets.push_back(lineTicket(kind, line));
    // The tickets that bear this document's stamp, each key's in row order: each line clears the first of its key's
    // that still bears it.
    QHash<QString, std::vector<RowId>> bearing;
    inChunks(numbersOf(tickets), [&](const std::vector<Value>& chunk) {
        const Query query = from(tpubitem)
                                .select({tpubitem.tnum, tpubitem.ticketno})
                                .where(oneOf(tpubitem.tnum, chunk) && kind.stampNumber == stamped);
        for (const Row& row : tx.rows(query))
            bearing[keyOf(storedRef(row), byType)].push_back(row.id());
    });
    // Descending order puts the lowest row id at the back, where it is cheap to take off. Rows 3,
    // 9 and 5 become 9, 5, 3: the first line with that key clears row 3 and the second clears row
    // 5.
    for (std::vector<RowId>& ids : bearing)
        std::ranges::sort(ids, std::greater());
    for (const TicketRef& ticket : tickets) {
        const auto at = bearing.find(keyOf(trimmedRef(ticket), byType));
        // A ticket that now bears another document's number was not read into bearing, so its
        // stamp is left alone here.
        if (ticket.number.isEmpty() || at == bearing.end() || at->empty())
            continue;
        eraseStamp(tx, document, at->back(), saleDeleted);
        at->pop_back();
    }
}

// Releases first and stamps afterwards: a ticket whose line is gone ends up free, and one whose
// line remains is cleared and stamped again. In the reverse order the release would wipe the new
// stamps. Then one of three ways is taken: by number in bulk, by row id in bulk, or row by row
// where each line has its own particulars.
void restampTickets(Transaction& tx, TicketDocument document, const Rows& lines, const TicketStamp& stamp, bool byType,
                    const std::function<SaleParticulars(const Row&)>& particulars, const Rows* storedLines)
{
    releaseTickets(tx, document, stamp.document, byType, false, storedLines);
    const TicketDocumentKind& kind = ticketDocumentKind(document);
    std::vector<TicketRef> tickets;
    for (const Row& line : lines)
        tickets.push_back(lineTicket(kind, line));
    if (!particulars && !byType) {
        // Every ticket takes the same stamp, and a number stands for its first row: the statement that stamps a few
        // hundred finds them.
        inChunks(numbersOf(tickets), [&](const std::vector<Value>& chunk) {
            tx.updateUncounted(tpubitem, stampOf(kind, stamp),
                               firstOfEach({tpubitem.tnum}, oneOf(tpubitem.tnum, chunk)));
        });
        return;
    }
    // The row ids are what is needed from here on, so one column is asked for to keep the rows
    // small.
    const TicketRows found(tx, tickets, byType, {tpubitem.tnum});
    // Where every ticket takes the same stamp, a few hundred take it in one statement.
    std::vector<RowId> alike;
    for (int at = 0; at < lines.size(); ++at) {
        // The refs were collected in the order of the lines, so both lists share the index. Blank
        // numbers were not queried, and their lines are normally passed over here.
        const Row* ticket = found.find(tickets[at]);
        if (!ticket)
            continue;
        if (!particulars) {
            alike.push_back(ticket->id());
            continue;
        }
        const SaleParticulars sale = particulars(lines[at]);
        writeStamp(tx, kind, ticket->id(), stamp, &sale);
    }
    for (std::size_t at = 0; at < alike.size(); at += chunkSize) {
        // The last slice may be shorter: for 900 ids the slices run from 0 to 400, 400 to 800 and
        // 800 to 900.
        const auto end = alike.begin() + std::ptrdiff_t(std::min(alike.size(), at + chunkSize));
        tx.updateUncounted(tpubitem, stampOf(kind, stamp), hasRowIdAmong({alike.begin() + std::ptrdiff_t(at), end}));
    }
}

void takeTicketLinesAsStoredNow(const Reader& tx, Document& document, const Details& details)
{
    // A new document has nothing stored to compare with.
    if (document.header.isNew())
        return;
    const std::optional<Row> header = tx.reread(document.header);
    // The header is read again first, as the lines are read through it. When it no longer exists,
    // the empty optional tells the merge that there is no stored document.
    takeStoredWhereUnchanged(document, header ? std::optional(readDocument(tx, *header, details)) : std::nullopt,
                             details);
}

// The stamps on the tickets are not touched here. Call releaseTickets first, while the lines that
// lead to the tickets can still be read.
void eraseTicketDocument(Transaction& tx, TicketDocument document, const QString& number, const Document& stored)
{
    const TicketDocumentKind& kind = ticketDocumentKind(document);
    erase(tx, stored);
    tx.remove(kind.lines, kind.lineDocument == number.trimmed());
}

void takeTypeOfNumber(const Reader& db, const TicketDocumentKind& kind, Row& line)
{
    const QString number = line[kind.lineNumber].trimmed();
    if (number.isEmpty())
        line[kind.lineType] = QString();
    else if (line[kind.lineType].trimmed().isEmpty())
        line[kind.lineType] = db.lookUp(tpubitem.ticketno, tpubitem.tnum == number);
}

Row& appendTicketLine(Document& document, const TicketDocumentKind& kind, const NumberColumn& counter)
{
    Rows& lines = document[kind.lines];
    const Column* order = lineNumberColumn(lines);
    // The cast is unchecked: the line number column of the kind's table must be a NumberColumn.
    const auto& lineNo = static_cast<const NumberColumn&>(*order);
    const Decimal last = lines.empty() ? Decimal() : lines[lines.size() - 1][lineNo];
    Row& line = lines.add();
    line[lineNo] = last + 1;
    // The header's counter goes up by one with every appended line and is not lowered here, so the
    // identity of a line taken off is not given out again. Header and lines have to be saved
    // together for that to hold.
    document.header[counter] += 1;
    line.set(*kind.lines.column(u"pkno"), document.header[counter]);
    return line;
}

QStringList repeatedTickets(const TicketDocumentKind& kind, const Rows& lines, bool byType, ListOrder order)
{
    // Each key once, in the order first seen, with its number and how often it came; by a single look a line.
    struct Seen {
        QString key, number;
        int count = 0;
    };
    std::vector<Seen> seen;
    seen.reserve(std::size_t(lines.size()));
    QHash<QString, std::size_t> placeOf;
    placeOf.reserve(lines.size());
    for (const Row& line : lines) {
        TicketRef ticket = lineTicket(kind, line);
        if (ticket.number.isEmpty())
            continue;
        QString key = keyOf(ticket, byType);
        // One past the place, so that a key not seen before finds 0.
        std::size_t& place = placeOf[key];
        if (place == 0) {
            // The hash has taken its own copy of the key by now, so key and number can be moved
            // out of the local variables.
            seen.push_back({std::move(key), std::move(ticket.number)});
            // The size after the push is the index plus one. For lines A, B, A the places are 1
            // and 2, the third line finds 1 and raises A's count to 2, and A alone is reported.
            place = seen.size();
        }
        ++seen[place - 1].count;
    }
    // The whole key is sorted, so that where types count, the entries of one number stand next to
    // each other.
    if (order == ListOrder::Numbers)
        std::ranges::stable_sort(seen, {}, &Seen::key);
    QStringList repeated;
    for (const Seen& one : seen) {
        if (one.count > 1)
            repeated += one.number;
    }
    return repeated;
}

std::vector<Query> otherDocumentReads(const TicketDocumentKind& kind, const Rows& lines, const QString& documentNumber)
{
    std::vector<TicketRef> tickets;
    for (const Row& line : lines)
        tickets.push_back(lineTicket(kind, line));
    std::vector<Query> reads;
    inChunks(numbersOf(tickets), [&](const std::vector<Value>& chunk) {
        // The type is selected but not tested, so lines that share just the number come back too;
        // ticketsOnOtherDocuments parts them by the key.
        reads.push_back(from(kind.lines)
                            .select({kind.lineNumber, kind.lineType})
                            .where(oneOf(kind.lineNumber, chunk) && kind.lineDocument != documentNumber.trimmed()));
    });
    return reads;
}

namespace {

/// The reads of `heldAndStoredLines`: the first takes in the stored lines, each half on the index that serves it; none
/// where the lines hold no ticket.
std::vector<Query> heldAndStoredReads(const TicketDocumentKind& kind, const Rows& lines, const QString& number,
                                      const Condition& ours)
{
    std::vector<TicketRef> tickets;
    for (const Row& line : lines)
        tickets.push_back(lineTicket(kind, line));
    std::vector<Query> reads;
    inChunks(numbersOf(tickets), [&](const std::vector<Value>& chunk) {
        // This half excludes the document's own number, so no row can satisfy both it and the half
        // for the stored lines. That is what lets heldAndStoredLines part the rows again
        // afterwards.
        const Condition held = oneOf(kind.lineNumber, chunk) && kind.lineDocument != number;
        // The argument is evaluated before the push, so the list is still empty for the first
        // chunk and the stored lines are asked for exactly once.
        reads.push_back(from(kind.lines)
                            .select({kind.lineNumber, kind.lineType, kind.lineDocument})
                            .where(reads.empty() ? held || ours : held));
    });
    return reads;
}

} // namespace

void sendHeldAndStoredLinesAhead(const Reader& tx, const TicketDocumentKind& kind, const Rows& lines,
                                 const QString& documentNumber)
{
    // A file answers each statement as it comes: nothing is gained there by making the read twice.
    if (!tx.answersOverTheWire())
        return;
    const QString number = documentNumber.trimmed();
    // Built by the same helper and from the same trimmed number as in heldAndStoredLines. The two
    // have to stay alike, or the later read would not be the one sent ahead.
    const std::vector<Query> reads = heldAndStoredReads(kind, lines, number, kind.lineDocument == number);
    // Tickets past one read's go in reads of their own, which the save sends together when it comes to them.
    if (reads.size() <= 1)
        tx.readWithNext(reads.empty() ? storedTicketLines(kind, number) : reads.front());
}

HeldAndStoredLines heldAndStoredLines(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                                      const QString& documentNumber)
{
    const QString number = documentNumber.trimmed();
    const Condition ours = kind.lineDocument == number;
    const std::vector<Query> reads = heldAndStoredReads(kind, lines, number, ours);
    // Without tickets on the present lines no other document can hold them, but the stored lines
    // are still needed to release theirs.
    if (reads.empty())
        return {{}, db.rows(storedTicketLines(kind, number))};
    // One read alone takes the answer of the same read sent ahead.
    HeldAndStoredLines read{reads.size() == 1 ? std::vector<Rows>{db.rows(reads.front())} : db.rowsTogether(reads), {}};
    // Parted by the statement's own test, which compares texts in memory as the engine does.
    Rows& first = read.held.front();
    // The stored lines are in the first answer alone. They are taken out before that answer is
    // overwritten with the remainder, as first refers to the element inside held.
    read.stored = first.filtered(ours);
    first = first.filtered(!ours);
    return read;
}

QStringList ticketsOnOtherDocuments(const TicketDocumentKind& kind, const Rows& lines, bool byType,
                                    const std::vector<Rows>& read)
{
    // The keys of all the reads go into one set, so each line needs a single look. A number that
    // stands on two lines is returned twice.
    std::set<QString> held;
    for (const Rows& others : read) {
        for (const Row& other : others)
            held.insert(keyOf(lineTicket(kind, other), byType));
    }
    QStringList found;
    for (const Row& line : lines) {
        const TicketRef ticket = lineTicket(kind, line);
        if (!ticket.number.isEmpty() && held.contains(keyOf(ticket, byType)))
            found += ticket.number;
    }
    return found;
}

QStringList ticketsOnOtherDocuments(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                                    const QString& documentNumber, bool byType)
{
    return ticketsOnOtherDocuments(kind, lines, byType,
                                   db.rowsTogether(otherDocumentReads(kind, lines, documentNumber)));
}

Verdict repeatedTicketsVerdict(const TicketDocumentKind& kind, const Rows& lines, bool byType, ListOrder order)
{
    if (const QStringList repeated = repeatedTickets(kind, lines, byType, order); !repeated.isEmpty())
        return Refusal{"S 票卷號碼" + quotedNumbers(repeated) + "已在此單據內重覆" + QString::fromUtf8(kind.verb)};
    return {};
}

Verdict heldTicketsVerdict(const TicketDocumentKind& kind, const QStringList& held)
{
    if (!held.isEmpty())
        return Refusal{"S 票卷號碼" + quotedNumbers(held) + "已重覆" + QString::fromUtf8(kind.verb)};
    return {};
}

Verdict checkTicketDuplicates(const Reader& db, const TicketDocumentKind& kind, const Rows& lines,
                              const QString& documentNumber, bool byType, ListOrder order)
{
    // The test within the document comes first and spares the query when it already refuses. The
    // order chosen by the caller applies to this test; numbers held by other documents are listed
    // in line order.
    if (const Verdict repeated = repeatedTicketsVerdict(kind, lines, byType, order); repeated.refused())
        return repeated;
    return heldTicketsVerdict(kind, ticketsOnOtherDocuments(db, kind, lines, documentNumber, byType));
}

QString quotedNumbers(const QStringList& numbers)
{
    QString list;
    for (const QString& number : numbers)
        list += "「" + number + "」";
    return list;
}

bool isExpired(Date validUntil, Date checkDate)
{
    // The last valid day itself still counts: valid until the 10th, a ticket passes on the 10th
    // and is expired on the 11th. An empty date means no limit.
    return !validUntil.isEmpty() && validUntil < checkDate;
}

namespace {

// The refs carry no type, so they suit lookups that go by number alone, as the expiry tests do.
std::vector<TicketRef> numbersOfLines(const Rows& lines, const TextColumn& lineNumber)
{
    std::vector<TicketRef> numbers;
    for (const Row& line : lines)
        numbers.push_back({line[lineNumber].trimmed()});
    return numbers;
}

} // namespace

std::vector<Query> expiryReads(const Rows& lines, const TextColumn& lineNumber)
{
    return TicketRows::reads(numbersOfLines(lines, lineNumber), {tpubitem.usedate});
}

// The rows in read must come from expiryReads for the same lines. A number without a ticket row is
// not reported as expired.
QStringList expiredTickets(const Rows& lines, const TextColumn& lineNumber, Date checkDate,
                           const std::vector<Rows>& read)
{
    const TicketRows found(read, false);
    QStringList expired;
    for (const TicketRef& number : numbersOfLines(lines, lineNumber)) {
        if (const Row* ticket = found.find(number); ticket && isExpired((*ticket)[tpubitem.usedate], checkDate))
            expired += number.number;
    }
    return expired;
}

QStringList expiredTickets(const Reader& db, const Rows& lines, const TextColumn& lineNumber, Date checkDate)
{
    return expiredTickets(lines, lineNumber, checkDate, db.rowsTogether(expiryReads(lines, lineNumber)));
}

Date saleValidity(const Reader& db, const Row& ticketRow, Date today)
{
    if (!ticketRow[tpubitem.usedate].isEmpty())
        return ticketRow[tpubitem.usedate];
    // The ticket has no day of its own, so its type decides: 30 days counted from 1 May give 31
    // May.
    const Decimal days = db.lookUp(ticket.atvday, ticket.ticketno == ticketRow[tpubitem.ticketno]);
    return today.addDays(days.toInt());
}

bool memberTicketsUnlimited(const Reader& db, const Settings& settings, const QString& member)
{
    // The setting and the blank test come first, so that the member is looked up just where the
    // answer can depend on it.
    if (!settings[setting::memberTicketsNeverExpire] || member.trimmed().isEmpty())
        return false;
    const int mode = db.lookUp(ctm.chgmode, ctm.ctmno == member.trimmed()).toInt();
    return mode == MemberStatus::Joined || mode == MemberStatus::Rejoined;
}

Outcome<QStringList> batchTicketNumbers(const QString& typedStart, qint64 quantity)
{
    const QString start = typedStart.trimmed().left(40);
    if (start.isEmpty() || quantity <= 0)
        return QStringList();
    // The number of digits in the quantity sets how many trailing digits the start must have,
    // which is one more than that. For 25 tickets k is 2, so the last three characters must be
    // digits.
    const int k = int(QString::number(quantity).size());
    // At least one character has to remain in front of those digits, so "123" is refused for 25
    // tickets.
    if (start.size() <= k + 1)
        return Refusal{"S 起始號碼輸入有誤請檢查"};
    if (!isDigits(QStringView(start).right(k + 1)))
        return Refusal{"S 尾碼" + QString::number(k + 1) + "碼不為數字,請檢查"};
    // A start made of digits alone counts across its whole width; otherwise just the last k + 1
    // characters count. Five tickets from "0998" run to "1002", while from "A0998" the counting
    // part is "98", which cannot take four more, so the run is refused. "AB0098" for 25 tickets
    // keeps "AB0" and counts from "098" to "122".
    const qsizetype fixed = isDigits(start) ? 0 : start.size() - k - 1;
    const QString prefix = start.left(fixed);
    const QString counting = start.mid(fixed);
    // The last number of the run is tried beforehand. If it fits, all the smaller ones do, so the
    // results in the loop below can be used without a test.
    if (!addToDigits(counting, quantity - 1))
        return Refusal{"S 尾碼" + QString::number(counting.size()) + "碼不足產生" + QString::number(quantity) +
                       "張票券,請檢查"};
    QStringList numbers;
    numbers.reserve(quantity);
    for (qint64 i = 0; i < quantity; ++i)
        numbers += prefix + *addToDigits(counting, i);
    return numbers;
}

QStringList unissuedTickets(const Reader& db, const QStringList& numbers, const QString& type, bool byType)
{
    std::set<QString> issued;
    inChunks(numbers, [&](const std::vector<Value>& chunk) {
        Condition where = oneOf(tpubitem.tnum, chunk);
        // Where the type counts, a number issued under another type is still missing for this one.
        if (byType)
            where = where && tpubitem.ticketno == type.trimmed();
        for (const Row& row : db.rows(from(tpubitem).select({tpubitem.tnum}).where(where)))
            issued.insert(row[tpubitem.tnum]);
    });
    QStringList missing;
    // Walking the run itself, not the set, keeps the missing numbers in the order of the run.
    for (const QString& number : numbers) {
        if (!issued.contains(number))
            missing += number;
    }
    return missing;
}

Verdict checkBatchIssued(const Reader& db, const QStringList& numbers, const QString& type, bool byType)
{
    if (const QStringList missing = unissuedTickets(db, numbers, type, byType); !missing.isEmpty())
        return Refusal{"S 票卷號碼不正確，請重新確認。" + quotedNumbers(missing)};
    return {};
}

Verdict checkBatchNew(const Reader& db, const QStringList& numbers, const QStringList& onTheIssue, const QString& type,
                      bool byType)
{
    // The issue's own lines need a set of their own, because unissuedTickets looks at the ticket
    // table, where numbers on those lines may not stand yet.
    const std::set<QString> own(onTheIssue.begin(), onTheIssue.end());
    const QStringList missing = unissuedTickets(db, numbers, type, byType);
    const std::set<QString> unissued(missing.begin(), missing.end());
    for (const QString& number : numbers) {
        // Not being among the unissued numbers means that a ticket row already has this number,
        // and type where that counts.
        if (own.contains(number) || !unissued.contains(number))
            return Refusal{"S此批票券號碼已產生過"};
    }
    return {};
}

namespace {

/// What a sale takes of a ticket found: its number, kind, buyer and last valid day.
const Columns saleColumns{tpubitem.tnum, tpubitem.ticketno, tpubitem.ctmno, tpubitem.usedate};

} // namespace

PackageLookup lookUpPackage(const Reader& db, const QString& typed, PackagePurpose purpose,
                            const std::optional<Query>& ticketRead)
{
    const QString text = scannedCode(typed);
    PackageLookup found;
    if (text.isEmpty())
        return found;
    if (purpose == PackagePurpose::Sale) {
        // A number that is a ticket's never means a package. Two reads, each on its own index, go to a server in
        // one message: as one read of either number, a server could keep no plan for it and planned it anew at each
        // scan.
        const Condition unsold = isEmpty(tpubitem.salesdate);
        static const Query sold = from(tpubitem).select(saleColumns);
        // The order of the two queries matters: the ticket number stands at place 0 and the
        // package at place 1, and the test below reads the place to tell them apart.
        Reader::FirstFinding first = db.firstFinding(
            {sold.where(tpubitem.tnum == text && unsold), sold.where(tpubitem.packnum == text && unsold)});
        // The rows are tested too, so that a search without any result is not taken for a ticket
        // number.
        found.isTicketNumber = first.query == 0 && !first.rows.empty();
        found.tickets = std::move(first.rows);
        return found;
    }
    // A ticket found by its number is returned whether or not it has been collected; the test for
    // a blank collection number belongs to the package read below.
    const std::optional<Row> ticket =
        ticketRead ? db.first(ticketRead->where(isTicket({text}, false))) : findTicketByNumber(db, text);
    if (ticket) {
        found.isTicketNumber = true;
        // The shape is taken from the row, since ticketRead may have added looked-up columns that
        // the plain ticket table lacks.
        found.tickets = Rows(ticket->shape());
        found.tickets.add(*ticket);
        return found;
    }
    found.tickets =
        db.rows(from(tpubitem).where(tpubitem.packnum == text && isEmpty(tpubitem.btradeno)).orderBy({tpubitem.tnum}));
    return found;
}

Query ticketWithNames(const Reader& db, bool withUnit)
{
    // Lookups, which take the first kind and member of a code that stands twice, as the names' own reads do. On a
    // server each is a subquery of the named columns alone: a plain join would have the server set up the whole of
    // the member's wide row at each run, and sort the rows joined by every table's row id besides.
    const auto make = [](bool overTheWire, bool unit) {
        Query read = from(tpubitem);
        // On a file a lookup is added just when its table lies in the same container as the
        // tickets. Over the wire both are added.
        if (overTheWire || ticket.container() == tpubitem.container()) {
            Columns names{ticket.tickname};
            if (unit)
                names.push_back(ticket.unit);
            read = read.lookUp(names, ticket.ticketno == tpubitem.ticketno);
        }
        if (overTheWire || ctm.container() == tpubitem.container())
            read = read.lookUp({ctm.ctmname}, ctm.ctmno == tpubitem.ctmno);
        return read;
    };
    // The queries are built at the first call and reused. Their order must match the index below:
    // the server counts 2 and the unit 1, so a server read without the unit is at place 2.
    static const std::array<Query, 4> queries{make(false, false), make(false, true), make(true, false),
                                              make(true, true)};
    return queries[std::size_t(db.answersOverTheWire()) * 2 + std::size_t(withUnit)];
}

} // namespace kesta
