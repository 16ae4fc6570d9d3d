/*
 * Fills a payment slip in memory with lines from open charges, unpaid refunds or the site's
 * default item. The functions only read the database and change the slip passed in. bringOpenLines
 * and bringUnpaidRefunds need the member in its header first, while bringScannedSlip sets the
 * member itself.
 */
#include "fees/payments/rules/bringing_lines.h"

#include "fees/payments/rules/tenders.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

void addPaymentLines(Document& slip, const Rows& chargeLines)
{
    for (const Row& line : chargeLines)
        addPaymentLine(slip[paychai], line);
}

} // namespace

void bringOpenLines(const Reader& db, Document& slip, const Condition& which)
{
    Rows lines = openChargesOfMember(db, slip.header[paycharge.ctmno], chargeLineNotClosed() && which);
    lines.sort({chargei.tradeno, chargei.itemno});
    addPaymentLines(slip, lines);
}

void bringUnpaidRefunds(const Reader& db, Document& slip)
{
    Rows& links = slip[paychaib];
    // New links go first, so that refunds brought for an earlier member do not stay. The others
    // are kept, and the search below stops their refunds from being listed twice.
    links.removeIf([](const Row& link) { return link.isNew(); });
    const Condition unpaid = chargeb.ctmno == slip.header[paycharge.ctmno] && chargeb.paymark == RefundState::Unpaid;
    for (const Row& refund : db.rows(from(chargeb).where(unpaid))) {
        if (!links.find(paychaib.tradeno == refund[chargeb.tradeno]))
            links.add(refund);
    }
    links.sort({paychaib.tradeno});
}

void bringRegistrationLines(const Site& site, Document& slip, const QString& registration)
{
    // A closed line charged 500 and paid 300 still comes, and so does an open one paid in full;
    // only a closed line paid exactly is left out.
    const Condition unsettled = chargeLineNotClosed() || chargei.amount != chargei.payamo;
    addPaymentLines(slip, site.db().rows(from(chargei).where(chargei.regidno == registration && unsettled &&
                                                             chargei.exdate <= site.today())));
}

void addDefaultLine(const Site& site, Document& slip)
{
    const QString item = site.settings()[setting::defaultPaymentItem];
    if (item.isEmpty())
        return;
    Row& line = slip[paychai].add();
    line[paychai.line_no] = slip[paychai].size();
    line[paychai.itemno] = item;
    line[paychai.tradeqty] = 1;
    line[paychai.tpay] = line[paychai.gprice] = site.db().lookUp(costi.eamt, costi.itemno == item);
    splittax(line, slip.header);
}

Verdict bringScannedSlip(const Site& site, Document& slip, const QString& scanned)
{
    const Rows charged = openChargesOfSlip(site.db(), cutToWidth(scanned, chargei.tradeno.width()), Condition());
    if (charged.empty())
        return Refusal{"S 無此收費單號"};
    slip.header[paycharge.ctmno] = charged[0][chargei.ctmno];

    Rows& lines = slip[paychai];
    for (const Row& unpaid : charged.filtered(chargeLineNotFullyPaid())) {
        // Lines from no charge slip, such as the one addDefaultLine makes, give way only when
        // there is an unpaid line to bring.
        lines.removeIf(isEmpty(paychai.tradeno));
        Row& line = addPaymentLine(lines, unpaid);
        line[paychai.tpay] = balanceOfChargeLine(unpaid);
        line[paychai.clsmark] = ChargeLineState::Open;
        line[paychai.clsnote].clear();
    }
    // Sums all the lines on the slip, not just those brought now, and replaces any cash entered
    // before.
    slip.header[paycharge.cashpay] = roundedSum(lines, paychai.tpay, site.decimals().amount);
    addUpTenders(slip.header);
    return {};
}

} // namespace kesta
