#pragma once

// What must hold of charges, payments, refunds and posted vouchers at every moment between two transactions.

#include "fees/payments/rules/paid_elsewhere.h"

#include <QStringList>

#include <set>

namespace kesta {

class Site;

/// One text for each thing that is wrong; empty when the books are sound. While others write, hand it a transaction.
/// Handed the payments whose tenders a clerk typed apart from their lines, it also holds every other payment's total
/// to what its lines credit.
///
/// Each charge line is paid what the payments' records put on it, and each payment line's records add up to what it
/// pays (see `checkRecords`), whatever fee items and due dates the lines have been given since.
QStringList moneyFaults(const Reader& db, const std::set<QString>* typedApart = nullptr);

/// Every row of those tables, without the counters: equal before and after means that nothing changed.
QStringList moneySnapshot(const Reader& db);

/// For each key of charge lines, how far what its lines are paid lies outside what they charge, as the payments see it
/// (see the rule of the same name). Keys within it are left out.
std::map<ChargeLineKey, CreditedPast> creditedPast(const Reader& db);
/// The keys credited further past what they charge than `before`, unless a clerk typed an amount on them (`typed`), or
/// changed what they charge: a payment that nobody meant.
QStringList creditedPastFaults(const Reader& db, const std::map<ChargeLineKey, CreditedPast>& before,
                               const std::set<ChargeLineKey>& typed);
/// What each charge line that payments can reach charges and is paid, with what each payment line's records put on it,
/// by the line's slip and identity.
struct RecordedLine {
    Decimal number;
    Decimal amount;
    Decimal paid;
    std::map<std::pair<QString, QString>, Decimal> records;
};
using RecordedLines = std::map<std::pair<QString, QString>, RecordedLine>;
RecordedLines recordedLines(const Reader& db);
/// The charge lines that are further past nothing than `before` (below it on a line that charges, above it on one that
/// grants a reduction), with what they charge unchanged, where no payment line's record has taken money off them past
/// nothing since: only a take-back can have put them there, and none may. A line is paid past its amount only as
/// `creditedPastFaults` lets it.
QStringList takenPastNothingFaults(const Reader& db, const RecordedLines& before);
/// What the payment's full screen would change on its charge lines if a clerk saved the stored payment again with
/// nothing changed, as `修改` then `存檔`: nothing, and it is not refused. It is tried in a transaction of its own and
/// undone.
QStringList resavedUnchangedFaults(const Site& site, const Row& paymentHeader);
/// A key as a line of text, and back, for a desk that reports them from a process of its own.
QString textOfKey(const ChargeLineKey& key);
ChargeLineKey keyOfText(const QString& text);

} // namespace kesta
