#include "fees/invoices/rules/allotment.h"

#include "fees/invoices/rules/invoice_number.h"
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/rules/voiding.h"
#include "framework/library/site.h"
#include "platform/core/text.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// Whether a row of the column's table holds the number, read by a statement that the server plans for the number and
/// for the table as it is, each time. The plan that a kept statement keeps for any number is made from the table as a
/// run's first invoices find it: where the table then held few numbers (the register at a new club, or slips whose
/// numbers are all still to be given), it reads the whole table at every invoice after, as the table grows. The first
/// row in the order of the column's index is asked for: only the index gives that order without reading every row, so
/// that the index serves whatever the server's statistics of the table say, gathered or not, old or new.
bool holdsNumber(const Reader& db, const Column& column, const QString& number)
{
    bool held = false;
    db.forEachSendingNothing(
        from(*column.table()).select({column}).where(holdsInvoiceNumber(column, number)).orderBy({column}).limit(1),
        [&](const Row&) { held = true; });
    return held;
}

bool isUsed(const Reader& db, const QString& number)
{
    return holdsNumber(db, id_recp.recpno, number) || holdsNumber(db, paycharge.recpno, number) || isVoided(db, number);
}

void registerNumber(Transaction& tx, const Site& site, const Row& slip)
{
    Row entry(id_recp);
    entry[id_recp.recpno] = slip[paycharge.recpno];
    entry[id_recp.tradeno] = slip[paycharge.cashino];
    entry[id_recp.datadate] = site.clock().today();
    entry[id_recp.dbuser] = site.session().user;
    tx.insert(entry);
}

Allotment giveNextNumber(Transaction& tx, const Site& site, Row& purchase, const Track& track, Row slip)
{
    const auto number = getrecp(tx, purchase, track);
    if (number.refused())
        return {Allotment::Refused, slip, number.message()};
    if (isUsed(tx, *number))
        return {Allotment::Clash, slip, "Y 發票號碼已使用,是否重抓? (" + *number + ")"};
    slip[paycharge.recpno] = *number;
    followInvoiceNumber(tx, slip);
    registerNumber(tx, site, slip);
    tx.save(slip);
    return {Allotment::Given, slip};
}

std::optional<Track> trackFor(const Row& purchase, const Row& slip)
{
    const Decimal kind = slip[paycharge.taxmark];
    if (kind == TaxKind::ZeroRated || kind == TaxKind::Apart || hasOneTrack(purchase))
        return Track::triplicate();
    if (kind == TaxKind::Included)
        return Track::duplicate();
    return {};
}

/// The invoices of a track follow each other in time.
Verdict checkDateOrder(const Row& purchase, const Track& track, const Row& slip)
{
    const Decimal kind = slip[paycharge.taxmark];
    if ((kind != TaxKind::Apart && kind != TaxKind::Included) || slip[paycharge.datadate] >= purchase[track.lastDate])
        return {};
    return Refusal{"S 繳款單:" + slip[paycharge.cashino] +
                   (hasOneTrack(purchase) ? "的繳款日小於發票日不可列印" : "的繳款日小於此發票最後日期")};
}

} // namespace

Allotment allotInvoiceNumber(const Site& site, const QString& purchaseNumber, const Row& slip, bool zeroRatedToo)
{
    Transaction tx(site.db());
    Row purchase = readPurchase(tx, purchaseNumber);
    if (const Verdict verdict = checkFilledIn(purchase); verdict.refused())
        return {Allotment::Refused, slip, verdict.message()};
    const auto stored = tx.reread(slip);
    if (!stored || !coversDate(purchase, (*stored)[paycharge.datadate]))
        return {Allotment::PassedOver};
    if (!isBlank((*stored)[paycharge.recpno]))
        return {Allotment::AlreadyNumbered, *stored};
    if ((*stored)[paycharge.taxmark] == TaxKind::ZeroRated && !zeroRatedToo)
        return {Allotment::Halted, *stored,
                "S 繳款單:" + (*stored)[paycharge.cashino] +
                    " 為零稅率,未勾選「印零稅率」不能配號,發票列印到此停止,其後的繳款單都未處理"};
    const auto track = trackFor(purchase, *stored);
    if (!track)
        return {Allotment::PassedOver};
    if (const Verdict verdict = checkDateOrder(purchase, *track, *stored); verdict.refused())
        return {Allotment::PassedOver, *stored, verdict.message()};

    const Allotment allotment = giveNextNumber(tx, site, purchase, *track, *stored);
    if (allotment.kind == Allotment::Given) {
        purchase[track->lastDate] = (*stored)[paycharge.datadate];
        tx.save(purchase);
    }
    tx.commit();
    return allotment;
}

Allotment allotPageNumber(const Site& site, const QString& purchaseNumber, const Row& slip)
{
    Transaction tx(site.db());
    Row purchase = readPurchase(tx, purchaseNumber);
    const Track track = hasOneTrack(purchase) ? Track::triplicate() : Track::duplicate();
    const Allotment allotment = giveNextNumber(tx, site, purchase, track, slip);
    tx.commit();
    return allotment;
}

void markInvoicesPrinted(Database& db, const std::vector<Row>& slips)
{
    Transaction tx(db);
    for (const Row& slip : slips)
        tx.update(paycharge, {{paycharge.rpmark, 1}},
                  hasRowId(slip.id()) && paycharge.recpno == slip[paycharge.recpno]);
    tx.commit();
}

Verdict checkResetRange(const Range& slipNumbers)
{
    if (slipNumbers.from.isEmpty() || slipNumbers.to.isEmpty())
        return Refusal{"W繳款單號無法為空白"};
    return {};
}

void resetInvoiceNumbers(Database& db, const Range& slipNumbers)
{
    Transaction tx(db);
    if (!tx.find(paycharge.cashino, slipNumbers.from))
        return;
    const Condition chosen = within(paycharge.cashino, slipNumbers);
    const Query slips = from(paycharge).where(chosen);
    tx.remove(id_recp, oneOf(id_recp.recpno, slips.select({paycharge.recpno})) ||
                           oneOf(id_recp.tradeno, slips.select({paycharge.cashino})));
    tx.update(paycharge, {{paycharge.recpno, ""}, {paycharge.rpmark, 0}}, chosen);
    tx.commit();
}

} // namespace kesta
