/*
 * Sets up two pairs of header and lines, mrvalue with mritem and mchkout with mcitem, besides the
 * measured items in mebvalue and the questions in qsamp. Lines join their header by tradeno. The
 * tables must stay above the views, which are initialised from their columns in the order written.
 */
#include "schema/mq/measurements.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

MebvalueTable::MebvalueTable() : Table("mq", "mebvalue")
{
    index("mebvaluen", {mitemno});
}
const MebvalueTable mebvalue;

MrvalueTable::MrvalueTable() : Table("mq", "mrvalue")
{
    index("mrvaluen", {tradeno});
    index("by_member", {ctmno});
    // The arguments give the column copied, the key that finds it in ctm and the column here that
    // holds that key; the table declares no name column itself.
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
}
const MrvalueTable mrvalue;

MritemTable::MritemTable() : Table("mq", "mritem")
{
    index("mritemn", {tradeno, line_no});
}
const MritemTable mritem;

QsampTable::QsampTable() : Table("mq", "qsamp")
{
    index("qsampn", {qno});
}
const QsampTable qsamp;

MchkoutTable::MchkoutTable() : Table("mq", "mchkout")
{
    index("mchkoutn", {tradeno});
}
const MchkoutTable mchkout;

McitemTable::McitemTable() : Table("mq", "mcitem")
{
    index("by_sheet", {tradeno});
}
const McitemTable mcitem;

const View mebvalue_v = editView("mebvalue_v", mebvalue.mitemno);
const View mebvalue_sv = seekView("mebvalue_sv", mebvalue.mitemno);
const View mrvalue_v = editView("mrvalue_v", mrvalue.tradeno);
const View mrvalue_sv = seekView("mrvalue_sv", mrvalue.tradeno);
const View mritem_v = detailView("mritem_v", mritem.tradeno, mrvalue.tradeno, {mritem.line_no}, {mritem.line_no});
const View qsamp_v = editView("qsamp_v", qsamp.qno);
const View mchkout_v = editView("mchkout_v", mchkout.tradeno);
// Answers have no line_no, so qno takes its place in both lists.
const View mcitem_v = detailView("mcitem_v", mcitem.tradeno, mchkout.tradeno, {mcitem.qno}, {mcitem.qno});

} // namespace mq
} // namespace kesta
