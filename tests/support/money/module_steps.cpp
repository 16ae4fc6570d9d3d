/*
 * Plays random desk work on a test site's database for tickets, attendances, roll calls, rentals,
 * requisitions and visits. `ModuleSteps::furnish` first inserts the tickets, slot, class, goods
 * and group lines whose codes the clerks draw; `join` then hands the clerks' methods to a
 * `RandomCashier` as named steps. A step typically reads a stored document, changes it as a screen
 * would and saves it in a transaction. It answers Stored, Refused when a rule turned it down, Idle
 * when there was nothing to work on, or Failed when a save went through that had to be refused.
 * Ticket and attendance clerks also tell the cashier of the slips they store, through `storing`,
 * `stored` and `saving`.
 */
#include "support/money/module_steps.h"

#include "attendance/rules/visits.h"

#include "bookings/rules/attendances.h"
#include "bookings/rules/bookings.h"
#include "courses/rules/roll_calls.h"
#include "framework/library/numbering.h"
#include "framework/library/setting_catalogue.h"
#include "rentals/rules/rental_slips.h"
#include "rentals/rules/rental_stock.h"
#include "requisition/rules/group_requisition.h"
#include "requisition/rules/open_lines.h"
#include "requisition/rules/picking.h"
#include "requisition/rules/requisitions.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/desk.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"

