#include "support/money/every_payment_deleted.h"

#include "fees/invoices/rules/invoice_hold.h"
#include "fees/payments/rules/payment_slips.h"
#include "schema/co/registrations.h"

namespace kesta {

namespace {

bool carries(const Row& line)
{
    return !line[chargei.payamo].isZero() || line[chargei.clsmark] == ChargeLineState::Closed;
}

QString describe(const Row& line)
{
    return QString("%1 line %2 (%3 %4)")
        .arg(QString(line[chargei.tradeno]), line[chargei.line_no].toString(), QString(line[chargei.itemno]),
             line[chargei.exdate].toIso());
}

/// The charge lines to which the registration transfer gave the paid amount of the registration's tuition line that
/// they were made from: theirs is that module's, not the payments'.
std::set<RowId> paidByTransfer(const Reader& db)
{
    std::set<std::pair<QString, int>> paidTuition;
    for (const Row& fee : db.rows(from(critems).where(critems.payamo != 0)))
        paidTuition.emplace(fee[critems.regidno], fee[critems.pkno].toInt());
    std::set<RowId> lines;
    if (paidTuition.empty())
        return lines;
    const Query ofTuition = from(charge).select({charge.tradeno}).where(charge.dsource == ChargeSource::Tuition);
    for (const Row& line : db.rows(from(chargei).where(oneOf(chargei.tradeno, ofTuition)))) {
        if (paidTuition.contains({line[chargei.regidno], line[chargei.rpkno].toInt()}))
            lines.insert(line.id());
    }
    return lines;
}

} // namespace

void ChargeLineWatch::look(const Reader& db)
{
    std::map<RowId, Seen> now;
    for (const Row& line : db.rows(from(chargei)))
        now.emplace(line.id(), Seen{keyOfChargeLine(line), line[chargei.payamo], carries(line)});
    for (const auto& [id, was] : seen_) {
        const auto is = now.find(id);
        if (is != now.end() && is->second.key == was.key)
            continue;
        // A payment begun before may still name the key that the line left, and then credits it nothing.
        upset_.insert(was.key);
        if (is != now.end() && (was.carries || detached_.contains(id))) {
            detached_.insert(id);
            paidAsItLeft_[id] = was.paid;
        }
    }
    seen_ = std::move(now);
}

Decimal ChargeLineWatch::paidAsItLeft(RowId line) const
{
    const auto left = paidAsItLeft_.find(line);
    return left == paidAsItLeft_.end() ? Decimal() : left->second;
}

QStringList deleteEveryPayment(Transaction& tx)
{
    QStringList refused;
    for (const Row& header : tx.rows(from(paycharge).reversed())) {
        const auto stored = tx.reread(header);
        if (!stored)
            continue;
        if (!liveInvoiceNumbers(tx, *stored).empty())
            voidInvoiceOf(tx, *stored, (*stored)[paycharge.datadate]);
        if (const Verdict verdict = deletePayment(tx, *stored); verdict.refused())
            refused += QString("payment %1 is refused: %2").arg(QString(header[paycharge.cashino]), verdict.message());
    }
    return refused;
}

QStringList chargeLinesLeftFaults(const Reader& db, const ChargeLineWatch& watch)
{
    const std::set<RowId> transferred = paidByTransfer(db);
    QStringList faults;
    for (const Row& line : db.rows(from(chargei))) {
        const Decimal amount = line[chargei.amount];
        const Decimal paid = line[chargei.payamo];
        const bool ownedByPayments = !transferred.contains(line.id());
        const bool detached = watch.detached().contains(line.id());
        const Decimal carried = watch.paidAsItLeft(line.id());
        if (detached && ownedByPayments) {
            if (paid != carried)
                faults += QString("%1 is left %2 paid on %3 once every payment is deleted, where it carried %4 from "
                                  "the key it left")
                              .arg(describe(line), paid.toString(), amount.toString(), carried.toString());
            continue;
        }
        if (paid < std::min({amount, Decimal(), carried})) {
            faults += QString("%1 is left %2 paid on %3, below nothing or past its reduction, once every payment is "
                              "deleted")
                          .arg(describe(line), paid.toString(), amount.toString());
            continue;
        }
        if (!ownedByPayments)
            continue;
        if (!paid.isZero())
            faults += QString("%1 is left %2 paid on %3 once every payment is deleted")
                          .arg(describe(line), paid.toString(), amount.toString());
        else if (line[chargei.clsmark] == ChargeLineState::Closed && !amount.isZero())
            faults +=
                QString("%1 is left closed on %2 once every payment is deleted").arg(describe(line), amount.toString());
    }
    return faults;
}

QStringList everyPaymentDeletedFaults(Database& db, const ChargeLineWatch& watch)
{
    Transaction tx(db);
    return deleteEveryPayment(tx) + chargeLinesLeftFaults(tx, watch);
}

} // namespace kesta
