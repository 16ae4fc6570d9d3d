#pragma once

#include "tickets/rules/price_tiers.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

/// What the batch dialog of a ticket document is opened with, in `arguments.more`, and hands back in `result.more`
/// with the run it made.
struct TicketBatch {
    /// The issue refuses numbers that exist; every other document those that do not.
    enum class Test { Issued, New };
    Test test = Test::Issued;
    /// The issue's own type, shown but not to be changed; without one the dialog has a box for it.
    std::optional<QString> fixedType = {};
    /// Tickets keyed by number and type.
    bool byType = false;
    /// The numbers on the document, which the run may not repeat.
    QStringList onTheDocument = {};
    /// The run also has a package number, which starts with this.
    bool withPackage = false;
    QString package = {};
    /// The run, and a sale's where validity is given at sale, have a validity date.
    bool withValidity = false;
    Date validUntil = {};
    /// A sale's run has a member and a unit price by the price tiers; at the desk the member is the desk's.
    bool forSale = false;
    std::optional<QString> fixedMember = {};
    EmptyTier emptyTier = EmptyTier::AsStored;
    QString member = {};
    Decimal price = {};

    QStringList numbers = {};
    QString type = {};
};

class Screen;

/// A sale's run as the dialog made it.
inline SaleRun saleRun(const TicketBatch& batch)
{
    return {batch.numbers, batch.type, batch.member, batch.price, batch.validUntil};
}

/// Opens that batch dialog with the request; the run it made, if any.
std::optional<TicketBatch> askForBatch(Screen& screen, const QString& id, const TicketBatch& request);

} // namespace kesta
