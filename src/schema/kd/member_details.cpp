/*
 * Sets up the tables that hang on a member record, the two tables of a member-code change, and
 * their views. Each constructor passes the schema and table name to Table and adds the indexes.
 * Objects in one file are initialised from top to bottom, so the views must stay below the tables
 * whose columns they take.
 */
#include "schema/kd/member_details.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace kd {

Ctm2Table::Ctm2Table() : Table("kd", "ctm2")
{
    index("ctm2n", {ctmno});
}
const Ctm2Table ctm2;

CtmitemTable::CtmitemTable() : Table("kd", "ctmitem")
{
    index("itemn", {idnameno});
    index("by_member", {ctmno});
}
const CtmitemTable ctmitem;

MebenuiTable::MebenuiTable() : Table("kd", "mebenui")
{
    index("ctmno", {ctmno});
}
const MebenuiTable mebenui;

MebplaniTable::MebplaniTable() : Table("kd", "mebplani")
{
    index("mebplanin", {ctmno});
}
const MebplaniTable mebplani;

CtmiitemTable::CtmiitemTable() : Table("kd", "ctmiitem")
{
    // With the member first, this index serves a search for one member's whole history as well as
    // for one line of it.
    index("ctmiin", {ctmno, line_no});
}
const CtmiitemTable ctmiitem;

ChgdatacTable::ChgdatacTable() : Table("kd", "chgdatac")
{
    index("chgdatacn", {tradeno});
}
const ChgdatacTable chgdatac;

ChgitemcTable::ChgitemcTable() : Table("kd", "chgitemc")
{
    index("chgitemc", {tradeno, ctmno});
}
const ChgitemcTable chgitemc;

const View ctm2_v = detailView("ctm2_v", ctm2.ctmno, ctm.ctmno, {}, {});
const View ctmitem_v = detailView("ctmitem_v", ctmitem.ctmno, ctm.ctmno, {ctmitem.line_no}, {ctmitem.line_no});
const View mebenui_v = detailView("mebenui_v", mebenui.ctmno, ctm.ctmno, {mebenui.line_no}, {mebenui.line_no});
const View mebplani_v = detailView("mebplani_v", mebplani.ctmno, ctm.ctmno, {mebplani.line_no}, {mebplani.line_no});
const View ctmiitem_v = detailView("ctmiitem_v", ctmiitem.ctmno, ctm.ctmno, {ctmiitem.line_no}, {ctmiitem.line_no});
const View chgdatac_v = editView("chgdatac_v", chgdatac.tradeno);
const View chgdatac_sv = seekView("chgdatac_sv", chgdatac.tradeno);
// The parent is the run and not the member: ctmno here is the old code, which ctm may no longer
// hold.
const View chgitemc_v =
    detailView("chgitemc_v", chgitemc.tradeno, chgdatac.tradeno, {chgitemc.ctmno}, {chgitemc.ctmno});

} // namespace kd
} // namespace kesta
