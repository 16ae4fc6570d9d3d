/*
 * Carries tickets through the front desk, in collections and in sales. For a collection, tickets
 * are judged one at a time by checkDeskTicket or as a package by takePackageTickets;
 * collectableTickets then reads the chosen entries from the database and deskCollection turns the
 * rows into a document that is not yet stored. For a sale, newDeskSale starts the document, tiles
 * and scanned numbers add lines, and saveDeskSale tests, numbers, totals and writes it inside the
 * caller's transaction. The sale must have its number before that save.
 */
#include "tickets/rules/desk.h"

#include "fees/payments/rules/payment_tax.h"
#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/price_tiers.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/till.h"

namespace kesta {

namespace {

// Compares number and type exactly, so both sides must come from deskTicketRef, which trims them
// and blanks the type where it does not count.
bool isTaken(const std::vector<TicketRef>& taken, const TicketRef& ticket)
{
    return std::ranges::any_of(
        taken, [&](const TicketRef& other) { return other.number == ticket.number && other.type == ticket.type; });
}

bool refusesExpired(const Settings& settings)
{
    return settings.isOff(setting::collectExpiredTickets);
}

QString alreadyTaken(const QString& number)
{
    return "S 票券號碼:" + number + "已在本次回收明細中";
}

// Names neither a drop condition nor a counter, so saveDeskSale numbers the lines and sets imaxno
// itself.
const Details& deskSaleDetails()
{
    static const Details details{Detail{.view = tsitem_v, .stamped = {tsitem.datadate, tsitem.salesno}}};
    return details;
}

} // namespace

Query deskTicketRead(const Reader& db)
{
    return ticketWithNames(db, false).select(
        {tpubitem.tnum, tpubitem.ticketno, tpubitem.ctmno, tpubitem.btradeno, tpubitem.salesdate, tpubitem.usedate});
}

// Where tickets are not keyed by type the type stays blank, so number A1 under types X and Y is
// one ticket; keyed by type, it is two.
TicketRef deskTicketRef(const Settings& settings, const Row& ticket)
{
    return {ticket[tpubitem.tnum].trimmed(),
            ticketsKeyedByType(settings) ? ticket[tpubitem.ticketno].trimmed() : QString()};
}

// The first refusal wins: already collected, already in this collection, unsold where the site
// refuses that, and expiry last. A ticket that passes them all returns an empty check.
DeskTicketCheck checkDeskTicket(const Settings& settings, const Row& ticket, const std::vector<TicketRef>& taken,
                                Date today)
{
    const QString number = ticket[tpubitem.tnum].trimmed();
    if (!ticket[tpubitem.btradeno].trimmed().isEmpty())
        return {.refusal = "S 此票卷號碼已回收"};
    if (isTaken(taken, deskTicketRef(settings, ticket)))
        return {.refusal = alreadyTaken(number)};
    if (settings[setting::refuseUnsoldTickets] && ticket[tpubitem.salesdate].isEmpty())
        return {.refusal = "S  票券號碼:" + number + "尚未做銷售"};
    const Date validUntil = ticket[tpubitem.usedate];
    if (!isExpired(validUntil, today))
        return {};
    // The surcharge is tested before the refusal, so with it on an expired ticket passes with a
    // warning even where expired tickets are otherwise refused. Valid until the 10th and brought
    // on the 13th, it is charged for 3 days; the charge is never for less than 1.
    if (settings[setting::expiredTicketSurcharge])
        return {.warning = expiredWarning(number), .surchargeDays = std::max(int(validUntil.daysTo(today)), 1)};
    if (refusesExpired(settings))
        return {.refusal = expiredWarning(number)};
    return {.warning = expiredWarning(number)};
}

PackageTaking takePackageTickets(const Settings& settings, const Rows& ticked, const std::vector<TicketRef>& taken,
                                 Date today)
{
    PackageTaking taking{.taken = Rows(ticked.shape())};
    // Grows with each ticket taken, so a ticket listed twice in the package is also caught the
    // second time.
    std::vector<TicketRef> seen = taken;
    for (const Row& ticket : ticked) {
        const QString number = ticket[tpubitem.tnum].trimmed();
        if (isTaken(seen, deskTicketRef(settings, ticket))) {
            taking.messages += alreadyTaken(number);
            continue;
        }
        if (isExpired(ticket[tpubitem.usedate], today)) {
            taking.messages += expiredWarning(number);
            // Where expired tickets are refused, the first one ends the run: tickets taken before
            // it stay, and those after it are neither taken nor reported. Otherwise it is taken
            // along with its warning.
            if (refusesExpired(settings))
                break;
        }
        taking.taken.add(ticket);
        seen.push_back(deskTicketRef(settings, ticket));
    }
    return taking;
}

// Entries that match no ticket, or one already collected, drop out without a message, so the
// result can be shorter than the list or empty.
Rows collectableTickets(const Reader& db, const Settings& settings, const std::vector<TicketRef>& entries, Date today)
{
    const bool byType = ticketsKeyedByType(settings);
    // With the surcharge on, expired tickets are kept, as checkDeskTicket lets them through.
    const bool dropExpired = !settings[setting::expiredTicketSurcharge] && refusesExpired(settings);
    const TicketRows issued(db, entries, byType);
    // Keyed by row id, so two entries for one ticket yield it once, and the rows come back in id
    // order, not in the order entered.
    std::map<RowId, Row> found;
    for (const TicketRef& entry : entries) {
        const Row* ticket = issued.find(entry);
        if (!ticket || !(*ticket)[tpubitem.btradeno].trimmed().isEmpty())
            continue;
        if (dropExpired && isExpired((*ticket)[tpubitem.usedate], today))
            continue;
        found.emplace(ticket->id(), *ticket);
    }
    Rows tickets(tpubitem);
    for (const auto& [id, ticket] : found)
        tickets.add(ticket);
    return tickets;
}

// The price comes from the issued ticket, but the member is the desk's, not the ticket's buyer.
// The number and totals are left unset; numberCollection and saveCollection fill them.
Document deskCollection(const Rows& tickets, const DeskCollection& desk)
{
    Document collection = newCollection(desk.date);
    collection.header[tickback.salesno] = desk.collector;
    const TicketDocumentKind& kind = ticketDocumentKind(TicketDocument::Collection);
    for (const Row& ticket : tickets) {
        Row& line = appendTicketLine(collection, kind, tickback.imaxno);
        line[tbitem.tnum] = ticket[tpubitem.tnum];
        line[tbitem.ticketno] = ticket[tpubitem.ticketno];
        line[tbitem.tradeqty] = 1;
        line[tbitem.saleprice] = ticket[tpubitem.saleprice];
        line[tbitem.ctmno] = desk.member;
        // Cut to the column's width, so a longer entry loses its end.
        line[tbitem.goodno] = desk.equipment.trimmed().left(tbitem.goodno.width());
        line[tbitem.tsalesno] = desk.staff;
        line[tbitem.schjno] = desk.course;
    }
    return collection;
}

Decimal deskPrice(const Reader& db, const QString& type, const QString& member)
{
    const std::optional<Row> found = db.find(ticket.ticketno, type.trimmed());
    if (type.trimmed().isEmpty() || !found)
        return {};
    // A member price of zero counts as none: with list 300 and member price 250 a member pays 250,
    // but with member price 0 pays 300. A blank or unknown type costs zero.
    const Decimal memberPrice = (*found)[ticket.vipprice];
    return paysMemberPrice(db, member) && !memberPrice.isZero() ? memberPrice : (*found)[ticket.listprice];
}

Document newDeskSale(const Settings& settings)
{
    Document sale{Row(tsale), {Rows(tsitem_v.query().shape())}};
    startSale(settings, sale.header);
    return sale;
}

// The line has no ticket number, only a type, and copies the tax rate from the header, so the
// header's rate must be set first.
void addTileLine(const Reader& db, const Site& site, Document& sale, const QString& type, const QString& member)
{
    Row& line = sale[tsitem].add();
    line[tsitem.ticketno] = type.trimmed();
    line[tsitem.ctmno] = member.trimmed();
    line[tsitem.tradeqty] = 1;
    line[tsitem.saleprice] = deskPrice(db, type, member).rounded(site.decimals().price);
    line[tsitem.taxrate] = sale.header[tsale.taxrate];
    sale[tsitem].renumber(tsitem.line_no);
}

QStringList addScannedDeskTickets(const Reader& db, const Site& site, Document& sale, const QString& typed,
                                  const QString& member)
{
    const QString text = typed.left(20).trimmed();
    const PackageLookup found = lookUpPackage(db, text, PackagePurpose::Sale);
    if (found.tickets.empty())
        return {"S查無此號碼"};
    const Date today = site.clock().today();
    const bool validity = site.settings()[setting::ticketValidFromSale];
    QStringList messages;
    Rows& lines = sale[tsitem];
    for (const Row& ticket : found.tickets) {
        const QString number = ticket[tpubitem.tnum].trimmed();
        if (number.isEmpty())
            continue;
        if (isExpired(ticket[tpubitem.usedate], today)) {
            messages += "S票券:" + number + "已超過有效期限";
            continue;
        }
        // Compares the number alone, whatever the type, and sees lines added earlier in this loop.
        const bool onTheSale =
            std::ranges::any_of(lines, [&](const Row& line) { return line[tsitem.tnum].trimmed() == number; });
        if (onTheSale) {
            messages += "S票券:" + number + "已在本次銷費明細中";
            continue;
        }
        Row& line = lines.add();
        line[tsitem.ticketno] = ticket[tpubitem.ticketno];
        line[tsitem.tnum] = ticket[tpubitem.tnum];
        line[tsitem.tradeqty] = 1;
        line[tsitem.ctmno] = ticket[tpubitem.ctmno];
        line[tsitem.saleprice] = deskPrice(db, ticket[tpubitem.ticketno], member);
        if (validity)
            line[tsitem.atvdate] = saleValidity(db, ticket, site.today());
    }
    lines.renumber(tsitem.line_no);
    return messages;
}

void addUpDeskSale(const Settings& settings, Document& sale, int amountDecimals, int quantityDecimals)
{
    const auto [total, quantity] = saleTotals(sale, amountDecimals);
    Row& header = sale.header;
    const Decimal rate = saleTaxRate(settings, header);
    const bool included = header[tsale.taxmark].toInt() == TaxKind::Apart;
    // Takes the tax out of the total instead of adding it: 1050 at 5 percent gives 1050 - 1050 /
    // 1.05 = 50, leaving an amount of 1000. Otherwise the tax is zero and the amount equals the
    // total.
    const Decimal tax = included ? (total - total / (Decimal(1) + rate / Decimal(100))).rounded(4) : Decimal();
    header[tsale.tamount] = total;
    header[tsale.tax] = tax;
    header[tsale.amount] = (total - tax).rounded(amountDecimals);
    header[tsale.totqty] = quantity.rounded(quantityDecimals);
}

Verdict checkDeskSaleNumbering(const Site& site)
{
    if (!isAutomatic(site, numbering::ticketSale()))
        return Refusal{"S銷售單號不可為自訂"};
    return checkTillNumbering(site);
}

// Changes the sale before testing it, which is why it is not const.
Verdict checkDeskSale(const Reader& db, const Site& site, Document& sale)
{
    clearMembersValidity(db, site.settings(), sale);
    return checkSale(db, site, sale, site.clock().today());
}

Verdict saveDeskSale(Transaction& tx, const Site& site, Document& sale, const QString& member, const Decimals& decimals)
{
    Row& header = sale.header;
    const QString number = header[tsale.tradeno].trimmed();
    if (number.isEmpty())
        return Refusal{"S 銷售單號不可為空白"};
    // Tested again inside the transaction, before anything is changed, so a refusal leaves the
    // document as it was passed.
    if (const Verdict tested = checkSale(tx, site, sale, site.clock().today()); tested.refused())
        return tested;
    Rows& lines = sale[tsitem];
    for (int at = 0; at < lines.size(); ++at) {
        // Replaces the buyer that scanned lines took from their tickets, so every line carries the
        // one member.
        lines[at][tsitem.ctmno] = member.trimmed();
        lines[at][tsitem.line_no] = at + 1;
        // Keys follow the position, so three lines get 1, 2 and 3 and imaxno becomes 3, the
        // highest key in use.
        lines[at][tsitem.pkno] = at + 1;
    }
    header[tsale.imaxno] = lines.size();
    tidyLines(sale, deskSaleDetails());
    addUpDeskSale(site.settings(), sale, decimals.amount, decimals.quantity);
    stampSoldTickets(tx, site.settings(), sale);
    write(tx, sale);
    return {};
}

} // namespace kesta
