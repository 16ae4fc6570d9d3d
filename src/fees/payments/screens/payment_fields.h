#pragma once

// What the three screens for payment slips have in common.

#include "framework/screens/fee_controls.h"
#include "framework/screens/screens.h"

namespace kesta {

inline constexpr MenuCell paymentCell{3, 6};
inline constexpr MenuCell receiptCell{3, 7};
inline constexpr MenuCell invoiceRunCell{8, 7};

/// The slips, their numbers, their look-ups and their delete; a screen adds its form and its save.
RecordScreen paymentScreen(const Condition& dropLineIf);

/// A hook that applies a rule to the slip on screen.
Hook onSlip(void (*rule)(const Site&, Document&));

Field paymentNumber();
Field payerName();
/// One of the ways of paying; the total follows it.
Field tender(QString caption, const NumberColumn& column);
/// An amount of the header that is only shown.
Field figure(QString caption, const NumberColumn& column);
Field voucherNumber(const Site& site);
Button chequeButton();

/// The columns of a grid of payment lines that every screen has.
struct PaymentColumns {
    explicit PaymentColumns(int decimals);

    Field number, chargeSlip, item, itemName, dueDate, charged, open, applied, closes, note;

    Fields inOrder() const;
};

/// A column of the charge line that the payment line names; blank when there is none.
Compute ofChargeLine(std::function<Value(const Row&)> read);
/// Those columns show the charge lines of those slips as a save has just stored them, without reading them again.
void showChargeLinesStored(Screen& screen, std::map<QString, Rows> slips);

Verdict checkMemberGiven(Screen& screen);
/// Whether the slip's lines may be replaced; asks if it has any.
bool mayReplaceLines(Screen& screen);
/// Replaces the lines by the member's open ones within ranges that the clerk is asked for.
void pullByRanges(Screen& screen);
Button pullButton(QString caption, Hook pull);
/// Refuses to spread outside New.
Button spreadButton(QString caption, Hook spread);

/// The button, and the box for a charge slip's barcode that it reveals. `read` runs after a slip has been brought in.
Element barcodeReader(QString caption, Hook read = {});

} // namespace kesta
