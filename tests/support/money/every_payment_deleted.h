#pragma once

// What must hold once every payment is deleted: the charge lines that only payments pay are back at nothing, line by
// line, whatever the steps that led there.

#include "fees/charges/rules/charge_lines.h"

#include <QStringList>

#include <functional>
#include <set>

namespace kesta {

class Site;

/// The charge lines to which the registration transfer gave the paid amount of the registration's tuition line that
/// they were made from: theirs is that module's, not the payments'.
std::set<RowId> paidByTransfer(const Reader& db);

/// The order in which the documents of a kind are deleted.
enum class DeleteOrder { NewestFirst, OldestFirst };
/// What is wrong after one document is deleted, given what it was: for a check of the site after each delete.
using AfterEachDelete = std::function<QStringList(const Reader& db, const QString& deleted)>;

/// Deletes every payment through the payment rules, the newest first, each once its invoice, where one is given out,
/// is voided on the payment's date: the rules refuse to delete it before. A payment refused because another's records
/// keep its take-back from a line is tried again once the others have gone, and where payments keep each other, one of
/// them is first edited at the full screen to pay nothing on one of its lines, or no longer what one of its lines put
/// on one charge line of several. Returns a text for each payment that they refuse even then, and what `check` finds
/// after each delete.
QStringList deleteEveryPayment(Transaction& tx, const Site& site, DeleteOrder order = DeleteOrder::NewestFirst,
                               const AfterEachDelete& check = {});

/// What is wrong with the charge lines once every payment is deleted: each line that only payments pay is at 0 and
/// open (closed only where it charges nothing), whatever fee item or due date it has been given since, no line at
/// all is below nothing or past its reduction, and no record of a payment is left. Lines that the registration
/// transfer gave a paid amount of their registration's are held only to that bound.
QStringList chargeLinesLeftFaults(const Reader& db);

/// Deletes every payment in a transaction that is then undone, and tells what `deleteEveryPayment` and
/// `chargeLinesLeftFaults` find.
QStringList everyPaymentDeletedFaults(const Site& site);

} // namespace kesta
