/*
 * Builds a ticket sale from scanned numbers and batch runs, fills in line defaults, adds up totals
 * and tax, and stores or deletes the sale together with the stamps on its tickets. The save
 * settles the lines first, then tests them, adds them up, stamps the tickets and writes the sale.
 * A refusal returns before the stamping, and stamps and sale share the caller's transaction. One
 * site setting decides both whether a line gets a default validity and whether that date reaches
 * the ticket.
 */
#include "tickets/rules/sale.h"

#include "fees/payments/rules/payment_tax.h"
#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

const TicketDocumentKind& saleKind()
{
    return ticketDocumentKind(TicketDocument::Sale);
}

bool validityAtSale(const Settings& settings)
{
    return settings[setting::ticketValidFromSale];
}

} // namespace

const Details& saleDetails()
{
    static const Details details{Detail{
        .view = tsitem_v,
        .dropIf = isEmpty(tsitem.tnum),
        .stamped = {tsitem.datadate, tsitem.deptno, tsitem.caseno, tsitem.salesno},
        .counter = &tsale.imaxno,
    }};
    return details;
}

void startSale(const Settings& settings, Row& sale)
{
    sale[tsale.taxmark] = defaultTaxKind(settings);
    sale[tsale.taxrate] = defaultTaxRate(settings);
}

Decimal saleTaxRate(const Settings& settings, const Row& sale)
{
    return settings[setting::useCustomTaxRate] ? sale[tsale.taxrate] : Decimal(standardTaxRate);
}

