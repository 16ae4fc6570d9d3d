/*
 * Turns search criteria into one query on `ctm`, which the caller runs. The criteria are not
 * combined: the first one filled in, in the order of the tests, decides alone, and the free
 * conditions count only when all the others are blank.
 */
#include "members/rules/member_search.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

Query containing(const Column& column, const QString& part)
{
    return from(ctm).where(isLike(column, u'%' + trimBlanks(part) + u'%')).orderBy({column});
}

// Gives one member at most, even if several share the value. If none has it, the query matches
// nothing, so the caller sees an empty result and not a refusal.
Query firstWith(const Reader& db, const Column& column, const QString& value)
{
    const auto found = db.find(column, value);
    return from(ctm).where(found ? hasRowId(found->id()) : Condition::never());
}

} // namespace

Outcome<Query> searchMembers(const Reader& db, const MemberCriteria& criteria)
{
    if (!isBlank(criteria.taxNumber))
        return firstWith(db, ctm.ctmidno, criteria.taxNumber);
    if (!isBlank(criteria.phoneBeginning))
        return from(ctm).where(isLike(ctm.tel1, trimBlanks(criteria.phoneBeginning) + u'%')).orderBy({ctm.tel1});
    if (!isBlank(criteria.namePart))
        return containing(ctm.ctmname, criteria.namePart);
    if (!isBlank(criteria.mailingAddressPart))
        return containing(ctm.addressc, criteria.mailingAddressPart);
    if (!isBlank(criteria.idNumber))
        return firstWith(db, ctm.idno, criteria.idNumber);
    if (!isBlank(criteria.registeredAddressPart))
        return containing(ctm.addressc2, criteria.registeredAddressPart);
    if (!isBlank(criteria.kindBeginning))
        return from(ctm).where(startsWith(ctm.ckindno, trimBlanks(criteria.kindBeginning))).orderBy({ctm.ctmno});

    const auto condition = udfwhere(db, criteria.conditions);
    if (condition.refused())
        return condition.refusal();
    // Conditions can be accepted and still be empty; without this test the query would carry no
    // restriction.
    if (!condition->node())
        return Refusal{"S 未輸入任何條件式"};
    return from(ctm).where(*condition);
}

Query membersNamedLike(const Row& member)
{
    // The name is matched as a part, so "王明" also finds "王明華".
    return containing(ctm.ctmname, member[ctm.ctmname])
        .select({ctm.ctmno, ctm.ctmname, ctm.tel1, ctm.fax1, ctm.addressc})
        .where(ctm.ctmno != member[ctm.ctmno])
        .orderBy({ctm.ctmno});
}

} // namespace kesta
