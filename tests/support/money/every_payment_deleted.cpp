#include "support/money/every_payment_deleted.h"

#include "fees/invoices/rules/invoice_hold.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_slips.h"
#include "schema/co/registrations.h"

#include <QRegularExpression>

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

/// What `check` finds after each delete, where there is a check.
struct Checked {
    const Reader& db;
    const AfterEachDelete& check;
    QStringList& faults;

    void after(const QString& deleted) const
    {
        if (check)
            faults += check(db, deleted);
    }
};

/// Deletes what it can of the payments, as often as that lets others go, and says why each of the rest is refused.
std::map<QString, QString> deleteWhatGoes(Transaction& tx, std::vector<Row>& left, const Checked& checked)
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
            else
                checked.after("payment " + header[paycharge.cashino]);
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

/// Saves the payment slip as edited at the full screen or, where voucher numbers are typed and the full screen saves
/// nothing, at the older one. Says whether one saved it.
bool saveEdited(Transaction& tx, const Site& site, const Document& slip, int at, Decimal amount)
{
    Document edited = slip;
    edited[paychai][at][paychai.tpay] = amount;
    readMissingBalances(tx, edited[paychai]);
    preparePayment(site, edited);
    if (!savePayment(tx, site, edited, fullPaymentOptions).refused())
        return true;
    Document plain = slip;
    plain[paychai][at][paychai.tpay] = amount;
    readMissingBalances(tx, plain[paychai]);
    return !savePlainPayment(tx, site, plain).refused();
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
                if (saveEdited(tx, site, *slip, at, amount))
                    return true;
            }
        }
    }
    return false;
}

/// The edit that a refusal sends the clerk to where payments keep one another back: the payment, and the charge lines
/// whose amounts it put there to change.
struct NamedEdit {
    QString payment;
    /// Each charge line by its slip and line number.
    std::vector<std::pair<QString, int>> lines;
    /// The charge line that the refused payment is kept back on.
    QString keptSlip;
    int keptLineNo;
};

std::optional<NamedEdit> editNamedBy(const QString& refused, const QString& refusal)
{
    static const QRegularExpression named("繳費單 (\\S+) 已沖銷 (\\S+) 第 (\\d+) 行 的金額，該單也因本單而無法刪除，"
                                          "請先修改(該單|本單)在 (\\S+ 第 \\d+ 行(?:、\\S+ 第 \\d+ 行)*) 的金額");
    static const QRegularExpression line("(\\S+?) 第 (\\d+) 行");
    const QRegularExpressionMatch match = named.match(refusal);
    if (!match.hasMatch())
        return std::nullopt;
    NamedEdit edit{
        match.captured(4) == "該單" ? match.captured(1) : refused, {}, match.captured(2), match.captured(3).toInt()};
    for (const QString& each : match.captured(5).split(u'、')) {
        const QRegularExpressionMatch one = line.match(each);
        edit.lines.emplace_back(one.captured(1), one.captured(2).toInt());
    }
    return edit;
}

/// Deletes the payment if the rules let it go, and says why not where they refuse.
std::optional<QString> deleteIfItGoes(Transaction& tx, const QString& number, const Checked& checked)
{
    const auto header = tx.first(from(paycharge).where(paycharge.cashino == number));
    if (!header)
        return std::nullopt;
    const Verdict verdict = deletePayment(tx, *header);
    if (verdict.refused())
        return verdict.message();
    checked.after("payment " + number);
    return std::nullopt;
}

