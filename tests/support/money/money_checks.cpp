/*
 * Reads the charge, payment, refund and voucher tables and returns a list of sentences, one for
 * each broken rule, so that an empty list means that the checks found nothing. `moneyFaults` loads
 * the tables once into `Books` and passes that copy to each checker, which appends to one shared
 * list. Other checks judge a change: the caller takes `creditedPast` or `recordedLines` before a
 * step and hands the result back afterwards for comparison. `resavedUnchangedFaults` does write,
 * inside a transaction on which it calls no commit.
 */
#include "support/money/money_checks.h"

#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_voucher.h"
#include "fees/payments/rules/settlement.h"
#include "frontdesk/rules/console.h"
#include "support/money/every_payment_deleted.h"

namespace kesta {

namespace {

// A value that occurs in no row gets no entry, which is what lets `checkDocuments` use the result
// as the set of existing header numbers.
std::map<QString, int> countsOf(const Rows& rows, const TextColumn& column)
{
    std::map<QString, int> counts;
    for (const Row& row : rows)
        ++counts[row[column]];
    return counts;
}

// All the tables are read up front, so the checkers compare the same rows with each other however
// many of them run.
struct Books {
    explicit Books(const Reader& db)
    {
        // A checker may index `Books` only by a table listed here. The order of the list is also
        // the order of the tables in `moneySnapshot`.
        const std::vector<const Table*> all{&charge,   &chargei,  &chargeb,  &chargebi, &paycharge, &paychai,
                                            &paychaib, &paychaig, &paychaic, &cash,     &cashi};
        for (const Table* table : all)
            tables.emplace_back(table, db.rows(from(*table)));
    }
    // Finds the table by the address of its object, not by its name, and dereferences the result
    // at once: the table must be one that the constructor loaded.
    const Rows& operator[](const Table& table) const
    {
        return std::ranges::find(tables, &table, &std::pair<const Table*, Rows>::first)->second;
    }

