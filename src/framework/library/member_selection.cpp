#include "framework/library/member_selection.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

Outcome<Query> selectMembers(const Reader& db, const MemberSelection& selection)
{
    const auto custom = udfwhere(db, selection.conditions);
    if (custom.refused())
        return custom.refusal();
    const QString address = trimBlanks(selection.addressPart);
    return from(ctm)
        .where(within(ctm.ctmno, selection.codes))
        .where(address.isEmpty() ? Condition() : isLike(ctm.addressc, u'%' + address + u'%'))
        .where(equalsIfGiven(ctm.ckindno, trimBlanks(selection.kind)))
        .where(bornIn(selection.birthMonth))
        .where(*custom)
        .orderBy({ctm.ctmno});
}

Condition bornIn(const QString& month)
{
    if (isBlank(month))
        return {};
    const int number = Decimal::parseLeading(trimBlanks(month)).toInt();
    return number == 0 ? isEmpty(ctm.birthdate) : monthBetween(ctm.birthdate, number, number);
}

} // namespace kesta
