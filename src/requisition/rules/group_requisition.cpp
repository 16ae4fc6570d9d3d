#include "requisition/rules/group_requisition.h"

#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "schema/mq/groups.h"
#include "schema/mq/requisitions.h"

namespace kesta {

namespace {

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

Outcome<QString> addGroupRequisition(Transaction& tx, const Site& site, const GroupRequisition& wanted)
{
    const auto number = takeNumber(tx, site, numbering::requisition());
    if (number.refused())
        return number;
    Row header(gpreq);
    header[gpreq.tradeno] = *number;
    header[gpreq.ctmno] = wanted.member;
    header[gpreq.datadate] = site.today();
    header[gpreq.remark] = wanted.remark;
    for (const Row& item : wanted.items) {
        Row line = lineFor(header, item, wanted.group);
        line[gpreqi.line_no] = line[gpreqi.pkno] = header[gpreq.imaxno] += 1;
        header[gpreq.amount] += (line[gpreqi.saleprice] * line[gpreqi.tradeqty]).rounded(wanted.amountDecimals);
        tx.insert(line);
    }
    tx.insert(header);
    return number;
}

Outcome<QString> requestGroupGoods(const Site& site, const QString& member, const QString& group)
{
    Transaction tx(site.db());
    const Rows items = groupGoods(tx, group);
    if (items.empty())
        return Refusal{"S 無此組別無設定領用明細,故無法產生申請單"};
    const auto number = addGroupRequisition(
        tx, site, {.member = member, .group = group, .items = items, .amountDecimals = site.decimals().amount});
    if (!number.refused())
        tx.commit();
    return number;
}

} // namespace kesta
