#pragma once

// Refund slips: a header of `chargeb` with lines of `chargebi`. One made at the checkout names charge lines and closes
// them; any other changes nothing but itself.

#include "framework/library/document.h"

namespace kesta {

Details refundDetails();

/// Sets the header's total from the lines as they stand.
void addUpRefunds(Document& slip);
/// After lines have been generated: drops those without a fee item, numbers the rest and adds up.
void closeUpRefunds(Document& slip);

/// Replaces the lines by all those of the charge slip, at their full amounts. A slip without a member takes theirs.
void bringInCharges(const Reader& db, Document& slip, const QString& chargeSlip);
/// For the checkout: replaces the lines by those of the header's charge slip that are not closed, at 0 each.
void bringInOpenCharges(const Reader& db, Document& slip);
/// Sets each amount to the balance of the charge line it names.
void refundAllBalances(const Reader& db, Document& slip);
/// Replaces the lines by one.
void refundInOneLine(Document& slip, const QString& item, Decimal amount);

/// The charge line that a refund line names, with its `openBalance`.
std::optional<Row> refundedChargeLine(const Reader& db, const Row& refundLine);

/// Writes the slip, and reopens the charge lines that it had closed and no longer names.
void saveRefund(Transaction& tx, Document& slip);
/// The same, and closes every charge line that it names, whatever the amount refunded.
void saveCheckoutRefund(Transaction& tx, Document& slip);
/// Deletes the stored slip and reopens the charge lines that it had closed.
void deleteRefund(Transaction& tx, const Document& slip);

} // namespace kesta
