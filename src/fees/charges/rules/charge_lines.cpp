#include "fees/charges/rules/charge_lines.h"

namespace kesta {

const NumberColumn openBalance{"balance", 14, 2};

namespace {

Rows withBalances(const Reader& db, const Condition& where, Order order)
{
    Rows lines = db.rows(from(chargei)
                             .lookUp({costi.itemname}, costi.itemno == chargei.itemno)
                             .with({openBalance})
                             .where(where)
                             .orderBy(std::move(order)));
    for (Row& line : lines)
        line[openBalance] = balanceOfChargeLine(line);
    return lines;
}

} // namespace

Condition ChargeLineKey::matches() const
{
    return chargei.tradeno == tradeno && chargei.itemno == itemno && chargei.exdate == exdate;
}

ChargeLineKey keyOfChargeLine(const Row& line)
{
    return {line[chargei.tradeno], line[chargei.itemno], line[chargei.exdate]};
}

Decimal balanceOfChargeLine(const Row& line)
{
    return line[chargei.amount] - line[chargei.payamo];
}

void closeOnlyIfPaid(Row& line)
{
    line[chargei.clsmark] = balanceOfChargeLine(line).isZero() ? ChargeLineState::Closed : ChargeLineState::Open;
}

void forgetPayments(Row& line)
{
    line[chargei.payamo] = 0;
    line[chargei.clsmark] = ChargeLineState::Open;
    line[chargei.clsnote].clear();
    line[chargei.actdate] = Date();
    line[chargei.recpno].clear();
}

Condition chargeLineNotClosed()
{
    return chargei.clsmark != ChargeLineState::Closed;
}

Condition chargeLineNotFullyPaid()
{
    return chargei.payamo < chargei.amount;
}

Condition chargeLineOpen()
{
    return chargeLineNotClosed() && chargeLineNotFullyPaid();
}

Rows openChargesOfMember(const Reader& db, const QString& memberCode, const Condition& which)
{
    return withBalances(db, chargei.ctmno == memberCode && which, {chargei.exdate, chargei.tradeno, chargei.line_no});
}

Rows openChargesOfSlip(const Reader& db, const QString& slipNumber, const Condition& which)
{
    return withBalances(db, chargei.tradeno == slipNumber && which, {chargei.line_no});
}

Rows chargeLinesAt(const Reader& db, const ChargeLineKey& key)
{
    return withBalances(db, key.matches(), {chargei.line_no});
}

} // namespace kesta
