#include "support/money/every_payment_deleted.h"

#include "fees/invoices/rules/invoice_hold.h"
#include "fees/payments/rules/payment_slips.h"
#include "schema/co/registrations.h"

namespace kesta {

namespace {

QString describe(const Row& line)
{
    return QString("%1 line %2 (%3 %4)")
        .arg(QString(line[chargei.tradeno]), line[chargei.line_no].toString(), QString(line[chargei.itemno]),
             line[chargei.exdate].toIso());
}

} // namespace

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

QStringList chargeLinesLeftFaults(const Reader& db)
{
    const std::set<RowId> transferred = paidByTransfer(db);
    QStringList faults;
    for (const Row& line : db.rows(from(chargei))) {
        const Decimal amount = line[chargei.amount];
        const Decimal paid = line[chargei.payamo];
        if (paid < std::min(amount, Decimal())) {
            faults += QString("%1 is left %2 paid on %3, below nothing or past its reduction, once every payment is "
                              "deleted")
                          .arg(describe(line), paid.toString(), amount.toString());
            continue;
        }
        if (transferred.contains(line.id()))
            continue;
        if (!paid.isZero())
            faults += QString("%1 is left %2 paid on %3 once every payment is deleted")
                          .arg(describe(line), paid.toString(), amount.toString());
        else if (line[chargei.clsmark] == ChargeLineState::Closed && !amount.isZero())
            faults +=
                QString("%1 is left closed on %2 once every payment is deleted").arg(describe(line), amount.toString());
    }
    if (const qint64 left = db.count(from(paychaic)); left > 0)
        faults += QString("%1 records of payments are left once every payment is deleted").arg(left);
    return faults;
}

QStringList everyPaymentDeletedFaults(Database& db)
{
    Transaction tx(db);
    return deleteEveryPayment(tx) + chargeLinesLeftFaults(tx);
}

} // namespace kesta
