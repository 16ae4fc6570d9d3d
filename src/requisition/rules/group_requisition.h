#pragma once

// A group's list of goods, turned into one member's requisition.

#include "platform/db/database.h"

namespace kesta {

class Site;

struct GroupRequisition {
    /// Of `numbering::requisition()`, which gives serial numbers even where the site types them.
    QString number;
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

void addGroupRequisition(Transaction& tx, const GroupRequisition& wanted, Date date);

/// The rows of a requisition of the same items, made once and written for one member after another: only the number,
/// the member and the remark differ from one to the next.
class GroupRequisitionRows {
public:
    /// As `GroupRequisition` has them.
    GroupRequisitionRows(const Rows& items, const QString& group, int amountDecimals, Date date);
    void add(Transaction& tx, const QString& number, const QString& member, const QString& remark);

private:
    Row header_;
    std::vector<Row> lines_;
};

/// The whole command for a member who has just been added; gives the number. A group without goods is refused.
Outcome<QString> requestGroupGoods(const Site& site, const QString& member, const QString& group);

} // namespace kesta
