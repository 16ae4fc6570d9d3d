#include "support/money/every_document_deleted.h"

#include "bookings/rules/attendances.h"
#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "courses/rules/roll_calls.h"
#include "fees/charges/rules/edited_slips.h"
#include "fees/charges/rules/refunds.h"
#include "rentals/rules/rental_slips.h"
#include "requisition/rules/picking.h"
#include "requisition/rules/requisitions.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/sale.h"

#include <algorithm>

namespace kesta {

namespace {

QString rowText(const Row& row, const std::set<QString>& leftOut = {})
{
    QString text = row.shape()->table() ? row.shape()->table()->name() : QString();
    const auto& columns = row.columns();
    for (int index = 0; index < std::ssize(columns); ++index) {
        const QString value = row.value(index).toString();
        if (!leftOut.contains(columns[index]->name()) && !value.isEmpty() && value != "0")
            text += QString(" %1=%2").arg(columns[index]->name(), value);
    }
    return text;
}

/// Deletes every document of the table in the order given, each read with its lines.
QStringList deleteEach(Transaction& tx, const Table& table, const Details& details,
                       const std::function<Verdict(const Document&)>& erase, DeleteOrder order,
                       const AfterEachDelete& check)
{
    QStringList refused;
    for (const Row& header : tx.rows(order == DeleteOrder::NewestFirst ? from(table).reversed() : from(table))) {
        const auto stored = tx.reread(header);
        if (!stored)
            continue;
        const QString named = rowText(*stored).section(' ', 0, 1);
        if (const Verdict verdict = erase(readDocument(tx, *stored, details)); verdict.refused())
            refused += QString("the rules refuse to delete %1: %2").arg(named, verdict.refusal().message);
        else if (check)
            refused += check(tx, named);
    }
    return refused;
}

Verdict deleted(const std::function<void()>& erase)
{
    erase();
    return {};
}

/// What the console left on credit of each ticket sale that it sold, by its payments: the console counts it paid on
/// the sale, as a charge slip collects it, whatever then becomes of that slip.
std::map<QString, Decimal> creditOfSales(const Reader& db)
{
    std::map<QString, Decimal> credit;
    for (const Row& slip : db.rows(from(paycharge).where(!isEmpty(paycharge.ticketsale))))
        credit[slip[paycharge.ticketsale]] += slip[paycharge.tunpay];
    return credit;
}

/// Once every payment is deleted, no ticket sale counts anything as paid but its credit: it can be paid again.
QStringList salesLeftPaidFaults(const Reader& db, const std::map<QString, Decimal>& credit)
{
    QStringList faults;
    for (const Row& sale : db.rows(from(tsale))) {
        const Decimal covered = sale[tsale.moneypay] + sale[tsale.discount];
        const auto onCredit = credit.find(sale[tsale.tradeno]);
        if (covered != (onCredit == credit.end() ? Decimal() : onCredit->second))
            faults += QString("ticket sale %1 counts %2 paid once every payment is deleted")
                          .arg(sale[tsale.tradeno], covered.toString());
    }
    return faults;
}

} // namespace

void RentalLineWatch::look(const Reader& db)
{
    std::map<QString, QString> stores;
    for (const Row& rental : db.rows(from(borrow)))
        stores[rental[borrow.tradeno]] = rental[borrow.stno];
    std::map<RowId, Seen> now;
    for (const Row& line : db.rows(from(britem)))
        now.emplace(line.id(), Seen{line[britem.goodno], line[britem.retqty], stores[line[britem.tradeno]]});
    for (const auto& [id, was] : seen_) {
        const auto is = now.find(id);
        if (!was.returned.isZero() &&
            (is == now.end() || is->second.goods != was.goods || is->second.store != was.store))
            moved_.insert(was.goods);
    }
    seen_ = std::move(now);
}

QStringList siteAsLeft(const Reader& db)
{
    QStringList rows;
    // The documents and all that their lines hold: none of it may outlive them.
    for (const Table* table : std::initializer_list<const Table*>{
             &charge,   &chargei, &chargeb, &chargebi, &paycharge, &paychai, &paychaib, &paychaig,
             &paychaic, &cash,    &cashi,   &classreg, &critems,   &critemo, &critemo2, &ccall,
             &ccitem,   &inclass, &initem,  &boclass,  &tsale,     &tsitem,  &tickback, &tbitem,
             &borrow,   &britem,  &retbor,  &retitem,  &gpreq,     &gpreqi,  &gmop,     &gmopi}) {
        for (const Row& row : db.rows(from(*table)))
            rows += rowText(row);
    }
    // The monthly settings that the cashier adds before each run are the site's set-up, not a document.
    for (const Row& row : db.rows(from(goods).orderBy({goods.goodno})))
        rows += rowText(row);
    // A store's row of the goods is made at its first movement and stays at nothing.
    for (const Row& row : db.rows(from(dgoods).where(dgoods.quantity != 0).orderBy({dgoods.stno, dgoods.goodno})))
        rows += QString("dgoods goodno=%1 stno=%2 quantity=%3")
                    .arg(row[dgoods.goodno], row[dgoods.stno], row[dgoods.quantity].toString());
    // A sale writes its validity on each ticket, and its delete leaves it (as it leaves the ticket's use-by date that
    // the issue gave). A sale's edit leaves the member and price on the tickets that it took off its lines, until they
    // are sold again; a sale's delete clears them. So a ticket's validity, member and price are not the issue's.
    for (const Row& row : db.rows(from(tpubitem).orderBy({tpubitem.tnum})))
        rows += rowText(row, {"usedate", "ctmno", "saleprice"});
    // A class that a roll call has put in progress stays so when the roll call is deleted, which takes back only its
    // close; the desk's first lesson also gives it its start date.
    for (const Row& row : db.rows(from(sclass).orderBy({sclass.sclassno})))
        rows += rowText(row, {"stype", "rsdate"});
    return rows;
}

QStringList deleteEveryDocumentButPayments(Transaction& tx, const Site& site, DeleteOrder order,
                                           const AfterEachDelete& check)
{
    const Settings& settings = site.settings();
    const Details none;
    QStringList refused;
    const auto deleteKind = [&](const Table& table, const Details& details,
                                const std::function<Verdict(const Document&)>& erase) {
        return kesta::deleteEach(tx, table, details, erase, order, check);
    };
    // Refunds were offset by payments; collections consume tickets sold, and attendances' collections are theirs.
    refused += deleteKind(chargeb, refundDetails(),
                          [&](const Document& slip) { return deleted([&] { deleteRefund(tx, slip); }); });
    refused += deleteKind(tickback, collectionDetails(), [&](const Document& collection) {
        return deleted([&] { deleteCollection(tx, site, collection); });
    });
    // Attendances before the bookings that they attend: a booking's delete leaves its attendance naming it.
    refused += deleteKind(inclass, attendanceDetails(),
                          [&](const Document& attendance) { return eraseAttendance(tx, attendance); });
    refused += deleteKind(boclass, none, [&](const Document& booking) { return deleted([&] { erase(tx, booking); }); });
    // Roll calls count the lessons of the registrations.
    refused += deleteKind(ccall, rollCallDetails(), [&](const Document& rollCall) {
        return deleted([&] { eraseRollCall(tx, settings, rollCall); });
    });
    refused += deleteKind(classreg, registrationDetails(),
                          [&](const Document& registration) { return removeRegistration(tx, registration); });
    refused += deleteKind(tsale, saleDetails(),
                          [&](const Document& sale) { return deleted([&] { deleteSale(tx, site, sale); }); });
    // Returns come back on rentals, pickings draw on requisitions.
    refused += deleteKind(retbor, returnDetails(),
                          [&](const Document& slip) { return deleted([&] { deleteReturn(tx, slip); }); });
    refused += deleteKind(borrow, rentalDetails(),
                          [&](const Document& slip) { return deleted([&] { deleteRental(tx, slip); }); });
    refused += deleteKind(gmop, pickingDetails(),
                          [&](const Document& slip) { return deleted([&] { deletePickingSlip(tx, slip); }); });
    refused += deleteKind(gpreq, requisitionDetails(),
                          [&](const Document& slip) { return deleted([&] { erase(tx, slip); }); });
    // What is left are the cashier's own slips and the monthly runs' and the console's, deleted as their screen does.
    refused +=
        deleteKind(charge, chargeDetails(), [&](const Document& slip) { return deleted([&] { erase(tx, slip); }); });
    return refused;
}

QStringList everyDocumentDeletedFaults(const Site& site, const RentalLineWatch& rentals, const QStringList& start,
                                       DeleteOrder order, const AfterEachDelete& check)
{
    Transaction tx(site.db());
    const std::map<QString, Decimal> credit = creditOfSales(tx);
    QStringList faults =
        deleteEveryPayment(tx, site, order, check) + chargeLinesLeftFaults(tx) + salesLeftPaidFaults(tx, credit);
    faults += deleteEveryDocumentButPayments(tx, site, order, check);
    const auto comparedInTotal = [&](const QString& row) {
        return std::ranges::any_of(rentals.movedBetweenStores(), [&](const QString& item) {
            return row.startsWith(QString("dgoods goodno=%1 ").arg(item));
        });
    };
    const QStringList left = siteAsLeft(tx);
    QStringList changed;
    for (const QString& row : left) {
        if (!start.contains(row) && !comparedInTotal(row))
            changed += "left " + row;
    }
    for (const QString& row : start) {
        if (!left.contains(row) && !comparedInTotal(row))
            changed += "lost " + row;
    }
    if (!changed.empty())
        faults += "once every document is deleted the site is not as it began: " + changed.mid(0, 8).join("; ");
    return faults;
}

} // namespace kesta
