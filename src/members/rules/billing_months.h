#pragma once

// The months that are billed to a member's credit card, written as ROC year and month: "11305".

#include "platform/core/progress.h"
#include "platform/db/database.h"

namespace kesta {

/// Sets `bmonth` and `emonth` from the card's dates and the closing day. A missing date gives a blank month.
void setBillingMonths(Row& member);

/// Works every member's billing months out afresh, in one transaction. Gives the number of members that changed.
int chkmonth(Database& db, const Progress& progress = {});

} // namespace kesta
