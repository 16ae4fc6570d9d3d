#include "rentals/rules/rental_slips.h"

#include "framework/library/setting_catalogue.h"
#include "rentals/rules/rental_stock.h"

#include <set>

namespace kesta {

namespace {

Rows storedLines(const Reader& db, const Column& slipColumn, const QString& number)
{
    return db.rows(from(*slipColumn.table()).where(slipColumn == number));
}

/// Another desk may have changed the slip since it was read, or taken goods back on it: what it did stands, so that
/// the stock moves by what the save leaves stored.
void takeAsStoredNow(Transaction& tx, Document& slip, const std::optional<Row>& stored, const Details& details)
{
    takeStoredWhereUnchanged(slip, stored ? std::optional(readDocument(tx, *stored, details)) : std::nullopt, details);
}

/// The closing marks of the lines kept, after their returns were taken as stored.
void markClosing(Rows& lines)
{
    for (Row& line : lines) {
        if (!line.isNew() && (!line[britem.closemark].isEmpty() || !line[britem.retqty].isZero()))
            line[britem.closemark] = closingMark(line);
    }
}

/// A line given other goods lends them anew: what came back on it came back on the goods that it lent before, whose
/// open quantity its save gives back.
void lendAnewWhereGoodsChanged(Transaction& tx, Rows& lines, const Rows& before)
{
    for (Row& line : lines) {
        const auto was = std::ranges::find(before, line.id(), &Row::id);
        if (line.isNew() || was == before.end() || (*was)[britem.goodno] == line[britem.goodno])
            continue;
        detachReturns(tx, *was);
        line[britem.retqty] = 0;
        line[britem.retdate] = Date();
        line[britem.closemark].clear();
    }
}

/// Which goods a rental that has changed marks as lent on it.
enum class Stamping {
    All,  ///< those of its open lines, from whomever else has them
    Free, ///< those of its open lines that no other rental has
    None, ///< none more
};

/// After a rental or its returns have changed: goods that carry it but that it no longer lends are free again, and
/// those of its open lines carry it as `stamping` says.
void stampOpenLines(Transaction& tx, const QString& number, Stamping stamping)
{
    const auto rental = tx.first(from(borrow).where(borrow.tradeno == number));
    std::set<QString> lent;
    if (rental) {
        for (const Row& line : storedLines(tx, britem.tradeno, number)) {
            if (openRentalQuantity(line) > 0)
                lent.insert(line[britem.goodno]);
        }
    }
    for (const QString& item : stamping == Stamping::None ? std::set<QString>() : lent) {
        const QString lentOn = tx.lookUp(goods.btradeno, goods.goodno == item);
        if (stamping == Stamping::All || lentOn.isEmpty() || lentOn == number)
            stampRenter(tx, item, *rental);
    }
    for (const Row& item : tx.rows(from(goods).select({goods.goodno}).where(goods.btradeno == number))) {
        if (!lent.contains(item[goods.goodno]))
            clearRenter(tx, item[goods.goodno]);
    }
}

Document oneLineSlip(const Table& header, const Table& lines)
{
    Document slip{Row(header), {}};
    slip.lines.emplace_back(lines);
    slip.lines.back().add();
    return slip;
}

} // namespace

Details rentalDetails()
{
    return {{
        .view = britem_v,
        .dropIf = isEmpty(britem.goodno) || (britem.tradeqty == 0 && britem.saleprice == 0),
        .stamped = {britem.tradedate, britem.ctmno, britem.pretdate},
        .counter = &borrow.imaxno,
    }};
}

Details returnDetails()
{
    return {{
        .view = retitem_v,
        .dropIf = isEmpty(retitem.goodno) || retitem.returqty == 0,
        .stamped = {retitem.pretdate, retitem.ctmno},
    }};
}

QString defaultStore(const Settings& settings)
{
    const QString store = settings[setting::defaultStore].trimmed();
    return store == "0000000000" ? QString() : store;
}

void saveRental(Transaction& tx, Document& slip)
{
    const QString number = slip.header[borrow.tradeno];
    const auto stored = tx.first(from(borrow).where(borrow.tradeno == number));
    takeAsStoredNow(tx, slip, stored, rentalDetails());
    const Rows before = storedLines(tx, britem.tradeno, number);
    Rows& lines = slip[britem];
    lendAnewWhereGoodsChanged(tx, lines, before);
    markClosing(lines);

    const QString storedStore = stored ? (*stored)[borrow.stno] : QString();
    for (const Row& line : before) {
        lendReversal(tx, storedStore, line[britem.goodno], openRentalQuantity(line));
        if (std::ranges::find(lines, line.id(), &Row::id) == lines.end())
            detachReturns(tx, line);
    }
    for (const Row& line : lines)
        lendPosting(tx, slip.header[borrow.stno], line[britem.goodno], openRentalQuantity(line));
    write(tx, slip);
    stampOpenLines(tx, number, stored ? Stamping::Free : Stamping::All);
}

void deleteRental(Transaction& tx, const Document& slip)
{
    const QString number = slip.header[borrow.tradeno];
    const auto stored = tx.first(from(borrow).where(borrow.tradeno == number));
    const QString store = stored ? (*stored)[borrow.stno] : slip.header[borrow.stno];
    for (const Row& line : storedLines(tx, britem.tradeno, number)) {
        lendReversal(tx, store, line[britem.goodno], openRentalQuantity(line));
        detachReturns(tx, line);
    }
    tx.remove(britem, britem.tradeno == number);
    tx.remove(borrow, borrow.tradeno == number);
    stampOpenLines(tx, number, Stamping::None);
}

void saveReturn(Transaction& tx, Document& slip)
{
    const Row& header = slip.header;
    const QString number = header[retbor.tradeno];
    const QString rental = header[retbor.otradeno];
    const auto stored = tx.first(from(retbor).where(retbor.tradeno == number));
    takeAsStoredNow(tx, slip, stored, returnDetails());
    // Lines on a rental line deleted since their save stay so, whatever the edit: the delete settled their stock.
    std::set<RowId> settled;
    if (stored) {
        for (const Row& line : storedLines(tx, retitem.tradeno, number)) {
            if (!returnReversal(tx, (*stored)[retbor.stno], (*stored)[retbor.otradeno], line))
                settled.insert(line.id());
        }
    }
    for (Row& line : slip[retitem]) {
        if (!line.isNew() && settled.contains(line.id())) {
            line[retitem.reached] = ReturnReach::LineGone;
            continue;
        }
        returnPosting(tx, header[retbor.stno], rental, line, header[retbor.pretdate]);
        // Goods that came back on another's rental stay with their renter.
        if (!stored && tx.lookUp(goods.btradeno, goods.goodno == line[retitem.goodno]) == rental)
            clearRenter(tx, line[retitem.goodno]);
    }
    write(tx, slip);
    // An edit may have closed lines whose goods still carry the rental.
    if (stored)
        stampOpenLines(tx, (*stored)[retbor.otradeno], Stamping::None);
    stampOpenLines(tx, rental, Stamping::None);
}

void deleteReturn(Transaction& tx, const Document& slip)
{
    const QString number = slip.header[retbor.tradeno];
    const auto stored = tx.first(from(retbor).where(retbor.tradeno == number));
    if (!stored)
        return;
    for (const Row& line : storedLines(tx, retitem.tradeno, number))
        returnReversal(tx, (*stored)[retbor.stno], (*stored)[retbor.otradeno], line);
    tx.remove(retitem, retitem.tradeno == number);
    tx.remove(retbor, retbor.tradeno == number);
    stampOpenLines(tx, (*stored)[retbor.otradeno], Stamping::Free);
}

Verdict checkNewNumber(const Reader& db, const TextColumn& key, const QString& number)
{
    if (number.trimmed().isEmpty())
        return Refusal{"W單號不可空白"};
    if (db.exists(from(*key.table()).where(key == number)))
        return Refusal{"W此編號已存在檔內"};
    return {};
}

Verdict isStillFree(const Reader& db, const QString& item)
{
    if (!db.lookUp(goods.btradeno, goods.goodno == item).isEmpty())
        return Refusal{"S 此貨品已被借出,請重新整理"};
    return {};
}

Verdict isStillLentOn(const Reader& db, const QString& item, const QString& rentalSlip)
{
    const QString lentOn = db.lookUp(goods.btradeno, goods.goodno == item);
    if (lentOn.isEmpty() || lentOn != rentalSlip)
        return Refusal{"S 此貨品已歸還或改借他人,請重新整理"};
    return {};
}

Verdict lendOneItem(Transaction& tx, const OneItem& rental)
{
    if (const Verdict number = checkNewNumber(tx, borrow.tradeno, rental.number); number.refused())
        return number;
    if (const Verdict free = isStillFree(tx, rental.item); free.refused())
        return free;
    Document slip = oneLineSlip(borrow, britem);
    Row& header = slip.header;
    header[borrow.tradeno] = rental.number;
    header[borrow.tradedate] = rental.date;
    header[borrow.ctmno] = rental.member;
    header[borrow.pretdate] = rental.due;
    header[borrow.rem] = rental.remark;
    header[borrow.stno] = rental.store;
    Row& line = slip[britem][0];
    line[britem.goodno] = rental.item;
    line[britem.tradeqty] = 1;
    tidyLines(slip, rentalDetails());
    givePermanentNumbers(slip, rentalDetails());
    saveRental(tx, slip);
    return {};
}

Verdict takeBackOneItem(Transaction& tx, const OneItem& itemReturn)
{
    if (const Verdict number = checkNewNumber(tx, retbor.tradeno, itemReturn.number); number.refused())
        return number;
    if (const Verdict lent = isStillLentOn(tx, itemReturn.item, itemReturn.rentalSlip); lent.refused())
        return lent;
    Document slip = oneLineSlip(retbor, retitem);
    Row& header = slip.header;
    header[retbor.tradeno] = itemReturn.number;
    header[retbor.pretdate] = itemReturn.date;
    header[retbor.ctmno] = itemReturn.member;
    header[retbor.otradeno] = itemReturn.rentalSlip;
    header[retbor.rem] = itemReturn.remark;
    header[retbor.stno] = itemReturn.store;
    Row& line = slip[retitem][0];
    line[retitem.goodno] = itemReturn.item;
    line[retitem.returqty] = 1;
    tidyLines(slip, returnDetails());
    saveReturn(tx, slip);
    if (line[retitem.bpkno] == 0) {
        line[retitem.bpkno] = 1;
        tx.save(line);
    }
    return {};
}

} // namespace kesta
