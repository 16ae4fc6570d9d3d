#include "fees/charges/rules/charge_slips.h"

#include "fees/charges/rules/charge_lines.h"

namespace kesta {

namespace {

Rows storedLines(const Reader& db, const QString& slipNumber)
{
    return db.rows(chargei_v.query(slipNumber));
}

void addUp(Row& header, const Rows& lines)
{
    header[charge.tamount] = lines.sum(chargei.amount);
    header[charge.pamount] = lines.sum(chargei.payamo);
}

/// The lines go first, since they are rounded as they are stored. Without `handedBack` the rows are only added, which
/// on a server need not wait for the ids that a stored row is handed back with.
void store(Transaction& tx, Row& header, Rows& lines, bool handedBack)
{
    lines.renumber(chargei.line_no);
    for (Row& line : lines) {
        line[chargei.tradeno] = header[charge.tradeno];
        line[chargei.datadate] = header[charge.datadate];
        line[chargei.ctmno] = header[charge.ctmno];
    }
    unshareLineIds(lines);
    if (!handedBack) {
        for (Row& line : lines) {
            // The amounts that the header adds up, rounded as a save rounds them.
            for (const NumberColumn* amount : {&chargei.amount, &chargei.payamo})
                line.set(*amount, amount->stored(line.value(*amount)));
            tx.insert(line);
        }
        addUp(header, lines);
        tx.insert(header);
        return;
    }
    tx.save(lines);
    addUp(header, lines);
    tx.save(header);
}

Row asChargeLine(const Row& source)
{
    Row line(chargei);
    line.copyFrom(source);
    return line;
}

void rewriteKeepingPayments(Row& line, const Row& wanted)
{
    line.copyFrom(wanted);
    for (const ColumnRef& column :
         Columns{chargei.payamo, chargei.clsmark, chargei.clsnote, chargei.actdate, chargei.recpno, chargei.lineid})
        line.set(*column, line.original(*column));
}

} // namespace

namespace {

Row newChargeSlip(Transaction& tx, const Row& header, const Rows& lines, bool handedBack)
{
    Row slip(charge);
    slip.copyFrom(header);
    Rows own(chargei);
    for (const Row& line : lines)
        own.add(asChargeLine(line));
    store(tx, slip, own, handedBack);
    return slip;
}

} // namespace

Row createChargeSlip(Transaction& tx, const Row& header, const Rows& lines)
{
    return newChargeSlip(tx, header, lines, true);
}

void addChargeSlip(Transaction& tx, const Row& header, const Rows& lines)
{
    newChargeSlip(tx, header, lines, false);
}

bool bringChargeSlipInLine(Transaction& tx, const Row& header, const Rows& wanted)
{
    Row slip(charge);
    slip.copyFrom(header);
    const QString number = slip[charge.tradeno];
    if (wanted.empty()) {
        deleteChargeSlip(tx, number);
        return false;
    }
    if (const auto stored = tx.find(charge.tradeno, number)) {
        slip = *stored;
        slip.copyFrom(header);
    }

    Rows lines = storedLines(tx, number);
    std::set<RowId> kept;
    for (const Row& source : wanted) {
        const Row fresh = asChargeLine(source);
        const auto line = std::ranges::find_if(lines, [&](const Row& stored) {
            return !stored.isNew() && !kept.contains(stored.id()) && stored[chargei.pkno] == fresh[chargei.pkno];
        });
        if (line == lines.end()) {
            lines.add(fresh);
        } else {
            rewriteKeepingPayments(*line, source);
            kept.insert(line->id());
        }
    }
    lines.removeIf([&](const Row& line) { return !line.isNew() && !kept.contains(line.id()); });
    store(tx, slip, lines, true);
    return true;
}

void recomputeChargeSlip(Transaction& tx, const QString& slipNumber)
{
    auto header = tx.find(charge.tradeno, slipNumber);
    if (!header)
        return;
    addUp(*header,
          tx.rows(from(chargei).select({chargei.amount, chargei.payamo}).where(chargei.tradeno == slipNumber)));
    tx.save(*header);
}

void deleteChargeSlip(Transaction& tx, const QString& slipNumber)
{
    tx.remove(chargei, chargei.tradeno == slipNumber);
    tx.remove(charge, charge.tradeno == slipNumber);
}

} // namespace kesta
