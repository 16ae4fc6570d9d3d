#pragma once

// The same requisition for many members at once.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

class Site;

struct RequisitionBatch {
    /// Put on every line; may be blank when the items were typed.
    QString group;
    /// `ctm.ctmno` and `ctm.rem` of each member, in order; the remark becomes that member's requisition's.
    Rows members;
    /// `gpreqi.goodno`, `tradeqty`, `saleprice`, `bvdate`, `evdate` and `gprem` of each item, in order.
    Rows items;
};

/// One requisition for each member, numbered serially in one block. Rows without a code are passed over; all is
/// written in one transaction, or nothing is. Gives the numbers.
Outcome<QStringList> makeBatchRequisitions(const Site& site, const RequisitionBatch& batch);

} // namespace kesta
