/*
 * Turns what a till takes for a ticket sale, or for an expired ticket's surcharge, into a stored
 * payment slip. A sale's payment is tried against the sale as first read, then worked out again
 * from the row reread inside the transaction, which also takes the number, saves the slip and
 * raises the sale's paid amount and discount. The slip's lines come from the sale's ticket groups,
 * whose fixed order lets one payment go on where the earlier ones stopped. When such a payment is
 * later edited or deleted, a registered follower moves the same two sums on the sale.
 */
#include "tickets/rules/till.h"

#include "fees/payments/rules/payment_followers.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/schema.h"
#include "tickets/rules/sale.h"

#include <map>

namespace kesta {

std::vector<TicketGroup> saleGroups(const Reader& db, const Settings& settings, const QString& sale, int amountDecimals)
{
    const QString defaultItem = settings[setting::ticketSaleItem];
    // The key sorts the groups by ticket type and fee item. payTicketSale needs the same order at
    // each payment, as it skips the amount already covered from the first group on.
    std::map<std::pair<QString, QString>, TicketGroup> groups;
    const Query lines = from(tsitem)
                            .lookUp({ticket.itemno, ticket.tickname}, ticket.ticketno == tsitem.ticketno)
                            .where(tsitem.tradeno == sale.trimmed())
                            .orderBy({tsitem.line_no});
    for (const Row& line : db.rows(lines)) {
        const QString item = line[ticket.itemno].trimmed().isEmpty() ? defaultItem : line[ticket.itemno].trimmed();
        TicketGroup& group = groups[{line[tsitem.ticketno], item}];
        group.ticketno = line[tsitem.ticketno];
        group.itemno = item;
        // Each line is rounded before it is added: with no decimals, two lines of 1 at 10.4 make
        // 10 + 10 = 20, not 21.
        group.amount += (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(amountDecimals);
        group.count += line[tsitem.tradeqty];
        const QString number = line[tsitem.tnum].trimmed();
        group.note += line[ticket.tickname].trimmed() + number + ",";
        group.numbers += number + ",";
    }
    std::vector<TicketGroup> ordered;
    for (auto& [key, group] : groups)
        ordered.push_back(std::move(group));
    return ordered;
}

namespace {

/// The stored sale that a payment was taken for. A slip stored before it named its sale is known by the tickets that
/// its lines name, each line by its ticket type and numbers: none where they name no ticket, or tickets of more than
/// one sale.
std::optional<Row> salePaidBy(const Reader& db, const Document& payment)
{
    // A named sale is decisive: if it is not found, the result is none and the lines are not
    // tried.
    if (const QString named = payment.header[paycharge.ticketsale]; !named.isEmpty())
        return db.find(tsale.tradeno, named);
    std::optional<Row> sale;
    for (const Row& line : payment[paychai]) {
        if (!line[paychai.tradeno].isEmpty() || line[paychai.ticketno].isEmpty())
            continue;
        // The stored list ends in a comma, so empty parts are skipped: "A1,A2," gives A1 and A2.
        for (const QString& number : line[paychai.tnumrem].split(u',', Qt::SkipEmptyParts)) {
            const QString onSale =
                db.lookUp(tsitem.tradeno, tsitem.tnum == number.trimmed() && tsitem.ticketno == line[paychai.ticketno]);
            // One number without a sale, or on a second sale, ends the search with none, as the
            // amount could not be put on a single sale.
            if (onSale.isEmpty() || (sale && (*sale)[tsale.tradeno] != onSale))
                return std::nullopt;
            if (!sale)
                sale = db.find(tsale.tradeno, onSale);
        }
    }
    return sale;
}

/// What a payment put on the sale that it paid: its amount less its discount, and its discount.
std::pair<Decimal, Decimal> paidOnSale(const Document* payment)
{
    // A null document stands for a deleted payment, which counts as zero paid and zero discount.
    if (!payment)
        return {};
    const Row& header = payment->header;
    return {header[paycharge.totpay] - header[paycharge.dispay], header[paycharge.dispay]};
}

/// A payment of a sale that is edited or deleted takes back from the sale what it put there and puts on what it pays
/// now, so that the sale is due again what no payment covers. A payment that outlives its sale changes nothing.
void followSalePayment(Transaction& tx, const Document& before, const Document* after)
{
    // The sale is sought by the payment as it was before the change, since that is where the old
    // amount was put.
    const std::optional<Row> sale = salePaidBy(tx, before);
    if (!sale)
        return;
    const auto [paidBefore, discountBefore] = paidOnSale(&before);
    const auto [paidAfter, discountAfter] = paidOnSale(after);
    if (paidBefore == paidAfter && discountBefore == discountAfter)
        return;
    // With 500 paid on the sale, a payment edited from 300 to 200 gives 500 - 300 + 200 = 400;
    // deleted, it gives 200.
    tx.update(tsale,
              {{tsale.moneypay, (*sale)[tsale.moneypay] - paidBefore + paidAfter},
               {tsale.discount, (*sale)[tsale.discount] - discountBefore + discountAfter}},
              hasRowId(sale->id()));
}

// Initialising this constant is what registers the follower; the comma operator makes it true
// whatever followPayments returns, and its value is not read.
[[maybe_unused]] const bool followingSalePayments = (followPayments(followSalePayment), true);

} // namespace

Verdict checkTillNumbering(const Site& site)
{
    if (!isAutomatic(site, numbering::payment()))
        return Refusal{"S繳費單號不可為自定"};
    return {};
}

Outcome<Decimal> tillChange(const Row& sale, Row tenders)
{
    // The tenders are a copy, so working out the change leaves the caller's row as it was typed.
    return giveChangeFromCash(tenders, dueOnSale(sale));
}

Outcome<QString> payTicketSale(const Site& site, const QString& saleNumber, const TillPayment& payment)
{
    if (const Verdict numbering = checkTillNumbering(site); numbering.refused())
        return numbering.refusal();
    const auto sale = site.db().find(tsale.tradeno, saleNumber.trimmed());
    if (!sale)
        return Refusal{"S 查無此銷售單"};
    // A first try, so that cash that cannot give the change is refused before the transaction
    // starts. Its result is not kept: the amount due may differ once the sale is reread.
    if (const Outcome<Decimal> change = tillChange(*sale, payment.tenders); change.refused())
        return change.refusal();

    Transaction tx(site.db());
    // Read again under the writer lock: another till may have taken a payment of this sale meanwhile, or another desk
    // deleted it.
    const std::optional<Row> stored = tx.reread(*sale);
    if (!stored)
        return Refusal{"S 查無此銷售單"};
    const Row& current = *stored;
    Document slip = emptyPayment();
    Row& header = slip.header;
    // Copied first, so that the fields set below replace whatever the tenders' row brings with it.
    header.copyFrom(payment.tenders);
    if (const Outcome<Decimal> change = giveChangeFromCash(header, dueOnSale(current)); change.refused())
        return change.refusal();
    // Taken only after the change is settled, in the transaction that stores the slip, so a
    // refusal over the cash uses up no number.
    const Outcome<QString> number = takeNumber(tx, site, numbering::payment());
    if (number.refused())
        return number.refusal();
    const int decimals = site.decimals().amount;
    header[paycharge.cashino] = *number;
    header[paycharge.ticketsale] = current[tsale.tradeno];
    header[paycharge.ctmno] = payment.member;
    // A tax kind of 0 means none was given: the payment's own comes first, then the sale's, then
    // the site's.
    header[paycharge.taxmark] = payment.taxKind                   ? payment.taxKind
                                : current[tsale.taxmark].isZero() ? int(defaultTaxKind(site.settings()))
                                                                  : current[tsale.taxmark].toInt();
    header[paycharge.taxrate] =
        current[tsale.taxrate].isZero() ? defaultTaxRate(site.settings()) : current[tsale.taxrate];
    header[paycharge.datadate] = site.clock().today();
    header[paycharge.insource] = payment.source;
    header[paycharge.schno] = site.session().shift;

    // The discount counts as covering the sale too. With groups of 300 and 200, 250 covered and
    // 100 now paid, the first group takes 50 and the second the other 50.
    Decimal covered = current[tsale.moneypay] + current[tsale.discount];
    Decimal rest = header[paycharge.totpay];
    for (const TicketGroup& group : saleGroups(tx, site.settings(), saleNumber, decimals)) {
        const Decimal before = std::min(covered, group.amount);
        covered -= before;
        const Decimal share = std::min(rest, group.amount - before);
        // A group already covered, or reached when nothing is left of the payment, gets no line.
        if (share <= Decimal())
            continue;
        rest -= share;
        Row& line = slip[paychai].add();
        line[paychai.itemno] = group.itemno;
        line[paychai.ticketno] = group.ticketno;
        // The quantity is 1 and the price the share, so that their product is the share even where
        // it pays only part of the group; the tickets are counted in tickqty.
        line[paychai.tradeqty] = 1;
        line[paychai.gprice] = share;
        line[paychai.tpay] = share;
        line[paychai.tickqty] = group.count;
        line[paychai.clsnote] = cutToWidth(group.note, 60);
        // Kept whole, unlike the note above: salePaidBy splits this list to find the sale, and a
        // number cut short would not match.
        line[paychai.tnumrem] = group.numbers;
        line[paychai.insource] = payment.source;
    }
    if (const Verdict stored = savePayment(tx, site, slip, {.tax = TaxRule::ByLine, .posting = Posting::Never});
        stored.refused())
        return stored.refusal();
    const Decimal discount = header[paycharge.dispay];
    // The paid amount and the discount grow by just what paidOnSale later takes back. The card
    // number and the sums by tender are replaced by this payment's, not added up.
    tx.update(tsale,
              {{tsale.moneypay, current[tsale.moneypay] + header[paycharge.totpay] - discount},
               {tsale.discount, current[tsale.discount] + discount},
               {tsale.crdno, header[paycharge.crdno]},
               {tsale.ckpay, header[paycharge.checkpay]},
               {tsale.outbpay, header[paycharge.backpay]},
               {tsale.cashpay, header[paycharge.cashpay]}},
              hasRowId(current.id()));
    // The slip and the sale's new sums are committed together; each refusal above returns before
    // this.
    tx.commit();
    return *number;
}

Decimal expiredSurcharge(const Settings& settings, int daysOver)
{
    // Zero or fewer days count as one. With rows of 3, 7 and 10 days, day 2 takes the first
    // amount, day 5 the second, days 8 to 10 none and day 11 the third.
    const int days = std::max(daysOver, 1);
    const auto& tiers = setting::surchargeTiers;
    if (days <= settings[tiers[0].days])
        return settings[tiers[0].surcharge];
    if (days <= settings[tiers[1].days])
        return settings[tiers[1].surcharge];
    if (days > settings[tiers[2].days])
        return settings[tiers[2].surcharge];
    return {};
}

Outcome<QString> payTicketSurcharge(const Site& site, const QString& ticketNumber, const Row& tenders)
{
    if (const Verdict numbering = checkTillNumbering(site); numbering.refused())
        return numbering.refusal();
    Transaction tx(site.db());
    const Outcome<QString> number = takeNumber(tx, site, numbering::payment());
    if (number.refused())
        return number.refusal();
    Document slip = emptyPayment();
    Row& header = slip.header;
    header.copyFrom(tenders);
    // The tenders are only added up; no change is worked out, as there is no sale with an amount
    // due.
    addUpTenders(header);
    header[paycharge.cashino] = *number;
    header[paycharge.ctmno] = tx.lookUp(tpubitem.ctmno, tpubitem.tnum == ticketNumber.trimmed());
    header[paycharge.taxmark] = defaultTaxKind(site.settings());
    header[paycharge.taxrate] = defaultTaxRate(site.settings());
    header[paycharge.datadate] = site.clock().today();
    header[paycharge.schno] = site.session().shift;
    // The line names no ticket type and the header is given no sale, so followSalePayment has no
    // sale to change for this slip.
    Row& line = slip[paychai].add();
    line[paychai.itemno] = site.settings()[setting::surchargeItem];
    line[paychai.tradeqty] = 1;
    line[paychai.gprice] = header[paycharge.totpay];
    line[paychai.tpay] = header[paycharge.totpay];
    line[paychai.clsnote] = "補差價";
    if (const Verdict stored = savePayment(tx, site, slip, {.tax = TaxRule::ByLine, .posting = Posting::Never});
        stored.refused())
        return stored.refusal();
    tx.commit();
    return *number;
}

} // namespace kesta