SaleTotals saleTotals(const Document& sale, int amountDecimals)
{
    SaleTotals totals;
    for (const Row& line : sale[tsitem]) {
        // Rounded line by line, so that the sum agrees with the line totals: three lines of 1 at
        // 10.4 with no decimals give 30, not 31.
        totals.amount += (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(amountDecimals);
        totals.quantity += line[tsitem.tradeqty];
    }
    return totals;
}

void addUpSale(const Settings& settings, Document& sale, int amountDecimals)
{
    const auto [total, quantity] = saleTotals(sale, amountDecimals);
    Row& header = sale.header;
    const Decimal rate = saleTaxRate(settings, header);
    // At rate 0 there is nothing to take out, whatever the tax kind: the whole total is net and
    // the tax 0.
    const TaxSplit split =
        rate.isZero() ? TaxSplit{total, 0} : splitAmount(total, header[tsale.taxmark], rate, amountDecimals);
    header[tsale.totqty] = quantity;
    header[tsale.tamount] = total;
    header[tsale.amount] = split.net;
    header[tsale.tax] = split.tax;
}

// Fills gaps without overwriting a type, price or validity the line already has; the quantity
// alone is set to 1 each time. A line without a number is left as it is.
void takeSaleLineDefaults(const Reader& db, const Settings& settings, Row& line, Date today)
{
    const QString number = line[tsitem.tnum].trimmed();
    if (number.isEmpty())
        return;
    const std::optional<Row> issued = findTicketByNumber(db, number);
    if (line[tsitem.ticketno].trimmed().isEmpty() && issued)
        line[tsitem.ticketno] = (*issued)[tpubitem.ticketno];
    line[tsitem.tradeqty] = 1;
    // A price of 0 counts as not entered, so a 0 typed on purpose is replaced too.
    if (line[tsitem.saleprice].isZero()) {
        // The buyer named on the ticket's own row decides here, not the member on the sale line.
        const bool member = issued && !(*issued)[tpubitem.ctmno].trimmed().isEmpty();
        const auto type = db.find(ticket.ticketno, line[tsitem.ticketno].trimmed());
        if (type)
            line[tsitem.saleprice] = member ? (*type)[ticket.vipprice] : (*type)[ticket.listprice];
    }
    if (validityAtSale(settings) && line[tsitem.atvdate].isEmpty() && issued)
        line[tsitem.atvdate] = saleValidity(db, *issued, today);
}

Verdict addScannedSale(const Reader& db, const Settings& settings, Document& sale, const QString& number, Date today)
{
    const std::optional<Row> unsold =
        db.first(from(tpubitem).where(tpubitem.tnum == number.trimmed() && isEmpty(tpubitem.salesdate)));
    if (!unsold)
        return Refusal{"S 無此票卷號碼資料"};
    // Appended once a ticket has been found, so a refusal leaves the sale as it was.
    Row& line = appendTicketLine(sale, saleKind(), tsale.imaxno);
    line[tsitem.tnum] = (*unsold)[tpubitem.tnum];
    line[tsitem.ticketno] = db.lookUp(tpubitem.ticketno, tpubitem.tnum == number.trimmed());
    takeSaleLineDefaults(db, settings, line, today);
    return {};
}

// The run's type, buyer, price and validity are copied as given, with no lookup of the tickets;
// duplicates and expired tickets come to light in `checkSale`.
void addSaleRun(Document& sale, const SaleRun& run)
{
    for (const QString& number : run.numbers) {
        Row& line = appendTicketLine(sale, saleKind(), tsale.imaxno);
        line[tsitem.tnum] = number;
        line[tsitem.ticketno] = run.type;
        line[tsitem.ctmno] = run.member;
        line[tsitem.saleprice] = run.price;
        line[tsitem.atvdate] = run.validUntil;
        line[tsitem.tradeqty] = 1;
    }
    sale[tsitem].renumber(tsitem.line_no);
}

void clearMembersValidity(const Reader& db, const Settings& settings, Document& sale)
{
    // A sale's lines mostly name one buyer, or none: each is looked up once.
    QHash<QString, bool> unlimited;
    for (Row& line : sale[tsitem]) {
        const QString member = line[tsitem.ctmno];
        auto at = unlimited.find(member);
        if (at == unlimited.end())
            at = unlimited.insert(member, memberTicketsUnlimited(db, settings, member));
        if (*at)
            line[tsitem.atvdate] = Date();
    }
}

Verdict checkSale(const Reader& db, const Site& site, const Document& sale, Date checkDate)
{
    const QString number = sale.header[tsale.tradeno].trimmed();
    // A blank number passes where the series will supply it, or on a sale already stored.
    if (number.isEmpty() && sale.header.isNew() && !isAutomatic(site, numbering::ticketSale()))
        return Refusal{"S 銷售單號不可為空白"};
    if (const Verdict duplicates =
            checkTicketDuplicates(db, saleKind(), sale[tsitem], number, ticketsKeyedByType(site.settings()));
        duplicates.refused())
        return duplicates;
    // Expiry is tested on new sales alone, so a stored sale can still be saved after its tickets
    // have run out.
    if (sale.header.isNew()) {
        if (const QStringList expired = expiredTickets(db, sale[tsitem], tsitem.tnum, checkDate); !expired.isEmpty())
            return Refusal{"S票券:" + expired.first() + "已超過有效期限"};
    }
    return {};
}

Verdict saveSale(Transaction& tx, const Site& site, Document& sale, Date checkDate)
{
    const QString number = sale.header[tsale.tradeno].trimmed();
    // Stricter than `checkSale`: even with automatic numbering the number must be there by now,
    // since the tickets are stamped with it.
    if (number.isEmpty())
        return Refusal{"S 銷售單號不可為空白"};
    takeTicketLinesAsStoredNow(tx, sale, saleDetails());
    const Settings& settings = site.settings();
    // Must precede the stamping, which copies the lines' validity onto the tickets.
    clearMembersValidity(tx, settings, sale);
    tidyLines(sale, saleDetails());
    if (const Verdict tested = checkSale(tx, site, sale, checkDate); tested.refused())
        return tested;
    addUpSale(settings, sale, site.decimals().amount);
    // Replaces the quantity sum that `addUpSale` has just set by the number of lines, so it has to
    // follow that call: two lines with quantities 1 and 3 store 2.
    sale.header[tsale.totqty] = sale[tsitem].size();
    stampSoldTickets(tx, settings, sale);
    write(tx, sale);
    return {};
}

void stampSoldTickets(Transaction& tx, const Settings& settings, const Document& sale)
{
    const bool validity = validityAtSale(settings);
    restampTickets(tx, TicketDocument::Sale, sale[tsitem],
                   {sale.header[tsale.datadate], sale.header[tsale.tradeno].trimmed()}, ticketsKeyedByType(settings),
                   [validity](const Row& line) {
                       // No value means that validity is not given at sale; an empty date is still
                       // a value, as on lines emptied by `clearMembersValidity`.
                       return SaleParticulars{line[tsitem.saleprice], line[tsitem.ctmno],
                                              validity ? std::optional(line[tsitem.atvdate]) : std::nullopt};
                   });
}

void deleteSale(Transaction& tx, const Site& site, const Document& stored)
{
    const QString number = stored.header[tsale.tradeno].trimmed();
    // Released under the sale's number before the sale itself is erased, both in the caller's
    // transaction.
    releaseTickets(tx, TicketDocument::Sale, number, ticketsKeyedByType(site.settings()), true);
    eraseTicketDocument(tx, TicketDocument::Sale, number, stored);
}

// A total of 1000 with 300 paid and 50 discount leaves 650. Nothing holds the result at 0, so
// paying too much gives a negative amount.
Decimal dueOnSale(const Row& sale)
{
    return sale[tsale.tamount] - sale[tsale.moneypay] - sale[tsale.discount];
}

} // namespace kesta
