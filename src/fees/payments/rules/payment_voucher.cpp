/*
 * Turns a payment slip into a cash book voucher: one cash row from the slip's header and one cashi
 * row per paychai line, handed over in the caller's transaction. postcash does not look at the
 * settings itself, so whether posting is on is for its caller to ask through postsPayments.
 */
#include "fees/payments/rules/payment_voucher.h"

#include "fees/cashbook/rules/vouchers.h"
#include "framework/library/numbering.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

Rows voucherLines(const Document& slip)
{
    const Row& header = slip.header;
    Rows lines(cashi);
    for (const Row& paid : slip[paychai]) {
        Row& line = lines.add();
        line[cashi.line_no] = paid[paychai.line_no];
        line[cashi.itemno] = paid[paychai.itemno];
        line[cashi.rem] = paid[paychai.clsnote];
        line[cashi.tpricea] = paid[paychai.tpay];
        line[cashi.ctmno] = header[paycharge.ctmno];
        // Matched by amount alone: with a checkpay of 500, a line paying 500 takes the check
        // columns and one paying 300 leaves them unset.
        if (paid[paychai.tpay] == header[paycharge.checkpay]) {
            line[cashi.checkno] = header[paycharge.checkno];
            line[cashi.cashdate] = header[paycharge.cashdate];
            line[cashi.paybank] = header[paycharge.paybank];
            line[cashi.amount] = header[paycharge.checkpay];
        }
    }
    return lines;
}

} // namespace

bool postsPayments(const Settings& settings)
{
    return settings[setting::cashBookModule] && settings[setting::paymentWritesVoucher];
}

Verdict checkVoucherNumbering(const Site& site)
{
    if (postsPayments(site.settings()) && !isAutomatic(site, numbering::cashVoucher()))
        return Refusal{"S 欲拋轉收支單，請先設定為流水號"};
    return {};
}

Verdict postcash(Transaction& tx, const Site& site, Document& slip)
{
    Row& header = slip.header;
    // Taken before cashno is filled below, since afterwards a new voucher could no longer be told
    // from a rewritten one.
    const bool numbered = header[paycharge.cashno].isEmpty();
    if (numbered) {
        const auto number = takeNumber(tx, site, numbering::cashVoucher(), header[paycharge.datadate]);
        // A refusal leaves here with cashno still empty and no voucher written.
        if (number.refused())
            return number.refusal();
        header[paycharge.cashno] = *number;
    }
    Row voucher(cash);
    voucher[cash.tradeno] = header[paycharge.cashno];
    voucher[cash.datadate] = header[paycharge.datadate];
    // The header's own total, not a sum of the lines, so totpay must be up to date by now.
    voucher[cash.tpricea] = header[paycharge.totpay];
    if (numbered)
        writeNewVoucher(tx, voucher, voucherLines(slip));
    else
        writeVoucher(tx, voucher, voucherLines(slip));
    return {};
}

} // namespace kesta
