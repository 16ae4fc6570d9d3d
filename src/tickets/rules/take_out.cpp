/*
 * Tests, stores and deletes take-outs, and fills their lines from a scan or a batch run. The work
 * on the tickets is left to the shared ticket rules, which are handed the take-out kind to tell
 * them the columns. A save brings the lines up to date, tidies them, tests them for duplicates,
 * moves the stamps and writes the document last.
 */
#include "tickets/rules/take_out.h"

#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

const TicketDocumentKind& takeOutKind()
{
    return ticketDocumentKind(TicketDocument::TakeOut);
}

} // namespace

const Details& takeOutDetails()
{
    static const Details details{Detail{
        .view = tritem_v,
        .dropIf = isEmpty(tritem.tnum),
        .stamped = {tritem.datadate, tritem.deptno, tritem.salesno},
        .counter = &tickrec.imaxno,
    }};
    return details;
}

Verdict checkTakeOut(const Reader& db, const Site& site, const Document& takeOut)
{
    const QString number = takeOut.header[tickrec.tradeno].trimmed();
    // A blank number passes where the site numbers take-outs automatically, since the number is
    // then still to come; saveTakeOut no longer accepts a blank one.
    if (number.isEmpty() && takeOut.header.isNew() && !isAutomatic(site, numbering::ticketTakeOut()))
        return Refusal{"S 領用單號不可為空白"};
    return checkTicketDuplicates(db, takeOutKind(), takeOut[tritem], number, ticketsKeyedByType(site.settings()),
                                 ListOrder::Numbers);
}

Verdict saveTakeOut(Transaction& tx, const Site& site, Document& takeOut)
{
    const QString number = takeOut.header[tickrec.tradeno].trimmed();
    if (number.isEmpty())
        return Refusal{"S 領用單號不可為空白"};
    takeTicketLinesAsStoredNow(tx, takeOut, takeOutDetails());
    const bool byType = ticketsKeyedByType(site.settings());
    // The lines are tidied before the duplicate test and the count, so that both see the lines
    // that will be written.
    tidyLines(takeOut, takeOutDetails());
    Rows& lines = takeOut[tritem];
    if (const Verdict duplicates = checkTicketDuplicates(tx, takeOutKind(), lines, number, byType, ListOrder::Numbers);
        duplicates.refused())
        return duplicates;
    takeOut.header[tickrec.tickcount] = lines.size();
    // This must precede the write: the tickets to release are found through the lines still
    // stored, and a line taken off in this edit would otherwise leave its ticket stamped.
    restampTickets(tx, TicketDocument::TakeOut, lines, {takeOut.header[tickrec.datadate], number}, byType);
    write(tx, takeOut);
    return {};
}

void deleteTakeOut(Transaction& tx, const Site& site, const Document& stored)
{
    const QString number = stored.header[tickrec.tradeno];
    // The release reads the stored lines, so it has to come before they are erased.
    releaseTickets(tx, TicketDocument::TakeOut, number, ticketsKeyedByType(site.settings()));
    eraseTicketDocument(tx, TicketDocument::TakeOut, number, stored);
}

Verdict addScannedTakeOut(const Reader& db, Document& takeOut, const QString& number)
{
    const std::optional<Row> issued = findTicketByNumber(db, number);
    if (!issued)
        return Refusal{"S 無此票卷號碼資料"};
    Row& line = appendTicketLine(takeOut, takeOutKind(), tickrec.imaxno);
    // Number and type are copied from the ticket's row, not from the scanned text.
    line[tritem.tnum] = (*issued)[tpubitem.tnum];
    line[tritem.ticketno] = (*issued)[tpubitem.ticketno];
    return {};
}

void addTakeOutRun(Document& takeOut, const QStringList& numbers, const QString& type)
{
    for (const QString& number : numbers) {
        Row& line = appendTicketLine(takeOut, takeOutKind(), tickrec.imaxno);
        line[tritem.tnum] = number;
        line[tritem.ticketno] = type.trimmed();
    }
    takeOut[tritem].renumber(tritem.line_no);
}

QString faceTypeText(const Reader& db, const QString& ticketno)
{
    if (ticketno.trimmed().isEmpty())
        return {};
    return faceTypeName(db.lookUp(ticket.ttype, ticket.ticketno == ticketno.trimmed()).toInt());
}

} // namespace kesta
