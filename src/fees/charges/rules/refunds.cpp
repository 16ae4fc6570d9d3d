/*
 * Fills refund slips from charge slips, stores them, and keeps the closed mark of the charge lines
 * they name in step. A refund line names its charge line by slip number, fee item and due date;
 * several charge lines may share that key, so `likeliest` picks one. Saving compares the stored
 * refund lines before and after the write and reopens what was let go, and a checkout then closes
 * what is still named. A refund line with an empty `otradeno` names nothing and leaves the charges
 * alone.
 */
#include "fees/charges/rules/refunds.h"

#include "fees/charges/rules/charge_lines.h"

namespace kesta {

namespace {

/// On a line just brought in: which charge line it came from, since two may share their key.
const IntegerColumn sourceLine{"sourceline"};

ChargeLineKey keyNamedBy(const Row& refundLine)
{
    return {refundLine[chargebi.otradeno], refundLine[chargebi.itemno], refundLine[chargebi.exdate]};
}

Condition namesLine(const ChargeLineKey& key)
{
    return chargebi.otradeno == key.tradeno && chargebi.itemno == key.itemno && chargebi.exdate == key.exdate;
}

// Tells lines closed by a refund from those closed because they were paid in full, which must not
// be reopened.
Condition closedWithBalance()
{
    return chargei.clsmark == ChargeLineState::Closed && chargei.amount != chargei.payamo;
}

/// Of charge lines that share a key, the one that the refund line most likely means.
Row likeliest(const Rows& lines, const Row& refundLine)
{
    // A refund line read from the database lacks this column; 0 then stands for no known source.
    const RowId source = refundLine.has(sourceLine) ? refundLine[sourceLine].toInt64() : 0;
    const Condition writtenOff = closedWithBalance();
    const auto likeness = [&](const Row& line) {
        // Compared from left to right: the known source wins outright, then a line closed with a
        // balance, and a balance equal to the refund only breaks what is still a tie. On a full
        // tie the first line is taken.
        return std::tuple(line.id() == source, writtenOff.matches(line),
                          line[openBalance] == refundLine[chargebi.amount]);
    };
    // `lines` must not be empty, as the result is dereferenced at once; both callers see to that.
    return *std::ranges::max_element(lines, {}, likeness);
}

// Leaves `otradeno` and the amount to the caller, which thereby decides whether the line names a
// charge line.
Row& addLineFor(Rows& refundLines, const Row& chargeLine)
{
    Row& line = refundLines.add();
    line[chargebi.itemno] = chargeLine[chargei.itemno];
    line[chargebi.exdate] = chargeLine[chargei.exdate];
    line[chargebi.ctmno] = chargeLine[chargei.ctmno];
    line[chargebi.rem1] = chargeLine[chargei.rem];
    return line;
}

/// For refund lines that are no longer stored. A charge line that another refund still names stays closed.
void reopenChargeLines(Transaction& tx, const Rows& withdrawn)
{
    for (const Row& refundLine : withdrawn.filtered(!isEmpty(chargebi.otradeno))) {
        const ChargeLineKey key = keyNamedBy(refundLine);
        const Rows closed = chargeLinesAt(tx, key).filtered(closedWithBalance());
        // Counts the refund lines still stored, so the withdrawn ones must be gone by now. With
        // two closed lines and one refund left, 2 > 1 and one line reopens; with two refunds left,
        // none does. No closed line at all also ends here.
        if (closed.size() <= tx.count(from(chargebi).where(namesLine(key))))
            continue;
        Row line = likeliest(closed, refundLine);
        closeOnlyIfPaid(line);
        tx.save(line);
    }
}

void closeChargeLines(Transaction& tx, const Rows& refundLines)
{
    for (const Row& refundLine : refundLines) {
        // Passes over a refund line that names no charge line, or one that is no longer stored.
        if (auto line = refundedChargeLine(tx, refundLine)) {
            (*line)[chargei.clsmark] = ChargeLineState::Closed;
            tx.save(*line);
        }
    }
}

/// Returns the lines, as they were stored, that have gone or now name something else.
Rows store(Transaction& tx, Document& slip)
{
    const Query storedLines = chargebi_v.queryFor(slip.header);
    // Has to be read before the write, which changes these very rows.
    const Rows before = tx.rows(storedLines);
    write(tx, slip);
    const Rows after = tx.rows(storedLines);
    slip.header[chargeb.tamount] = after.sum(chargebi.amount);
    tx.update(chargeb, {{chargeb.tamount, slip.header[chargeb.tamount]}}, hasRowId(slip.header.id()));
    // A line whose item or due day was changed keeps its id but not its key, so its old version is
    // returned and the former charge line can reopen. A change of amount alone returns nothing.
    return before.filtered([&](const Row& old) {
        const auto now = std::ranges::find(after, old.id(), &Row::id);
        return now == after.end() || keyNamedBy(*now) != keyNamedBy(old);
    });
}

} // namespace

Details refundDetails()
{
    return {{.view = chargebi_v, .dropIf = isEmpty(chargebi.itemno), .stamped = {chargebi.ctmno, chargebi.datadate}}};
}

void addUpRefunds(Document& slip)
{
    slip.header[chargeb.tamount] = slip[chargebi].sum(chargebi.amount);
}

void closeUpRefunds(Document& slip)
{
    slip[chargebi].removeIf(isEmpty(chargebi.itemno));
    slip[chargebi].renumber(chargebi.line_no);
    addUpRefunds(slip);
}

void bringInCharges(const Reader& db, Document& slip, const QString& chargeSlip)
{
    Rows& lines = slip[chargebi];
    lines.clear();
    // These lines get no `otradeno`, so saving them closes and reopens no charge line.
    for (const Row& chargeLine : db.rows(chargei_v.query(chargeSlip)))
        addLineFor(lines, chargeLine)[chargebi.amount] = chargeLine[chargei.amount];
    slip.header[chargeb.otradeno] = chargeSlip;
    if (slip.header[chargeb.ctmno].isEmpty() && !lines.empty())
        slip.header[chargeb.ctmno] = lines[0][chargebi.ctmno];
    closeUpRefunds(slip);
}

void bringInOpenCharges(const Reader& db, Document& slip)
{
    Rows& lines = slip[chargebi];
    lines.clear();
    lines.addColumns({sourceLine});
    for (const Row& chargeLine : openChargesOfSlip(db, slip.header[chargeb.otradeno], chargeLineNotClosed())) {
        Row& line = addLineFor(lines, chargeLine);
        line[chargebi.otradeno] = chargeLine[chargei.tradeno];
        // Lets `likeliest` tell apart two charge lines with the same key while the slip is being
        // edited.
        line[sourceLine] = chargeLine.id();
    }
    closeUpRefunds(slip);
}

void refundAllBalances(const Reader& db, Document& slip)
{
    for (Row& line : slip[chargebi]) {
        const auto chargeLine = refundedChargeLine(db, line);
        // A refund line whose charge line is not found is set to 0.
        line[chargebi.amount] = chargeLine ? (*chargeLine)[openBalance] : Decimal();
    }
    addUpRefunds(slip);
}

void refundInOneLine(Document& slip, const QString& item, Decimal amount)
{
    slip[chargebi].clear();
    Row& line = slip[chargebi].add();
    line[chargebi.itemno] = item;
    line[chargebi.amount] = amount;
}

std::optional<Row> refundedChargeLine(const Reader& db, const Row& refundLine)
{
    if (refundLine[chargebi.otradeno].isEmpty())
        return {};
    const Rows lines = chargeLinesAt(db, keyNamedBy(refundLine));
    return lines.empty() ? std::optional<Row>() : likeliest(lines, refundLine);
}

void saveRefund(Transaction& tx, Document& slip)
{
    reopenChargeLines(tx, store(tx, slip));
}

void saveCheckoutRefund(Transaction& tx, Document& slip)
{
    saveRefund(tx, slip);
    // Closing comes last, so a charge line that one refund line let go and another now names ends
    // up closed.
    closeChargeLines(tx, slip[chargebi]);
}

void deleteRefund(Transaction& tx, const Document& slip)
{
    // Erased first, since `reopenChargeLines` would otherwise count these refund lines as still
    // naming their charges.
    erase(tx, slip);
    reopenChargeLines(tx, slip[chargebi]);
}

} // namespace kesta
