#include "support/money/money_checks.h"

#include "fees/payments/rules/paid_elsewhere.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_voucher.h"
#include "fees/payments/rules/settlement.h"
#include "frontdesk/rules/console.h"

namespace kesta {

namespace {

std::map<QString, int> countsOf(const Rows& rows, const TextColumn& column)
{
    std::map<QString, int> counts;
    for (const Row& row : rows)
        ++counts[row[column]];
    return counts;
}

struct Books {
    explicit Books(const Reader& db)
    {
        const std::vector<const Table*> all{&charge,  &chargei,  &chargeb,  &chargebi, &paycharge,
                                            &paychai, &paychaib, &paychaig, &cash,     &cashi};
        for (const Table* table : all)
            tables.emplace_back(table, db.rows(from(*table)));
    }
    const Rows& operator[](const Table& table) const
    {
        return std::ranges::find(tables, &table, &std::pair<const Table*, Rows>::first)->second;
    }

    std::vector<std::pair<const Table*, Rows>> tables;
};

void checkPaidAmounts(const Books& books, const std::set<ChargeLineKey>& cut, QStringList& faults)
{
    std::map<ChargeLineKey, Decimal> surplus;
    std::map<QString, Decimal> paidOnSlip;
    for (const Row& line : books[chargei]) {
        surplus[keyOfChargeLine(line)] += paidUnderItsKey(line);
        paidOnSlip[line[chargei.tradeno]] += line[chargei.payamo];
    }
    for (const Row& line : books[paychai]) {
        if (!line[paychai.tradeno].isEmpty())
            surplus[chargeKeyOf(line)] -= line[paychai.tpay];
    }
    for (const auto& [key, amount] : surplus) {
        if (!amount.isZero() && !cut.contains(key))
            faults += QString("payamo of %1 %2 %3 is off its payments by %4")
                          .arg(key.tradeno, key.itemno, key.exdate.toIso(), amount.toString());
    }
    for (const Row& slip : books[charge]) {
        if (slip[charge.pamount] != paidOnSlip[slip[charge.tradeno]])
            faults += "pamount is not the sum of the lines of " + slip[charge.tradeno];
    }
}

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
        if (!typedApart.contains(number) && slip[paycharge.totpay] != credited[number])
            faults += QString("totpay %1 of %2 is not its lines' tpay %3")
                          .arg(slip[paycharge.totpay].toString(), number, credited[number].toString());
    }
}

/// The balance that the consoles show a member is what the member's charge slips charge less what payment lines
/// credit on them and less what lines carried from a key that they left; on a key that was cut, less what its lines
/// hold.
void checkBalances(const Reader& db, const Books& books, const std::set<ChargeLineKey>& cut, QStringList& faults)
{
    std::map<QString, QString> memberOfSlip;
    for (const Row& slip : books[charge])
        memberOfSlip[slip[charge.tradeno]] = slip[charge.ctmno];
    std::map<QString, Decimal> owed;
    for (const Row& line : books[chargei]) {
        Decimal& member = owed[memberOfSlip[line[chargei.tradeno]]];
        member += line[chargei.amount];
        member -= cut.contains(keyOfChargeLine(line)) ? line[chargei.payamo] : line[chargei.carried];
    }
    for (const Row& line : books[paychai]) {
        if (!line[paychai.tradeno].isEmpty() && !cut.contains(chargeKeyOf(line)))
            owed[memberOfSlip[line[paychai.tradeno]]] -= line[paychai.tpay];
    }
    for (const auto& [member, amount] : owed) {
        if (const Decimal shown = getunpaid(db, member); !member.isEmpty() && shown != amount)
            faults += QString("%1 is shown owing %2 where charges less payments leave %3")
                          .arg(member, shown.toString(), amount.toString());
    }
}

} // namespace

QStringList moneyFaults(const Reader& db, const std::set<QString>* typedApart, const std::set<ChargeLineKey>& cut)
{
    const Books books(db);
    QStringList faults;
    checkPaidAmounts(books, cut, faults);
    checkDocuments(books, charge.tradeno, {&chargei.tradeno}, faults);
    checkDocuments(books, chargeb.tradeno, {&chargebi.tradeno}, faults);
    checkDocuments(books, paycharge.cashino, {&paychai.cashino, &paychaib.cashino, &paychaig.cashino}, faults);
    checkDocuments(books, cash.tradeno, {&cashi.tradeno}, faults);
    checkRefunds(books, faults);
    checkVouchers(books, faults);
    checkSlipTotals(books, faults);
    if (typedApart)
        checkPaymentsCredit(books, *typedApart, faults);
    checkBalances(db, books, cut, faults);
    return faults;
}

std::map<ChargeLineKey, CreditedPast> creditedPast(const Reader& db)
{
    const Rows lines = db.rows(from(chargei));
    std::map<ChargeLineKey, std::vector<const Row*>> byKey;
    for (const Row& line : lines)
        byKey[keyOfChargeLine(line)].push_back(&line);
    std::map<ChargeLineKey, CreditedPast> past;
    for (const auto& [key, ofKey] : byKey) {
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
        if (past.beyond(was == before.end() ? CreditedPast() : was->second) && !typed.contains(key))
            faults += QString("%1 is credited %2 past what it charges, %3 past what its lines charge together")
                          .arg(textOfKey(key), past.byLine.toString(), past.byKey.toString());
    }
    return faults;
}

QString textOfKey(const ChargeLineKey& key)
{
    return QStringList{key.tradeno, key.itemno, key.exdate.toIso()}.join(' ');
}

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
    const auto before = paidOnLines();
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
