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
/// Each key's lines are paid what its payment lines credit, beside what a line carried from a key that it left, except
/// the keys in `cut`: those whose paid charge line a clerk deleted (alone or with its slip) or gave another fee item
/// or due date. What went with such a line is on no line of its old key, and a later reversal finds it there no more,
/// so only those keys are left out of that comparison, and a member's balance counts what their lines hold rather than
/// what their payment lines credit. The key that the line took is held to its payments as every other key is: what
/// the line carried is none of theirs. A `ChargeLineWatch` finds the cut keys (its `upset`), with the keys that lost
/// an unpaid line too: a payment begun before may still credit that line, and then credits nothing.
QStringList moneyFaults(const Reader& db, const std::set<QString>* typedApart = nullptr,
                        const std::set<ChargeLineKey>& cut = {});

/// Every row of those tables, without the counters: equal before and after means that nothing changed.
QStringList moneySnapshot(const Reader& db);

/// For each key of charge lines, how far what its lines are paid lies outside what they charge, as the payments see it
/// (see the rule of the same name). Keys within it are left out.
std::map<ChargeLineKey, CreditedPast> creditedPast(const Reader& db);
/// The keys credited further past what they charge than `before`, unless a clerk typed an amount on them (`typed`), or
/// changed what they charge: a payment that nobody meant.
QStringList creditedPastFaults(const Reader& db, const std::map<ChargeLineKey, CreditedPast>& before,
                               const std::set<ChargeLineKey>& typed);
/// What the payment's full screen would change on its charge lines if a clerk saved the stored payment again with
/// nothing changed, as `修改` then `存檔`: nothing, and it is not refused. It is tried in a transaction of its own and
/// undone.
QStringList resavedUnchangedFaults(const Site& site, const Row& paymentHeader);
/// A key as a line of text, and back, for a desk that reports them from a process of its own.
QString textOfKey(const ChargeLineKey& key);
ChargeLineKey keyOfText(const QString& text);

} // namespace kesta
