/*
 * Takes tickets from their types through issue, take-out and sale to collection. addTypes works in
 * its caller's transaction, while issue, sell, collect and takeOut each open and commit their own,
 * so each finds the earlier rows stored. Ticket numbers link them, and their first letter goes
 * with the type: A for TK01, C for TK02, F for TK03. The dates count back from today and have to
 * keep the same order, so that a ticket is issued before it is sold and sold before it is
 * collected.
 */
#include "framework/library/numbering.h"
#include "sample.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/issue.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/take_out.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"

namespace kesta {

namespace {

// The rows of types fill these by position, so the order of the fields matters. list and member
// are the two prices.
struct TicketType {
    const char *code, *name, *kind, *item;
    int face, list, member, days;
};

const TicketType types[]{{"TK01", "成人游泳單次票", "游泳", "", TicketFace::Full, 150, 120, 90},
                         {"TK02", "兒童游泳單次票", "游泳", "", TicketFace::Half, 90, 70, 90},
                         {"TK03", "健身房十次券", "健身", "", TicketFace::Other, 1200, 1000, 180}};

void addTypes(Sample& sample, Transaction& tx, Date today)
{
    addRow(tx, costi, {{costi.itemno, "T01"}, {costi.itemname, "票券銷售"}});
    addRow(tx, costi, {{costi.itemno, "T02"}, {costi.itemname, "票券補差價"}});
    sample.site.settings().set(setting::ticketSaleItem, "T01");
    sample.site.settings().set(setting::surchargeItem, "T02");
    for (const TicketType& type : types) {
        // Two quantity steps lower both prices. TK01 costs 150, or 120 for members; the step at 10
        // gives 140 and 110, and the step at 50 gives 130 and 100 with twice the days, 180.
        addRow(tx, ticket,
               {{ticket.ticketno, type.code},
                {ticket.tickname, type.name},
                {ticket.tkindno, type.kind},
                {ticket.ttype, type.face},
                {ticket.tprice, type.list},
                {ticket.listprice, type.list},
                {ticket.vipprice, type.member},
                {ticket.unit, "張"},
                {ticket.atvday, type.days},
                {ticket.datadate, today.addDays(-120)},
                {ticket.loqty1, 10},
                {ticket.loprice1, type.list - 10},
                {ticket.mprice1, type.member - 10},
                {ticket.atvday1, type.days},
                {ticket.loqty2, 50},
                {ticket.loprice2, type.list - 20},
                {ticket.mprice2, type.member - 20},
                {ticket.atvday2, type.days * 2}});
    }
    // collect() puts these two codes on its lines. equipment 1 also keeps them out of the goods
    // that the requisitions step picks from.
    addRow(tx, goods,
           {{goods.goodno, "EQ01"}, {goods.goodname, "室內溫水游泳池"}, {goods.unit, "場"}, {goods.equipment, 1}});
    addRow(tx, goods,
           {{goods.goodno, "EQ02"}, {goods.goodname, "健身房跑步機"}, {goods.unit, "台"}, {goods.equipment, 1}});
    // The issues name these two projects by code, and both are dated before the issues that do.
    addRow(tx, case_,
           {{case_.caseno, "P2026S"},
            {case_.casename, "暑期游泳推廣"},
            {case_.datadate, today.addDays(-90)},
            {case_.budget, 50000},
            {case_.checkman, "林主任"},
            {case_.memo, "暑期兒童游泳票券推廣專案"},
            {case_.remark, "暑期兒童游泳票券推廣專案"}});
    addRow(tx, case_,
           {{case_.caseno, "P2026F"},
            {case_.casename, "健身房會員回饋"},
            {case_.datadate, today.addDays(-60)},
            {case_.budget, 30000}});
}

void issue(Sample& sample, const QString& type, const QString& first, int count, Date date, const QString& project)
{
    Site& site = sample.site;
    Document made{Row(tickpub), {Rows(tpubitem_v.query().shape())}};
    made.header[tickpub.pubno] = *takeNumber(site, numbering::ticketIssue());
    made.header[tickpub.ticketno] = type;
    made.header[tickpub.datadate] = date;
    made.header[tickpub.usedate] = date.addDays(365);
    made.header[tickpub.caseno] = project;
    // The month is padded to two places: March 2026 gives B202603.
    made.header[tickpub.lnumber] = QString("B%1%2").arg(date.year()).arg(date.month(), 2, 10, QChar(u'0'));
    made.header[tickpub.salesno] = "S01";
    const QStringList numbers = *batchTicketNumbers(first, count);
    // Ten tickets to a run, with the runs counted from 1: the 60 of TK01 make TK01-1 to TK01-6.
    // mid() gives a shorter last run when the count is no multiple of ten.
    for (qsizetype at = 0; at < numbers.size(); at += 10)
        addIssuedRun(made, numbers.mid(at, 10), date.addDays(365), QString("%1-%2").arg(type).arg(at / 10 + 1));
    Transaction tx(site.db());
    // A refusal returns before the commit and raises no error, so the sample goes on with its next
    // part. sell, collect and takeOut do the same.
    if (saveIssue(tx, site, made).refused())
        return;
    tx.commit();
}

QStringList members(Sample& sample, int count)
{
    QStringList codes;
    for (const Row& member : sample.site.db().rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).limit(count)))
        codes += member[ctm.ctmno];
    return codes;
}