/// Makes the edit that a refusal names, as a clerk types it: each line of that payment lowered by what it put on that
/// charge line. It must be saved, and it must free the refused payment from the line that it was kept back on: at
/// once where the edit is another's, and where it is the refused payment's own once the payments whose records keep
/// it there have gone, which the edit lets go. Says whether there was one; what breaks that goes into `faults`.
bool followNamedEdit(Transaction& tx, const Site& site, std::vector<Row>& left, std::map<QString, QString>& refused,
                     QStringList& faults, const Checked& checked)
{
    std::vector<std::pair<QString, QString>> naming;
    for (const auto& [number, refusal] : refused) {
        if (editNamedBy(number, refusal))
            naming.emplace_back(number, refusal);
    }
    if (naming.empty())
        return false;
    // A knot stands over several checks while other payments come and go: by the records there are, each check
    // follows another of its refusals.
    const auto [number, refusal] = naming[tx.count(from(paychaic)) % naming.size()];
    const NamedEdit edit = *editNamedBy(number, refusal);
    const auto lineOf = [&](const QString& slipNumber, int lineNo) {
        return tx.first(from(chargei).where(chargei.tradeno == slipNumber && chargei.line_no == lineNo));
    };
    const auto header = tx.first(from(paycharge).where(paycharge.cashino == edit.payment));
    std::vector<Row> chargeLines;
    for (const auto& [slipNumber, lineNo] : edit.lines) {
        if (const auto chargeLine = lineOf(slipNumber, lineNo))
            chargeLines.push_back(*chargeLine);
    }
    const auto keptOn = lineOf(edit.keptSlip, edit.keptLineNo);
    if (!header || chargeLines.size() != edit.lines.size() || !keptOn) {
        faults += QString("payment %1 is refused naming what is not there: %2").arg(number, refusal);
        return false;
    }
    Document slip = readDocument(tx, *header, paymentDetails());
    for (const Row& chargeLine : chargeLines) {
        for (int at = 0; at < slip[paychai].size(); ++at) {
            const Condition placed = paychaic.cashino == edit.payment &&
                                     paychaic.payline == slip[paychai][at][paychai.lineid] &&
                                     paychaic.chargeline == chargeLine[chargei.lineid];
            const Decimal there = tx.sum(paychaic.amount, placed);
            if (there.isZero())
                continue;
            if (!saveEdited(tx, site, slip, at, Decimal(slip[paychai][at][paychai.tpay]) - there)) {
                faults += QString("payment %1 is refused, and the edit that it names is refused too: %2")
                              .arg(number, refusal);
                return false;
            }
            slip =
                readDocument(tx, *tx.first(from(paycharge).where(paycharge.cashino == edit.payment)), paymentDetails());
        }
    }
    if (edit.payment == number) {
        // Those whose records take the money off that line, the newest first.
        const bool reduction = Decimal((*keptOn)[chargei.amount]) < 0;
        std::set<QString, std::greater<>> takers;
        for (const Row& record : tx.rows(from(paychaic).where(paychaic.chargeline == (*keptOn)[chargei.lineid]))) {
            const Decimal amount = record[paychaic.amount];
            if (record[paychaic.cashino] != number && (reduction ? amount > 0 : amount < 0))
                takers.insert(record[paychaic.cashino]);
        }
        for (const QString& taker : takers)
            (void)deleteIfItGoes(tx, taker, checked);
    }
    const QString where = QString("已沖銷 %1 第 %2 行 的金額").arg(edit.keptSlip).arg(edit.keptLineNo);
    if (const auto still = deleteIfItGoes(tx, number, checked); still && still->contains(where)) {
        faults += QString("payment %1 is refused, and the edit that it names does not untie it: %2; then: %3")
                      .arg(number, refusal, *still);
        return false;
    }
    refused = deleteWhatGoes(tx, left, checked);
    return true;
}

} // namespace

QStringList deleteEveryPayment(Transaction& tx, const Site& site, DeleteOrder order, const AfterEachDelete& check)
{
    QStringList texts;
    const Checked checked{tx, check, texts};
    std::vector<Row> left;
    for (const Row& header :
         tx.rows(order == DeleteOrder::NewestFirst ? from(paycharge).reversed() : from(paycharge))) {
        if (!liveInvoiceNumbers(tx, header).empty())
            voidInvoiceOf(tx, header, header[paycharge.datadate]);
        left.push_back(header);
    }
    // A payment that another's records keep from being taken back goes once that one has gone, as a clerk would do.
    std::map<QString, QString> refused = deleteWhatGoes(tx, left, checked);
    // Where payments keep one another back, the clerk follows the refusal first; that must untie them.
    // Each edit takes a payment line off a charge line, so the clerk is done long before the bound.
    for (int edits = 0; edits < 200 && !left.empty() && followNamedEdit(tx, site, left, refused, texts, checked);
         ++edits) {
    }
    while (!left.empty() && untieALine(tx, site, left))
        refused = deleteWhatGoes(tx, left, checked);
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
