/*
 * Builds two lists of group members as report jobs, each made of a layout name, rows read through
 * `db` and named values for the layout. The roster combines one group's header record with its
 * member lines. The other list cuts across groups and passes its criteria along beside the rows.
 */
#include "members/reports/group_lists.h"

#include "schema/schema.h"

namespace kesta {

ReportJob groupRoster(const Reader& db, const QString& group)
{
    // A group number without a header record still gives a roster, because a fresh row of the
    // table stands in and the lookups below always have a row to read.
    const Row header = db.find(ctmgroup.groupno, group).value_or(Row(ctmgroup));
    const Query lines = ctmgpitem_v.query(group).lookUp(
        {ctm.ctmname, ctm.sex, ctm.birthdate, ctm.clamtel, ctm.clamanter}, ctm.ctmno == ctmgpitem.ctmno);
    return {groupRosterLayout,
            db.rows(lines),
            {{"cGroupno", group},
             {"cGroupname", header[ctmgroup.groupname]},
             {"cSalesno", header[ctmgroup.salesno]},
             {"cSalesname", db.lookUp(sales.salesname, sales.salesno == header[ctmgroup.salesno])},
             {"cTerm", header[ctmgroup.term]},
             {"cGKind", header[ctmgroup.gkind]},
             {"dDAtadate", header[ctmgroup.datadate]},
             {"cRem", header[ctmgroup.rem]}}};
}

ReportJob groupsOfPeriod(const Reader& db, const GroupPeriodCriteria& criteria)
{
    // The date tested is that of the member line, while the kind comes from the group looked up
    // for it.
    const Query lines =
        from(ctmgpitem)
            .lookUp(
                {ctm.ctmname, ctm.birthdate, ctm.fax1, ctm.ckindno, ctm.addressc, ctm.areano, ctm.clamtel, ctm.tel1},
                ctm.ctmno == ctmgpitem.ctmno)
            .lookUp({ctmgroup.gkind, ctmgroup.groupname, ctmgroup.term}, ctmgroup.groupno == ctmgpitem.groupno)
            .where(within(ctmgpitem.ctmno, criteria.members) && within(ctmgpitem.groupno, criteria.groups))
            .where(within(ctmgpitem.datadate, criteria.dates) && equalsIfGiven(ctmgroup.gkind, criteria.kind))
            .orderBy({ctmgpitem.datadate, ctmgpitem.groupno, ctmgpitem.ctmno});
    return {groupPeriodLayout,
            db.rows(lines),
            {{"cBctmno", criteria.members.from},
             {"cEctmno", criteria.members.to},
             {"cBgroupno", criteria.groups.from},
             {"cEgroupno", criteria.groups.to},
             {"dBdate", criteria.dates.from},
             {"dEdate", criteria.dates.to},
             {"cGkind", criteria.kind}}};
}

} // namespace kesta
