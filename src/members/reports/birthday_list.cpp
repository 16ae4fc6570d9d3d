/*
 * Builds the birthday list of members for a month as a report job: the criteria become one query,
 * ordered by member code, and go along to the layout as variables.
 */
#include "members/reports/birthday_list.h"

#include "framework/library/member_selection.h"
#include "schema/kd/members.h"

namespace kesta {

ReportJob birthdayList(const Reader& db, const BirthdayCriteria& criteria)
{
    using Who = BirthdayCriteria::Who;
    // The conditions add up, and an empty Condition restricts nothing. Asking for women without
    // withdrawn members, for example, adds both a test for Female and one that chgmode is not
    // Withdrawn.
    const Query members =
        from(ctm)
            .where(within(ctm.ctmno, criteria.codes) && within(ctm.datadate, criteria.entered))
            .where(bornIn(criteria.month))
            .where(equalsIfGiven(ctm.ckindno, criteria.kind) && equalsIfGiven(ctm.parentno, criteria.parent))
            .where(criteria.who == Who::All ? Condition()
                                            : ctm.sex == (criteria.who == Who::Men ? Sex::Male : Sex::Female))
            .where(criteria.withoutWithdrawn ? ctm.chgmode != MemberStatus::Withdrawn : Condition())
            .orderBy({ctm.ctmno});
    // The layout refers to these variables by name, so they must be renamed in both places.
    return {birthdayLayout,
            db.rows(members),
            {{"cMonth", criteria.month.trimmed()},
             {"cBctmno", criteria.codes.from},
             {"cEctmno", criteria.codes.to},
             {"dBdate", criteria.entered.from},
             {"dEdate", criteria.entered.to},
             {"cCkindno", criteria.kind},
             {"cParentno", criteria.parent}}};
}

} // namespace kesta
