#pragma once

// What the payment screens do to a slip while it is entered, and just before it is saved.

#include "fees/payments/rules/payment_slips.h"

namespace kesta {

/// The value of paychai.insource on lines that pay for a class.
inline constexpr const char* tuitionSource = "學費";

// The full screen.

/// The date, tax kind and rate, manner of receipt and shift of a new slip.
void startPayment(const Site& site, Row& header);
/// Each of the payment way, bank and card that is blank takes the member's.
void takeMemberParticulars(const Reader& db, Row& header);

/// Offers the fee item's standard amount as the unit price or the amount applied, where there is none yet.
void offerStandardAmount(const Site& site, Document& slip, Row& line);
/// The amount applied becomes quantity times unit price.
void priceLine(const Site& site, Document& slip, Row& line);
/// Splits the line and adds the slip up. The clerk has typed the amount over the balance shown now, which the line
/// notes as read.
void followLineAmount(const Site& site, Document& slip, Row& line);
/// Spreads the total paid over the lines, and splits every one anew. The lines note the balances as spread over.
void spreadPayment(const Site& site, Document& slip);
/// A discount typed in its box is all the clerk's: the slip holds no waiver in it any longer.
void keepDiscountAsTyped(const Site& site, Document& slip);
/// After lines have come or gone: the totals, and what is open on them.
void followLines(const Site& site, Document& slip);
/// Whether the total paid is what the lines credit, and it differs from the slip's total due only because lines hold
/// amounts finer than the slip's decimals, which its net and tax round.
bool differsOnlyByRounding(const Site& site, const Document& slip);
/// Whether the clerk is asked before the slip is stored: what was paid settles neither its total due nor what its lines
/// credit, beyond what lines finer than its decimals make of them.
bool asksOverTotals(const Site& site, const Document& slip);
/// Notes what was owed on the lines before this payment.
void noteDebt(const Reader& db, Document& slip);

/// The lines that its save drops.
Condition idlePaymentLine(const Settings& settings);
/// Completes a tidied slip; afterwards `totpay` and `totamo` are as they will be stored. Tenders that fall short of
/// what the lines credit only by what is finer than the slip's decimals waive that part as the discount, once the
/// waiver that the slip stored, or that its last spread noted, is taken off it. What a new slip's lines owed before it
/// is noted by its save (`fullPaymentOptions`), which reads them anyway.
void preparePayment(const Site& site, Document& slip);
inline constexpr PaymentOptions fullPaymentOptions{.posting = Posting::Always, .notesDebt = true};

// The quick checkout and the older screen. They show only a part of a slip, and an edit keeps the rest. Their
// screens save with `inRecordSave` (see `PaymentOptions`).

/// The lines that their saves drop.
Condition linePayingNothing();

/// Replaces the lines by all that the member has not closed, in the order of their due dates.
void bringLinesByDueDate(const Site& site, Document& slip);
/// Notes what the lines have open up to the month of the payment.
void noteAmountDue(const Site& site, Document& slip);
/// The totals, and the change: what is paid beyond both the amount due and the amounts applied.
void addUpCheckout(const Site& site, Document& slip);
/// A triplicate invoice without a tax gets the standard one.
void chooseInvoiceKind(const Site& site, Document& slip);
/// Waives as the full screen does, in place of what the slip waived before.
Verdict saveCheckout(Transaction& tx, const Site& site, Document& slip, bool inRecordSave = false);

/// Fills no totals on a slip that has none, neither a total due nor a split line, as it is stored.
Verdict savePlainPayment(Transaction& tx, const Site& site, Document& slip, bool inRecordSave = false);

} // namespace kesta
