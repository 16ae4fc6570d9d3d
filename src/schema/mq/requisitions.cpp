/*
 * Sets up requisitions (gpreq, gpreqi) and the picking slips that serve them (gmop, gmopi), with
 * lines joined to their slip by tradeno. A picked line points back through ptradeno and ppkno to
 * the tradeno and pkno of a requisition line, so changing that pkno would break the link.
 */
#include "schema/mq/requisitions.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

GpreqTable::GpreqTable() : Table("mq", "gpreq")
{
    index("gpreqn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const GpreqTable gpreq;

GpreqiTable::GpreqiTable() : Table("mq", "gpreqi")
{
    // Fits that back reference: ptradeno R1 with ppkno 3 is looked up as (R1, 3), whatever line_no
    // the line has.
    index("gpreqin", {tradeno, pkno});
    // Finds a member's lines across requisitions, open ones included: with 10 requested and 4
    // picked, a line is still open for 6.
    index("by_member", {ctmno});
}
const GpreqiTable gpreqi;

GmopTable::GmopTable() : Table("mq", "gmop")
{
    index("gmopn", {tradeno});
    index("by_member", {ctmno});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const GmopTable gmop;

GmopiTable::GmopiTable() : Table("mq", "gmopi")
{
    index("gmopink", {tradeno, pkno});
    index("gmopin", {tradeno, line_no});
}
const GmopiTable gmopi;

const View gpreq_v = editView("gpreq_v", gpreq.tradeno);
const View gpreq_sv = seekView("gpreq_sv", gpreq.tradeno);
const View gpreqi_v = detailView("gpreqi_v", gpreqi.tradeno, gpreq.tradeno, {gpreqi.line_no}, {gpreqi.pkno});
const View gpreqi_cv = emptyView("gpreqi_cv", from(gpreqi));
const View gmop_v = editView("gmop_v", gmop.tradeno);
const View gmop_sv = seekView("gmop_sv", gmop.tradeno);
const View gmopi_v = detailView("gmopi_v", gmopi.tradeno, gmop.tradeno, {gmopi.line_no}, {gmopi.pkno});

} // namespace mq
} // namespace kesta
