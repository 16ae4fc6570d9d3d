#pragma once

// The console's own work with tickets: a single ticket collected from the input box, and the ticket sale scanned at
// the collection console, saved together with its payment, the credit left open and the tickets collected at once.

#include "frontdesk/rules/console.h"

namespace kesta {

/// The single ticket typed into the input box while it collects: one collection of one line, stamped with the
/// working date and the shift. Returns the collection's number.
Outcome<QString> collectTypedTicket(Site& site, const QString& typed);

/// What the sale save is handed: the member shown, the sale's lines as the console keeps them (the collect-at-once
/// flag in `pkno`, the gift flag in `sendmk`) and the payment panel.
struct ConsoleSale {
    QString member;
    Rows lines;
    PaymentPanel panel;
};

/// The numbers that one sale drew; the charge and the collection only where it has credit or lines to collect.
struct ConsoleSaleNumbers {
    QString sale, payment, charge, collection;
};

/// The sale save: in one transaction the sale stamping its tickets sold, one payment of source "票卷" whose lines
/// take the tenders by ticket type and fee item, a charge slip for the credit, and a collection of the lines ticked
/// for it. The tests of the tickets come again inside the transaction, so that two stations never sell or collect one
/// ticket twice.
Outcome<ConsoleSaleNumbers> sellAtConsole(Site& site, const ConsoleSale& sale);

/// The source of the payments that the console's ticket sale writes.
inline constexpr const char* consoleSaleSource = "票卷";

} // namespace kesta
