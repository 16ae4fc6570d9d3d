/*
 * Sets up the contact records, cases and courtesy gifts, with their views. A contact record is the
 * head of five tables of lines, joined to it by ctmno, and a case is the head of its steps, joined
 * by serveno. Gifts stand alone and carry only the member's code. The tables come before the views
 * because the views read their columns during initialization, which follows the order of
 * definition.
 */
#include "schema/mq/contacts.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

CtmrecTable::CtmrecTable() : Table("mq", "ctmrec")
{
    index("ctmrecn", {ctmno});
    // The browse list is ordered by the member's name.
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno);
}
const CtmrecTable ctmrec;

CtmcitemTable::CtmcitemTable() : Table("mq", "ctmcitem")
{
    // A member may have many lines under one ctmno; line_no tells them apart. The four line tables
    // below follow the same pattern.
    index("citemn", {ctmno});
}
const CtmcitemTable ctmcitem;

CtmritemTable::CtmritemTable() : Table("mq", "ctmritem")
{
    index("ritemn", {ctmno});
}
const CtmritemTable ctmritem;

CtmsitemTable::CtmsitemTable() : Table("mq", "ctmsitem")
{
    index("sitemn", {ctmno});
}
const CtmsitemTable ctmsitem;

CtmaitemTable::CtmaitemTable() : Table("mq", "ctmaitem")
{
    index("aitemn", {ctmno});
}
const CtmaitemTable ctmaitem;

CtmgitemTable::CtmgitemTable() : Table("mq", "ctmgitem")
{
    index("gitemn", {ctmno});
}
const CtmgitemTable ctmgitem;

ServeTable::ServeTable() : Table("mq", "serve")
{
    index("serven", {serveno});
    index("by_member", {ctmno});
}
const ServeTable serve;

ServitemTable::ServitemTable() : Table("mq", "servitem")
{
    index("servitemn", {line_no});
    // servitem_v picks the steps of a case by serveno, which the index on line_no does not lead
    // with.
    index("by_case", {serveno});
}
const ServitemTable servitem;

MpackTable::MpackTable() : Table("mq", "mpack")
{
    index("mpackn", {tradeno});
    index("by_member", {ctmno});
}
const MpackTable mpack;

const View ctmrec_v = editView("ctmrec_v", ctmrec.ctmno);
const View ctmcitem_v = detailView("ctmcitem_v", ctmcitem.ctmno, ctmrec.ctmno, {ctmcitem.line_no}, {ctmcitem.line_no});
const View ctmritem_v = detailView("ctmritem_v", ctmritem.ctmno, ctmrec.ctmno, {ctmritem.line_no}, {ctmritem.line_no});
const View ctmsitem_v = detailView("ctmsitem_v", ctmsitem.ctmno, ctmrec.ctmno, {ctmsitem.line_no}, {ctmsitem.line_no});
const View ctmaitem_v = detailView("ctmaitem_v", ctmaitem.ctmno, ctmrec.ctmno, {ctmaitem.line_no}, {ctmaitem.line_no});
const View ctmgitem_v = detailView("ctmgitem_v", ctmgitem.ctmno, ctmrec.ctmno, {ctmgitem.line_no}, {ctmgitem.line_no});
// The list follows the member shown from ctm, not the contact record being edited. ctmrec only
// supplies nextdate, which belongs to the member and so repeats on every visit: three visits show
// the same date three times.
const View ctmritem_lv = listView(
    "ctmritem_lv", from(ctmritem).lookUp({ctmrec.nextdate}, ctmrec.ctmno == ctmritem.ctmno).orderBy({ctmritem.line_no}),
    ctmritem.ctmno, ctm.ctmno);
const View serve_v = editView("serve_v", serve.serveno);
const View serve_sv = seekView("serve_sv", serve.serveno);
const View servitem_v =
    detailView("servitem_v", servitem.serveno, serve.serveno, {servitem.line_no}, {servitem.line_no});
const View mpack_sv = seekView(
    "mpack_sv", mpack.tradeno,
    from(mpack).select({mpack.tradeno, mpack.datadate, mpack.mpacktype, mpack.obsdate, mpack.mpackacy, mpack.ctmno}));

} // namespace mq
} // namespace kesta
