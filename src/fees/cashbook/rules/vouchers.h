#pragma once

#include "platform/db/database.h"

namespace kesta {

/// Stores the header of `cash` and the lines of `cashi`, in place of any voucher of that number. The lines are stamped
/// with the header's number and date; the totals stay as given, since a posted total may differ from its lines.
void writeVoucher(Transaction& tx, const Row& header, Rows lines);
/// The same for a number that no voucher can hold yet, one just taken in the same transaction.
void writeNewVoucher(Transaction& tx, const Row& header, Rows lines);

/// Sets the header's two totals to the sums of the lines.
void totalVoucher(Row& header, const Rows& lines);

/// Deletes every header and line of that number. A blank number names no voucher.
void deleteVoucher(Transaction& tx, const QString& number);

} // namespace kesta
