/*
 * Fills slips in memory and reads rental lines, without writing to the database. A scanned text is
 * resolved to a goods row, which can then be added to a rental. A return is filled from the open
 * lines of its rental, and each line carries the number by which posting later finds its rental
 * line.
 */
#include "rentals/rules/slip_lines.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

std::optional<Row> scannedGoods(const Reader& db, const QString& text, ScanMatch match)
{
    const QString code = scannedCode(text);
    if (code.isEmpty())
        return std::nullopt;
    // In code order, so that `first` gives the lowest: of A10 and A12, the prefix A1 finds A10.
    const Query all = from(goods).orderBy({goods.goodno});
    if (match == ScanMatch::Exact) {
        // A longer scan is compared by its first 20 characters here, and by its first 25 as a
        // barcode.
        if (auto item = db.first(all.where(goods.goodno == code.left(20))))
            return item;
        return db.first(all.where(goods.gbarcode == code.left(25)));
    }
    if (auto item = db.first(all.where(startsWith(goods.goodno, code))))
        return item;
    return db.first(all.where(startsWith(goods.gbarcode, code)));
}

void addScannedGoods(Document& rental, const Row& item)
{
    Rows& lines = rental[britem];
    lines.removeIf(isEmpty(britem.goodno));
    // Goods already on the rental gain quantity only; the price on their line stays, even if the
    // list price differs.
    if (Row* line = lines.find(britem.goodno == item[goods.goodno])) {
        (*line)[britem.tradeqty] += 1;
        return;
    }
    Row& line = lines.add();
    line[britem.goodno] = item[goods.goodno];
    line[britem.tradeqty] = 1;
    line[britem.saleprice] = item[goods.listprice];
    fillLineNumbers(lines);
}

Rows openLinesOf(const Reader& db, const QString& rentalSlip)
{
    // A line marked "Y" stays out even with quantity open, say 3 lent and 1 back;
    // `unreturnedLines` still lists it.
    return db.rows(
        from(britem)
            .where(britem.tradeno == rentalSlip && britem.tradeqty > britem.retqty && britem.closemark != "Y")
            .orderBy({britem.goodno}));
}

bool bringInOpenLines(const Reader& db, Document& itemReturn)
{
    Row& header = itemReturn.header;
    const QString rentalSlip = header[retbor.otradeno];
    // If the rental is not found, member and store stay as they were, but the lines are cleared
    // all the same.
    if (const auto rental = db.first(from(borrow).where(borrow.tradeno == rentalSlip))) {
        header[retbor.ctmno] = (*rental)[borrow.ctmno];
        header[retbor.stno] = (*rental)[borrow.stno];
    }
    Rows& lines = itemReturn[retitem];
    lines.clear();
    const Rows open = openLinesOf(db, rentalSlip);
    // `returqty` is not filled in, and `returnDetails` drops lines on which it is 0.
    for (const Row& source : open) {
        Row& line = lines.add();
        line[retitem.goodno] = source[britem.goodno];
        line[retitem.tradeqty] = source[britem.tradeqty];
        line[retitem.retqty] = source[britem.retqty];
        line[retitem.saleprice] = source[britem.saleprice];
        line[retitem.otradeno] = rentalSlip;
        // Ties the return to this very line, should the slip lend the same goods on two lines.
        line[retitem.bpkno] = source[britem.pkno];
    }
    return !open.empty();
}

Rows unreturnedLines(const Reader& db, const QString& member, const QString& item)
{
    Rows lines = db.rows(from(britem)
                             .lookUp({goods.goodname}, goods.goodno == britem.goodno)
                             .where(britem.tradeqty > britem.retqty)
                             .where(equalsIfGiven(britem.ctmno, member))
                             .where(equalsIfGiven(britem.goodno, item))
                             .orderBy({britem.tradeno, britem.goodno}));
    // `returqty` is a column of return lines, so these rows need it added first; 5 lent and 2 back
    // give 3.
    lines.addColumns({retitem.returqty});
    for (Row& line : lines)
        line[retitem.returqty] = line[britem.tradeqty] - line[britem.retqty];
    return lines;
}

} // namespace kesta
