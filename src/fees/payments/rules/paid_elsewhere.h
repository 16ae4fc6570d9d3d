#pragma once

// A payment that credits charge lines from balances read before its transaction: what another desk paid on them since
// must not be paid again.

#include "fees/payments/rules/settlement.h"

namespace kesta {

/// Free columns of a payment line in memory: the charge line whose open balance the desk read for it, by row id (0 for
/// none), that balance, and whether the line was closed. Not stored.
extern const NumberColumn chargeLineRead;
extern const NumberColumn balanceRead;
extern const NumberColumn closedRead;

/// The line's reading, taken from the charge line it was made from: the reading that row carries, else its balance.
void takeReading(Rows& paymentLines, Row& line, const Row& chargeLine);
/// Reads the open balance of the charge line that the line names again, as the desk shows it now.
void readBalanceAgain(const Reader& db, Rows& paymentLines, Row& line);
/// The same for every line.
void readBalancesAgain(const Reader& db, Rows& paymentLines);
/// For the lines that have no reading yet, such as those of a stored slip as it is edited.
void readMissingBalances(const Reader& db, Rows& paymentLines);

/// How far what the lines of one key are paid lies outside what they charge: above their amount, or below nothing.
struct CreditedPast {
    /// Line by line.
    Decimal byLine;
    /// The lines that charge taken together, as a payment fills them in turn, and apart from them those that grant a
    /// reduction: money that moves from one line of a key to another is not past.
    Decimal byKey;

    /// Whether more is credited past, both ways, than before: money that goes to a line past what it owes, and that no
    /// other line of its key still owes.
    bool beyond(const CreditedPast& before) const { return byLine > before.byLine && byKey > before.byKey; }
    bool none() const { return byLine.isZero() && byKey.isZero(); }
};
CreditedPast creditedPast(const std::vector<const Row*>& chargeLines);

/// Finds, in a save's transaction, the charge lines that another desk has paid, changed or closed since they were read,
/// and refuses the save where it would credit their key further past what it owes (see `CreditedPast`): above its
/// amount, or below nothing on a line that grants a reduction. What a clerk types beyond a balance as it was read, with
/// nothing changed since, is not its business.
class PaidElsewhere {
public:
    /// Before the save takes back or applies anything.
    void watch(ChargeLedger& ledger, const Rows& paymentLines);
    /// After it has applied the payment lines.
    Verdict verdict(ChargeLedger& ledger) const;

private:
    struct Watched {
        Row paymentLine;
        CreditedPast before;
    };
    std::vector<Watched> watched_;
};

} // namespace kesta
