#include "support/money/every_payment_deleted.h"

#include "fees/invoices/rules/invoice_hold.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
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

namespace {

/// Deletes what it can of the payments, as often as that lets others go, and says why each of the rest is refused.
std::map<QString, QString> deleteWhatGoes(Transaction& tx, std::vector<Row>& left)
{
    std::map<QString, QString> refused;
    for (std::size_t before = left.size() + 1; !left.empty() && left.size() < before;) {
        before = left.size();
        refused.clear();
        std::erase_if(left, [&](const Row& header) {
            const auto stored = tx.reread(header);
            if (!stored)
                return true;
            const Verdict verdict = deletePayment(tx, *stored);
            if (verdict.refused())
                refused[header[paycharge.cashino]] = verdict.message();
            return !verdict.refused();
        });
    }
    return refused;
}

/// What a clerk may type on a payment line to untie it: nothing, or, where the line is dealt over several charge lines
/// of one item and date, what it puts on all of them but one, the one that a refusal names.
std::vector<Decimal> amountsToTry(const Reader& db, const Row& line)
{
    std::vector<Decimal> amounts{Decimal()};
    const Rows records = db.rows(
        from(paychaic).where(paychaic.cashino == line[paychai.cashino] && paychaic.payline == line[paychai.lineid]));
    if (records.size() < 2)
        return amounts;
    for (const Row& record : records) {
        const Decimal rest = Decimal(line[paychai.tpay]) - Decimal(record[paychaic.amount]);
        if (std::ranges::find(amounts, rest) == amounts.end())
            amounts.push_back(rest);
    }
    return amounts;
}

/// Where payments have taken off lines what the others put there, none goes first: a clerk edits one of them at the
/// full screen, a line paying nothing or nothing on the line a refusal names, which its take-back allows, or at the
/// older screen where the full one saves nothing, as where voucher numbers are typed. Says whether one did.
bool untieALine(Transaction& tx, const Site& site, const std::vector<Row>& left)
{
    for (const Row& header : left) {
        const auto stored = tx.reread(header);
        const auto slip = stored ? std::optional(readDocument(tx, *stored, paymentDetails())) : std::nullopt;
        for (int at = 0; slip && at < (*slip)[paychai].size(); ++at) {
            if ((*slip)[paychai][at][paychai.tpay].isZero())
                continue;
            for (const Decimal& amount : amountsToTry(tx, (*slip)[paychai][at])) {
                Document edited = *slip;
                edited[paychai][at][paychai.tpay] = amount;
                readMissingBalances(tx, edited[paychai]);
                preparePayment(site, edited);
                if (!savePayment(tx, site, edited, fullPaymentOptions).refused())
                    return true;
                // Where voucher numbers are typed the full screen saves nothing, and the clerk edits it at the older
                // one.
                Document plain = *slip;
                plain[paychai][at][paychai.tpay] = amount;
                readMissingBalances(tx, plain[paychai]);
                if (!savePlainPayment(tx, site, plain).refused())
                    return true;
            }
        }
    }
    return false;
}

} // namespace

QStringList deleteEveryPayment(Transaction& tx, const Site& site)
{
    std::vector<Row> left;
    for (const Row& header : tx.rows(from(paycharge).reversed())) {
        if (!liveInvoiceNumbers(tx, header).empty())
            voidInvoiceOf(tx, header, header[paycharge.datadate]);
        left.push_back(header);
    }
    // A payment that another's records keep from being taken back goes once that one has gone, as a clerk would do.
    std::map<QString, QString> refused = deleteWhatGoes(tx, left);
    while (!left.empty() && untieALine(tx, site, left))
        refused = deleteWhatGoes(tx, left);
    QStringList texts;
    for (const auto& [number, message] : refused)
        texts += QString("payment %1 is refused: %2").arg(number, message);
    return texts;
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

QStringList everyPaymentDeletedFaults(const Site& site)
{
    Transaction tx(site.db());
    return deleteEveryPayment(tx, site) + chargeLinesLeftFaults(tx);
}

} // namespace kesta
