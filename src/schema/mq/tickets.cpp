/*
 * Sets up the ticket tables, among them four pairs of header and lines: tickpub with tpubitem,
 * tickrec with tritem, tsale with tsitem, and tickback with tbitem. Lines join their header by
 * pubno, tradeno or tbackno. All four line tables also have an index on tnum, so one ticket can be
 * followed through them. The views come last because they are initialised from the tables and
 * columns above them.
 */
#include "schema/mq/tickets.h"

#include "schema/views.h"

namespace kesta {
inline namespace mq {

TicketTable::TicketTable() : Table("mq", "ticket")
{
    index("ticketn", {ticketno});
}
const TicketTable ticket;

TickpubTable::TickpubTable() : Table("mq", "tickpub")
{
    index("pubn", {pubno});
}
const TickpubTable tickpub;

TpubitemTable::TpubitemTable() : Table("mq", "tpubitem")
{
    index("tpubitemn", {tnum});
    index("by_issue", {pubno, line_no});
    index("by_package", {packnum});
    index("by_member", {ctmno});
}
const TpubitemTable tpubitem;

TickrecTable::TickrecTable() : Table("mq", "tickrec")
{
    index("tickrecn", {tradeno});
}
const TickrecTable tickrec;

TritemTable::TritemTable() : Table("mq", "tritem")
{
    index("by_slip", {tradeno});
    index("by_ticket", {tnum});
}
const TritemTable tritem;

TsaleTable::TsaleTable() : Table("mq", "tsale")
{
    // Unlike the other slip numbers here, this one is unique, so a second sale row with the same
    // tradeno is refused.
    uniqueIndex("tsalen", {tradeno});
}
const TsaleTable tsale;

TsitemTable::TsitemTable() : Table("mq", "tsitem")
{
    index("tsitemn", {tradeno, pkno});
    index("by_ticket", {tnum});
    index("by_date", {datadate});
}
const TsitemTable tsitem;

TickbackTable::TickbackTable() : Table("mq", "tickback")
{
    index("tbackn", {tbackno});
    index("by_attendance", {intradeno});
}
const TickbackTable tickback;

TbitemTable::TbitemTable() : Table("mq", "tbitem")
{
    index("by_collection", {tbackno});
    index("by_ticket", {tnum});
    index("by_date", {datadate});
}
const TbitemTable tbitem;

// No index is declared; tkname_tv lists the table without a key.
TknameTable::TknameTable() : Table("mq", "tkname") {}
const TknameTable tkname;

// Belongs to no table: tsitem_tv adds it to the columns of tsitem, so it must be defined above
// that view.
const NumberColumn sendmk{"sendmk", 1};

const View ticket_sv = seekView("ticket_sv", ticket.ticketno);
const View tickpub_v = editView("tickpub_v", tickpub.pubno);
const View tickpub_sv = seekView("tickpub_sv", tickpub.pubno);
const View tpubitem_v = detailView("tpubitem_v", tpubitem.pubno, tickpub.pubno, {tpubitem.line_no}, {tpubitem.pkno});
// The three filtered seek views differ only in the date that must still be empty. A ticket with
// salesdate filled and backdate empty is found in tpubitem_sv2 but not in tpubitem_sv3.
const View tpubitem_sv = seekView("tpubitem_sv", tpubitem.tnum, from(tpubitem).where(isEmpty(tpubitem.catchdate)));
const View tpubitem_sv2 = seekView("tpubitem_sv2", tpubitem.tnum, from(tpubitem).where(isEmpty(tpubitem.backdate)));
const View tpubitem_sv3 = seekView("tpubitem_sv3", tpubitem.tnum, from(tpubitem).where(isEmpty(tpubitem.salesdate)));
const View tickrec_v = editView("tickrec_v", tickrec.tradeno);
const View tickrec_sv = seekView("tickrec_sv", tickrec.tradeno);
const View tritem_v = detailView("tritem_v", tritem.tradeno, tickrec.tradeno, {tritem.line_no}, {tritem.pkno});
const View tsale_v = editView("tsale_v", tsale.tradeno);
const View tsale_sv = seekView("tsale_sv", tsale.tradeno);
const View tsitem_v = detailView("tsitem_v", tsitem.tradeno, tsale.tradeno, {tsitem.line_no}, {tsitem.pkno});
// Supplies the columns of tsitem plus sendmk, but no rows.
const View tsitem_tv = emptyView("tsitem_tv", from(tsitem).with({sendmk}));
const View tickback_v = editView("tickback_v", tickback.tbackno);
const View tickback_sv = seekView("tickback_sv", tickback.tbackno);
const View tbitem_v = detailView("tbitem_v", tbitem.tbackno, tickback.tbackno, {tbitem.line_no}, {tbitem.pkno});
const View tbitem_tv = emptyView("tbitem_tv", from(tbitem));
const View tkname_tv = listView("tkname_tv", from(tkname));

} // namespace mq
} // namespace kesta
