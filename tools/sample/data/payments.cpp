/*
 * Settles open charge lines, first as payments at the desk and then in one batch run.
 * plannedVisits groups the lines into visits sorted by date, and payAtDesk turns each visit into a
 * payment slip. The numbers are drawn beforehand and matched to the visits by index. The desk
 * payments share one transaction, which is committed before settleSomeInBatch looks for lines to
 * settle.
 */
#include "fees/payments/rules/batch_settlement.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Payment and voucher numbers have five digits, and a large club must have some left.
constexpr int mostLinesPaid = 60'000;

/// A member at the desk, with the lines that fell due in one month.
struct Visit {
    Date date;
    Rows due;
};

std::vector<Visit> plannedVisits(Sample& sample)
{
    const Date today = sample.site.today();
    // The order by member and due date is what lets the loop below group lines by looking at the
    // last visit alone.
    const Rows due = sample.site.db().rows(from(chargei)
                                               .where(chargeLineOpen() && chargei.exdate <= today)
                                               .orderBy({chargei.ctmno, chargei.exdate})
                                               .limit(mostLinesPaid));
    std::vector<Visit> visits;
    for (const Row& line : due) {
        const Row* before = visits.empty() ? nullptr : &visits.back().due[0];
        // A new visit starts with another member or another month. Lines due on 5 and 28 March
        // share one visit; a line due on 2 April opens the next.
        if (!before || (*before)[chargei.ctmno] != line[chargei.ctmno] ||
            (*before)[chargei.exdate].firstOfMonth() != line[chargei.exdate].firstOfMonth())
            visits.push_back({line[chargei.exdate].addDays(sample.between(0, 6)), Rows(due.shape())});
        // Keeps the visit from falling before a line was charged or after today. The inner min
        // holds the lower bound at or below today, as std::clamp requires. Done for each line, so
        // the latest charge date in the visit counts.
        visits.back().date = std::clamp(visits.back().date, std::min(line[chargei.datadate], today), today);
        visits.back().due.add(line);
    }
    // Leaves some lines unpaid: about 35 in 100 visits of the last 30 days are dropped, but only 6
    // in 100 older ones.
    std::erase_if(visits, [&](const Visit& visit) { return sample.chance(visit.date.daysTo(today) < 30 ? 35 : 6); });
    // Numbers are handed out in this order, so they follow the dates.
    std::ranges::stable_sort(visits, {}, &Visit::date);
    return visits;
}

// Uses a refund only if it fits whole into what is left to pay and isn't dated after the slip.
// With 1000 to pay, refunds of 600, 500 and 300 use the first and the third, and rest ends at 100.
void offsetRefund(const Reader& db, Document& slip, Decimal& rest)
{
    bringUnpaidRefunds(db, slip);
    for (Row& link : slip[paychaib]) {
        const Decimal amount = db.lookUp(chargeb.tamount, chargeb.tradeno == link[paychaib.tradeno]);
        if (amount > rest || link[paychaib.datadate] > slip.header[paycharge.datadate])
            continue;
        link[paychaib.cashmark] = refundOffset;
        slip.header[paycharge.backpay] += amount;
        rest -= amount;
    }
}

void tender(Sample& sample, Row& header, Decimal amount)
{
    // The discount comes off before the means of payment is chosen: 1500 becomes 100 discount and
    // 1400 to tender, and 2050 drops below the limit for a cheque.
    if (amount >= 1000 && sample.chance(10)) {
        header[paycharge.dispay] = 100;
        header[paycharge.remark] = "續約優惠";
        amount -= 100;
    }
    if (sample.chance(30)) {
        header[paycharge.crdpay] = amount;
    } else if (amount >= 2000 && sample.chance(20)) {
        header[paycharge.checkpay] = amount;
        header[paycharge.checkno] = "AB" + sample.digits(7);
        header[paycharge.paybank] =
            sample.oneOf(QStringList{"臺灣銀行大安分行", "第一銀行信義分行", "華南銀行板橋分行"});
        header[paycharge.paydate] = header[paycharge.datadate];
        header[paycharge.cashdate] = header[paycharge.datadate].addDays(14);
        header[paycharge.cashday] = 2;
        estimateClearingDate(header);
    } else {
        header[paycharge.cashpay] = amount;
    }
    addUpTenders(header);
}

} // namespace

// Expects at least one line, and lines of a single member, because the member is taken from the
// first.
void payAtDesk(Sample& sample, Transaction& tx, Date date, const Rows& due, const QString& number)
{
    const Site& site = sample.site;
    Document slip = emptyPayment();
    Row& header = slip.header;
    startPayment(site, header);
    header[paycharge.cashino] = number;
    header[paycharge.datadate] = date;
    header[paycharge.ctmno] = due[0][chargei.ctmno];
    header[paycharge.taxmark] = sample.chance(20) ? TaxKind::Apart : TaxKind::Included;
    takeMemberParticulars(tx, header);
    for (const Row& line : due)
        addPaymentLine(slip[paychai], line);
    followLines(site, slip);

    // About 6 in 100 slips pay only half, so 3000 due becomes 1500. The amount must be read after
    // followLines, and refunds reduce it before the rest is tendered.
    Decimal amount = sample.chance(6) ? (header[paycharge.tunpay] / 2).rounded() : header[paycharge.tunpay];
    offsetRefund(tx, slip, amount);
    tender(sample, header, amount);
    spreadPayment(site, slip);
    tidyLines(slip, paymentDetails(linePayingNothing()));
    preparePayment(site, slip);
    if (const Verdict verdict = savePayment(tx, site, slip, fullPaymentOptions); verdict.refused())
        throw Error(verdict.message());
}

namespace {

/// Today's run of standing orders.
void settleSomeInBatch(Sample& sample)
{
    const Site& site = sample.site;
    const Database& db = site.db();
    // The ranges run from the lowest to the highest member and item, so only the due date narrows
    // the batch, to the past month.
    Rows lines = loadBatch(db, {.members = {db.lowest(ctm.ctmno), db.highest(ctm.ctmno)},
                                .items = {db.lowest(costi.itemno), db.highest(costi.itemno)},
                                .dueDates = {site.today().addMonths(-1), site.today()}});
    constexpr int mostLines = 2000;
    for (Row& line : lines | std::views::take(mostLines)) {
        if (sample.chance(25))
            selectBatchLine(line, line[ctm.creditno].isEmpty() ? &batch::inCash : &batch::byCard);
    }
    const QString number = site.today().toDigits().mid(2) + "093000";
    if (const auto numbers = settleBatch(site, lines, TaxKind::Included, number); numbers.refused())
        throw Error(numbers.message());
}

void addPayments(Sample& sample)
{
    sample.site.settings().set(setting::paymentWritesVoucher, true);
    const std::vector<Visit> visits = plannedVisits(sample);
    const QStringList numbers = *takeNumbers(sample.site, numbering::payment(), {}, int(visits.size()));
    Transaction tx(sample.site.db());
    for (int index = 0; index < numbers.size(); ++index)
        payAtDesk(sample, tx, visits[index].date, visits[index].due, numbers[index]);
    tx.commit();
    settleSomeInBatch(sample);
}

} // namespace

// The desk takes whatever has fallen due, whichever step charged it.
const SampleStepRegistration registration({"payments", {"charges", "registrations", "bookings"}, addPayments});

} // namespace kesta
