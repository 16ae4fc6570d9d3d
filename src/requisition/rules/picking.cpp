/*
 * Keeps the picked quantity of requisition lines in step with the picking slips that are saved and
 * deleted. Signed quantities are first summed per requisition line, then added to `shipqty` with
 * one read and one write for each line whose net change is not zero. A save takes the stored lines
 * off before it adds the edited ones, and a delete only takes off. Everything runs in the
 * transaction passed in, so slip and requisition lines change together.
 */
#include "requisition/rules/picking.h"

#include "schema/mq/requisitions.h"

#include <map>

namespace kesta {

namespace {

using LineKey = std::pair<QString, int>;

/// What each requisition line gains, by its key; lines that name none are left out.
std::map<LineKey, Decimal> changesOf(const Rows& pickingLines, int sign)
{
    // Several lines of a slip may draw on the same requisition line: quantities 3 and 2 with sign
    // -1 become one change of -5.
    std::map<LineKey, Decimal> changes;
    for (const Row& line : pickingLines) {
        const int pkno = line[gmopi.ppkno].toInt();
        if (line[gmopi.ptradeno].isEmpty() || pkno == 0)
            continue;
        Decimal& change = changes[{line[gmopi.ptradeno], pkno}];
        change = sign > 0 ? change + line[gmopi.tradeqty] : change - line[gmopi.tradeqty];
    }
    return changes;
}

void shiftPicked(Transaction& tx, const std::map<LineKey, Decimal>& changes)
{
    for (const auto& [key, change] : changes) {
        if (change.isZero())
            continue;
        auto line = tx.first(from(gpreqi).where(gpreqi.tradeno == key.first && gpreqi.pkno == key.second));
        if (!line)
            continue;
        (*line)[gpreqi.shipqty] = (*line)[gpreqi.shipqty] + change;
        tx.save(*line);
    }
}

} // namespace

Condition drawnOn(const Row& pickingLine)
{
    return gpreqi.tradeno == pickingLine[gmopi.ptradeno] && gpreqi.pkno == pickingLine[gmopi.ppkno];
}

void takeOffPicked(Transaction& tx, const Rows& pickingLines)
{
    shiftPicked(tx, changesOf(pickingLines, -1));
}

void addPicked(Transaction& tx, const Rows& pickingLines)
{
    shiftPicked(tx, changesOf(pickingLines, +1));
}

Details pickingDetails()
{
    return {{.view = gmopi_v,
             .dropIf = isEmpty(gmopi.goodno) || (gmopi.tradeqty == 0 && gmopi.saleprice == 0),
             .stamped = {gmopi.datadate, gmopi.ctmno},
             .renumbered = true,
             .counter = &gmop.imaxno}};
}

void savePickingSlip(Transaction& tx, Document& slip)
{
    if (!slip.header.isNew()) {
        const auto header = tx.reread(slip.header);
        const auto stored = header ? std::optional(readDocument(tx, *header, pickingDetails())) : std::nullopt;
        takeStoredWhereUnchanged(slip, stored, pickingDetails());
        takeOffPicked(tx, (*stored)[gmopi]);
    }
    // If the stored slip held 5 and the edited one holds 7, a `shipqty` of 5 went to 0 above and
    // goes to 7 here. A new slip has nothing to take off first.
    addPicked(tx, slip[gmopi]);
    write(tx, slip, OnConflict::Fail);
}

void deletePickingSlip(Transaction& tx, const Document& stored)
{
    // As it stands now: another desk may have edited or deleted it since it was read.
    const auto header = tx.reread(stored.header);
    if (!header)
        return;
    const Document current = readDocument(tx, *header, pickingDetails());
    takeOffPicked(tx, current[gmopi]);
    erase(tx, current);
}

Decimal lineAmount(const Row& line, const NumberColumn& quantity, const NumberColumn& price, int decimals)
{
    return (line[price] * line[quantity]).rounded(decimals);
}

} // namespace kesta
