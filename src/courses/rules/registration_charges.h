#pragma once

// How a registration's fees become charge slips, and follow it: its tuition lines make one slip, matched line by
// line through `pkno`; its instalments go, when first transferred, onto one new slip for each due date, and are
// matched through `itradeno` and `cpkno` afterwards. All of it through the charge rules, in the caller's transaction,
// and never so that a line which carries a payment is dropped or re-keyed.

#include "framework/library/document.h"
#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

class Site;

/// What the save of a registration needs beyond its rows.
struct RegistrationSave {
    Date today;
    /// The amount decimals; each amount is rounded to them before it is added up.
    int decimals = 2;
    /// Whether the fees go onto charge slips at this save.
    bool transfers = false;
    /// As many as `chargeSlipsNeeded` says, taken in the save's transaction by the screens.
    QStringList chargeNumbers = {};
    /// Handed back: the tuition slip that the save made, with what it holds paid as written.
    std::optional<std::pair<QString, Decimal>> tuitionSlipMade = {};
    /// The columns of the class joined that the caller shows, handed back with its code in `classJoined` as the save's
    /// raise of its head count left them: its one row, there once the save's transaction is committed.
    Columns classShown = {};
    Rows classJoined = {};
};

/// A roll call's line that names the registration's number, which a new registration must not have: the save's check,
/// which may be sent ahead (`Reader::readWithNext`).
Query rollCallsNaming(const Row& header);

/// Whether the site turns registrations into charge slips on each save.
bool transfersOnSave(const Site& site);
/// The refusal of a transfer while charge numbers are typed by hand.
Verdict checkChargeNumbering(const Site& site);

/// The last touches before a save: instalments of a sundry fee that has none, stamps and totals.
void completeRegistration(Document& registration, int decimals);

/// How many new charge slips a transfer of the registration makes.
int chargeSlipsNeeded(const Document& registration);
/// Takes them, in a transaction of their own.
Outcome<QStringList> takeChargeNumbers(const Site& site, const Document& registration);
/// Takes them inside the save's transaction, and gives them back with it.
Outcome<QStringList> takeChargeNumbers(Transaction& tx, const Site& site, const Document& registration);
/// On a server, sends the move of the charge slips' counter that the same take makes, to go with the next statement
/// that waits.
void sendChargeNumbersAhead(Transaction& tx, const Site& site, const Document& registration);

/// Stores a registration: instalments ticked for deletion or left without their fee leave their slips, the fees are
/// transferred when `how` says so, a registration without tuition loses its tuition slip, and the head counts of the
/// classes left and joined move by one. A new one is refused a number that roll calls name.
Verdict storeRegistration(Transaction& tx, Document& registration, const std::optional<Document>& stored,
                          RegistrationSave& how);

/// The transfer by itself, of a stored registration, which it writes back.
Verdict transferRegistration(Transaction& tx, Document& registration, RegistrationSave& how);

/// Deletes a registration as it is stored, with its charge slips, and gives up its place in its class.
Verdict removeRegistration(Transaction& tx, const Document& stored);

} // namespace kesta
