#include "fees/payments/rules/payment_slips.h"

#include "fees/cashbook/rules/vouchers.h"
#include "fees/invoices/rules/invoice_hold.h"
#include "fees/invoices/rules/voiding.h"
#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_followers.h"
#include "fees/payments/rules/payment_voucher.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"

#include <set>

namespace kesta {

namespace {

constexpr int slipsPerStatus = 200;

std::optional<Document> storedVersion(const Reader& db, const Row& header)
{
    const auto stored = header.isNew() ? std::nullopt : db.reread(header);
    return stored ? std::optional(readDocument(db, *stored, paymentDetails())) : std::nullopt;
}

Verdict checkNewNumber(const Reader& db, const QString& number)
{
    if (isBlank(number))
        return Refusal{"S 編號不可空白"};
    if (db.find(paycharge.cashino, number))
        return Refusal{"W此編號已存在檔內"};
    return {};
}

Verdict checkRefunds(const Reader& db, const Document& slip)
{
    for (const Row& link : slip[paychaib]) {
        const QString other = db.lookUp(paychaib.cashino, paychaib.tradeno == link[paychaib.tradeno] &&
                                                              paychaib.cashino != slip.header[paycharge.cashino]);
        if (!other.isEmpty())
            return Refusal{QString("S 退費單 %1 已由繳款單 %2 沖帳,不可重複沖帳").arg(link[paychaib.tradeno], other)};
    }
    return {};
}

void markRefunds(Transaction& tx, const Rows& links, RefundState::Code state)
{
    for (const Row& link : links)
        tx.update(chargeb, {{chargeb.paymark, state}}, chargeb.tradeno == link[paychaib.tradeno]);
}

/// Each payment line has an identity of its own, by which its records name it: a new line takes a fresh one, whatever
/// it was copied with.
void tidy(Document& slip)
{
    tidyLines(slip, paymentDetails());
    std::set<QString> ids;
    for (Row& line : slip[paychai]) {
        if (line.isNew() || line[paychai.lineid].isEmpty() || !ids.insert(line[paychai.lineid]).second)
            line[paychai.lineid] = freshLineId();
        ids.insert(line[paychai.lineid]);
    }
    std::set<QString> refunds;
    slip[paychaib].removeIf([&](const Row& link) { return !refunds.insert(link[paychaib.tradeno]).second; });
}

/// What taking each stored payment line back took off the charge lines, by the payment line's row id.
using TakenBackLines = std::map<RowId, ChargeLedger::TakenBack>;

/// The lines that an edit changes or drops are taken back before those that it keeps. Where part of a key's money went
/// with a charge line that is gone, the kept lines then find less and put back less, and the changed lines move the key
/// by no more than they change: an edit of one line never brings back, or loses again, what went with that charge line.
/// Only in the ledger: the refunds that the slip offset are the caller's to mark unpaid.
TakenBackLines takeBack(ChargeLedger& ledger, const Document& stored, const std::set<RowId>& kept = {})
{
    TakenBackLines takenBack;
    ledger.readAhead(stored[paychai]);
    for (const bool keptLines : {false, true}) {
        for (const Row& line : stored[paychai] | std::views::reverse) {
            if (kept.contains(line.id()) == keptLines)
                takenBack[line.id()] = ledger.reverse(line);
        }
    }
    return takenBack;
}

/// The payment lines of an edit that still name the key and pay the amount that they did as stored: their money goes
/// back where it was taken from.
std::set<RowId> keptAsStored(const Document& stored, const Document& edited)
{
    std::map<RowId, const Row*> before;
    for (const Row& line : stored[paychai])
        before[line.id()] = &line;
    std::set<RowId> kept;
    for (const Row& line : edited[paychai]) {
        const auto was = line.isNew() ? before.end() : before.find(line.id());
        if (was != before.end() && chargeKeyOf(*was->second) == chargeKeyOf(line) &&
            (*was->second)[paychai.tpay] == line[paychai.tpay].rounded(paychai.tpay.decimals()))
            kept.insert(line.id());
    }
    return kept;
}

/// Writes what was changed and reads the slip back, since another workstation may have changed the rest of it.
Document mergeIntoStored(Transaction& tx, Document edited)
{
    write(tx, edited);
    std::map<RowId, Value> own;
    for (const Row& line : edited[paychai]) {
        if (line.has(ownChargeLine) && !line[ownChargeLine].isZero())
            own[line.id()] = line[ownChargeLine];
    }
    Document merged = *storedVersion(tx, edited.header);
    merged[paychai].addColumns({ownChargeLine});
    for (Row& line : merged[paychai])
        line.set(ownChargeLine, own.contains(line.id()) ? own.at(line.id()) : Value(Decimal()));
    tidy(merged);
    return merged;
}

bool wantsVoucher(const Site& site, const Row& header, Posting posting)
{
    const bool hasOne = !header[paycharge.cashno].isEmpty();
    return postsPayments(site.settings()) && (posting == Posting::Always || (posting == Posting::KeepUp && hasOne));
}

Refusal chargeLineGone(const ChargeLineKey& key)
{
    return Refusal{QString("S 收費單 %1 的科目 %2 已被其他使用者刪除或更改,無法存檔").arg(key.tradeno, key.itemno)};
}

/// A line may not settle a charge line that another workstation has removed or re-keyed since it was brought in: the
/// payment would name nothing. What the stored version already named stands. The ledger reads the lines' slips inside
/// the transaction, as it must anyway to settle them.
Verdict checkChargeLinesThere(ChargeLedger& ledger, const Document& slip, const std::set<ChargeLineKey>& namedBefore)
{
    ledger.readAhead(slip[paychai]);
    for (const Row& line : slip[paychai]) {
        const ChargeLineKey key = chargeKeyOf(line);
        if (!key.tradeno.isEmpty() && !namedBefore.contains(key) && !ledger.chargeLineOf(line))
            return chargeLineGone(key);
    }
    return {};
}

/// The same for a batch run, whose lines were read before its transaction began, through the ledger that has read
/// their slips inside it.
Verdict checkChargeLinesThere(ChargeLedger& ledger, const std::vector<Document>& slips)
{
    for (const Document& slip : slips) {
        for (const Row& line : slip[paychai]) {
            const ChargeLineKey key = chargeKeyOf(line);
            if (!key.tradeno.isEmpty() && !ledger.chargeLineOf(line))
                return chargeLineGone(key);
        }
    }
    return {};
}

/// Leaves its work half done when it refuses.
Verdict store(Transaction& tx, const Site& site, Document& slip, const PaymentOptions& options)
{
    ChargeLedger ledger(tx);
    tidy(slip);
    followInvoiceNumber(tx, slip.header);
    std::set<ChargeLineKey> namedBefore;
    TakenBackLines takenBack;
    std::set<RowId> kept;
    // The stored lines that name the key that they named as stored: a changed one pays first where it was.
    std::map<RowId, ChargeLineKey> keyAsStored;
    PaidElsewhere paidElsewhere;
    paidElsewhere.watch(ledger, slip[paychai]);
    if (slip.header.isNew()) {
        if (!options.inRecordSave) {
            if (const Verdict verdict = checkNewNumber(tx, slip.header[paycharge.cashino]); verdict.refused())
                return verdict;
        }
    } else if (const auto stored = storedVersion(tx, slip.header)) {
        for (const Row& line : (*stored)[paychai]) {
            namedBefore.insert(chargeKeyOf(line));
            keyAsStored.emplace(line.id(), chargeKeyOf(line));
        }
        kept = keptAsStored(*stored, slip);
        takenBack = takeBack(ledger, *stored, kept);
        markRefunds(tx, (*stored)[paychaib], RefundState::Unpaid);
        slip = mergeIntoStored(tx, slip);
    } else {
        return Refusal{"S 本筆資料已被其他使用者刪除,無法存檔"};
    }
    if (const Verdict verdict = checkRefunds(tx, slip); verdict.refused())
        return verdict;
    if (const Verdict verdict = checkChargeLinesThere(ledger, slip, namedBefore); verdict.refused())
        return verdict;
    if (slip.header.isNew() && options.notesDebt)
        slip.header[paycharge.totdebt] = ledger.sumOfBalances(slip[paychai]);

    addUpTenders(slip.header);
    completeTotals(site, slip, options.tax);
    // A total that has outgrown its column is the clerk's to correct, refused before anything of it is written.
    if (columnTooNarrow(slip)) {
        if (!options.totalCaption)
            return Refusal{"W數值太大,無法存檔"};
        return Refusal{QString("W%1的數值太大").arg(options.totalCaption)};
    }
    if (wantsVoucher(site, slip.header, options.posting)) {
        if (const Verdict verdict = postcash(tx, site, slip); verdict.refused())
            return verdict;
    }
    // Writing rounds the amounts to their columns, and the charge lines must get exactly what is stored.
    write(tx, slip);
    ledger.readAhead(slip[paychai]);
    // The kept lines' money goes back first, so that the changed and new lines are dealt over what the lines of their
    // keys really have left; the marks follow the lines' order.
    for (const Row& line : slip[paychai]) {
        if (kept.contains(line.id()))
            ledger.putBack(line, takenBack.at(line.id()));
    }
    for (const Row& line : slip[paychai]) {
        const auto was = keyAsStored.find(line.id());
        if (kept.contains(line.id()))
            ledger.markPutBack(line, takenBack.at(line.id()), options.marks);
        else if (was != keyAsStored.end() && was->second == chargeKeyOf(line))
            ledger.apply(line, options.marks, takenBack.at(line.id()));
        else if (was != keyAsStored.end()) // given another key: dealt over it, beyond what went with lines gone
            ledger.apply(line, options.marks, ChargeLedger::TakenBack());
        else
            ledger.apply(line, options.marks);
    }
    if (const Verdict verdict = paidElsewhere.verdict(ledger); verdict.refused())
        return verdict;
    if (const Verdict verdict = ledger.takeBacksVerdict(); verdict.refused())
        return verdict;
    if (const Verdict verdict = ledger.widthsVerdict(); verdict.refused())
        return verdict;
    if (!keyAsStored.empty()) {
        std::set<QString> lineIds;
        for (const Row& line : slip[paychai])
            lineIds.insert(line[paychai.lineid]);
        ledger.keepRecordsOnlyOf(slip.header[paycharge.cashino], lineIds);
    }
    ledger.write(tx);
    markRefunds(tx, slip[paychaib], RefundState::PaidOut);
    if (options.chargeLinesStored)
        *options.chargeLinesStored = ledger.slips();
    return {};
}

QStringList chargeSlipsNamedBy(const std::vector<Document>& slips)
{
    QStringList numbers;
    for (const Document& slip : slips) {
        for (const Row& line : slip[paychai])
            numbers += chargeKeyOf(line).tradeno;
    }
    return numbers;
}

} // namespace

Details paymentDetails(const Condition& dropLineIf)
{
    return {
        {.view = paychai_v,
         .dropIf = dropLineIf,
         .stamped = {paychai.datadate, paychai.ctmno, paychai.batchno},
         .renumbered = true},
        {.view = paychaib_v,
         .dropIf = isEmpty(paychaib.tradeno) || paychaib.cashmark != refundOffset,
         .stamped = {paychaib.datadate, paychaib.ctmno}},
        {.view = paychaig_v,
         .dropIf = isEmpty(paychaig.goodno),
         .stamped = {paychaig.datadate, paychaig.ctmno, paychaig.batchno},
         .renumbered = true},
    };
}

Document emptyPayment()
{
    return {Row(paycharge), {Rows(paychai), Rows(paychaib), Rows(paychaig)}};
}

std::optional<Document> findPayment(const Reader& db, const QString& number)
{
    const auto header = db.find(paycharge.cashino, number);
    return header ? std::optional(readDocument(db, *header, paymentDetails())) : std::nullopt;
}

Row& addPaymentLine(Rows& paymentLines, const Row& chargeLine)
{
    const Decimal last = paymentLines.empty() ? Decimal() : paymentLines[paymentLines.size() - 1][paychai.line_no];
    Row& line = paymentLines.add();
    line.copyFrom(chargeLine);
    line[paychai.line_no] = last + 1;
    nameChargeLine(paymentLines, line, chargeLine);
    return line;
}

const Columns& chargeColumnsOfPaymentLine()
{
    static const Columns columns = [] {
        Columns named;
        for (const ColumnRef column : chargei.shape()->columns()) {
            if (paychai.shape()->indexOf(QStringView(column->name())) >= 0)
                named.push_back(column);
        }
        return named;
    }();
    return columns;
}

void nameChargeLine(Rows& paymentLines, Row& line, const Row& chargeLine)
{
    if (!line.has(ownChargeLine))
        paymentLines.addColumns({ownChargeLine});
    line[paychai.tradeno] = chargeLine[chargei.tradeno];
    line[paychai.itemno] = chargeLine[chargei.itemno];
    line[paychai.exdate] = chargeLine[chargei.exdate];
    line[ownChargeLine] = chargeLine.id();
    takeReading(paymentLines, line, chargeLine);
}

namespace {

/// The save in the transaction given, which it leaves half done where it refuses.
Verdict saveInto(Transaction& tx, const Site& site, Document& slip, const PaymentOptions& options)
{
    if (const Verdict verdict = checkTypedInvoiceNumber(tx, slip.header); verdict.refused())
        return verdict;
    // What the slip's live invoice prints stays as it is, whatever the save recalculates.
    const InvoiceHold hold(site, tx, slip.header);
    Document copy = slip;
    const auto before = slip.header.isNew() ? std::nullopt : storedVersion(tx, slip.header);
    if (const Verdict verdict = store(tx, site, copy, options); verdict.refused())
        return verdict;
    if (const Verdict verdict = hold.verdict(tx, copy.header); verdict.refused())
        return verdict;
    if (before)
        tellPaymentFollowers(tx, *before, &copy);
    slip = std::move(copy);
    return {};
}

} // namespace

Verdict savePayment(Transaction& tx, const Site& site, Document& slip, const PaymentOptions& options)
{
    if (options.posting == Posting::Always) {
        if (const Verdict verdict = checkVoucherNumbering(site); verdict.refused())
            return verdict;
    }
    if (options.inRecordSave)
        return saveInto(tx, site, slip, options);
    // A part of the caller's transaction that a refusal or a failure undoes by itself.
    Transaction attempt(site.db());
    if (const Verdict verdict = saveInto(attempt, site, slip, options); verdict.refused())
        return verdict;
    attempt.commit();
    return {};
}

void sendPaymentNumbersAhead(Transaction& tx, const Site& site, const Document& slip, const PaymentOptions& options)
{
    const Row& header = slip.header;
    if (header[paycharge.cashno].isEmpty() && wantsVoucher(site, header, options.posting))
        sendNumbersAhead(tx, site, numbering::cashVoucher(), header[paycharge.datadate], 1);
}

Verdict deletePayment(Transaction& tx, const Row& header)
{
    const auto stored = storedVersion(tx, header);
    if (!stored)
        return {};
    if (const Verdict verdict = checkInvoiceVoided(tx, stored->header); verdict.refused())
        return verdict;
    // Refused before anything is written.
    ChargeLedger ledger(tx);
    takeBack(ledger, *stored);
    if (const Verdict verdict = ledger.takeBacksVerdict(); verdict.refused())
        return verdict;
    if (const Verdict verdict = ledger.widthsVerdict(); verdict.refused())
        return verdict;
    markRefunds(tx, (*stored)[paychaib], RefundState::Unpaid);
    ledger.keepRecordsOnlyOf(stored->header[paycharge.cashino], {});
    ledger.write(tx);
    deleteVoucher(tx, stored->header[paycharge.cashno]);
    erase(tx, *stored);
    tellPaymentFollowers(tx, *stored, nullptr);
    return {};
}

Outcome<QStringList> saveBatchOfPayments(const Site& site, std::vector<Document> slips, const SettlementMarks& marks,
                                         const QString& totalCaption, const BatchCheck& check)
{
    const int count = int(slips.size());
    const Progress progress = site.prompter().beginWork("資料處理中，請耐心等候");
    // Taken in the run's transaction, so that a refused run leaves the numbers as they were.
    Transaction tx(site.db());
    const auto numbers = takeNumbers(tx, site, numbering::payment(), {}, count);
    if (numbers.refused())
        return numbers;
    if (check) {
        if (const Verdict verdict = check(tx); verdict.refused())
            return verdict.refusal();
    }
    ChargeLedger ledger(tx);
    ledger.readAhead(chargeSlipsNamedBy(slips));
    if (const Verdict verdict = checkChargeLinesThere(ledger, slips); verdict.refused())
        return verdict.refusal();
    PaidElsewhere paidElsewhere;
    for (const Document& slip : slips)
        paidElsewhere.watch(ledger, slip[paychai]);
    for (int index = 0; index < count; ++index) {
        Document slip = std::move(slips[index]);
        if (index % slipsPerStatus == 0)
            site.prompter().status("資料處理中，請耐心等候(客戶代號" + slip.header[paycharge.ctmno] + ")........");
        slip.header[paycharge.cashino] = numbers->at(index);
        tidy(slip);
        completeTotals(site, slip, TaxRule::FromTotal);
        // What the tenders took, with the rounding that they waive: the total due rounds the lines instead.
        addUpTenders(slip.header);
        // Refused before the run's transaction is committed, which undoes the slips written before it.
        if (columnTooNarrow(slip))
            return Refusal{QString("W會員 %1 的%2的數值太大").arg(slip.header[paycharge.ctmno], totalCaption)};
        write(tx, slip);
        for (const Row& line : slip[paychai])
            ledger.apply(line, marks);
        if (const Verdict verdict = ledger.widthsVerdict(); verdict.refused())
            return verdict.refusal();
        ledger.write(tx);
        progress(index + 1, count);
    }
    if (const Verdict verdict = paidElsewhere.verdict(ledger); verdict.refused())
        return verdict.refusal();
    tx.commit();
    return numbers;
}

QString batchFailureMessage(const Error& failure)
{
    const auto* write = dynamic_cast<const WriteError*>(&failure);
    const Table* failed = write ? write->table() : nullptr;
    // One digit each for slips, payment lines and charges: 0 where the write failed.
    const char* code = failed == &paychai ? "101" : failed == &chargei || failed == &charge ? "110" : "011";
    return QString("S存檔不成功!請重存!(%1)\n%2").arg(code, failure.message());
}

} // namespace kesta
