/*
 * Turns a list of goods into requisition rows and inserts them. `GroupRequisitionRows` does the
 * work in two steps: its constructor computes what all members share, and `add` fills in number,
 * member and remark before writing. `addGroupRequisition` uses it for a single member, and
 * `requestGroupGoods` wraps that in a transaction with a number of its own.
 */
#include "requisition/rules/group_requisition.h"

#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "schema/mq/groups.h"
#include "schema/mq/requisitions.h"

namespace kesta {

namespace {

// The item passes through a row of just these six columns, so that nothing else it holds, such as
// its own `line_no`, gets into the requisition line.
Row lineFor(const Row& header, const Row& item, const QString& group)
{
    Row carried(Columns{gpreqi.goodno, gpreqi.tradeqty, gpreqi.saleprice, gpreqi.bvdate, gpreqi.evdate, gpreqi.gprem});
    carried.copyFrom(item);
    Row line(gpreqi);
    line.copyFrom(carried);
    line[gpreqi.tradeno] = header[gpreq.tradeno];
    line[gpreqi.ctmno] = header[gpreq.ctmno];
    line[gpreqi.datadate] = header[gpreq.datadate];
    line[gpreqi.groupno] = group;
    return line;
}

} // namespace

Rows groupGoods(const Reader& db, const QString& group)
{
    return db.rows(from(ctmgpitemg).where(ctmgpitemg.groupno == group).orderBy({ctmgpitemg.line_no}));
}

GroupRequisitionRows::GroupRequisitionRows(const Rows& items, const QString& group, int amountDecimals, Date date)
    : header_(gpreq)
{
    header_[gpreq.datadate] = date;
    lines_.reserve(items.size());
    for (const Row& item : items) {
        Row& line = lines_.emplace_back(lineFor(header_, item, group));
        // The header's `imaxno` is the running counter: three items get 1, 2 and 3, and the header
        // ends at 3, the highest number used.
        line[gpreqi.line_no] = line[gpreqi.pkno] = header_[gpreq.imaxno] += 1;
        header_[gpreq.amount] += (line[gpreqi.saleprice] * line[gpreqi.tradeqty]).rounded(amountDecimals);
    }
}

// Overwrites the rows kept in the object, so every value that differs between members must be set
// here, or the previous member's would be written again.
void GroupRequisitionRows::add(Transaction& tx, const QString& number, const QString& member, const QString& remark)
{
    header_[gpreq.tradeno] = number;
    header_[gpreq.ctmno] = member;
    header_[gpreq.remark] = remark;
    for (Row& line : lines_) {
        line[gpreqi.tradeno] = number;
        line[gpreqi.ctmno] = member;
        tx.insert(line);
    }
    tx.insert(header_);
}

void addGroupRequisition(Transaction& tx, const GroupRequisition& wanted, Date date)
{
    GroupRequisitionRows(wanted.items, wanted.group, wanted.amountDecimals, date)
        .add(tx, wanted.number, wanted.member, wanted.remark);
}

Outcome<QString> requestGroupGoods(const Site& site, const QString& member, const QString& group)
{
    const Rows items = groupGoods(site.db(), group);
    if (items.empty())
        return Refusal{"S 無此組別無設定領用明細,故無法產生申請單"};
    Transaction tx(site.db());
    // The number is taken in the same transaction as the rows, and only once the group is known to
    // have goods.
    const auto number = takeNumber(tx, site, numbering::requisition());
    if (number.refused())
        return number;
    addGroupRequisition(
        tx,
        {.number = *number, .member = member, .group = group, .items = items, .amountDecimals = site.decimals().amount},
        site.today());
    tx.commit();
    return number;
}

} // namespace kesta
