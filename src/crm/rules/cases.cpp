/*
 * Works out ages in whole years and gathers a member's details for a case, the age among them.
 */
#include "crm/rules/cases.h"

#include "framework/library/lookups.h"

namespace kesta {

int yearsOld(Date birthdate, Date at)
{
    if (birthdate.isEmpty() || at.isEmpty() || at < birthdate)
        return 0;
    // The difference of the years is one too many until the birthday has come: born in May 1990,
    // someone is 34 - 1 = 33 in March 2024.
    int years = at.year() - birthdate.year();
    if (at.month() < birthdate.month() || (at.month() == birthdate.month() && at.day() < birthdate.day()))
        --years;
    return years;
}

CaseMember caseMember(const Reader& db, const QString& code, Date today)
{
    // A blank code is not searched for. It ends like an unknown one, in an empty CaseMember, so
    // callers need no check beforehand.
    const auto member = code.trimmed().isEmpty() ? std::nullopt : db.find(ctm.ctmno, code);
    if (!member)
        return {};
    return {(*member)[ctm.ctmname], (*member)[ctm.addressc], (*member)[ctm.tel1], sexName((*member)[ctm.sex]),
            yearsOld((*member)[ctm.birthdate], today)};
}

} // namespace kesta
