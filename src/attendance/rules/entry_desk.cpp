#include "attendance/rules/entry_desk.h"

#include "attendance/rules/visits.h"
#include "fees/charges/rules/charge_lines.h"
#include "framework/library/numbering.h"
#include "framework/library/site.h"
#include "members/rules/member_record.h"
#include "platform/core/text.h"
#include "requisition/rules/group_requisition.h"
#include "schema/cr/service.h"
#include "schema/kd/members.h"
#include "schema/mq/attendance.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

namespace kesta {

const IntegerColumn insideMinutes{"minutes"};
const TextColumn overdueMark{"overdue", 1};

Rows membersInside(const Reader& db)
{
    return db.rows(mindata_cv.query().select({mindata.ctmno, mindata.tradedate, mindata.mtime}));
}

Rows visitHistory(const Reader& db, const QString& member)
{
    return db.rows(mindata2_cv.query(member));
}

QString deskNotes(const Reader& db, const Row& member, Date today, int noticeDays)
{
    QStringList notes;
    if (const QString notice = expiryNotice(member, today, noticeDays); !notice.isEmpty())
        notes << notice;
    for (const Row& message : db.rows(from(svevent)
                                          .where(svevent.ctmno == member[ctm.ctmno] && svevent.clsmark != 1)
                                          .orderBy({descending(svevent.tradedate), descending(svevent.tradeno)})))
        if (const QString text = message[svevent.askmemo]; !text.trimmed().isEmpty())
            notes << text;
    if (const QString remark = member[ctm.rem]; !remark.trimmed().isEmpty())
        notes << remark;
    return notes.join("\n");
}

DeskCharges deskCharges(const Reader& db, const QString& member, Date today)
{
    // The lines of the unpaid balance are the open lines and those overpaid or below nothing, so one read gives both.
    const Rows unsettled = openChargesOfMember(db, member, chargeLineNotClosed() && chargei.amount != chargei.payamo);
    Columns columns = unsettled.columns();
    columns.push_back(overdueMark);
    DeskCharges charges{.totals = {.paid = db.sum(chargei.payamo, chargei.ctmno == member), .unpaid = {}},
                        .lines = Rows(columns)};
    for (const Row& line : unsettled) {
        const Decimal balance = balanceOfChargeLine(line);
        charges.totals.unpaid += balance;
        if (balance <= Decimal())
            continue;
        Row& shown = charges.lines.add();
        shown.copyFrom(line);
        shown[overdueMark] = !line[chargei.exdate].isEmpty() && line[chargei.exdate] < today ? "V" : "";
    }
    return charges;
}

Rows deskPayments(const Reader& db, const QString& member)
{
    return db.rows(paychai_cv.query(member));
}

Query membersLike(const Reader& db, const QString& text)
{
    const QString wanted = scannedCode(text);
    if (wanted.isEmpty())
        return from(ctm).where(Condition::never());
    const Query byPhone = from(ctm).where(contains(ctm.tel1, wanted)).orderBy({ctm.ctmno});
    if (db.exists(byPhone))
        return byPhone;
    return from(ctm).where(contains(ctm.ctmname, wanted)).orderBy({ctm.ctmno});
}

Outcome<QString> addMemberAtDesk(Site& site, const QuickMember& wanted)
{
    const QString group = wanted.group.trimmed();
    const Rows goods = group.isEmpty() ? Rows(ctmgpitemg) : groupGoods(site.db(), group);
    const bool requests = site.settings()[setting::requisitionModule] && !goods.empty();
    Transaction tx(site.db());
    Document member = newMember(tx, site.today());
    member.header[ctm.ctmno] = wanted.code.trimmed();
    member.header[ctm.ctmname] = wanted.name.trimmed();
    member.header[ctm.sex] = wanted.sex;
    member.header[ctm.groupno] = group;
    const auto code = addMember(tx, site, member);
    if (code.refused())
        return code;
    if (!group.isEmpty())
        tx.insert(groupMember(site, tx, group, *code, site.clock().now()));
    if (requests) {
        // Taken once the member is sure to be stored, so that a refused one leaves it to the next.
        const auto requisition = takeNumber(tx, site, numbering::requisition());
        if (requisition.refused())
            return requisition;
        addGroupRequisition(tx,
                            {.number = *requisition,
                             .member = *code,
                             .group = group,
                             .items = goods,
                             .amountDecimals = site.decimals().amount},
                            site.today());
    }
    tx.commit();
    return code;
}

} // namespace kesta
