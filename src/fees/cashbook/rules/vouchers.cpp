/*
 * Stores, totals and deletes vouchers, each a header in cash with its lines in cashi, inside the
 * caller's transaction.
 */
#include "fees/cashbook/rules/vouchers.h"

#include "platform/core/text.h"
#include "schema/mq/payments.h"

namespace kesta {

void writeVoucher(Transaction& tx, const Row& header, Rows lines)
{
    // The old voucher goes first, or its lines would remain beside the new ones.
    deleteVoucher(tx, header[cash.tradeno]);
    writeNewVoucher(tx, header, std::move(lines));
}

void writeNewVoucher(Transaction& tx, const Row& header, Rows lines)
{
    tx.insert(header);
    for (Row& line : lines) {
        line[cashi.tradeno] = header[cash.tradeno];
        line[cashi.datadate] = header[cash.datadate];
        tx.insert(line);
    }
}

void totalVoucher(Row& header, const Rows& lines)
{
    header[cash.tpricea] = lines.sum(cashi.tpricea);
    header[cash.tpriceb] = lines.sum(cashi.tpriceb);
}

void deleteVoucher(Transaction& tx, const QString& number)
{
    // writeVoucher passes here too, so with a blank number it removes nothing and just inserts.
    if (isBlank(number))
        return;
    tx.remove(cashi, cashi.tradeno == number);
    tx.remove(cash, cash.tradeno == number);
}

} // namespace kesta