void sell(Sample& sample, const QStringList& numbers, const QString& member, Date date, int paidPercent)
{
    Site& site = sample.site;
    Document sale{Row(tsale), {Rows(tsitem_v.query().shape())}};
    startSale(site.settings(), sale.header);
    sale.header[tsale.tradeno] = *takeNumber(site, numbering::ticketSale());
    sale.header[tsale.datadate] = date;
    sale.header[tsale.salesno] = "S02";
    sale.header[tsale.deptno] = "01";
    for (const QString& number : numbers) {
        Row& line = appendTicketLine(sale, ticketDocumentKind(TicketDocument::Sale), tsale.imaxno);
        line[tsitem.tnum] = number;
        line[tsitem.ctmno] = member;
        takeSaleLineDefaults(site.db(), site.settings(), line, date);
    }
    {
        // The block ends this transaction before the payment, which works on the site and not on
        // tx.
        Transaction tx(site.db());
        if (saveSale(tx, site, sale, date).refused())
            return;
        tx.commit();
    }
    if (paidPercent == 0)
        return;
    const Row stored = *site.db().find(tsale.tradeno, sale.header[tsale.tradeno]);
    TillPayment payment{.member = member, .tenders = Row(paycharge)};
    // The share is taken of what is due on the sale as stored: 50 percent of 450 pays 225, all in
    // cash.
    payment.tenders[paycharge.cashpay] = (dueOnSale(stored) * paidPercent / 100).rounded(0);
    (void)payTicketSale(site, stored[tsale.tradeno], payment);
}

void collect(Sample& sample, const QStringList& numbers, Date date, const QString& shift)
{
    Site& site = sample.site;
    // The shift belongs to the session and outlasts this call; addTickets clears it after the last
    // collection.
    site.session().shift = shift;
    Document collection = newCollection(date);
    collection.header[tickback.tbackno] = *takeNumber(site, numbering::ticketCollection());
    collection.header[tickback.salesno] = "S03";
    for (const QString& number : numbers) {
        Row& line = appendTicketLine(collection, ticketDocumentKind(TicketDocument::Collection), tickback.imaxno);
        line[tbitem.tnum] = number;
        takeCollectedNumber(site.db(), line);
        takeCollectedType(site.db(), site.settings(), line);
        // F numbers are the gym's TK03 and go to EQ02; the rest go to the pool, EQ01.
        line[tbitem.goodno] = number.startsWith('F') ? "EQ02" : "EQ01";
    }
    Transaction tx(site.db());
    if (saveCollection(tx, site, collection).refused())
        return;
    tx.commit();
}

void takeOut(Sample& sample, const QStringList& numbers, Date date)
{
    Site& site = sample.site;
    Document taken{Row(tickrec), {Rows(tritem_v.query().shape())}};
    taken.header[tickrec.tradeno] = *takeNumber(site, numbering::ticketTakeOut());
    taken.header[tickrec.datadate] = date;
    taken.header[tickrec.deptno] = "02";
    taken.header[tickrec.salesno] = "S04";
    taken.header[tickrec.rem] = "櫃檯備用票";
    // The type is fixed, so the numbers passed in must come from the A series.
    addTakeOutRun(taken, numbers, "TK01");
    Transaction tx(site.db());
    if (saveTakeOut(tx, site, taken).refused())
        return;
    tx.commit();
}

void addTickets(Sample& sample)
{
    const Date today = sample.site.today();
    {
        // Committed and closed before issue() opens a transaction of its own for these types.
        Transaction tx(sample.site.db());
        addTypes(sample, tx, today);
        tx.commit();
    }
    issue(sample, "TK01", "A2026001", 60, today.addDays(-60), "");
    issue(sample, "TK02", "C2026001", 40, today.addDays(-45), "P2026S");
    issue(sample, "TK03", "F2026001", 20, today.addDays(-30), "P2026F");
    takeOut(sample, *batchTicketNumbers("A2026051", 10), today.addDays(-20));
    const QStringList buyers = members(sample, 12);
    // The next A number to sell. Within this function it hides the table of the same name.
    int ticket = 1;
    for (int index = 0; index < buyers.size(); ++index) {
        const int count = sample.between(1, 4);
        QStringList numbers;
        // Twelve buyers with at most 4 each need no more than 48. With more buyers, the limit
        // still keeps the sales clear of A2026051 to A2026060, which were taken out above.
        for (int one = 0; one < count && ticket <= 48; ++one, ++ticket)
            numbers += QString("A2026%1").arg(ticket, 3, 10, QChar('0'));
        if (index % 3 == 0)
            numbers += QString("C2026%1").arg(index + 1, 3, 10, QChar('0'));
        // One sale every three days, from 40 days ago for the first buyer to 7 days ago for the
        // twelfth. Buyers 3, 7 and 11 pay half.
        sell(sample, numbers, buyers[index], today.addDays(-40 + 3 * index), index % 4 == 3 ? 50 : 100);
    }
    // Each buyer takes at least one A ticket, so with twelve buyers the first eight are sold 19
    // days ago at the latest and the first ten 13 days ago, ahead of both collections.
    collect(sample, *batchTicketNumbers("A2026001", 8), today.addDays(-10), "A");
    collect(sample, {"A2026009", "A2026010", "C2026001"}, today.addDays(-2), "B");
    sample.site.session().shift.clear();
}

} // namespace

// Its payments are numbered after those taken at the desk.
const SampleStepRegistration registration({"tickets", {"members", "payments", "attendance"}, addTickets});

} // namespace kesta
