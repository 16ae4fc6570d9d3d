/*
 * Defines the invoice-track tables with their indexes, and the views that edit periods and their
 * track letters, seek periods and number ranges, and list the letters of all periods.
 */
#include "schema/tax/invoice_tracks.h"

#include "schema/views.h"

namespace kesta {
inline namespace tax {

BusitypeTable::BusitypeTable() : Table("tax", "busitype")
{
    index("busitypen", {busitypeno});
}
const BusitypeTable busitype;

TaxareaTable::TaxareaTable() : Table("tax", "taxarea")
{
    index("taxarean", {areano});
}
const TaxareaTable taxarea;

TpayTable::TpayTable() : Table("tax", "tpay")
{
    index("tpayn", {tpayno});
}
const TpayTable tpay;

RecpseqTable::RecpseqTable() : Table("tax", "recpseq")
{
    index("recpseqd", {datadate});
    index("recpseqn", {tradeno});
}
const RecpseqTable recpseq;

RpheadTable::RpheadTable() : Table("tax", "rphead")
{
    index("rpheadn", {monthno});
}
const RpheadTable rphead;

RphitemTable::RphitemTable() : Table("tax", "rphitem")
{
    index("rphitemn", {monthno});
}
const RphitemTable rphitem;

// Holds a single row, so it needs no index.
TseqnoTable::TseqnoTable() : Table("tax", "tseqno") {}
const TseqnoTable tseqno;

const View recpseq_sv = seekView("recpseq_sv", recpseq.tradeno);
const View rphead_v = editView("rphead_v", rphead.monthno);
const View rphead_sv = seekView("rphead_sv", rphead.monthno);
// Follows the period of the current rphead row. detailView puts monthno before line_no, so a
// line's key is the pair.
const View rphitem_v = detailView("rphitem_v", rphitem.monthno, rphead.monthno, {rphitem.line_no}, {rphitem.line_no});
const View rphitem_cv = listView("rphitem_cv", from(rphitem));

} // namespace tax
} // namespace kesta
