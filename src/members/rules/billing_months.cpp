#include "members/rules/billing_months.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

QString rocMonth(Date date)
{
    return date.isEmpty() ? QString() : QString::number(date.rocYear()) + zeroFilled(date.month(), 2);
}

} // namespace

void setBillingMonths(Row& member)
{
    // A day after the closing day belongs to the next month's bill; the bill that the end falls in is not charged.
    const auto billOf = [&](Date date) { return date.addMonths(date.day() > member[ctm.debtday] ? 1 : 0); };
    member[ctm.bmonth] = rocMonth(billOf(member[ctm.bcrddate]));
    member[ctm.emonth] = rocMonth(billOf(member[ctm.ecrddate]).addMonths(-1));
}

int chkmonth(Database& db, const Progress& progress)
{
    Transaction tx(db);
    const Condition concerned =
        !isEmpty(ctm.bcrddate) || !isEmpty(ctm.ecrddate) || !isEmpty(ctm.bmonth) || !isEmpty(ctm.emonth);
    Rows members =
        tx.rows(from(ctm).select({ctm.bcrddate, ctm.ecrddate, ctm.debtday, ctm.bmonth, ctm.emonth}).where(concerned));
    int changed = 0;
    for (int done = 0; Row & member : members) {
        progress(done++, members.size());
        setBillingMonths(member);
        changed += member.isChanged();
        tx.save(member);
    }
    tx.commit();
    return changed;
}

} // namespace kesta
