/*
 * Fills the member list of a group document from given rows, from the members' present group or
 * from another group's stored list, and makes a group the present one of its members. The list
 * functions change only the document, while the last function reads the stored lines, so a changed
 * list has to be written before it is called.
 */
#include "members/rules/member_groups.h"

#include "schema/kd/members.h"
#include "schema/mq/groups.h"

namespace kesta {

Details groupDetails()
{
    // clang-format off
    return {
        {.view = ctmgpitem_v, .dropIf = isEmpty(ctmgpitem.ctmno), .stamped = {ctmgpitem.datadate, ctmgpitem.salesno}},
        {.view = ctmgpitems_v, .dropIf = isEmpty(ctmgpitems.tsalesno), .stamped = {ctmgpitems.datadate, ctmgpitems.salesno}},
        {.view = ctmgpitemg_v, .dropIf = isEmpty(ctmgpitemg.goodno), .stamped = {ctmgpitemg.datadate, ctmgpitemg.salesno}},
    };
    // clang-format on
}

bool listsMembers(const Document& group)
{
    // Only the first line is looked at: if it is blank, later members do not count.
    return !group[ctmgpitem].empty() && !group[ctmgpitem][0][ctmgpitem.ctmno].isEmpty();
}

void listMembers(Document& group, const Rows& members)
{
    Rows& lines = group[ctmgpitem];
    lines.clear();
    for (const Row& member : members)
        lines.add()[ctmgpitem.ctmno] = member[ctm.ctmno];
    renumberLines(lines);
}

Verdict listPresentMembers(const Reader& db, Document& group, const QString& source)
{
    // Read before the list is touched, so a refusal leaves the document as it was.
    const Rows members = db.rows(from(ctm).select({ctm.ctmno}).where(ctm.groupno == source).orderBy({ctm.ctmno}));
    if (members.empty())
        return Refusal{"S 此目前組別無資料"};
    listMembers(group, members);
    return {};
}

Verdict copyGroupMembers(const Reader& db, Document& group, const QString& source)
{
    const Rows copied = db.rows(ctmgpitem_v.query(source));
    if (copied.empty())
        return Refusal{"S 此組別單號無資料"};
    // If the source has lines but no header row, an empty row stands in and supplies the four
    // fields below.
    const Row model = db.find(ctmgroup.groupno, source).value_or(Row(ctmgroup));
    for (const ColumnRef& column : Columns{ctmgroup.term, ctmgroup.gkind, ctmgroup.bdate, ctmgroup.edate})
        group.header.set(*column, model.value(*column));
    // The staff member comes from the first copied line, not from the source's header; the check
    // above ensures that there is one.
    group.header[ctmgroup.salesno] = copied[0][ctmgpitem.salesno];

    Rows& lines = group[ctmgpitem];
    lines.clear();
    for (const Row& line : copied)
        lines.add(line.asNew());
    renumberLines(lines);
    return {};
}

void makePresentGroup(Transaction& tx, const QString& group)
{
    // Members who are not listed keep their `groupno`, even if it already names this group.
    const Query listed = from(ctmgpitem).select({ctmgpitem.ctmno}).where(ctmgpitem.groupno == group);
    tx.update(ctm, {{ctm.groupno, group}}, oneOf(ctm.ctmno, listed));
}

} // namespace kesta
