/*
 * Pays charge slips from a grid that is filled scan by scan. scanSlip appends a slip's open lines
 * with their balances, the amounts paid are then entered or spread by spreadOverGrid, and
 * payScannedSlips makes one payment of each member's paid lines. The grid keeps the balances of
 * the scan, and these are compared with the database again inside the saving transaction, so that
 * a line changed in the meantime stops the whole batch.
 */
#include "fees/monthly/rules/barcode_payment.h"

#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

// Added to each scanned line after it is read: the member's name and the amount paid now.
const Columns scanColumns{ctm.ctmname, paychai.tpay};

/// What the grid shows of a line, and what the payment takes of it.
const ChargeLinesRead& scannedLines()
{
    // Built once, at the first call. Each column is added only if the payment's own columns lack
    // it, so none is read twice.
    static const ChargeLinesRead read = [] {
        Columns columns = chargeColumnsOfPaymentLine();
        for (const TextColumn* shown : {&chargei.tradeno, &chargei.ctmno, &chargei.itemno}) {
            if (!holds(columns, *shown))
                columns.push_back(*shown);
        }
        if (!holds(columns, chargei.exdate))
            columns.push_back(chargei.exdate);
        return ChargeLinesRead(std::move(columns));
    }();
    return read;
}

// Needs at least one line, and lines of a single member, because the member on the header is taken
// from the first.
Document slipFor(const Site& site, const Rows& lines, const ScanPayment& payment)
{
    const int decimals = site.decimals().amount;
    Document slip = emptyPayment();
    Row& header = slip.header;
    header[paycharge.datadate] = site.today();
    header[paycharge.ctmno] = lines[0][chargei.ctmno];
    header[paycharge.batchno] = payment.batch.trimmed();
    header[paycharge.taxmark] = payment.taxKind;
    header[paycharge.tunpay] = roundedSum(lines, openBalance, decimals);
    Decimal credited;
    for (const Row& scanned : lines) {
        Row& line = addPaymentLine(slip[paychai], scanned);
        line[paychai.tpay] = scanned[paychai.tpay];
        // A line is marked closed when it is paid in full: 500 paid on a balance of 500 gives 1,
        // 300 gives 0.
        line[paychai.clsmark] = int(scanned[paychai.tpay] == scanned[openBalance]);
        credited += scanned[paychai.tpay];
    }
    // The cash is what the lines credit as the till takes it, and the part finer than that is waived.
    header[paycharge.cashpay] = dueAtTill(credited, decimals);
    waiveTillRounding(header, credited, decimals);
    return slip;
}

/// Refuses when a line was paid or changed elsewhere since it was scanned.
Verdict unchangedSinceScan(Transaction& tx, const Rows& lines)
{
    for (const Row& scanned : lines) {
        const auto now = tx.reread(scanned);
        // A line that has been deleted counts as changed, and so does a balance that moved either
        // way. The message names the slip to scan again.
        if (!now || balanceOfChargeLine(*now) != scanned[openBalance])
            return Refusal{QString("S 收費單 %1 已有異動,請重新刷入").arg(scanned[chargei.tradeno])};
    }
    return {};
}

} // namespace

Rows emptyScanGrid()
{
    // Takes its shape from the same read as scanSlip and adds the same columns, so an empty grid
    // already has what a filled one has.
    return Rows(scannedLines().query().shape()->with(scanColumns));
}

Outcome<Decimal> scanSlip(const Site& site, Rows& grid, const QString& slipNumber)
{
    // The slip's member, read as the slip is sought.
    const auto slip = site.db().first(from(charge).select({charge.ctmno}).where(charge.tradeno == slipNumber));
    if (!slip)
        return Refusal{"W此資料不在檔內"};
    Rows lines = openChargesOfSlip(site.db(), slipNumber, chargeLineNotClosed(), scannedLines());
    // One line with a balance is enough, and the slip's settled lines then come along. A slip
    // without open lines ends here too.
    if (!lines.find(openBalance != 0))
        return Refusal{"S 此收費單以沖帳完畢"};
    // A repeated scan adds nothing and returns zero, so a caller that sums the results counts no
    // slip twice. It comes after the refusals, so a slip settled since its first scan is reported
    // instead.
    if (grid.find(chargei.tradeno == slipNumber))
        return Decimal();
    const QString member = (*slip)[charge.ctmno];
    const QString name = site.db().lookUp(ctm.ctmname, ctm.ctmno == member);
    lines.addColumns(scanColumns);
    // Lines of one shape keep their row ids, by which the payment names them.
    if (grid.empty())
        grid = Rows(lines.shape());
    for (Row& line : lines) {
        // The member comes from the slip's head, so all lines of a slip fall into the same payment
        // when they are grouped.
        line[chargei.ctmno] = member;
        line[ctm.ctmname] = name;
        grid.add(line);
    }
    return roundedSum(lines, openBalance, site.decimals().amount);
}

void spreadOverGrid(Rows& grid, Decimal total)
{
    spreadTotal(total, grid, paychai.tpay, [](const Row& line) { return line[openBalance]; });
}

Outcome<QStringList> payScannedSlips(const Site& site, const Rows& grid, const ScanPayment& payment)
{
    if (grid.empty())
        return Refusal{"S 無收費資料"};
    // The payments are made in one go, with no moment at which a number could be typed for each.
    if (!isAutomatic(site, numbering::payment()))
        return Refusal{"S 請先將繳費單號改為流水號，否則無法整批產生"};
    // Lines paid nothing are left out of the payments and also of the check for changes, which
    // gets these same rows.
    const Rows paid = grid.filtered(paychai.tpay != 0);
    std::vector<Document> slips;
    for (const Rows& member : paid.groupedBy({chargei.ctmno}))
        slips.push_back(slipFor(site, member, payment));
    // A grid with lines but no amounts is not refused; it yields no numbers.
    if (slips.empty())
        return QStringList{};
    return saveBatchOfPayments(
        site, std::move(slips),
        {.closing = SettlementMarks::Closing::WhenPaid, .note = false, .date = false, .ownLineFirst = true}, "應收總計",
        [&](Transaction& tx) { return unchangedSinceScan(tx, paid); });
}

} // namespace kesta
