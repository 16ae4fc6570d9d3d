#include "rentals/rules/rental_stock.h"

namespace kesta {

namespace {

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
        Row row(dgoods);
        row[dgoods.stno] = store;
        row[dgoods.goodno] = item;
        row[dgoods.quantity] = change;
        tx.save(row);
    }
}

void setRenter(Transaction& tx, const QString& item, const QString& member, Date from, Date due, const QString& slip)
{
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
    if (lineNumber != 0) {
        if (auto named = db.first(lines.where(britem.pkno == lineNumber)))
            return named;
    }
    return db.first(lines);
}

int returnPosting(Transaction& tx, const QString& store, const QString& rentalSlip, const QString& item, int lineNumber,
                  Decimal quantity, Date date)
{
    moveStock(tx, store, item, quantity, true);
    auto line = rentalLineFor(tx, rentalSlip, item, lineNumber);
    if (!line)
        return 0;
    (*line)[britem.retqty] += quantity;
    (*line)[britem.retdate] = date;
    (*line)[britem.closemark] = closingMark(*line);
    tx.save(*line);
    return (*line)[britem.pkno].toInt();
}

void returnReversal(Transaction& tx, const QString& store, const QString& rentalSlip, const QString& item,
                    int lineNumber, Decimal quantity)
{
    moveStock(tx, store, item, -quantity, false);
    // A posted return names the line that it reached; if that line has gone from the rental, no other took it.
    const Query lines = from(britem).where(britem.tradeno == rentalSlip && britem.goodno == item);
    if (auto line = tx.first(lineNumber == 0 ? lines : lines.where(britem.pkno == lineNumber))) {
        (*line)[britem.retqty] -= quantity;
        (*line)[britem.closemark] = closingMark(*line);
        tx.save(*line);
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
