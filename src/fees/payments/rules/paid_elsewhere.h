#pragma once

// A payment that credits charge lines from balances read before its transaction: what another desk paid on them since
// must not be paid again.

#include "fees/payments/rules/settlement.h"

namespace kesta {

/// Free columns of a payment line in memory: the charge line whose open balance the desk read for it, by row id (0 for
/// none), and that balance. Not stored.
extern const NumberColumn chargeLineRead;
extern const NumberColumn balanceRead;

/// The line's reading, taken from the charge line it was made from: the reading that row carries, else its balance.
void takeReading(Rows& paymentLines, Row& line, const Row& chargeLine);
/// Reads the open balance of the charge line that the line names again, as the desk shows it now.
void readBalanceAgain(const Reader& db, Rows& paymentLines, Row& line);
/// The same for every line.
void readBalancesAgain(const Reader& db, Rows& paymentLines);
/// For the lines that have no reading yet, such as those of a stored slip as it is edited.
void readMissingBalances(const Reader& db, Rows& paymentLines);

/// Finds, in a save's transaction, the charge lines that another desk has paid since they were read, and refuses the
/// save where it would credit one of them past what it owes: above its amount, or below nothing on a line that grants a
/// reduction. What a clerk types beyond a balance as it was read is not its business.
class PaidElsewhere {
public:
    /// Before the save takes back or applies anything.
    void watch(ChargeLedger& ledger, const Rows& paymentLines);
    /// After it has applied the payment lines.
    Verdict verdict(ChargeLedger& ledger) const;

private:
    struct Watched {
        Row paymentLine;
        Decimal creditedPastBefore;
    };
    std::vector<Watched> watched_;
};

} // namespace kesta
