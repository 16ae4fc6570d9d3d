/*
 * Defines the indexes of a group and its three kinds of line, and the views over them. Each line
 * table carries groupno, which its detail view ties to ctmgroup.groupno. Constants in one source
 * file are initialised from top to bottom, so a table has to stand above the views that take its
 * columns.
 */
#include "schema/mq/groups.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

CtmgroupTable::CtmgroupTable() : Table("mq", "ctmgroup")
{
    index("ctmgroupn", {groupno});
}
const CtmgroupTable ctmgroup;

CtmgpitemTable::CtmgpitemTable() : Table("mq", "ctmgpitem")
{
    index("cgpitemn", {groupno, line_no});
    // cgpitemn leads with groupno, so a search by member alone needs an index of its own.
    index("by_member", {ctmno});
}
const CtmgpitemTable ctmgpitem;

CtmgpitemsTable::CtmgpitemsTable() : Table("mq", "ctmgpitems")
{
    index("cgitemsn", {groupno, line_no});
}
const CtmgpitemsTable ctmgpitems;

CtmgpitemgTable::CtmgpitemgTable() : Table("mq", "ctmgpitemg")
{
    index("cgitemgn", {groupno, line_no});
}
const CtmgpitemgTable ctmgpitemg;

const View ctmgroup_v = editView("ctmgroup_v", ctmgroup.groupno);
// bdate, edate and price are not selected, so this view cannot supply the validity dates or the
// fee.
const View ctmgroup_sv =
    seekView("ctmgroup_sv", ctmgroup.groupno,
             from(ctmgroup).select({ctmgroup.groupno, ctmgroup.groupname, ctmgroup.salesno, ctmgroup.datadate,
                                    ctmgroup.rem, ctmgroup.gkind, ctmgroup.term}));
const View ctmgpitem_v =
    detailView("ctmgpitem_v", ctmgpitem.groupno, ctmgroup.groupno, {ctmgpitem.line_no}, {ctmgpitem.line_no});
const View ctmgpitems_v =
    detailView("ctmgpitems_v", ctmgpitems.groupno, ctmgroup.groupno, {ctmgpitems.line_no}, {ctmgpitems.line_no});
const View ctmgpitemg_v =
    detailView("ctmgpitemg_v", ctmgpitemg.groupno, ctmgroup.groupno, {ctmgpitemg.line_no}, {ctmgpitemg.line_no});

} // namespace mq
} // namespace kesta
