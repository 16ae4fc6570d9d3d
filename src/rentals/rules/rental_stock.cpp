/*
 * Keeps stock, the returned quantity and closing mark of rental lines, and the renter on the goods
 * in step. `returnPosting` records on each return line, in `reached` and `bpkno`, which rental
 * line took its quantity; `returnReversal` and `detachReturns` rely on both through `reachOf`.
 * When a return slip is edited, its stored lines must be reversed before the new ones are posted.
 */
#include "rentals/rules/rental_stock.h"

namespace kesta {

namespace {

// Adds the signed change to the item's total and to its store's row. The two are independent:
// without a `goods` row the store's row still moves.
void moveStock(Transaction& tx, const QString& store, const QString& item, Decimal change, bool createsStoreRow)
{
    if (auto stock = tx.first(from(goods).where(goods.goodno == item))) {
        (*stock)[goods.quantity] += change;
        tx.save(*stock);
    }
    if (auto stored = tx.first(from(dgoods).where(dgoods.stno == store && dgoods.goodno == item))) {
        (*stored)[dgoods.quantity] += change;
        tx.save(*stored);
    } else if (createsStoreRow) {
        // The first movement becomes the opening quantity, so lending 1 from a store without a row
        // leaves it at -1.
        Row row(dgoods);
        row[dgoods.stno] = store;
        row[dgoods.goodno] = item;
        row[dgoods.quantity] = change;
        tx.save(row);
    }
}

void setRenter(Transaction& tx, const QString& item, const QString& member, Date from, Date due, const QString& slip)
{
    // The four columns change together; `isStillFree` goes by a blank `btradeno` alone.
    tx.update(goods, {{goods.ctmno, member}, {goods.bbdate, from}, {goods.bedate, due}, {goods.btradeno, slip}},
              goods.goodno == item);
}

} // namespace

Decimal openRentalQuantity(const Row& rentalLine)
{
    return rentalLine[britem.tradeqty] - rentalLine[britem.retqty];
}

QString closingMark(const Row& rentalLine)
{
    // More returned than lent leaves a negative open quantity, which closes the line just as zero
    // does.
    return openRentalQuantity(rentalLine) > 0 ? "N" : "Y";
}

void lendPosting(Transaction& tx, const QString& store, const QString& item, Decimal quantity)
{
    moveStock(tx, store, item, -quantity, true);
}

void lendReversal(Transaction& tx, const QString& store, const QString& item, Decimal quantity)
{
    moveStock(tx, store, item, quantity, false);
}

std::optional<Row> rentalLineFor(const Reader& db, const QString& rentalSlip, const QString& item, int lineNumber)
{
    const Query lines = from(britem).where(britem.tradeno == rentalSlip && britem.goodno == item);
    // 0 names no line. A number that belongs to other goods finds nothing here and falls through
    // to the item's first line.
    if (lineNumber != 0) {
        if (auto named = db.first(lines.where(britem.pkno == lineNumber)))
            return named;
    }
    return db.first(lines);
}

namespace {

std::optional<Row> namedLine(const Reader& db, const QString& rentalSlip, const Row& returnLine)
{
    return db.first(from(britem).where(britem.tradeno == rentalSlip && britem.pkno == returnLine[retitem.bpkno] &&
                                       britem.goodno == returnLine[retitem.goodno]));
}

} // namespace

ReturnReach::Code reachOf(const Reader& db, const QString& rentalSlip, const Row& returnLine)
{
    // `LineGone` and `NoLine` are final; a recorded `Line` is still checked against what is
    // stored.
    const auto reached = ReturnReach::Code(returnLine[retitem.reached].toInt());
    if (reached != ReturnReach::Line && reached != ReturnReach::Unknown)
        return reached;
    if (namedLine(db, rentalSlip, returnLine))
        return ReturnReach::Line;
    // A line that its rental line's delete did not find, written by hand or by another program.
    if (reached == ReturnReach::Line)
        return ReturnReach::LineGone;
    return returnLine[retitem.bpkno] != 0 && !rentalSlip.isEmpty() ? ReturnReach::LineGone : ReturnReach::NoLine;
}

std::optional<Row> reachedLine(const Reader& db, const QString& rentalSlip, const Row& returnLine)
{
    if (reachOf(db, rentalSlip, returnLine) != ReturnReach::Line)
        return std::nullopt;
    return namedLine(db, rentalSlip, returnLine);
}

// With 3 lent and none back, returning 2 leaves 1 open and the mark "N"; returning the last 1
// turns it to "Y". `returnLine` is changed in memory only, so the caller has to save it
// afterwards.
void returnPosting(Transaction& tx, const QString& store, const QString& rentalSlip, Row& returnLine, Date date)
{
    const Decimal quantity = returnLine[retitem.returqty];
    moveStock(tx, store, returnLine[retitem.goodno], quantity, true);
    auto line = rentalLineFor(tx, rentalSlip, returnLine[retitem.goodno], returnLine[retitem.bpkno].toInt());
    if (!line) {
        returnLine[retitem.reached] = ReturnReach::NoLine;
        return;
    }
    (*line)[britem.retqty] += quantity;
    (*line)[britem.retdate] = date;
    (*line)[britem.closemark] = closingMark(*line);
    tx.save(*line);
    // The line really credited may differ from the one asked for, and the reversal finds it by
    // this number.
    returnLine[retitem.bpkno] = (*line)[britem.pkno];
    returnLine[retitem.reached] = ReturnReach::Line;
}

bool returnReversal(Transaction& tx, const QString& store, const QString& rentalSlip, const Row& returnLine)
{
    auto line = reachedLine(tx, rentalSlip, returnLine);
    // With 5 lent and 2 back, deleting the rental put the open 3 in stock. Taking the 2 out now
    // would leave stock short with no rental to account for them.
    if (!line && reachOf(tx, rentalSlip, returnLine) == ReturnReach::LineGone)
        return false;
    const Decimal quantity = returnLine[retitem.returqty];
    moveStock(tx, store, returnLine[retitem.goodno], -quantity, false);
    if (line) {
        (*line)[britem.retqty] -= quantity;
        (*line)[britem.closemark] = closingMark(*line);
        tx.save(*line);
    }
    return true;
}

// Must run while the rental line is still stored with its old goods: `reachOf` looks it up, and
// would otherwise leave the return unmarked. The mark keeps a later line with the same number and
// goods from being taken for this one.
void detachReturns(Transaction& tx, const Row& rentalLine)
{
    const QString rentalSlip = rentalLine[britem.tradeno];
    const Query returns = from(retbor).select({retbor.tradeno}).where(retbor.otradeno == rentalSlip);
    for (Row& line :
         tx.rows(from(retitem).where(oneOf(retitem.tradeno, returns) && retitem.bpkno == rentalLine[britem.pkno] &&
                                     retitem.goodno == rentalLine[britem.goodno]))) {
        if (reachOf(tx, rentalSlip, line) == ReturnReach::Line) {
            line[retitem.reached] = ReturnReach::LineGone;
            tx.save(line);
        }
    }
}

void stampRenter(Transaction& tx, const QString& item, const Row& rental)
{
    setRenter(tx, item, rental[borrow.ctmno], rental[borrow.tradedate], rental[borrow.pretdate],
              rental[borrow.tradeno]);
}

void clearRenter(Transaction& tx, const QString& item)
{
    setRenter(tx, item, {}, {}, {}, {});
}

} // namespace kesta
