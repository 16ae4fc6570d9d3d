/*
 * Works out a payment header's total, change, rounding waiver and cheque date in the row that the
 * caller passes, and deals one sum over many lines. Whatever alters a tender ends with
 * `addUpTenders`, because `totpay` is derived and would otherwise lag behind. Nothing is stored
 * here: `allocpay` only reads balances, through a ledger.
 */
#include "fees/payments/rules/tenders.h"

#include "fees/payments/rules/settlement.h"

namespace kesta {

void addUpTenders(Row& header)
{
    header[paycharge.totpay] = header[paycharge.cashpay] + header[paycharge.checkpay] + header[paycharge.dispay] +
                               header[paycharge.backpay] + header[paycharge.crdpay];
}

Decimal changeFor(Decimal paid, Decimal due)
{
    return std::max(paid - due, Decimal());
}

Outcome<Decimal> giveChangeFromCash(Row& header, Decimal due)
{
    addUpTenders(header);
    const Decimal change = changeFor(header[paycharge.totpay], due);
    // Cash 500 and card 700 against 1000 give 200 back and leave cash 300; with cash 100 this
    // refuses, the tenders untouched.
    if (change > header[paycharge.cashpay])
        return Refusal{"S 找零金額不可大於現金,請檢查收款金額"};
    header[paycharge.cashpay] -= change;
    addUpTenders(header);
    return change;
}

Decimal dueAtTill(Decimal due, int decimals)
{
    return due > Decimal() ? due.truncated(decimals) : due;
}

Decimal tillRounding(Decimal credited, Decimal handed, int decimals)
{
    // At 0 decimals, 100.5 credited and 100 handed waives 0.5, while 99 handed waives nothing.
    return handed != credited && handed == dueAtTill(credited, decimals) ? credited - handed : Decimal();
}

Decimal waiveTillRounding(Row& header, Decimal credited, int decimals)
{
    addUpTenders(header);
    const Decimal waived = tillRounding(credited, header[paycharge.totpay], decimals);
    // Added to the clerk's own discount, not put in its place. A second call finds `totpay` equal
    // to the credit and waives nothing.
    header[paycharge.dispay] += waived;
    header[paycharge.waived] += waived;
    addUpTenders(header);
    return waived;
}

void takeBackWaiver(Row& header)
{
    header[paycharge.dispay] -= header[paycharge.waived];
    header[paycharge.waived] = 0;
    addUpTenders(header);
}

void estimateClearingDate(Row& header)
{
    header[paycharge.pcashdate] = header[paycharge.cashdate].addDays(header[paycharge.cashday].toInt());
}

Decimal roundedSum(const Rows& lines, const NumberColumn& column, int decimals)
{
    Decimal sum;
    for (const Row& line : lines)
        sum += line[column].rounded(decimals);
    return sum;
}

Decimal spreadTotal(Decimal total, Rows& lines, const NumberColumn& applied,
                    const std::function<Decimal(const Row&)>& balanceOf)
{
    // A total below nothing, from a member who is owed, goes to the lines that grant reductions as much as each has
    // open, as a total above nothing goes to the lines that charge: no line is credited past its balance either way.
    const bool owed = total < 0;
    for (Row& line : lines) {
        // A total of -50 over balances of -30 and -40 applies -30, then -20.
        line[applied] = owed ? std::max(total, balanceOf(line)) : std::min(total, balanceOf(line));
        total -= line[applied];
        if (owed ? total >= 0 : total <= 0)
            break;
    }
    return total;
}

Decimal allocpay(const Reader& db, Decimal total, Rows& paymentLines)
{
    ChargeLedger ledger(db);
    ledger.readAhead(paymentLines);
    return spreadTotal(total, paymentLines, paychai.tpay, [&](const Row& line) { return ledger.balanceOf(line); });
}

} // namespace kesta
