/*
 * Cross-checks counts and links that the site's tables keep in two places: tickets against
 * document lines, attendance against charge slips and bookings, lesson counts against roll calls,
 * stock against rentals, picked quantities and visits. Each check works one side out afresh from
 * the detail rows and returns a text for every disagreement, so an empty list means that it found
 * none. The checks only read and share no state, so they may run in any order, and `moduleFaults`
 * joins them all. `moduleSnapshot` judges nothing: it turns whole tables into text, so that two
 * moments can be compared.
 */
#include "support/money/module_checks.h"

#include "schema/schema.h"
#include "support/money/module_steps.h"
#include "tickets/rules/ticket_rules.h"

#include <map>

namespace kesta {

// Checks the link from both ends, separately for each kind of document: a stamped ticket must
// stand on a line of the document it names, and a ticket number may not be on lines of two
// documents of that kind.
QStringList ticketFaults(const Reader& db)
{
    QStringList faults;
    for (const TicketDocument kind : {TicketDocument::TakeOut, TicketDocument::Sale, TicketDocument::Collection}) {
        const TicketDocumentKind& document = ticketDocumentKind(kind);
        for (const Row& ticket : db.rows(from(tpubitem).where(!isEmpty(document.stampNumber)))) {
            // Both parts must match on one line: the document alone could exist without this
            // ticket, and the ticket could be on another document.
            const Condition holds =
                document.lineDocument == ticket[document.stampNumber] && document.lineNumber == ticket[tpubitem.tnum];
            if (!db.exists(from(document.lines).where(holds)))
                faults += ticket[tpubitem.tnum] + " names " + ticket[document.stampNumber] + ", which lacks it";
        }
        // Made anew for each kind, so a ticket that is on both a sale and a collection is no fault
        // here.
        QHash<QString, QString> holder;
        for (const Row& line : db.rows(from(document.lines))) {
            const QString number = line[document.lineNumber];
            if (number.trimmed().isEmpty())
                continue;
            // A number repeated within one document passes; only a different document is reported.
            if (holder.contains(number) && holder[number] != line[document.lineDocument])
                faults += number + " is on " + holder[number] + " and " + line[document.lineDocument];
            holder[number] = line[document.lineDocument];
        }
    }
    return faults;
}

// Compares each attendance with the slip it names, line by line through `pkno`. Fee lines without
// an item are not charged, so they need no charge line but must have nothing paid on them.
QStringList attendanceFaults(const Reader& db)
{
    QStringList faults;
    for (const Row& header : db.rows(from(inclass))) {
        const QString slip = header[inclass.gtradeno];
        std::map<qint64, Row> charged;
        // An attendance without a slip has an empty number; the second condition keeps charge
        // lines that have an empty number too from being taken for its own.
        for (const Row& line : db.rows(from(chargei).where(chargei.tradeno == slip && !isEmpty(chargei.tradeno))))
            charged.emplace(line[chargei.pkno].toInt(), line);
        int lines = 0;
        for (const Row& fee : db.rows(from(initem).where(initem.tradeno == header[inclass.tradeno]))) {
            if (fee[initem.itemno].isEmpty()) {
                if (!fee[initem.payamo].isZero())
                    faults += header[inclass.tradeno] + " has an uncharged line that is paid";
                continue;
            }
            ++lines;
            const auto found = charged.find(fee[initem.pkno].toInt());
            if (found == charged.end())
                faults += header[inclass.tradeno] + " lacks a charge line for its line " + fee[initem.pkno].toString();
            else if (found->second[chargei.amount] != fee[initem.amount] ||
                     found->second[chargei.itemno] != fee[initem.itemno])
                faults += header[inclass.tradeno] + " and its slip disagree on line " + fee[initem.pkno].toString();
        }
        // The loop above finds fee lines that lack a charge line; the count finds the reverse.
        // With two charged fee lines and three charge lines, both lookups succeed and only 2
        // against 3 shows the extra one.
        if (lines != int(charged.size()))
            faults += header[inclass.tradeno] + " has charge lines that are not its lines";
    }
    return faults;
}

// A booking and its attendance name each other. The map is built from the attendances, where a
// second one for the same booking is reported and the first kept, and each booking's own field is
// then held against it.
QStringList bookingFaults(const Reader& db)
{
    QStringList faults;
    std::map<QString, QString> attendanceOf;
    for (const Row& header : db.rows(from(inclass).where(!isEmpty(inclass.btradeno)))) {
        const auto [held, added] = attendanceOf.emplace(header[inclass.btradeno], header[inclass.tradeno]);
        if (!added)
            faults += held->first + " is attended by " + held->second + " and " + header[inclass.tradeno];
    }
    for (const Row& booking : db.rows(from(boclass))) {
        const auto found = attendanceOf.find(booking[boclass.tradeno]);
        // Empty where nothing attends the booking, so a booking that still names an attendance is
        // reported as well as one that fails to name its own.
        const QString attended = found == attendanceOf.end() ? QString() : found->second;
        if (booking[boclass.intradeno] != attended)
            faults += booking[boclass.tradeno] + " names " + booking[boclass.intradeno] + ", attended by " + attended;
    }
    return faults;
}

// Recounts the lessons of each registration from the roll call lines and compares all three stored
// counts. Five paid lines and one gift line must give `arqty` 5, `srqty` 1 and `rqty` 6.
QStringList lessonFaults(const Reader& db)
{
    // The order by number decides which registration is a member's first in a class. The rows must
    // stay unchanged for the whole function, since `byNumber` and `countedOn` hand out pointers
    // into them.
    const Rows registrations = db.rows(from(classreg).orderBy({classreg.regidno}));
    std::map<QString, const Row*> byNumber;
    for (const Row& registration : registrations)
        byNumber.emplace(registration[classreg.regidno], &registration);
    // The registration that a line's lesson went to: the one it names while that is in the line's class and course,
    // else its member's first one there; none when it names one that is gone.
    const auto countedOn = [&](const Row& line) -> const Row* {
        const auto inClass = [&](const Row& registration) {
            return registration[classreg.sclassno] == line[ccitem.sclassno] &&
                   registration[classreg.schjno] == line[ccitem.schjno];
        };
        if (!line[ccitem.regidno].isEmpty()) {
            const auto named = byNumber.find(line[ccitem.regidno]);
            if (named == byNumber.end())
                return nullptr;
            if (inClass(*named->second))
                return named->second;
        }
        const auto first = std::ranges::find_if(registrations, [&](const Row& registration) {
            return inClass(registration) && registration[classreg.ctmno] == line[ccitem.ctmno];
        });
        return first == registrations.end() ? nullptr : &*first;
    };
    struct Counted {
        Decimal paid, gift;
    };
    std::map<QString, Counted> counted;
    // Lines with another mark or without a member count on no registration.
    for (const Row& line : db.rows(from(ccitem).where(ccitem.inmark2 == 1 && !isEmpty(ccitem.ctmno)))) {
        if (const Row* registration = countedOn(line)) {
            Counted& lessons = counted[(*registration)[classreg.regidno]];
            (line[ccitem.sendmk] == 1 ? lessons.gift : lessons.paid) += 1;
        }
    }
    QStringList faults;
    for (const Row& registration : registrations) {
        // A registration that no line counted on gets zeros here, so its stored counts must be 0
        // as well.
        const Counted lessons = counted[registration[classreg.regidno]];
        if (registration[classreg.arqty] != lessons.paid || registration[classreg.srqty] != lessons.gift ||
            registration[classreg.rqty] != lessons.paid + lessons.gift)
            faults += QString("%1 counts %2 (%3 paid, %4 gift), its roll calls %5 paid and %6 gift")
                          .arg(registration[classreg.regidno], registration[classreg.rqty].toString(),
                               registration[classreg.arqty].toString(), registration[classreg.srqty].toString(),
                               lessons.paid.toString(), lessons.gift.toString());
    }
    return faults;
}

// Works out what should be in stock from the rentals and returns alone. It holds only where each
// of the goods began with `startingStock` and nothing else has moved its total; the split between
// stores is not looked at.
QStringList rentalFaults(const Reader& db, Decimal startingStock)
{
    QStringList faults;
    std::map<QString, Decimal> out;
    std::map<std::pair<QString, int>, Row> rentalLines;
    for (const Row& line : db.rows(from(britem))) {
        // What is still out: 5 lent with 2 returned adds 3.
        out[line[britem.goodno]] += line[britem.tradeqty] - line[britem.retqty];
        rentalLines.emplace(std::pair(line[britem.tradeno], line[britem.pkno].toInt()), line);
        if (line[britem.retqty] < 0)
            faults += QString("line %1 of %2 has %3 returned")
                          .arg(line[britem.pkno].toInt())
                          .arg(line[britem.tradeno], line[britem.retqty].toString());
    }
    std::map<QString, QString> rentalOfReturn;
    for (const Row& header : db.rows(from(retbor)))
        rentalOfReturn[header[retbor.tradeno]] = header[retbor.otradeno];
    std::map<std::pair<QString, int>, Decimal> returned;
    std::map<QString, Decimal> broughtAlone;
    for (const Row& line : db.rows(from(retitem))) {
        // A return line knows only the line number; the rental comes from its header. Without a
        // header the rental number is empty.
        const std::pair key(rentalOfReturn[line[retitem.tradeno]], line[retitem.bpkno].toInt());
        switch (line[retitem.reached].toInt()) {
        case ReturnReach::Line:
            if (const auto lent = rentalLines.find(key);
                lent == rentalLines.end() || lent->second[britem.goodno] != line[retitem.goodno])
                faults += QString("%1 returns %2 on line %3 of %4, which lacks it")
                              .arg(line[retitem.tradeno], line[retitem.goodno])
                              .arg(key.second)
                              .arg(key.first);
            returned[key] += line[retitem.returqty];
            break;
        case ReturnReach::NoLine:
            broughtAlone[line[retitem.goodno]] += line[retitem.returqty];
            break;
        // Counted nowhere: the rental line is gone, so it no longer adds to what is out, and
        // adding the return would count the goods twice.
        case ReturnReach::LineGone:
            break;
        default:
            faults += QString("%1 returns %2 on no known line").arg(line[retitem.tradeno], line[retitem.goodno]);
        }
    }
    for (const Row& item : db.rows(from(goods))) {
        const QString code = item[goods.goodno];
        // From a start of 100, with 3 still out and 1 brought back on no rental line, 98 must be
        // in stock.
        if (item[goods.quantity] != startingStock - out[code] + broughtAlone[code])
            faults +=
                QString("%1 has %2 in stock, %3 out on rentals, %4 back on no rental line")
                    .arg(code, item[goods.quantity].toString(), out[code].toString(), broughtAlone[code].toString());
    }
    for (const auto& [key, line] : rentalLines) {
        // The stock sum above trusts `retqty`, so it is checked here against the return lines that
        // reached the line; a line with no returns must stand at 0.
        if (line[britem.retqty] != returned[key])
            faults += QString("line %1 of %2 has %3 returned, its return lines %4")
                          .arg(key.second)
                          .arg(key.first, line[britem.retqty].toString(), returned[key].toString());
    }
    return faults;
}

// Adds up the picking lines by the document and line they name, and holds each `shipqty` to that
// sum. Several picking lines may serve one line: 4 and 3 picked require 7, and none requires 0.
QStringList pickedQuantityFaults(const Reader& db)
{
    std::map<std::pair<QString, int>, Decimal> picked;
    for (const Row& line : db.rows(from(gmopi).where(!isEmpty(gmopi.ptradeno))))
        picked[{line[gmopi.ptradeno], line[gmopi.ppkno].toInt()}] += line[gmopi.tradeqty];
    QStringList faults;
    for (const Row& line : db.rows(from(gpreqi))) {
        const Decimal sum = picked[{line[gpreqi.tradeno], line[gpreqi.pkno].toInt()}];
        if (line[gpreqi.shipqty] != sum)
            faults += QString("line %1 of %2 has %3 picked, its picking lines %4")
                          .arg(line[gpreqi.pkno].toInt())
                          .arg(line[gpreqi.tradeno], line[gpreqi.shipqty].toString(), sum.toString());
    }
    return faults;
}

// A member's `incount` must equal the number of visit rows, and on one date at most one visit may
// lack its `mltime`.
QStringList visitFaults(const Reader& db)
{
    QStringList faults;
    for (const Row& member : db.rows(from(ctm).select({ctm.ctmno, ctm.incount}))) {
        const QString code = member[ctm.ctmno];
        const Rows visits = db.rows(from(mindata).where(mindata.ctmno == code));
        if (member[ctm.incount] != Decimal(visits.size()))
            faults +=
                QString("%1 counts %2 visits, and has %3").arg(code, member[ctm.incount].toString()).arg(visits.size());
        std::set<Date> inside;
        for (const Row& visit : visits) {
            // The date is inserted only for a visit without `mltime`, so finished visits on the
            // same date do not matter, nor do open ones on different dates.
            if (visit[mindata.mltime].isEmpty() && !inside.insert(visit[mindata.tradedate]).second)
                faults += QString("%1 is inside twice on %2").arg(code, visit.value(mindata.tradedate).toString());
        }
    }
    return faults;
}

// The rental check takes its starting stock from `RentalClerk`, so this suits only a site whose
// goods were set up with that quantity.
QStringList moduleFaults(const Reader& db)
{
    return ticketFaults(db) + attendanceFaults(db) + bookingFaults(db) + lessonFaults(db) +
           rentalFaults(db, RentalClerk::startingStock) + pickedQuantityFaults(db) + visitFaults(db);
}

// Gives one text for each row: the table's name and then every column's value. A change to any
// column of these tables shows when two snapshots are compared; a change in a table that is not
// listed, such as `chargei`, does not.
QStringList moduleSnapshot(const Reader& db)
{
    QStringList snapshot;
    // The element type is spelled out because the tables are objects of different types, which a
    // plain braced list could not bring to one pointer type.
    for (const Table* table : std::initializer_list<const Table*>{
             &classreg, &critems,  &critemo, &critemo2, &ccall,  &ccitem, &inclass, &initem,  &tsale,
             &tsitem,   &tickback, &tbitem,  &tpubitem, &borrow, &britem, &retbor,  &retitem, &goods,
             &dgoods,   &gpreq,    &gpreqi,  &gmop,     &gmopi,  &payset, &sclass}) {
        for (const Row& row : db.rows(from(*table))) {
            QString text = table->name();
            for (int index = 0; index < std::ssize(row.columns()); ++index)
                text += '|' + row.value(index).toString();
            snapshot += text;
        }
    }
    return snapshot;
}

} // namespace kesta
