#include "schema/kd/codes.h"

#include "schema/views.h"

namespace kesta {
inline namespace kd {

CurrencyTable::CurrencyTable() : Table("kd", "currency")
{
    index("curtypen", {curtype});
}
const CurrencyTable currency;

KindTable::KindTable() : Table("kd", "kind")
{
    index("kindn", {kindno});
}
const KindTable kind;

SalesTable::SalesTable() : Table("kd", "sales")
{
    index("salesn", {salesno});
}
const SalesTable sales;

AddrTable::AddrTable() : Table("kd", "addr")
{
    index("by_number", {serno});
    index("by_parent", {fatherno});
}
const AddrTable addr;

BadrecpTable::BadrecpTable() : Table("kd", "badrecp")
{
    index("badrecpn", {recpno});
}
const BadrecpTable badrecp;

PosschTable::PosschTable() : Table("kd", "possch")
{
    index("posschn", {schno});
}
const PosschTable possch;

SeqnoTable::SeqnoTable() : Table("kd", "seqno") {}
const SeqnoTable seqno;

BaseqnoTable::BaseqnoTable() : Table("kd", "baseqno") {}
const BaseqnoTable baseqno;

const View cur_v = editView("cur_v", currency.curtype);
const View kind_v = editView("kind_v", from(kind).orderBy({kind.line_no}), {kind.kindno});
const View sales_v = editView("sales_v", sales.salesno);
const View sales_sv = seekView("sales_sv", sales.salesno);
const View sales_tv =
    listView("sales_tv", from(sales).select({sales.salesname, sales.salesno}).orderBy({sales.salesname}));
const View addr_sv = seekView("addr_sv", addr.serno);
const View badrecp_sv = seekView("badrecp_sv", badrecp.recpno);
const View possch_v =
    editView("possch_v", from(possch).orderBy({possch.schno, possch.line_no}), {possch.line_no, possch.schno});
const View possch_sv = seekView("possch_sv", possch.schno);

} // namespace kd
} // namespace kesta
