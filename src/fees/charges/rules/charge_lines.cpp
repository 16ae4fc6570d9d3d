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

Verdict checkPaidLinesKept(const Reader& db, const QString& slipNumber, const Rows& wanted)
{
    const Rows paid = db.rows(
        from(chargei).where(chargei.tradeno == slipNumber && chargei.payamo != Decimal()).orderBy({chargei.line_no}));
    for (const Row& line : paid) {
        const auto same = std::ranges::find_if(
            wanted, [&](const Row& kept) { return kept.value(chargei.pkno) == line.value(chargei.pkno); });
        const bool keyed = same != wanted.end() &&
                           (!same->has(chargei.itemno) || same->value(chargei.itemno) == line.value(chargei.itemno)) &&
                           (!same->has(chargei.exdate) || same->value(chargei.exdate) == line.value(chargei.exdate));
        if (!keyed)
            return Refusal{
                QString("S 收費單 %1 第 %2 項已有繳款 %3，不可刪除，也不可更改科目或日期")
                    .arg(slipNumber, line.value(chargei.line_no).toString(), line[chargei.payamo].toString())};
    }
    return {};
}

} // namespace kesta
