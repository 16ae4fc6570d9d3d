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

void addGroupRequisition(Transaction& tx, const GroupRequisition& wanted, Date date)
{
    Row header(gpreq);
    header[gpreq.tradeno] = wanted.number;
    header[gpreq.ctmno] = wanted.member;
    header[gpreq.datadate] = date;
    header[gpreq.remark] = wanted.remark;
    for (const Row& item : wanted.items) {
        Row line = lineFor(header, item, wanted.group);
        line[gpreqi.line_no] = line[gpreqi.pkno] = header[gpreq.imaxno] += 1;
        header[gpreq.amount] += (line[gpreqi.saleprice] * line[gpreqi.tradeqty]).rounded(wanted.amountDecimals);
        tx.insert(line);
    }
    tx.insert(header);
}

Outcome<QString> requestGroupGoods(const Site& site, const QString& member, const QString& group)
{
    const Rows items = groupGoods(site.db(), group);
    if (items.empty())
        return Refusal{"S 無此組別無設定領用明細,故無法產生申請單"};
    Transaction tx(site.db());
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
