/*
 * Reads payment lines to find what a member has paid, or which charge slips an invoice covers, and
 * checks the figures of a refund by rate.
 */
#include "fees/charges/rules/refund_sources.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/payments.h"

namespace kesta {

Decimal paidByMember(const Reader& db, const QString& memberCode, const Range& dates, const Range& items, int decimals)
{
    const Condition wanted =
        paychai.ctmno == memberCode && within(paychai.datadate, dates) && within(paychai.itemno, items);
    Decimal total;
    // Rounding line by line can differ from rounding the sum: at 0 decimals, 10.4 and 10.4 give
    // 20, not 21.
    for (const Row& line : db.rows(from(paychai).select({paychai.tpay}).where(wanted)))
        total += line[paychai.tpay].rounded(decimals);
    return total;
}

Verdict RateRefund::check() const
{
    if (percent.isZero())
        return Refusal{"S 退費率不可為0"};
    if (paid.isZero())
        return Refusal{"S 總計繳額為0,故無法產生退費資料"};
    if (isBlank(item))
        return Refusal{"S 退款科目不可為空白"};
    return {};
}

Outcome<Rows> chargeSlipsOnInvoice(const Reader& db, const QString& invoiceNumber, const QString& memberCode)
{
    if (isBlank(invoiceNumber))
        return Refusal{"S 發票號碼未輸入,請檢查"};
    // The invoice number stands on the payment's header, so the lines are reached through
    // `cashino`.
    const Query payments = from(paycharge).select({paycharge.cashino}).where(paycharge.recpno == invoiceNumber);
    // The order decides which line stands for a charge slip paid in several payments: the one with
    // the lowest `cashino`.
    return db
        .rows(from(paychai)
                  .lookUp({ctm.ctmname}, ctm.ctmno == paychai.ctmno)
                  .where(oneOf(paychai.cashino, payments) && equalsIfGiven(paychai.ctmno, memberCode))
                  .orderBy({paychai.cashino}))
        .totalledBy({paychai.tradeno}, {});
}

} // namespace kesta
