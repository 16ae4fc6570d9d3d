#pragma once

// A group's list of goods, turned into one member's requisition.

#include "platform/db/database.h"

namespace kesta {

class Site;

struct GroupRequisition {
    QString member;
    QString group;
    /// Rows with `goodno`, `tradeqty` and `saleprice`; `bvdate`, `evdate` and `gprem` are taken if they have them.
    Rows items;
    QString remark = {};
    /// Each line's amount is rounded to these before it is added.
    int amountDecimals = 0;
};

/// What each member of the group is to receive, in the list's order.
Rows groupGoods(const Reader& db, const QString& group);

/// Stores the requisition under the next serial number, whatever the site's numbering, and gives that number.
Outcome<QString> addGroupRequisition(Transaction& tx, const Site& site, const GroupRequisition& wanted);

/// The whole command for a member who has just been added. Refuses a group without goods, taking no number.
Outcome<QString> requestGroupGoods(const Site& site, const QString& member, const QString& group);

} // namespace kesta
