#pragma once

// What must hold of the invoice numbers at every moment between two transactions.

#include "platform/db/database.h"

#include <QStringList>

#include <set>

namespace kesta {

/// Every number in the register is carried by the slip that it names, or is an earlier page of that slip's roll
/// invoice, or is voided; no number is on two slips, whatever the case of its letters. One text for each thing that is
/// wrong.
QStringList invoiceFaults(const Reader& db);

/// The same, and what it has seen of the voided numbers since its first look: a voided number stands on no slip but
/// those that carried it when it was voided. A look after every transaction sees each voiding as it was made.
class InvoiceWatch {
public:
    QStringList faults(const Reader& db);

private:
    /// The slips that carried each voided number when it was first seen voided.
    std::map<QString, std::set<QString>> carriers_;
};

} // namespace kesta
