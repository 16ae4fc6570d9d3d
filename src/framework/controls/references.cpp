/*
 * Pairs key columns with the id of the picker that finds their codes and, where there is one, the
 * column with the name. Each function builds a fresh Reference, which a field or a range then
 * carries.
 */
#include "framework/controls/references.h"

#include "schema/schema.h"

namespace kesta::reference {

// clang-format off
Reference member()         { return {ctm.ctmno, "seekctm", ctm.ctmname}; }
// Without a third part the reference has no name column; the slips below are declared the same
// way.
Reference memberKind()     { return {ckind.ckindno, "seekckind"}; }
Reference memberGroup()    { return {ctmgroup.groupno, "seekcgroup", ctmgroup.groupname}; }
Reference membershipType() { return {idtype.idnameno, "seekidtype", idtype.idname}; }
Reference staff()          { return {sales.salesno, "seeksales", sales.salesname}; }
Reference department()     { return {dept.deptno, "seekdept", dept.deptname}; }
// The qualifier is needed because plain goods would find the function declared here; classroom
// below needs its own for the same reason.
Reference goods()          { return {kd::goods.goodno, "seekgood", kd::goods.goodname}; }
Reference warehouse()      { return {stock.stno, "seekstock", stock.stname}; }
Reference feeItem()        { return {costi.itemno, "seekcosti", costi.itemname}; }
Reference chargeSlip()     { return {charge.tradeno, "seekcharge"}; }
Reference refundSlip()     { return {chargeb.tradeno, "seekchargeb"}; }
Reference paymentSlip()    { return {paycharge.cashino, "seekpaycha"}; }
Reference courseKind()     { return {cokind.cokno, "seekcokind", cokind.cokname}; }
Reference classKind()      { return {classkind.classkno, "seekclasskind", classkind.classkname}; }
Reference timeSection()    { return {timesec.tsecno, "seektimesec", timesec.tsecname}; }
Reference classroom()      { return {co::classroom.classno, "seekclassroom", co::classroom.classname}; }
Reference course()         { return {schjob.schjno, "seekschjob", schjob.schjname}; }
Reference classOpening()   { return {sclass.sclassno, "seeksclass", sclass.scname}; }
Reference ticketType()        { return {ticket.ticketno, "seekticket", ticket.tickname}; }
// The underscore is there because case is a C++ keyword.
Reference project()           { return {case_.caseno, "seekcase", case_.casename}; }
Reference ticketIssue()       { return {tickpub.pubno, "seektickpub"}; }
Reference ticketTakeOut()     { return {tickrec.tradeno, "seektickrec"}; }
Reference ticketSale()        { return {tsale.tradeno, "seektsale"}; }
Reference ticketCollection()  { return {tickback.tbackno, "seektback"}; }
// Key and name are those of goods(); just the picker differs, so the reference itself does not
// hold a typed code to equipment.
Reference equipment()         { return {kd::goods.goodno, "seekgood2", kd::goods.goodname}; }
Reference uncollectedTicket() { return {tpubitem.tnum, "seektpubitem2"}; }
// clang-format on

} // namespace kesta::reference