    std::vector<std::pair<const Table*, Rows>> tables;
};

/// Each charge line is paid what the payments' records put on it, whatever key it has now, but for what a
/// registration's transfer gave it; each payment line's records add up to what it pays. Where one of them names a
/// charge line that is gone, they may add up to less, its key having no line left to take the rest, but never to more.
void checkRecords(const Reader& db, const Books& books, QStringList& faults)
{
    const std::set<RowId> transferred = paidByTransfer(db);
    std::map<std::pair<QString, QString>, Decimal> onLine;
    std::map<std::pair<QString, QString>, Decimal> ofPayLine;
    for (const Row& record : books[paychaic]) {
        // Several payments may pay one charge line, and one payment line may be spread over
        // several charge lines, so the same records are summed once from each side.
        onLine[{record[paychaic.tradeno], record[paychaic.chargeline]}] += record[paychaic.amount];
        ofPayLine[{record[paychaic.cashino], record[paychaic.payline]}] += record[paychaic.amount];
    }
    std::set<std::pair<QString, QString>> standing;
    std::map<QString, Decimal> paidOnSlip;
    for (const Row& line : books[chargei]) {
        const std::pair<QString, QString> id{line[chargei.tradeno], line[chargei.lineid]};
        // Lines with a blank identity are not compared with each other. No record is looked up for
        // them either, so below they must be paid zero unless a transfer paid them.
        if (!id.second.isEmpty() && !standing.insert(id).second)
            faults += QString("charge lines of %1 share the identity %2").arg(id.first, id.second);
        paidOnSlip[line[chargei.tradeno]] += line[chargei.payamo];
        const Decimal recorded = id.second.isEmpty() ? Decimal() : onLine[id];
        // A line with `payamo` 300 passes with records of 100 and 200. With records of 200 alone
        // it is a fault, unless `paidByTransfer` names its row.
        if (line[chargei.payamo] != recorded && !transferred.contains(line.id()))
            faults += QString("payamo %1 of %2 line %3 is not what the payments recorded on it, %4")
                          .arg(line[chargei.payamo].toString(), id.first, line[chargei.line_no].toString(),
                               recorded.toString());
    }
    // Gathers the payment lines with at least one record whose charge line no longer stands. This
    // has to follow the loop above, since `standing` is complete only then.
    std::set<std::pair<QString, QString>> goneFor;
    for (const Row& record : books[paychaic]) {
        if (!standing.contains({record[paychaic.tradeno], record[paychaic.chargeline]}))
            goneFor.insert({record[paychaic.cashino], record[paychaic.payline]});
    }
    std::set<std::pair<QString, QString>> payLines;
    for (const Row& line : books[paychai]) {
        const std::pair<QString, QString> id{line[paychai.cashino], line[paychai.lineid]};
        // A payment line that names no charge slip is left out of `payLines` too, so records that
        // name such a line are reported in the loop over `ofPayLine`.
        if (line[paychai.tradeno].isEmpty())
            continue;
        if (!payLines.insert(id).second)
            faults += QString("payment lines of %1 share the identity %2").arg(id.first, id.second);
        const Decimal recorded = ofPayLine.contains(id) ? ofPayLine.at(id) : Decimal();
        // Where its money went partly with a charge line that is gone, its key may have no line left for the rest; it
        // never records more than it pays.
        const Decimal paying = line[paychai.tpay];
        // The sum must lie between zero and what the line pays, on the same side of zero. For a
        // line paying 500, records of 300 are within, 600 or -100 beyond; for one paying -200,
        // -150 is within, -250 or 50 beyond.
        const bool beyondPaying = paying < 0 ? recorded < paying || recorded > 0 : recorded > paying || recorded < 0;
        // A line that pays 500 with records of 300 is a fault unless one of its records names a
        // charge line that is gone; with records of 600 it is a fault either way. A line without
        // any records is not reported here.
        if (recorded != paying && (!goneFor.contains(id) || beyondPaying) && ofPayLine.contains(id))
            faults += QString("a line of %1 pays %2 on %3 %4 and its records %5")
                          .arg(id.first, line[paychai.tpay].toString(), QString(line[paychai.tradeno]),
                               QString(line[paychai.itemno]), recorded.toString());
    }
    for (const auto& [id, amount] : ofPayLine) {
        if (!payLines.contains(id))
            faults += QString("records of %1 name a payment line that it does not have").arg(id.first);
    }
    for (const Row& slip : books[charge]) {
        // `paidOnSlip` also counts lines with a blank identity. A slip without lines gets zero
        // from the map, so its `pamount` must be zero.
        if (slip[charge.pamount] != paidOnSlip[slip[charge.tradeno]])
            faults += "pamount is not the sum of the lines of " + slip[charge.tradeno];
    }
}

// The header table is taken from the `number` column, and each of `links` is a column of a line
// table that must hold one of those numbers. A header without lines is no fault here.
void checkDocuments(const Books& books, const TextColumn& number, std::vector<const TextColumn*> links,
                    QStringList& faults)
{
    const auto headers = countsOf(books[*number.table()], number);
    for (const auto& [key, count] : headers) {
        if (count > 1 || key.isEmpty())
            faults += QString("%1 '%2' is blank or not unique").arg(number.fullName(), key);
    }
    for (const TextColumn* link : links) {
        for (const Row& line : books[*link->table()]) {
            if (!headers.contains(line[*link]))
                faults += QString("%1 %2 has no header").arg(link->fullName(), line[*link]);
        }
    }
}

void checkRefunds(const Books& books, QStringList& faults)
{
    auto offsets = countsOf(books[paychaib], paychaib.tradeno);
    for (const Row& refund : books[chargeb]) {
        const int count = offsets[refund[chargeb.tradeno]];
        // A refund with no offset passes whatever its `paymark`; with one offset it must be marked
        // `PaidOut`; with two it is a fault even then.
        if (count > 1 || (count == 1 && refund[chargeb.paymark] != RefundState::PaidOut))
            faults += "offset twice, or offset and still unpaid: refund " + refund[chargeb.tradeno];
    }
}

void checkVouchers(const Books& books, QStringList& faults)
{
    std::map<QString, Decimal> incomes;
    for (const Row& voucher : books[cash])
        incomes[voucher[cash.tradeno]] = voucher[cash.tpricea];
    for (const Row& slip : books[paycharge]) {
        if (slip[paycharge.cashno].isEmpty())
            continue;
        // Extracting the voucher uses it up: if two slips of 500 name the same voucher of 500, the
        // first passes and the second finds none. Vouchers that no slip names stay in the map and
        // are not reported.
        const auto voucher = incomes.extract(slip[paycharge.cashno]);
        if (!voucher || voucher.mapped() != slip[paycharge.totpay])
            faults += "no voucher of its own with the total of " + slip[paycharge.cashino];
    }
}

/// What a slip's own columns say of each other: the total due is its net and tax, the settled total its tenders, and a
/// split line's net and tax its amount.
void checkSlipTotals(const Books& books, QStringList& faults)
{
    for (const Row& slip : books[paycharge]) {
        const QString number = slip[paycharge.cashino];
        if (slip[paycharge.totamo] != slip[paycharge.amount] + slip[paycharge.tax])
            faults += QString("totamo %1 of %2 is not amount %3 + tax %4")
                          .arg(slip[paycharge.totamo].toString(), number, slip[paycharge.amount].toString(),
                               slip[paycharge.tax].toString());
        const Decimal tenders = slip[paycharge.cashpay] + slip[paycharge.checkpay] + slip[paycharge.crdpay] +
                                slip[paycharge.dispay] + slip[paycharge.backpay];
        if (slip[paycharge.totpay] != tenders)
            faults += QString("totpay %1 of %2 is not its tenders %3")
                          .arg(slip[paycharge.totpay].toString(), number, tenders.toString());
    }
    for (const Row& line : books[paychai]) {
        // A line with both parts zero counts as not split and is skipped. With `tpay` 105, parts
        // of 100 and 5 pass, 0 and 0 pass, and 100 and 0 are a fault.
        const bool split = !line[paychai.saleprice].isZero() || !line[paychai.taxprice].isZero();
        if (split && line[paychai.saleprice] + line[paychai.taxprice] != line[paychai.tpay])
            faults += QString("saleprice %1 + taxprice %2 of a line of %3 is not its tpay %4")
                          .arg(line[paychai.saleprice].toString(), line[paychai.taxprice].toString(),
                               line[paychai.cashino], line[paychai.tpay].toString());
    }
}

/// What a payment took is what its lines credit: no part of it was received that no line accounts for, and no line
/// credits what nobody paid. The slip screens may store a slip whose tenders the clerk typed apart from its lines.
void checkPaymentsCredit(const Books& books, const std::set<QString>& typedApart, QStringList& faults)
{
    std::map<QString, Decimal> credited;
    for (const Row& line : books[paychai])
        credited[line[paychai.cashino]] += line[paychai.tpay];
    for (const Row& slip : books[paycharge]) {
        const QString number = slip[paycharge.cashino];
        // A slip without lines has credited nothing, so its `totpay` must be zero unless its
        // number is in `typedApart`.
        if (!typedApart.contains(number) && slip[paycharge.totpay] != credited[number])
            faults += QString("totpay %1 of %2 is not its lines' tpay %3")
                          .arg(slip[paycharge.totpay].toString(), number, credited[number].toString());
    }
}

/// The balance that the consoles show a member is what the member's charge slips charge less what their lines are
/// paid.
void checkBalances(const Reader& db, const Books& books, QStringList& faults)
{
    std::map<QString, QString> memberOfSlip;
    for (const Row& slip : books[charge])
        memberOfSlip[slip[charge.tradeno]] = slip[charge.ctmno];
    std::map<QString, Decimal> owed;
    // A line of 1000 with 400 paid adds 600 to what its member owes. A line whose slip has no
    // header falls to the blank member, which the comparison below passes over.
    for (const Row& line : books[chargei])
        owed[memberOfSlip[line[chargei.tradeno]]] += line[chargei.amount] - line[chargei.payamo];
    for (const auto& [member, amount] : owed) {
        if (const Decimal shown = getunpaid(db, member); !member.isEmpty() && shown != amount)
            faults += QString("%1 is shown owing %2 where charges less payments leave %3")
                          .arg(member, shown.toString(), amount.toString());
    }
}

} // namespace

// A null `typedApart` leaves out the comparison of tenders with credited lines altogether, while
// an empty set applies it to every payment slip.
QStringList moneyFaults(const Reader& db, const std::set<QString>* typedApart)
{
    const Books books(db);
    QStringList faults;
    checkRecords(db, books, faults);
    checkDocuments(books, charge.tradeno, {&chargei.tradeno}, faults);
    checkDocuments(books, chargeb.tradeno, {&chargebi.tradeno}, faults);
    checkDocuments(books, paycharge.cashino, {&paychai.cashino, &paychaib.cashino, &paychaig.cashino}, faults);
    checkDocuments(books, cash.tradeno, {&cashi.tradeno}, faults);
    checkRefunds(books, faults);
    checkVouchers(books, faults);
    checkSlipTotals(books, faults);
    if (typedApart)
        checkPaymentsCredit(books, *typedApart, faults);
    checkBalances(db, books, faults);
    return faults;
}

std::map<ChargeLineKey, CreditedPast> creditedPast(const Reader& db)
{
    const Rows lines = db.rows(from(chargei));
    std::map<ChargeLineKey, std::vector<const Row*>> byKey;
    // The map holds pointers into `lines`, which must therefore stay alive and unchanged until the
    // last key has been judged.
    for (const Row& line : lines)
        byKey[keyOfChargeLine(line)].push_back(&line);
    std::map<ChargeLineKey, CreditedPast> past;
    for (const auto& [key, ofKey] : byKey) {
        // Keys with nothing credited past their charge are left out, so a missing key means none,
        // as `creditedPastFaults` takes it to.
        if (const CreditedPast beyond = kesta::creditedPast(ofKey); !beyond.none())
            past[key] = beyond;
    }
    return past;
}

QStringList creditedPastFaults(const Reader& db, const std::map<ChargeLineKey, CreditedPast>& before,
                               const std::set<ChargeLineKey>& typed)
{
    QStringList faults;
    for (const auto& [key, past] : creditedPast(db)) {
        const auto was = before.find(key);
        // What was already there before the step is the measure, so an old excess is not blamed on
        // the step again. Keys in `typed` are exempt.
        if (past.beyond(was == before.end() ? CreditedPast() : was->second) && !typed.contains(key))
            faults += QString("%1 is credited %2 past what it charges, %3 past what its lines charge together")
                          .arg(textOfKey(key), past.byLine.toString(), past.byKey.toString());
    }
    return faults;
}

RecordedLines recordedLines(const Reader& db)
{
    RecordedLines lines;
    // Records name a charge line by its identity, so lines without one cannot be matched and are
    // left out.
    for (const Row& line : db.rows(from(chargei).where(!isEmpty(chargei.lineid))))
        lines[{line[chargei.tradeno], line[chargei.lineid]}] = {
            line[chargei.line_no], line[chargei.amount], line[chargei.payamo], {}};
    for (const Row& record : db.rows(from(paychaic))) {
        const auto line = lines.find({record[paychaic.tradeno], record[paychaic.chargeline]});
        // Records whose charge line is gone are dropped. Several records of one payment line on
        // the same charge line are added together.
        if (line != lines.end())
            line->second.records[{record[paychaic.cashino], record[paychaic.payline]}] += record[paychaic.amount];
    }
    return lines;
}

QStringList takenPastNothingFaults(const Reader& db, const RecordedLines& before)
{
    // How far an amount lies on the wrong side of nothing for the line: below it where the line charges, above it
    // where it grants a reduction.
    const auto past = [](Decimal paid, Decimal charged) { return std::max(charged < 0 ? paid : -paid, Decimal()); };
    QStringList faults;
    for (const auto& [id, line] : recordedLines(db)) {
        const auto was = before.find(id);
        // A line that is new since `before` is treated as one that had the same amount, nothing
        // paid and no records.
        const RecordedLine earlier = was != before.end() ? was->second : RecordedLine{line.number, line.amount, {}, {}};
        // Only a line with an unchanged amount that moved further past nothing goes on. On a
        // charge of 100, going from 30 paid to -20 does; going from -20 to -10 does not.
        if (earlier.amount != line.amount || past(line.paid, line.amount) <= past(earlier.paid, line.amount))
            continue;
        // Excuses the line if a single record itself went further past nothing. Say records of 50
        // and -20 stood on a charge of 100: deleting the 50 leaves -20 paid with no record grown,
        // which is a fault, while adding a record of -70 is not.
        const bool takenOff = std::ranges::any_of(line.records, [&](const auto& record) {
            const auto then = earlier.records.find(record.first);
            return past(record.second, line.amount) >
                   past(then == earlier.records.end() ? Decimal() : then->second, line.amount);
        });
        if (!takenOff)
            faults +=
                QString("a take-back leaves %1 paid %2 on %3, past nothing, where it was paid %4")
                    .arg(QString(id.first), line.paid.toString(), line.amount.toString(), earlier.paid.toString());
    }
    return faults;
}

QString textOfKey(const ChargeLineKey& key)
{
    return QStringList{key.tradeno, key.itemno, key.exdate.toIso()}.join(' ');
}

// Reverses `textOfKey` as long as neither number contains a space. Missing parts become empty
// strings, and a date that cannot be read becomes a default `Date`.
ChargeLineKey keyOfText(const QString& text)
{
    const QStringList parts = text.split(' ');
    return {parts.value(0), parts.value(1), Date::fromIso(parts.value(2)).value_or(Date())};
}

QStringList moneySnapshot(const Reader& db)
{
    QStringList snapshot;
    for (const auto& [table, rows] : Books(db).tables) {
        for (const Row& row : rows) {
            QString text = table->name();
            for (int index = 0; index < std::ssize(row.columns()); ++index)
                text += '|' + row.value(index).toString();
            // Each row becomes its table's name and all its column values, so a change in any
            // column changes the text. Rows keep the order in which the reader returned them.
            snapshot += text;
        }
    }
    return snapshot;
}

QStringList resavedUnchangedFaults(const Site& site, const Row& paymentHeader)
{
    Transaction tx(site.db());
    const auto paidOnLines = [&] {
        std::map<RowId, QString> paid;
        for (const Row& line : tx.rows(from(chargei)))
            paid[line.id()] = line[chargei.payamo].toString();
        return paid;
    };
    // Has to be taken before the save, which changes the same rows within this transaction.
    const auto before = paidOnLines();
    // A payment that no longer exists cannot be saved again, and counts as no fault.
    const auto header = tx.reread(paymentHeader);
    if (!header)
        return {};
    Document slip = readDocument(tx, *header, paymentDetails());
    readMissingBalances(tx, slip[paychai]);
    preparePayment(site, slip);
    // The screen refuses every save before it reaches the slip where voucher numbers are typed.
    if (const Verdict verdict = savePayment(tx, site, slip, fullPaymentOptions);
        verdict.refused() && !checkVoucherNumbering(site).refused())
        return {QString("payment %1 saved again unchanged is refused: %2")
                    .arg(QString(paymentHeader[paycharge.cashino]), verdict.message())};
    QStringList faults;
    for (const Row& line : tx.rows(from(chargei))) {
        // Read through the same transaction, the lines show what the save wrote. A line that the
        // save added is reported as moved from "nothing"; one that it removed is not looked for.
        const QString was = before.contains(line.id()) ? before.at(line.id()) : "nothing";
        if (line[chargei.payamo].toString() != was) {
            faults += QString("payment %1 saved again unchanged moves %2 line %3 from %4 paid to %5")
                          .arg(QString(paymentHeader[paycharge.cashino]), QString(line[chargei.tradeno]),
                               line[chargei.line_no].toString(), was, line[chargei.payamo].toString());
        }
    }
    return faults;
}

} // namespace kesta
