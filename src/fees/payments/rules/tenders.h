#pragma once

// The money that is handed over, and how it is spread over what is owed.

#include "platform/db/database.h"

namespace kesta {

/// Sets `totpay` of a payment slip's header: cash, cheque, discount, refund offset and card together.
void addUpTenders(Row& header);

/// What a till hands back: nothing when too little was paid.
Decimal changeFor(Decimal paid, Decimal due);
/// A till's change: what all the tenders together pass the amount due by. It comes out of the cash, which must cover
/// it: cuts `cashpay` by the change, adds up the tenders and returns the change.
Outcome<Decimal> giveChangeFromCash(Row& header, Decimal due);

/// What a till that takes amounts in `decimals` asks for an amount due: a due finer than them is cut down to them,
/// so that the till never takes more than the lines credit. A negative due, paid back, is asked as it stands.
Decimal dueAtTill(Decimal due, int decimals);
/// The part of what the lines credit that the till could not take: what they credit beyond the tenders, where the
/// tenders are just that credit cut down to the till's decimals; else nothing.
Decimal tillRounding(Decimal credited, Decimal handed, int decimals);
/// Waives that part as the payment's discount (`dispay`), noting it in `waived`, and adds up the tenders, so that
/// `totpay` is what the lines credit. Returns what was waived.
Decimal waiveTillRounding(Row& header, Decimal credited, int decimals);
/// Takes the waiver that the slip stored, or that its last spread noted, off its discount, which leaves there what the
/// clerk gave, and adds up the tenders.
void takeBackWaiver(Row& header);
/// The source of the payments that the console's charge-line payment writes, whose waiver is in the decimals of its
/// amounts.
inline constexpr const char* deskPaymentSource = "前檯繳費";

/// The cheque of the header is expected to clear `cashday` days after it may be cashed.
void estimateClearingDate(Row& header);

/// Each value is rounded before it is added, as in every total of a payment slip.
Decimal roundedSum(const Rows& lines, const NumberColumn& column, int decimals);

/// Spreads a total into the column `applied`, first come first served: each line takes as much of the rest as it has
/// open. The lines after the one that uses it up keep their amounts. Returns what no line took.
Decimal spreadTotal(Decimal total, Rows& lines, const NumberColumn& applied,
                    const std::function<Decimal(const Row&)>& balanceOf);
/// The same over payment lines, by what their charge lines have open now.
Decimal allocpay(const Reader& db, Decimal total, Rows& paymentLines);

} // namespace kesta
