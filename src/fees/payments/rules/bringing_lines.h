#pragma once

// The ways in which open charge lines come onto a payment slip that is being entered. Nothing is stored.

#include "fees/payments/rules/payment_slips.h"

namespace kesta {

/// What the payment screen reads from `Arguments::more` when it is opened to take a class registration's fees.
struct RegistrationToPay {
    QString number;
};

/// The member's lines that are not closed and pass the test, by charge slip and fee item.
void bringOpenLines(const Reader& db, Document& slip, const Condition& which = {});
/// Lists the member's refunds that are still to be paid out, unticked, beside those that the slip offsets already.
void bringUnpaidRefunds(const Reader& db, Document& slip);
/// The registration's lines that are due, and either not closed or not exactly paid.
void bringRegistrationLines(const Site& site, Document& slip, const QString& registration);
/// One of the site's default fee item at its standard amount, if it has such an item.
void addDefaultLine(const Site& site, Document& slip);

/// Takes over the member and the unpaid lines of the charge slip whose number the text begins with, all paid in cash.
Verdict bringScannedSlip(const Site& site, Document& slip, const QString& scanned);

} // namespace kesta