namespace kesta {

namespace {

using Result = RandomCashier::Result;

// Gives R0 to R3, since the upper bound of `bounded` is left out. With only four members, steps of
// different clerks often meet on the same one.
QString anyMember(QRandomGenerator& random)
{
    return QString("R%1").arg(random.bounded(4));
}

// True once in `chances` calls on average: `oneIn(random, 3)` draws 0, 1 or 2 and is true for 0.
// Each call takes a draw, so a call added anywhere shifts what later steps get from the same
// generator.
bool oneIn(QRandomGenerator& random, int chances)
{
    return random.bounded(chances) == 0;
}

// Reads the headers that meet `where`, draws one evenly and then reads its lines. Callers do this
// before they open their transaction, so what they hold is the document as it stood before the
// save began.
std::optional<Document> anyDocument(const Reader& db, QRandomGenerator& random, const Table& table,
                                    const Details& details, const Condition& where = Condition())
{
    const Rows headers = db.rows(from(table).where(where));
    // Must come before the draw, which needs at least one header to index. Callers turn the
    // missing document into Idle, not Refused.
    if (headers.empty())
        return std::nullopt;
    return readDocument(db, headers[random.bounded(headers.size())], details);
}

/// Runs the save in a transaction of its own, and commits it unless it was refused.
Result inTransaction(Site& site, const std::function<Verdict(Transaction&)>& save)
{
    Transaction tx(site.db());
    // A refusal returns before the commit, and so does an exception from the save. A save that has
    // no refusal to report must return a plain `Verdict()` to reach the commit.
    if (save(tx).refused())
        return Result::Refused;
    tx.commit();
    return Result::Stored;
}

} // namespace

// Pads the index to three digits, so 7 becomes N007. `furnish` stores the tickets under these same
// numbers, so an index from 0 up to, but not including, `ticketCount` names a stored ticket.
QString TicketClerk::ticketNumber(int index)
{
    return QString("N%1").arg(index, 3, 10, QChar('0'));
}

namespace {

// Both columns must be empty: a sale settled by discount alone has no money paid but is no longer
// unpaid. Editing and deleting keep to such sales, while `pay` draws from all of them.
Condition unpaidSale()
{
    return isEmpty(tsale.moneypay) && isEmpty(tsale.discount);
}

// Adds one line for the ticket to a sale or a collection. The two kinds differ in the header
// column given for line numbering and in how the rest of the line is filled.
void addTicket(const Site& site, Document& document, TicketDocument kind, const QString& number)
{
    const TicketDocumentKind& lines = ticketDocumentKind(kind);
    Row& line = appendTicketLine(document, lines, kind == TicketDocument::Sale ? tsale.imaxno : tickback.imaxno);
    // The number goes in before the branches, because both fill the line from what it already
    // holds: the lookup below finds the ticket's kind by the number on the line.
    line[lines.lineNumber] = number;
    if (kind == TicketDocument::Sale) {
        takeSaleLineDefaults(site.db(), site.settings(), line, site.today());
    } else {
        line[tbitem.tradeqty] = 1;
        line[tbitem.ticketno] = site.db().lookUp(tpubitem.ticketno, tpubitem.tnum == line[tbitem.tnum]);
    }
}

// Adds one to three tickets, since 4 is left out of the range. Numbers are drawn independently of
// each other and of what is stored, so a ticket may come twice on one document or already be on
// another. At least one line is always added, which `collect` relies on when it draws from the
// lines.
void addTickets(const Site& site, QRandomGenerator& random, Document& document, TicketDocument kind)
{
    for (int count = random.bounded(1, 4); count > 0; --count)
        addTicket(site, document, kind, TicketClerk::ticketNumber(random.bounded(TicketClerk::ticketCount)));
}

/// A new collection saved at that desk as the collections' screen saves it: tested before it takes a number, its
/// lines tidied, and the read of the tickets held elsewhere sent with its transaction's beginning, read again where
/// another desk held the lock.
Result collectAtScreen(Site& desk, QRandomGenerator& random, Document& collection)
{
    if (checkCollection(desk.db(), desk, collection).refused())
        return Result::Refused;
    // Only where numbers are typed does the clerk choose one here. Under an automatic series the
    // key is left alone, and the numbering is passed on to `saveAsRecordScreen` below.
    if (!isAutomatic(desk, numbering::ticketCollection())) {
        const auto number = screenNumber(desk, numbering::ticketCollection(), random);
        if (!number)
            return Result::Refused;
        collection.header[tickback.tbackno] = *number;
    }
    tidyLines(collection, collectionDetails());
    // The flags tell `saveCollection` that the key, the tidying and the repeats have been dealt
    // with already. The tidying is the call just above, so that call and its flag must stay
    // together.
    const auto save = [&desk](Transaction& tx, Document& document) {
        return saveCollection(tx, desk, document, collectionDetails(),
                              {.keyTested = true, .linesTidied = true, .repeatsTested = true});
    };
    return saveAsRecordScreen(desk, collection,
                              {.screen = "tickback",
                               .numbering = numbering::ticketCollection(),
                               .key = tickback.tbackno,
                               .details = collectionDetails(),
                               .readAhead = sendCollectionReadsAhead,
                               .save = save})
                   .refused()
               ? Result::Refused
               : Result::Stored;
}

/// A new document is numbered as its screen numbers it, by the series or by the clerk.
Result storeTicketDocument(Site& site, QRandomGenerator& random, Document& document, const Numbering& numbers,
                           const TextColumn& key, const std::function<Verdict(Transaction&, Document&)>& save)
{
    // Only a new document asks for a number; an edited one keeps its own.
    if (document.header.isNew()) {
        const auto number = screenNumber(site, numbers, random);
        if (!number)
            return Result::Refused;
        document.header[key] = *number;
    }
    return inTransaction(site, [&](Transaction& tx) {
        // Tested inside the transaction, because the number was chosen before it began and may
        // have been stored since. The test is limited to new headers: an edited document would
        // find its own stored number and be refused.
        if (document.header.isNew() && numberInUse(tx, numbers, document.header[key]))
            return Verdict(Refusal{"W此編號已存在檔內"});
        return save(tx, document);
    });
}

} // namespace

Result TicketClerk::sell(QRandomGenerator& random)
{
    // Reading with an empty `tsale` row gives a sale that is not yet stored, so
    // `storeTicketDocument` treats its header as new and numbers it.
    Document sale = readDocument(site_.db(), Row(tsale), saleDetails());
    startSale(site_.settings(), sale.header);
    sale.header[tsale.datadate] = site_.today();
    addTickets(site_, random, sale, TicketDocument::Sale);
    return storeTicketDocument(
        site_, random, sale, numbering::ticketSale(), tsale.tradeno,
        [this](Transaction& tx, Document& document) { return saveSale(tx, site_, document, site_.today()); });
}

Result TicketClerk::editSale(QRandomGenerator& random)
{
    std::optional<Document> sale = anyDocument(site_.db(), random, tsale, saleDetails(), unpaidSale());
    if (!sale)
        return Result::Idle;
    // Half the time a line goes first, and then one to three tickets are added, so the sale never
    // ends up without lines. The ticket just removed may be drawn again straight away, which puts
    // it back on the same sale in one save.
    if (!(*sale)[tsitem].empty() && oneIn(random, 2))
        (*sale)[tsitem].removeAt(random.bounded((*sale)[tsitem].size()));
    addTickets(site_, random, *sale, TicketDocument::Sale);
    return storeTicketDocument(
        site_, random, *sale, numbering::ticketSale(), tsale.tradeno,
        [this](Transaction& tx, Document& document) { return saveSale(tx, site_, document, site_.today()); });
}

Result TicketClerk::deleteUnpaidSale(QRandomGenerator& random)
{
    std::optional<Document> sale = anyDocument(site_.db(), random, tsale, saleDetails(), unpaidSale());
    if (!sale)
        return Result::Idle;
    Transaction tx(site_.db());
    deleteSale(tx, site_, *sale);
    tx.commit();
    return Result::Stored;
}

// Pays a random sale, whether or not it was paid before, with tenders drawn mostly without regard
// to what is due. The payment may therefore fall short, go over or be refused.
Result TicketClerk::pay(QRandomGenerator& random)
{
    std::optional<Document> sale = anyDocument(site_.db(), random, tsale, saleDetails());
    if (!sale)
        return Result::Idle;
    const Decimal due = dueOnSale(sale->header);
    TillPayment payment{.member = anyMember(random), .tenders = Row(paycharge)};
    // Whole tens from 0 up to ten below `10 * most`: `part(40)` gives 0 to 390 and `part(5)` gives
    // 0 to 40.
    const auto part = [&](int most) { return Decimal(10 * random.bounded(most)); };
    payment.tenders[paycharge.cashpay] = part(40);
    payment.tenders[paycharge.crdpay] = oneIn(random, 3) ? part(20) : Decimal();
    // The discount is held to what is due: with 30 due and 40 drawn, 30 is given.
    payment.tenders[paycharge.dispay] = oneIn(random, 4) ? std::min(part(5), due) : Decimal();
    // The cashier hears before the payment is stored, and again with the slip's number once it is.
    // After a refusal the second call is not made, so `storing` alone does not mean that a slip
    // came.
    storing();
    const Outcome<QString> paid = payTicketSale(site_, sale->header[tsale.tradeno], payment);
    if (paid.refused())
        return Result::Refused;
    stored({*paid});
    return Result::Stored;
}

Result TicketClerk::sellAtDesk(QRandomGenerator& random)
{
    // One member is drawn for the whole sale and given to both ways of adding lines and to the
    // save, so that they agree on who buys.
    const QString member = anyMember(random);
    Document sale = newDeskSale(site_.settings());
    // Half the sales get a tile line for one of the two furnished ticket kinds. A scanned ticket
    // is added in either case.
    if (oneIn(random, 2))
        addTileLine(site_.db(), site_, sale, random.bounded(2) ? "T1" : "T2", member);
    addScannedDeskTickets(site_.db(), site_, sale, ticketNumber(random.bounded(ticketCount)), member);
    sale.header[tsale.datadate] = site_.clock().today();
    // Both checks run before a number is asked for, so a sale refused here never reaches
    // `screenNumber`.
    if (checkDeskSaleNumbering(site_).refused() || checkDeskSale(site_.db(), site_, sale).refused())
        return Result::Refused;
    return storeTicketDocument(site_, random, sale, numbering::ticketSale(), tsale.tradeno,
                               [this, member](Transaction& tx, Document& document) {
                                   return saveDeskSale(tx, site_, document, member, site_.decimals());
                               });
}

Result TicketClerk::collectAtDesk(QRandomGenerator& random)
{
    std::vector<TicketRef> entries;
    for (int count = random.bounded(1, 4); count > 0; --count)
        entries.push_back({ticketNumber(random.bounded(ticketCount))});
    // Up to three numbers are entered, perhaps with repeats, and only the tickets that come back
    // go on the collection. If none do, there is nothing to collect and the step is Idle, which is
    // not the same as a refused save.
    const Rows tickets = collectableTickets(site_.db(), site_.settings(), entries, site_.today());
    if (tickets.empty())
        return Result::Idle;
    Document collection =
        deskCollection(tickets, {.date = site_.today(), .collector = "S1", .member = "R1", .equipment = "G1"});
    return storeTicketDocument(
        site_, random, collection, numbering::ticketCollection(), tickback.tbackno,
        [this](Transaction& tx, Document& document) { return saveCollection(tx, site_, document); });
}

Result TicketClerk::collect(QRandomGenerator& random)
{
    Document collection = newCollection(site_.today());
    addTickets(site_, random, collection, TicketDocument::Collection);
    // Without a second desk the test stops before `oneIn`, so no draw is taken. A run with a
    // second desk therefore follows another sequence from the same seed.
    if (!otherDesk || !oneIn(random, 3))
        return collectAtScreen(site_, random, collection);
    // The other desk holds the writer lock as the save begins, and collects one of the same tickets while the save
    // waits for it: the save must find that ticket held, though it sent its read ahead before.
    otherDesk->settings() = site_.settings();
    Document there = newCollection(site_.today());
    // The other desk's collection has a single line, for a ticket drawn from this desk's own
    // lines, so the two saves are sure to compete for it.
    addTicket(*otherDesk, there, TicketDocument::Collection,
              collection[tbitem][random.bounded(collection[tbitem].size())][tbitem.tnum]);
    Result here = Result::Refused;
    Result other = Result::Refused;
    try {
        waitedForOtherDesk += whileOtherDeskHolds(
            site_, *otherDesk, [&] { other = collectAtScreen(*otherDesk, random, there); },
            [&] { here = collectAtScreen(site_, random, collection); });
    } catch (const WriteError&) {
        // A write error is passed over only when the other desk has stored its collection. `here`
        // then still holds its starting value of Refused, and the step counts as Stored because of
        // the other desk. In any other case the error goes on to the caller.
        if (other != Result::Stored)
            throw;
    }
    // One stored collection is enough for Stored, whichever desk saved it, because the database
    // has changed.
    return here == Result::Stored || other == Result::Stored ? Result::Stored : Result::Refused;
}

Result TicketClerk::deleteCollection(QRandomGenerator& random)
{
    std::optional<Document> collection = anyDocument(site_.db(), random, tickback, collectionDetails());
    if (!collection)
        return Result::Idle;
    Transaction tx(site_.db());
    // The qualifier is needed: inside the class the plain name finds the member
    // `deleteCollection`, which takes a random generator and hides the free function.
    kesta::deleteCollection(tx, site_, *collection);
    tx.commit();
    return Result::Stored;
}

Result VisitClerk::scan(QRandomGenerator& random)
{
    // Drawn once, outside the lambda, so that when two desks scan at the same time they scan the
    // same member.
    const QString member = anyMember(random);
    // The back office's desk reads the member whole, to show her; the kiosk reads what admitting her asks.
    const auto scanAt = [&](Site& desk, EntryDesk at) {
        std::optional<Row> read;
        const auto done = togglevisit(
            desk, {.member = member, .desk = at, .admission = &read, .wholeMember = at == EntryDesk::BackOffice});
        return done.refused() ? Result::Refused : Result::Stored;
    };
    const EntryDesk here = oneIn(random, 2) ? EntryDesk::Kiosk : EntryDesk::BackOffice;
    if (!otherDesk || !oneIn(random, 3))
        return scanAt(site_, here);
    // Copied again before each clash, so that both desks work under the same settings even if this
    // site's have changed since the last one.
    otherDesk->settings() = site_.settings();
    Result scanned = Result::Refused;
    Result there = Result::Refused;
    // The other desk scans at the kiosk while it holds the lock, and this desk's scan has to
    // reckon with the visit stored there. The sum counts how often this desk really waited.
    waitedForOtherDesk += whileOtherDeskHolds(
        site_, *otherDesk, [&] { there = scanAt(*otherDesk, EntryDesk::Kiosk); },
        [&] { scanned = scanAt(site_, here); });
    return scanned == Result::Stored || there == Result::Stored ? Result::Stored : Result::Refused;
}

namespace {

// Adds no line, one or two. Amounts are whole tens from 10 to 790, and the date is today or
// tomorrow. An attendance may thus be saved with nothing to charge.
void addAttendanceLines(const Site& site, QRandomGenerator& random, Document& attendance)
{
    for (int count = random.bounded(0, 3); count > 0; --count) {
        Row& line = attendance[initem].add();
        // One line in five has no item but still carries an amount; the others name F0 or F1.
        line[initem.itemno] = oneIn(random, 5) ? QString() : QString("F%1").arg(random.bounded(2));
        line[initem.amount] = 10 * random.bounded(1, 80);
        line[initem.exdate] = site.today().addDays(random.bounded(2));
    }
}

} // namespace

Result AttendanceClerk::add(QRandomGenerator& random)
{
    Document attendance = readDocument(site_.db(), Row(inclass), attendanceDetails());
    attendance.header[inclass.ctmno] = anyMember(random);
    attendance.header[inclass.datadate] = site_.today();
    addAttendanceLines(site_, random, attendance);
    // The date must be in the header by now, because it is handed to the numbering together with
    // the series.
    const auto number = screenNumber(site_, numbering::bookedAttendance(), random, attendance.header[inclass.datadate]);
    if (!number)
        return Result::Refused;
    attendance.header[inclass.tradeno] = *number;
    return store(attendance);
}

// Changes any stored attendance, paid or not, unlike the edit of a ticket sale. The header keeps
// its number, so `store` skips the test for a number in use.
Result AttendanceClerk::edit(QRandomGenerator& random)
{
    std::optional<Document> attendance = anyDocument(site_.db(), random, inclass, attendanceDetails());
    if (!attendance)
        return Result::Idle;
    Rows& lines = (*attendance)[initem];
    if (!lines.empty() && oneIn(random, 2))
        lines[random.bounded(lines.size())][initem.amount] = 10 * random.bounded(1, 80);
    addAttendanceLines(site_, random, *attendance);
    return store(*attendance);
}

Result AttendanceClerk::pay(QRandomGenerator& random)
{
    std::optional<Document> attendance = anyDocument(site_.db(), random, inclass, attendanceDetails());
    if (!attendance)
        return Result::Idle;
    Row tenders(paycharge);
    tenders[paycharge.cashpay] = 10 * random.bounded(60);
    tenders[paycharge.checkpay] = oneIn(random, 4) ? 10 * random.bounded(20) : 0;
    tenders[paycharge.dispay] = oneIn(random, 5) ? 10 * random.bounded(3) : 0;
    // Told before the checkout, as in the ticket clerk's `pay`; `stored` follows with the
    // payment's number only if the checkout was not refused.
    storing();
    const auto paid = payAttendance(site_, attendance->header[inclass.tradeno], tenders);
    if (paid.refused())
        return Result::Refused;
    stored({paid->payment});
    return Result::Stored;
}

// Saves a new or an edited attendance for `add`, `edit` and `checkInTwice`. It tidies the caller's
// document in place, gives it a charge slip number, stores it, and tells the cashier what became
// of the slip before the transaction commits.
Result AttendanceClerk::store(Document& attendance)
{
    tidyLines(attendance, attendanceDetails());
    // The screen charges the lines under a slip of the series, and refuses where charge numbers are typed.
    if (checkAttendanceNumbering(site_).refused())
        return Result::Refused;
    return inTransaction(site_, [&](Transaction& tx) {
        if (attendance.header.isNew() &&
            numberInUse(tx, numbering::bookedAttendance(), attendance.header[inclass.tradeno]))
            return Verdict(Refusal{"W此編號已存在檔內"});
        // Comes before the slip is looked up, because the lookup goes by the number that the
        // header holds after this call.
        if (const Verdict numbered = numberChargeSlip(tx, site_, attendance); numbered.refused())
            return numbered;
        // The charge slip follows the attendance, and may be one that other saves have told of.
        const QString number = attendance.header[inclass.gtradeno];
        // Read before the save, so that a slip which the save removes can still be reported with
        // its old header.
        const auto before = tx.find(charge.tradeno, number);
        const Verdict verdict = storeAttendance(tx, attendance);
        if (verdict.refused())
            return verdict;
        // The slip's number is read from the header again, not from the copy taken before the
        // save. If the save leaves no such slip, this call is skipped.
        if (const auto after = tx.find(charge.tradeno, attendance.header[inclass.gtradeno]))
            saving(tx, *after, false);
        // A slip that was there before and can no longer be read was deleted by the save, and is
        // reported as such. For example, when an attendance loses its last charged line and its
        // slip goes with it, only this call is made.
        if (before && !tx.reread(*before))
            saving(tx, *before, true);
        return verdict;
    });
}

namespace {

/// A booking not yet attended, perhaps another desk's, or else a new quick booking for today.
std::optional<QString> bookingToAttend(const Site& site, QRandomGenerator& random)
{
    // Two times in three an unattended booking is looked for, among at most eight. If there is
    // none, the code falls through to a new booking, so this step does not depend on earlier ones.
    if (!oneIn(random, 3)) {
        const Rows open = site.db().rows(from(boclass).where(isEmpty(boclass.intradeno)).limit(8));
        if (!open.empty())
            return open[random.bounded(open.size())][boclass.tradeno];
    }
    Row inputs(boclass);
    inputs[boclass.ctmno] = anyMember(random);
    inputs[boclass.bodate] = site.today();
    // The slot must be one that `furnish` has stored in `timesec`.
    inputs[boclass.tsecno] = AttendanceClerk::slot;
    const Outcome<QString> number = storeQuickBooking(site, inputs);
    return number.refused() ? std::nullopt : std::optional(*number);
}

/// The attendance that the board's check-in opens for the booking, filled in as a desk does.
std::optional<Document> attendanceOfBooking(const Site& site, QRandomGenerator& random, const QString& booking)
{
    const Outcome<Row> stored = bookingToCheckIn(site.db(), booking);
    if (stored.refused())
        return std::nullopt;
    Document attendance = readDocument(site.db(), Row(inclass), attendanceDetails());
    Row& header = attendance.header;
    header[inclass.ctmno] = (*stored)[boclass.ctmno];
    // The booking's number is set before `takeBooking`, which is given only the database and this
    // header and so has no other way to know the booking.
    header[inclass.btradeno] = booking;
    header[inclass.datadate] = site.today();
    // Half the time the booking is also taken into the header. If that is refused, the check-in
    // cannot be opened and there is no attendance to save.
    if (oneIn(random, 2) && takeBooking(site.db(), header).refused())
        return std::nullopt;
    addAttendanceLines(site, random, attendance);
    const auto number = screenNumber(site, numbering::bookedAttendance(), random, header[inclass.datadate]);
    if (!number)
        return std::nullopt;
    header[inclass.tradeno] = *number;
    return attendance;
}

} // namespace

Result AttendanceClerk::checkInTwice(QRandomGenerator& random)
{
    const auto booking = bookingToAttend(site_, random);
    if (!booking)
        return Result::Refused;
    // Both desks open the check-in before either saves; the second save must find the booking attended.
    std::optional<Document> first = attendanceOfBooking(site_, random, *booking);
    std::optional<Document> second = attendanceOfBooking(site_, random, *booking);
    if (!first || !second)
        return Result::Refused;
    const Result stored = store(*first);
    // If the first save did not go through, the booking is still open and a second save would
    // prove nothing, so the first result is returned.
    if (stored != Result::Stored)
        return stored;
    // The results are turned round: a refused second save is the right outcome and counts as
    // Stored, because the first attendance is in. A second save that goes through means that one
    // booking was attended twice, and gives Failed.
    return store(*second) == Result::Refused ? Result::Stored : Result::Failed;
}

namespace {

/// Ticks a line present, or leaves it otherwise marked, and now and then makes its lesson a gift.
void markAtRandom(QRandomGenerator& random, Row& line)
{
    // A third of the calls leave `inmark2` at 0 and set `inmark4` in its place, so no line ends
    // without a mark. The gift mark is drawn separately, so an absent student's lesson may be a
    // gift too.
    line[ccitem.inmark2] = oneIn(random, 3) ? 0 : 1;
    if (line[ccitem.inmark2] == 0)
        line[ccitem.inmark4] = 1;
    line[ccitem.sendmk] = oneIn(random, 4) ? 1 : 0;
}

} // namespace

Result RollCallClerk::take(QRandomGenerator& random)
{
    Document rollCall = readDocument(site_.db(), Row(ccall), rollCallDetails());
    Row& header = rollCall.header;
    header[ccall.sclassno] = classNumber;
    header[ccall.datadate] = site_.today();
    // The class number is set first, because the class is taken by it; the students are loaded
    // only after the header is filled.
    takeClassOfRollCall(site_.db(), header);
    loadStudents(site_.db(), rollCall);
    for (Row& line : rollCall[ccitem])
        markAtRandom(random, line);
    header[ccall.okmark] = oneIn(random, 8) ? 1 : 0;
    const auto number = screenNumber(site_, numbering::rollCall(), random);
    if (!number)
        return Result::Refused;
    header[ccall.tradeno] = *number;
    tidyLines(rollCall, rollCallDetails());
    // Counted last, when marks and lines are settled, so that the header agrees with the lines
    // about to be stored.
    countHeads(rollCall);
    return inTransaction(site_, [&](Transaction& tx) {
        if (numberInUse(tx, numbering::rollCall(), header[ccall.tradeno]))
            return Verdict(Refusal{"W此編號已存在檔內"});
        // This store has no verdict to pass on, so a plain one ends the lambda. The refusal above
        // is wrapped in `Verdict` because the return statements of such a lambda must share one
        // type.
        storeRollCall(tx, site_.settings(), rollCall);
        return Verdict();
    });
}

Result RollCallClerk::edit(QRandomGenerator& random)
{
    std::optional<Document> rollCall = anyDocument(site_.db(), random, ccall, rollCallDetails());
    if (!rollCall)
        return Result::Idle;
    Rows& lines = (*rollCall)[ccitem];
    for (Row& line : lines) {
        if (oneIn(random, 3))
            markAtRandom(random, line);
    }
    if (!lines.empty() && oneIn(random, 4))
        lines.removeAt(random.bounded(lines.size()));
    if (oneIn(random, 4))
        loadStudents(site_.db(), *rollCall); // a student twice, or one who has joined since
    tidyLines(*rollCall, rollCallDetails());
    // Marks, removed lines and students loaded again all change the count, so it is made afresh
    // before the save.
    countHeads(*rollCall);
    return inTransaction(site_, [&](Transaction& tx) {
        storeRollCall(tx, site_.settings(), *rollCall);
        return Verdict();
    });
}

Result RollCallClerk::erase(QRandomGenerator& random)
{
    std::optional<Document> rollCall = anyDocument(site_.db(), random, ccall, rollCallDetails());
    if (!rollCall)
        return Result::Idle;
    // The whole document goes in, lines included, as it was read before the transaction.
    return inTransaction(site_, [&](Transaction& tx) {
        eraseRollCall(tx, site_.settings(), *rollCall);
        return Verdict();
    });
}

Result RollCallClerk::atDesk(QRandomGenerator& random)
{
    const Rows registrations = site_.db().rows(from(classreg).where(classreg.sclassno == classNumber));
    // `furnish` adds the class but no registration of its own for it, so this step stays Idle
    // until one has been stored.
    if (registrations.empty())
        return Result::Idle;
    DeskRollCall desk{.registration = registrations[random.bounded(registrations.size())],
                      .date = site_.today(),
                      .lessons = {.paid = random.bounded(3), .gift = random.bounded(2)}};
    // The two marks are always opposites, with three in four present. The lessons are drawn apart
    // from them: none to two paid and at most one gift, so a present student may also have no
    // lesson to count.
    desk.present = !oneIn(random, 4);
    desk.absent = !desk.present;
    // Checked before a number is asked for. The store in the transaction returns a verdict too,
    // and can still refuse.
    if (checkDeskRollCall(site_, desk, true).refused())
        return Result::Refused;
    const auto number = deskNumber(site_, numbering::rollCall());
    if (!number)
        return Result::Refused;
    return inTransaction(site_,
                         [&](Transaction& tx) { return storeDeskRollCall(tx, site_.settings(), desk, *number); });
}

QString RentalClerk::goodsCode(int index)
{
    return QString("G%1").arg(index);
}

namespace {

QString anyStore(QRandomGenerator& random)
{
    return oneIn(random, 2) ? "S1" : "S2";
}

} // namespace

Result RentalClerk::lendOnBoard(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    const auto number = screenNumber(site_, numbering::rental(), random);
    if (!number)
        return Result::Refused;
    const OneItem rental{.number = *number,
                         .item = goodsCode(random.bounded(goodsCount)),
                         .member = anyMember(random),
                         .store = anyStore(random),
                         .date = site_.today(),
                         .due = site_.today().addDays(7)};
    return inTransaction(site_, [&](Transaction& tx) { return lendOneItem(tx, rental); });
}

Result RentalClerk::takeBackOnBoard(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    // Goods count as lent while they name a rental slip. The member and the slip are then taken
    // from the goods' own row, so the return matches the loan; only the store is drawn anew and
    // may differ from the one that lent.
    const Rows lent = site_.db().rows(from(goods).where(!isEmpty(goods.btradeno)));
    if (lent.empty())
        return Result::Idle;
    const Row& item = lent[random.bounded(lent.size())];
    const auto number = screenNumber(site_, numbering::rentalReturn(), random);
    if (!number)
        return Result::Refused;
    const OneItem itemReturn{.number = *number,
                             .item = item[goods.goodno],
                             .member = item[goods.ctmno],
                             .rentalSlip = item[goods.btradeno],
                             .store = anyStore(random),
                             .date = site_.today()};
    return inTransaction(site_, [&](Transaction& tx) { return takeBackOneItem(tx, itemReturn); });
}

// Rents one to three lines of one or two pieces each. The same goods may be drawn for several
// lines of one slip.
Result RentalClerk::rent(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    Document slip = readDocument(site_.db(), Row(borrow), rentalDetails());
    Row& header = slip.header;
    header[borrow.tradedate] = site_.today();
    header[borrow.pretdate] = site_.today().addDays(7);
    header[borrow.ctmno] = anyMember(random);
    header[borrow.stno] = anyStore(random);
    for (int count = random.bounded(1, 4); count > 0; --count) {
        Row& line = slip[britem].add();
        line[britem.goodno] = goodsCode(random.bounded(goodsCount));
        line[britem.tradeqty] = random.bounded(1, 3);
    }
    // Now and then the slip takes the number of a deleted rental that a return still names, so
    // that a new rental meets returns stored before it. Otherwise the number comes as the screen
    // gives it.
    auto number = deletedNumber();
    if (!number)
        number = screenNumber(site_, numbering::rental(), random);
    if (!number)
        return Result::Refused;
    header[borrow.tradeno] = *number;
    tidyLines(slip, rentalDetails());
    givePermanentNumbers(slip, rentalDetails());
    return inTransaction(site_, [&](Transaction& tx) {
        // A typed number that another desk has given meanwhile is refused.
        if (const Verdict fresh = checkNewNumber(tx, borrow.tradeno, *number); fresh.refused())
            return fresh;
        saveRental(tx, slip);
        return Verdict();
    });
}

Result RentalClerk::editRental(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    std::optional<Document> slip = anyDocument(site_.db(), random, borrow, rentalDetails());
    if (!slip)
        return Result::Idle;
    Rows& lines = (*slip)[britem];
    if (!lines.empty() && oneIn(random, 2)) {
        Row& line = lines[random.bounded(lines.size())];
        // The quantity never falls below what has come back: with 2 returned and 1 drawn it
        // becomes 2.
        line[britem.tradeqty] = std::max(line[britem.retqty], Decimal(random.bounded(1, 4)));
    }
    if (oneIn(random, 3)) {
        Row& line = lines.add();
        line[britem.goodno] = goodsCode(random.bounded(goodsCount));
        line[britem.tradeqty] = 1;
    }
    if (oneIn(random, 4))
        slip->header[borrow.stno] = anyStore(random);
    // Also a line that something was returned on.
    if (!lines.empty() && oneIn(random, 4))
        lines.removeAt(random.bounded(lines.size()));
    // Runs after the removal, on the lines that remain, and before they are tidied and numbered.
    giveOtherGoods(lines);
    tidyLines(*slip, rentalDetails());
    givePermanentNumbers(*slip, rentalDetails());
    return inTransaction(site_, [&](Transaction& tx) {
        kesta::saveRental(tx, *slip);
        return Verdict();
    });
}

Result RentalClerk::takeBack(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    // Lists the open lines of all rentals together. Drawing one and taking its rental makes a
    // rental with three open lines three times as likely as one with a single line.
    const Rows open = site_.db().rows(from(britem).where(britem.tradeqty > britem.retqty));
    if (open.empty())
        return Result::Idle;
    const QString rental = open[random.bounded(open.size())][britem.tradeno];
    Document slip = readDocument(site_.db(), Row(retbor), returnDetails());
    Row& header = slip.header;
    header[retbor.otradeno] = rental;
    header[retbor.pretdate] = site_.today();
    header[retbor.ctmno] = site_.db().lookUp(borrow.ctmno, borrow.tradeno == rental);
    header[retbor.stno] = anyStore(random);
    for (const Row& lent : open) {
        // Skips other rentals' lines and about a third of this rental's own, so part of a slip may
        // stay out. The return may even have no lines at this point.
        if (lent[britem.tradeno] != rental || oneIn(random, 3))
            continue;
        Row& line = slip[retitem].add();
        line[retitem.goodno] = lent[britem.goodno];
        // Ties the return line to its rental line. Goods alone would not do, since one rental may
        // have the same goods on several lines.
        line[retitem.bpkno] = lent[britem.pkno];
        line[retitem.tradeqty] = lent[britem.tradeqty];
        // Half the time the whole open quantity comes back, otherwise a single piece, which leaves
        // the line open if more was out.
        line[retitem.returqty] = oneIn(random, 2) ? openRentalQuantity(lent) : Decimal(1);
    }
    typeReturnLine(slip);
    const auto number = screenNumber(site_, numbering::rentalReturn(), random);
    if (!number)
        return Result::Refused;
    header[retbor.tradeno] = *number;
    tidyLines(slip, returnDetails());
    // The rental, or a line of it, may have been deleted at another desk since its lines were brought in.
    return inTransaction(site_, [&](Transaction& tx) {
        if (numberInUse(tx, numbering::rentalReturn(), header[retbor.tradeno]))
            return Verdict(Refusal{"W此編號已存在檔內"});
        saveReturn(tx, slip);
        return Verdict();
    });
}

Result RentalClerk::editReturn(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    std::optional<Document> slip = anyDocument(site_.db(), random, retbor, returnDetails());
    if (!slip)
        return Result::Idle;
    Rows& lines = (*slip)[retitem];
    if (!lines.empty() && oneIn(random, 2))
        lines[random.bounded(lines.size())][retitem.returqty] = 1;
    if (!lines.empty() && oneIn(random, 3))
        lines.removeAt(random.bounded(lines.size()));
    typeReturnLine(*slip);
    tidyLines(*slip, returnDetails());
    return inTransaction(site_, [&](Transaction& tx) {
        saveReturn(tx, *slip);
        return Verdict();
    });
}

Result RentalClerk::deleteRental(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    // Any rental may go, including one with returns. `deletedNumber` later looks for returns that
    // still name a rental no longer stored.
    std::optional<Document> slip = anyDocument(site_.db(), random, borrow, rentalDetails());
    if (!slip)
        return Result::Idle;
    return inTransaction(site_, [&](Transaction& tx) {
        kesta::deleteRental(tx, *slip);
        return Verdict();
    });
}

// Takes one value from the shared generator on the first call, as a seed, and gives the clerk's
// own generator from then on. A change to the draws of the rental steps therefore leaves the other
// clerks' sequence alone, while a run still repeats from the same shared seed. Each public rental
// step calls this first, because the helpers below use `ownDraws_` directly and rely on its being
// seeded.
QRandomGenerator& RentalClerk::draws(QRandomGenerator& shared)
{
    if (!seeded_) {
        ownDraws_.seed(shared.generate());
        seeded_ = true;
    }
    return ownDraws_;
}

// One time in three adds a line as if typed by hand: it names goods but no rental line, because
// `bpkno` is left unset. The goods need not be on the rental at all.
void RentalClerk::typeReturnLine(Document& itemReturn)
{
    QRandomGenerator& random = ownDraws_;
    if (!oneIn(random, 3))
        return;
    Row& line = itemReturn[retitem].add();
    line[retitem.goodno] = goodsCode(random.bounded(goodsCount));
    line[retitem.returqty] = 1;
}

// One time in six, changes the goods of a line and nothing else. The line keeps its `pkno`, so
// return lines tied to it by `bpkno` are still tied when the rental is saved. The same goods may
// be drawn again, and then nothing changes.
void RentalClerk::giveOtherGoods(Rows& rentalLines)
{
    QRandomGenerator& random = ownDraws_;
    if (!rentalLines.empty() && oneIn(random, 6))
        rentalLines[random.bounded(rentalLines.size())][britem.goodno] = goodsCode(random.bounded(goodsCount));
}

std::optional<QString> RentalClerk::deletedNumber()
{
    QRandomGenerator& random = ownDraws_;
    if (!oneIn(random, 3))
        return std::nullopt;
    // Finds returns that name a rental which `borrow` no longer holds. Returns that name no rental
    // are left out first, since an empty number is no use for a new slip.
    const Rows named = site_.db().rows(from(retbor).where(
        !isEmpty(retbor.otradeno) && !oneOf(retbor.otradeno, from(borrow).select({borrow.tradeno}))));
    if (named.empty())
        return std::nullopt;
    return named[random.bounded(named.size())][retbor.otradeno];
}

Result RentalClerk::deleteReturn(QRandomGenerator& shared)
{
    QRandomGenerator& random = draws(shared);
    std::optional<Document> slip = anyDocument(site_.db(), random, retbor, returnDetails());
    if (!slip)
        return Result::Idle;
    return inTransaction(site_, [&](Transaction& tx) {
        // Qualified for the same reason as the other deletions: the member of the same name would
        // hide the free function.
        kesta::deleteReturn(tx, *slip);
        return Verdict();
    });
}

Result RequisitionClerk::request(QRandomGenerator& random)
{
    return requestGroupGoods(site_, anyMember(random), group).refused() ? Result::Refused : Result::Stored;
}

Result RequisitionClerk::pick(QRandomGenerator& random)
{
    const QString member = anyMember(random);
    Rows listed = listOpenLines(site_.db(), {.member = member});
    // Marks about two rows in three as chosen. All the listed rows are handed on, chosen or not,
    // and the list may be empty or have nothing chosen.
    for (Row& row : listed)
        row[chosen] = oneIn(random, 3) ? 0 : 1;
    return pickAtDesk(site_, member, listed).refused() ? Result::Refused : Result::Stored;
}

Result RequisitionClerk::editPicking(QRandomGenerator& random)
{
    std::optional<Document> slip = anyDocument(site_.db(), random, gmop, pickingDetails());
    if (!slip)
        return Result::Idle;
    Rows& lines = (*slip)[gmopi];
    // The new quantity is 1 to 3 whatever was asked for or picked before, so the requisition lines
    // it draws on may have to move up or down.
    if (!lines.empty() && oneIn(random, 2))
        lines[random.bounded(lines.size())][gmopi.tradeqty] = random.bounded(1, 3);
    if (!lines.empty() && oneIn(random, 3))
        lines.removeAt(random.bounded(lines.size()));
    tidyLines(*slip, pickingDetails());
    // Added up after the edits and the tidying, so that the slip's totals are those of the lines
    // being saved.
    addUpPicking(*slip, site_.decimals().amount);
    return inTransaction(site_, [&](Transaction& tx) {
        savePickingSlip(tx, *slip);
        return Verdict();
    });
}

Result RequisitionClerk::deletePicking(QRandomGenerator& random)
{
    std::optional<Document> slip = anyDocument(site_.db(), random, gmop, pickingDetails());
    if (!slip)
        return Result::Idle;
    return inTransaction(site_, [&](Transaction& tx) {
        deletePickingSlip(tx, *slip);
        return Verdict();
    });
}

// Stores what the clerks draw from, on top of the cashier's own furnishing, which must come first.
// All the rows below go in with one transaction. Codes come from the clerks' own functions and
// constants, so that what is stored and what is drawn cannot drift apart.
void ModuleSteps::furnish(Database& db)
{
    RandomCashier::furnish(db);
    Transaction tx(db);
    // Builds a row from pairs of column and value and inserts it. Columns are passed by address,
    // and must belong to the table given.
    const auto add = [&](const Table& table, const std::vector<std::pair<const Column*, Value>>& values) {
        Row row(table);
        for (const auto& [column, value] : values)
            row.set(*column, value);
        tx.insert(row);
    };
    add(ticket, {{&ticket.ticketno, "T1"}, {&ticket.listprice, 150}, {&ticket.vipprice, 120}, {&ticket.itemno, "F0"}});
    // T2 has no member price and no item of its own, unlike T1, so sales meet both a full and a
    // sparse ticket kind.
    add(ticket, {{&ticket.ticketno, "T2"}, {&ticket.listprice, 80}});
    // Indexes divisible by 3 become T2 and the rest T1: N000 and N003 are T2, while N001 and N002
    // are T1.
    for (int index = 0; index < TicketClerk::ticketCount; ++index)
        add(tpubitem, {{&tpubitem.pubno, "P1"},
                       {&tpubitem.tnum, TicketClerk::ticketNumber(index)},
                       {&tpubitem.ticketno, index % 3 ? "T1" : "T2"},
                       {&tpubitem.tradeqty, 1}});
    add(timesec, {{&timesec.tsecno, AttendanceClerk::slot}, {&timesec.begsec, "09:00"}, {&timesec.endsec, "10:00"}});
    add(sclass, {{&sclass.sclassno, RollCallClerk::classNumber}, {&sclass.stype, ClassStatus::Registering}});
    // Each of the goods starts with the same stock. `rentalFaults` reckons from one starting
    // figure for all of them, so it must be given this one.
    for (int index = 0; index < RentalClerk::goodsCount; ++index)
        add(goods, {{&goods.goodno, RentalClerk::goodsCode(index)}, {&goods.quantity, RentalClerk::startingStock}});
    // Gives the group two lines: H1 with quantity 2 at 50, and H2 with quantity 3 at 100.
    for (int line = 1; line <= 2; ++line)
        add(ctmgpitemg, {{&ctmgpitemg.groupno, RequisitionClerk::group},
                         {&ctmgpitemg.line_no, line},
                         {&ctmgpitemg.goodno, QString("H%1").arg(line)},
                         {&ctmgpitemg.tradeqty, line + 1},
                         {&ctmgpitemg.saleprice, 50 * line}});
    tx.commit();
}

ModuleSteps::ModuleSteps(Site& site)
    : tickets(site), attendances(site), rollCalls(site), rentals(site), requisitions(site), visits(site)
{
    // Set on the site itself, so the clerks work under them, and the second desk gets them when a
    // clerk copies the settings over.
    site.settings().set(setting::ticketSaleItem, "F1");
    site.settings().set(setting::ticketOnAccountItem, "F0");
}

// Ties the clerks to the cashier. The functions set here hold references both ways, so the cashier
// and this object must both outlive the run and stay where they are. Steps are appended, so
// joining the same cashier twice would list them twice.
void ModuleSteps::join(RandomCashier& cashier)
{
    cashier.registers = true;
    cashier.sellsTickets = true;
    cashier.foreignSources = {"票券", "票卷", "上課報到"};
    // Picks out the charge lines on slips that an attendance names. The condition is a query, so
    // it also covers attendances stored after this call.
    cashier.foreignChargeLines = oneOf(chargei.tradeno, from(inclass).select({inclass.gtradeno}));
    const SlipsStored tell = [&cashier](const QStringList& numbers) { cashier.afterBatch(numbers); };
    const SlipsStoring telling = [&cashier] { cashier.beforeBatch(); };
    // Only the ticket and attendance clerks report to the cashier; the other clerks have no such
    // calls.
    tickets.storing = attendances.storing = telling;
    tickets.stored = attendances.stored = tell;
    attendances.saving = [&cashier](const Reader& tx, const Row& header, bool deleting) {
        // An attendance charges its lines anew, paid or not, as a charge slip that is edited does.
        for (const Row& line : tx.rows(from(chargei).where(chargei.tradeno == header[charge.tradeno])))
            cashier.mayCreditPast(keyOfChargeLine(line));
        cashier.beforeCommit(tx, header, deleting);
    };

    // Turns a clerk and one of its methods into a plain function of the generator. The clerk is
    // held by reference, so its state, such as the rental clerk's own generator, carries over from
    // step to step.
    const auto as = [](auto& clerk, Result (std::remove_reference_t<decltype(clerk)>::*run)(QRandomGenerator&)) {
        return [&clerk, run](QRandomGenerator& random) { return (clerk.*run)(random); };
    };
    // Each step has a name, a number and the function to run. A new clerk method is played only
    // once it is listed here.
    const std::vector<RandomCashier::Extra> steps{
        {"sell tickets", 2, as(tickets, &TicketClerk::sell)},
        {"edit ticket sale", 1, as(tickets, &TicketClerk::editSale)},
        {"delete ticket sale", 1, as(tickets, &TicketClerk::deleteUnpaidSale)},
        {"pay tickets", 2, as(tickets, &TicketClerk::pay)},
        {"sell at the desk", 1, as(tickets, &TicketClerk::sellAtDesk)},
        {"collect tickets", 1, as(tickets, &TicketClerk::collect)},
        {"collect at the desk", 1, as(tickets, &TicketClerk::collectAtDesk)},
        {"delete collection", 1, as(tickets, &TicketClerk::deleteCollection)},
        {"add attendance", 2, as(attendances, &AttendanceClerk::add)},
        {"edit attendance", 1, as(attendances, &AttendanceClerk::edit)},
        {"check out attendance", 2, as(attendances, &AttendanceClerk::pay)},
        {"check in twice", 1, as(attendances, &AttendanceClerk::checkInTwice)},
        {"roll call", 2, as(rollCalls, &RollCallClerk::take)},
        {"edit roll call", 1, as(rollCalls, &RollCallClerk::edit)},
        {"delete roll call", 1, as(rollCalls, &RollCallClerk::erase)},
        {"lesson at the desk", 1, as(rollCalls, &RollCallClerk::atDesk)},
        {"visit", 1, as(visits, &VisitClerk::scan)},
        {"lend on the board", 1, as(rentals, &RentalClerk::lendOnBoard)},
        {"take back on the board", 1, as(rentals, &RentalClerk::takeBackOnBoard)},
        {"rent", 1, as(rentals, &RentalClerk::rent)},
        {"edit rental", 1, as(rentals, &RentalClerk::editRental)},
        {"return", 1, as(rentals, &RentalClerk::takeBack)},
        {"edit return", 1, as(rentals, &RentalClerk::editReturn)},
        {"delete rental", 1, as(rentals, &RentalClerk::deleteRental)},
        {"delete return", 1, as(rentals, &RentalClerk::deleteReturn)},
        {"request goods", 1, as(requisitions, &RequisitionClerk::request)},
        {"pick goods", 1, as(requisitions, &RequisitionClerk::pick)},
        {"edit picking", 1, as(requisitions, &RequisitionClerk::editPicking)},
        {"delete picking", 1, as(requisitions, &RequisitionClerk::deletePicking)},
    };
    cashier.extras.insert(cashier.extras.end(), steps.begin(), steps.end());
}

} // namespace kesta
