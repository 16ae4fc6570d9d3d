/*
 * Turns a filled-in member selection into a query on ctm, which the caller runs. Each field adds
 * one condition, and a field left blank adds an empty one that asks nothing, so the conditions
 * given must all hold together.
 */
#include "framework/library/member_selection.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"

namespace kesta {

Outcome<Query> selectMembers(const Reader& db, const MemberSelection& selection)
{
    // Comes first because it alone can refuse; the refusal goes back before the query is built.
    const auto custom = udfwhere(db, selection.conditions);
    if (custom.refused())
        return custom.refusal();
    const QString address = trimBlanks(selection.addressPart);
    // The two ends of the kinds are tested apart, so either may stand alone. The group is asked
    // through a sub-query, so a member listed twice in it still comes once.
    return from(ctm)
        .where(within(ctm.ctmno, selection.codes))
        .where(address.isEmpty() ? Condition() : isLike(ctm.addressc, u'%' + address + u'%'))
        .where(equalsIfGiven(ctm.ckindno, trimBlanks(selection.kind)))
        .where(bornIn(selection.birthMonth))
        .where(*custom)
        .where(isBlank(selection.kinds.from.toString()) ? Condition() : ctm.ckindno >= selection.kinds.from)
        .where(isBlank(selection.kinds.to.toString()) ? Condition() : ctm.ckindno <= selection.kinds.to)
        .where(selection.expiry ? within(ctm.atvdate, *selection.expiry) : Condition())
        .where(isBlank(selection.group)
                   ? Condition()
                   : oneOf(ctm.ctmno, from(ctmgpitem)
                                          .select({ctmgpitem.ctmno})
                                          .where(ctmgpitem.groupno == trimBlanks(selection.group))))
        .where(equalsIfGiven(ctm.parentno, trimBlanks(selection.parent)))
        .where(selection.sex == Sex::Male || selection.sex == Sex::Female ? ctm.sex == selection.sex : Condition())
        .where(selection.withoutWithdrawn ? ctm.chgmode != MemberStatus::Withdrawn : Condition())
        .orderBy({ctm.ctmno});
}

Condition bornIn(const QString& month)
{
    if (isBlank(month))
        return {};
    const int number = Decimal::parseLeading(trimBlanks(month)).toInt();
    // "07" gives 7 and asks for month 7 to 7, while "0" asks for an empty birth date.
    return number == 0 ? isEmpty(ctm.birthdate) : monthBetween(ctm.birthdate, number, number);
}

} // namespace kesta
