#pragma once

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
    /// The run also has a package number and a validity date, which start with these.
    bool withPackage = false;
    QString package = {};
    Date validUntil = {};

    QStringList numbers = {};
    QString type = {};
};

} // namespace kesta
