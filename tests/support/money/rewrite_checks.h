#pragma once

// What a rewrite of a paid slip must leave of the ledger: the identities of the lines and the records that name them,
// and payments that can still be edited and deleted down to nothing.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

class Site;

/// Stores a charge slip for the member through the charge rules, each line a fee item and its amount due today.
void raiseChargeSlip(Site& site, const QString& number, const QString& member,
                     const std::vector<std::pair<QString, Decimal>>& lines);

/// Pays the member's open charge lines through the full payment rules: they are brought and the cash spread over them
/// in their order, as the payment slip's buttons do, and the slip is saved under the number.
void payOpenLines(Site& site, const QString& number, const QString& member, Decimal cash);

/// The ledger as the identities tell it: each record with the identities of its two lines and its amount, each
/// charge line that has an identity with its slip and what it is paid, and each payment line with its payment and
/// what it pays. Equal before and after a rewrite means that the rewrite kept them.
QStringList ledgerIdentities(const Reader& db);

/// Each record of the ledger as "payment/line > slip/line amount", sorted.
QStringList recordsByLineNumbers(const Reader& db);

/// Each payment, the newest first, edited through the full payment rules (its first line lowered to half, the cash
/// typed again as the till asks what the lines credit), then every one deleted: what `moneyFaults` finds after each
/// step, any edit or delete refused, and what `chargeLinesLeftFaults` finds at the end.
QStringList everyPaymentEditedAndDeletedFaults(Site& site);

} // namespace kesta
