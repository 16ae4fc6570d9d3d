/*
 * Pays many members' open charge lines in one run. loadBatch lists the lines with free columns for
 * ticking, selectBatchLine and followBatchWay keep those ticks consistent, and addUpBatch shows
 * what the run would take. settleBatch then groups the selected lines, has slipFor build a slip
 * for each group, and hands all the slips over in one call to be saved. Until that call the
 * choices live only in the rows.
 */
#include "fees/payments/rules/batch_settlement.h"

#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "schema/kd/members.h"

namespace kesta {

namespace batch {
const NumberColumn toPay{"topay", 14, 2};
const NumberColumn selected{"selected", 1};
const NumberColumn inCash{"sel1", 1}, byCheque{"sel2", 1}, byCard{"sel3", 1};
const DateColumn dueDate{"duedate"};
const TextColumn remark{"rem", 60};
} // namespace batch

namespace {

// Shared by emptyBatch and loadBatch, so that an empty batch has the same columns as a loaded one.
Query batchQuery()
{
    return from(chargei)
        .select({chargei.ctmno, chargei.tradeno, chargei.itemno, chargei.exdate, chargei.tno, chargei.amount,
                 chargei.payamo})
        .lookUp({ctm.ctmname, ctm.payment, ctm.bkaccno, ctm.bkname, ctm.creditno}, ctm.ctmno == chargei.ctmno)
        .lookUp({costi.itemname}, costi.itemno == chargei.itemno)
        .with({batch::toPay, batch::selected, batch::inCash, batch::byCheque, batch::byCard, batch::dueDate,
               batch::remark})
        .orderBy({chargei.ctmno, chargei.exdate});
}

/// What the run takes for a line: its amount cut down to the decimals of the totals, as a till asks it, so that no
/// slip takes more than its lines credit.
Decimal takenFor(const Row& line, int decimals)
{
    return dueAtTill(line[batch::toPay], decimals);
}

/// The tender that pays a selected line. A line whose way was unticked again still counts in the total selected, and
/// is paid in cash, as a line is when it is selected.
const NumberColumn& tenderOf(const Row& line)
{
    // Cash is ruled out first, so it wins over the other ticks; with both cheque and card ticked,
    // cheque wins.
    if (line[batch::inCash] != 1 && line[batch::byCheque] == 1)
        return paycharge.checkpay;
    if (line[batch::inCash] != 1 && line[batch::byCard] == 1)
        return paycharge.crdpay;
    return paycharge.cashpay;
}

Document slipFor(const Site& site, const Rows& group)
{
    const int decimals = site.decimals().amount;
    Document slip = emptyPayment();
    Row& header = slip.header;
    header[paycharge.datadate] = site.today();
    // The group shares its member, bank account and card, so its first line speaks for all of
    // them.
    header[paycharge.ctmno] = group[0][chargei.ctmno];
    header[paycharge.payment] = group[0][ctm.payment];
    header[paycharge.bkaccno] = group[0][ctm.bkaccno];
    header[paycharge.bkname] = group[0][ctm.bkname];
    header[paycharge.crdno] = group[0][ctm.creditno];
    for (const Row& charged : group) {
        Row& line = addPaymentLine(slip[paychai], charged);
        line[paychai.tpay] = charged[batch::toPay];
        line[paychai.clsmark] = ChargeLineState::Closed;
        // The line credits its amount in full: what is finer than the run could take is waived.
        const Decimal taken = takenFor(charged, decimals);
        header[tenderOf(charged)] += taken;
        // With no decimals in the totals, 100.75 to pay gives 100 to the tender and 0.75 to both
        // dispay and waived, so tender and discount together still make 100.75.
        header[paycharge.dispay] += charged[batch::toPay] - taken;
        header[paycharge.waived] += charged[batch::toPay] - taken;
    }
    return slip;
}

} // namespace

Rows emptyBatch()
{
    return Rows(batchQuery().shape());
}

Rows loadBatch(const Reader& db, const BatchCriteria& criteria)
{
    Rows lines = db.rows(batchQuery()
                             .where(chargeLineOpen() && within(chargei.exdate, criteria.dueDates))
                             .where(within(chargei.ctmno, criteria.members) && within(chargei.itemno, criteria.items))
                             .where(equalsIfGiven(ctm.ckindno, criteria.memberKind))
                             .where(equalsIfGiven(ctm.payment, criteria.paymentWay.trimmed())));
    for (Row& line : lines) {
        line[batch::toPay] = balanceOfChargeLine(line);
        line[batch::dueDate] = line[chargei.exdate];
    }
    return lines;
}

QString proposeBatchNumber(const Site& site)
{
    return site.clock().now().toString("yyMMddHHmmss");
}

void selectBatchLine(Row& line, const NumberColumn* way)
{
    line[batch::selected] = way ? 1 : 0;
    // Columns are told apart by address, so way must point to one of these three; a pointer to a
    // copy would select the line with no way ticked.
    for (const NumberColumn* each : {&batch::inCash, &batch::byCheque, &batch::byCard})
        line[*each] = each == way ? 1 : 0;
}

void followBatchWay(Row& line, const NumberColumn& way)
{
    // Only a fresh tick clears the other two. Taking the tick away changes nothing else: the line
    // stays selected, and tenderOf then pays it in cash.
    if (line[batch::selected] == 1 && line[way] == 1)
        selectBatchLine(line, &way);
}

// Selected lines are cut one by one, as slipFor cuts them, so the total agrees with the slips'
// tenders. Without decimals, two lines of 10.60 give 20 when selected but 22 when not, since
// unselected ones are rounded.
BatchTotals addUpBatch(const Site& site, const Rows& lines)
{
    const int decimals = site.decimals().amount;
    BatchTotals totals;
    for (const Row& line : lines)
        if (line[batch::selected] == 1)
            totals.selected += takenFor(line, decimals);
        else
            totals.unselected += line[batch::toPay].rounded(decimals);
    return totals;
}

Verdict checkBatch(const Site& site, const Rows& lines)
{
    if (lines.empty())
        return Refusal{"S 無收費資料"};
    // slipFor gives its slips no number, and settleBatch does not make this check itself.
    if (!isAutomatic(site, numbering::payment()))
        return Refusal{"S 請先將繳費單號改為流水號，否則無法整批產生"};
    return {};
}

Outcome<QStringList> settleBatch(const Site& site, const Rows& lines, Decimal taxKind, const QString& batchNumber)
{
    std::vector<Document> slips;
    for (const Rows& group :
         lines.filtered(batch::selected == 1).groupedBy({chargei.ctmno, ctm.bkaccno, ctm.creditno})) {
        // The reference holds only until the next slip is added, which may move the vector's
        // elements.
        Row& header = slips.emplace_back(slipFor(site, group)).header;
        header[paycharge.taxmark] = taxKind;
        header[paycharge.batchno] = batchNumber.trimmed();
    }
    return saveBatchOfPayments(site, std::move(slips), {.note = false, .date = false}, "收款總計");
}

} // namespace kesta
