/*
 * Defines how payment slips, their lines, the invoice numbers in use and the cash book vouchers
 * are indexed and viewed. cashino ties paychai, paychaig and paychaib rows to their slip, while
 * vouchers use tradeno. That column changes meaning by table: a charge slip in paychai and
 * paychaic, a refund slip in paychaib, a payment slip in id_recp and the voucher itself in cash
 * and cashi. id_recp and paychaic get no view here.
 */
#include "schema/mq/payments.h"

#include "schema/kd/members.h"
#include "schema/views.h"

namespace kesta {
inline namespace mq {

PaychargeTable::PaychargeTable() : Table("mq", "paycharge")
{
    index("paychargen", {cashino});
    // A plain index for finding a slip by its invoice number; uniqueness rests on id_recp.
    index("paycharger", {recpno});
    index("by_member", {ctmno});
    index("by_date", {datadate});
    keepCopy(ctm.ctmname, ctm.ctmno, ctmno); // for the browse list by member name
    since("06.00.0206", ticketsale);
    since("06.00.0208", waived);
}
const PaychargeTable paycharge;

PaychaiTable::PaychaiTable() : Table("mq", "paychai")
{
    index("paychain", {cashino});
    // Narrows a search to one charge slip; itemno and exdate must still be compared to single out
    // the charge line.
    index("by_charge", {tradeno});
    index("by_member", {ctmno});
    index("by_date", {datadate});
    since("06.00.0208", lineid);
}
const PaychaiTable paychai;

PaychaicTable::PaychaicTable() : Table("mq", "paychaic")
{
    index("paychaicn", {cashino});
    // Reaches a single charge line directly, as chargeline holds its lineid.
    index("by_charge", {tradeno, chargeline});
    // No column is named, so the version applies to the table as a whole.
    since("06.00.0208");
}
const PaychaicTable paychaic;

PaychaigTable::PaychaigTable() : Table("mq", "paychaig")
{
    index("paychaign", {cashino});
}
const PaychaigTable paychaig;

PaychaibTable::PaychaibTable() : Table("mq", "paychaib")
{
    index("paychaibn", {cashino});
    index("by_refund", {tradeno});
}
const PaychaibTable paychaib;

IdRecpTable::IdRecpTable() : Table("mq", "id_recp")
{
    uniqueIndex("id_recpn", {recpno});
    index("by_slip", {tradeno}); // an edit or delete of a slip reads the numbers that it was given
}
const IdRecpTable id_recp;

CashTable::CashTable() : Table("mq", "cash")
{
    index("cashn", {tradeno});
}
const CashTable cash;

CashiTable::CashiTable() : Table("mq", "cashi")
{
    index("cashin", {tradeno});
    index("by_date", {datadate});
}
const CashiTable cashi;

const View paycharge_v = editView("paycharge_v", paycharge.cashino);
const View paycharge_sv = seekView("paycharge_sv", paycharge.cashino,
                                   from(paycharge).select({paycharge.cashino, paycharge.datadate, paycharge.ctmno,
                                                           paycharge.totpay, paycharge.batchno, paycharge.recpno}));
const View paychai_v =
    detailView("paychai_v", paychai.cashino, paycharge.cashino, {paychai.line_no}, {paychai.line_no});
// Keyed by member instead of slip, so it runs across slips, in date order.
const View paychai_cv = listView("paychai_cv", from(paychai).orderBy({paychai.datadate}), paychai.ctmno);
const View paychai_tv = emptyView("paychai_tv", from(paychai));
const View paychaig_v =
    detailView("paychaig_v", paychaig.cashino, paycharge.cashino, {paychaig.line_no}, {paychaig.line_no});
const View paychaib_v =
    detailView("paychaib_v", paychaib.cashino, paycharge.cashino, {paychaib.tradeno}, {paychaib.tradeno});
const View cash_v = editView("cash_v", cash.tradeno);
const View cash_sv = seekView("cash_sv", cash.tradeno);
const View cashi_v = detailView("cashi_v", cashi.tradeno, cash.tradeno, {}, {cashi.line_no});

} // namespace mq
} // namespace kesta
