/*
 * Builds the lines of a ticket sale in memory, either from the unsold tickets found for a typed
 * number or from a ticket type picked on the tile page. Both ways append to `lines` and renumber
 * it, and a removal renumbers too, so `line_no` keeps up with the rows. A gift line carries price
 * 0, which lets `total` add up the lines without looking at the gift flag.
 */
#include "frontdesk/rules/sale_lines.h"

#include "fees/payments/rules/payment_tax.h"
#include "schema/mq/tickets.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

Rows unsoldTickets(const Reader& db, const QString& number)
{
    return lookUpPackage(db, number.left(20), PackagePurpose::Sale).tickets;
}

SaleLines::SaleLines() : lines(tsitem)
{
    // The gift flag is a column beside those of `tsitem`, so it has to be added before a line can
    // carry it.
    lines.addColumns({sendmk});
}

void SaleLines::renumber()
{
    lines.renumber(tsitem.line_no);
}

QStringList SaleLines::scan(const Site& site, const QString& number, const QString& member, int status,
                            const SaleTicketFinder& find)
{
    const QString typed = number.trimmed();
    if (typed.isEmpty())
        return {};
    const Rows found = find(site.db(), typed);
    if (found.empty())
        return {"S查無此號碼或該票卷已銷售"};
    const Date today = site.clock().today();
    QStringList messages;
    for (const Row& issued : found) {
        const QString tnum = QString(issued[tpubitem.tnum]).trimmed();
        const Date validUntil = issued[tpubitem.usedate];
        // The last day still counts: a ticket whose date is today passes, and one without a date
        // does not expire here.
        if (!validUntil.isEmpty() && validUntil < today) {
            messages += "S票券:" + tnum + "已超過有效期限";
            continue;
        }
        // Lines added earlier in this loop are searched too, so a ticket found twice by one scan
        // gets one line.
        if (lines.find(tsitem.tnum == issued[tpubitem.tnum])) {
            messages += "S票券:" + tnum + "已在本次消費明細中";
            continue;
        }
        const auto type = site.db().find(ticket.ticketno, issued[tpubitem.ticketno]);
        const Decimal vip = type ? Decimal((*type)[ticket.vipprice]) : Decimal();
        // With list price 300 and member price 250, a member of status 1 pays 250 and one of
        // status 2 pays 300. A member price of 0 counts as none, and an unknown ticket type gives
        // price 0.
        const bool memberPrice = !member.isEmpty() && (status == 1 || status == 4) && !vip.isZero();
        Row& line = lines.add();
        line[tsitem.ticketno] = issued[tpubitem.ticketno];
        line[tsitem.ctmno] = issued[tpubitem.ctmno];
        line[tsitem.tnum] = issued[tpubitem.tnum];
        line[tsitem.tradeqty] = 1;
        line[tsitem.saleprice] = memberPrice ? vip : type ? Decimal((*type)[ticket.listprice]) : Decimal();
        if (site.settings()[setting::ticketValidFromSale])
            line[tsitem.atvdate] =
                validUntil.isEmpty() && type ? today.addDays((*type)[ticket.atvday].toInt()) : validUntil;
        line[tsitem.pkno] = 0;
        line[sendmk] = 0;
    }
    renumber();
    return messages;
}

Decimal tileTaxRate(const Settings& settings)
{
    const Decimal custom = settings[setting::customTaxRate];
    return settings[setting::useCustomTaxRate] && !custom.isZero() ? custom : Decimal(standardTaxRate);
}

void SaleLines::addTile(const Site& site, const QString& ticketType, const QString& member, bool collect, bool gift)
{
    const int decimals = site.settings()[setting::olderPriceDecimals];
    Decimal price;
    if (const auto type = site.db().find(ticket.ticketno, ticketType)) {
        const Decimal vip = (*type)[ticket.vipprice];
        price = (!member.isEmpty() && !vip.isZero() ? vip : Decimal((*type)[ticket.listprice])).rounded(decimals);
    }
    Row& line = lines.add();
    line[tsitem.ticketno] = ticketType;
    line[tsitem.ctmno] = member;
    line[tsitem.tradeqty] = 1;
    line[tsitem.taxrate] = tileTaxRate(site.settings());
    line[tsitem.pkno] = collect ? 1 : 0;
    line[sendmk] = gift ? 1 : 0;
    line[tsitem.saleprice] = gift ? Decimal() : price;
    line[tsitem.taxamt] = gift ? price : Decimal();
    renumber();
}

void SaleLines::setGift(int line, bool gift)
{
    Row& row = lines[line];
    // Without this return a second switch to gift would copy the price 0 over the one kept in
    // `taxamt`, and the price would be lost.
    if ((row[sendmk] == 1) == gift)
        return;
    if (gift) {
        row[tsitem.taxamt] = row[tsitem.saleprice];
        row[tsitem.saleprice] = 0;
    } else {
        row[tsitem.saleprice] = row[tsitem.taxamt];
        row[tsitem.taxamt] = 0;
    }
    row[sendmk] = gift ? 1 : 0;
}

void SaleLines::setCollect(int line, bool collect)
{
    lines[line][tsitem.pkno] = collect ? 1 : 0;
}

void SaleLines::remove(int line)
{
    lines.removeAt(line);
    renumber();
}

Decimal SaleLines::total(int decimals) const
{
    Decimal sum;
    for (const Row& line : lines) {
        // Rounding comes before adding: two lines of 10.4 at 0 decimals give 10 + 10 = 20, while
        // unrounded they give 20.8.
        const Decimal amount = Decimal(line[tsitem.saleprice]) * Decimal(line[tsitem.tradeqty]);
        sum += decimals < 0 ? amount : amount.rounded(decimals);
    }
    return sum;
}

} // namespace kesta
