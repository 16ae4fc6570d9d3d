#pragma once

// What must hold once every payment is deleted: the charge lines that only payments pay are back at nothing, line by
// line. It knows nothing of the steps that led there; it watches the charge lines from one look to the next, to tell
// which of them left their payments behind.

#include "fees/charges/rules/charge_lines.h"

#include <QStringList>

#include <map>
#include <set>

namespace kesta {

/// Follows the charge lines from one look to the next. A line that carried money or a close, and is then gone or has
/// another key, has left its payment lines: deleting them no longer finds it. Look after every change that may do it.
class ChargeLineWatch {
public:
    /// Reads the lines as they stand now, and notes what changed since the last look.
    void look(const Reader& db);

    /// The lines, by row id, that changed key while they carried money or a close. What they carried stays on them.
    const std::set<RowId>& detached() const { return detached_; }
    /// The least that a detached line was paid as it left a key: a payment may have left it below nothing by then, and
    /// what it charges may have changed since.
    Decimal paidAsItLeft(RowId line) const;
    /// The keys that such a line joined: deleting the payments of the key may take back from the detached line what
    /// another line of the key was paid, or the other way round.
    const std::set<ChargeLineKey>& joined() const { return joined_; }
    /// The keys that lost a line, gone or re-keyed, and those that a detached line joined: what their payment lines
    /// credit is no longer all on their lines, as the money of a line that left went with it, a payment begun before
    /// may credit the line that left and so credits nothing, and a line that joined brought money of its own.
    const std::set<ChargeLineKey>& upset() const { return upset_; }

private:
    struct Seen {
        ChargeLineKey key;
        Decimal paid;
        bool carries;
    };
    std::map<RowId, Seen> seen_;
    std::set<RowId> detached_;
    std::map<RowId, Decimal> paidAsItLeft_;
    std::set<ChargeLineKey> joined_;
    std::set<ChargeLineKey> upset_;
};

/// Voids the printed invoice of the slip, if it has one that is not voided yet, through the invoice voiding rule: a
/// payment is deleted only once its invoice is voided.
void voidPrintedInvoice(Transaction& tx, const Row& paymentHeader);

/// Deletes every payment through the payment rules, the newest first, each after its printed invoice is voided.
void deleteEveryPayment(Transaction& tx);

/// What is wrong with the charge lines once every payment is deleted: each line that only payments pay and that never
/// left its payments is at 0 and open (closed only where it charges nothing), and no line at all is below nothing or
/// past its reduction, but for what a detached line carried below that as it left. Lines that the registration
/// transfer gave a paid amount of their registration's are left out.
QStringList chargeLinesLeftFaults(const Reader& db, const ChargeLineWatch& watch);

/// Deletes every payment in a transaction that is then undone, and tells what `chargeLinesLeftFaults` finds.
QStringList everyPaymentDeletedFaults(Database& db, const ChargeLineWatch& watch);

} // namespace kesta
