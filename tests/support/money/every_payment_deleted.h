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
    /// What a detached line was paid as it last left a key: what it carries, which the payments of its present key
    /// leave on it.
    Decimal paidAsItLeft(RowId line) const;
    /// The keys that lost a line, gone or re-keyed: what their payment lines credit is no longer all on their lines, as
    /// the money of a line that left went with it, and a payment begun before may credit the line that left and so
    /// credits nothing.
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
    std::set<ChargeLineKey> upset_;
};

/// Deletes every payment through the payment rules, the newest first, each once its invoice, where one is given out,
/// is voided on the payment's date: the rules refuse to delete it before. Returns a text for each payment that they
/// refuse even then.
QStringList deleteEveryPayment(Transaction& tx);

/// What is wrong with the charge lines once every payment is deleted: each line that only payments pay and that never
/// left its payments is at 0 and open (closed only where it charges nothing), each that left them holds just what it
/// was paid as it last left a key, and no line at all is below nothing or past its reduction, but for what a detached
/// line carried below that. Lines that the registration transfer gave a paid amount of their registration's are held
/// only to that bound.
QStringList chargeLinesLeftFaults(const Reader& db, const ChargeLineWatch& watch);

/// Deletes every payment in a transaction that is then undone, and tells what `deleteEveryPayment` and
/// `chargeLinesLeftFaults` find.
QStringList everyPaymentDeletedFaults(Database& db, const ChargeLineWatch& watch);

} // namespace kesta
