#include "fees/payments/rules/paid_elsewhere.h"

#include <set>

namespace kesta {

const NumberColumn chargeLineRead{"lineread", 18};
const NumberColumn balanceRead{"openread", 14, 2};

namespace {

void giveReadings(Rows& paymentLines)
{
    paymentLines.addColumns({chargeLineRead, balanceRead});
}

bool hasReading(const Row& line)
{
    return line.has(chargeLineRead) && !line[chargeLineRead].isZero();
}

void noteReading(Row& line, const Row* chargeLine)
{
    line[chargeLineRead] = chargeLine ? chargeLine->id() : RowId(0);
    line[balanceRead] = chargeLine ? balanceOfChargeLine(*chargeLine) : Decimal();
}

/// How far the paid amount lies outside what the line charges: above its amount, or below nothing.
Decimal creditedPast(const Row& chargeLine)
{
    const Decimal amount = chargeLine[chargei.amount];
    const Decimal paid = chargeLine[chargei.payamo];
    const Decimal high = std::max(amount, Decimal());
    const Decimal low = std::min(amount, Decimal());
    return paid > high ? paid - high : paid < low ? low - paid : Decimal();
}

Decimal creditedPast(const std::vector<const Row*>& chargeLines)
{
    Decimal past;
    for (const Row* line : chargeLines)
        past += creditedPast(*line);
    return past;
}

/// Whether another desk has paid the line, taken a payment back or changed what it charges since it was read. A line
/// credited past its amount already has a balance below nothing, which a payment may bring either way.
bool changedSince(const Row& chargeLine, Decimal read)
{
    return balanceOfChargeLine(chargeLine) != read;
}

} // namespace

void takeReading(Rows& paymentLines, Row& line, const Row& chargeLine)
{
    giveReadings(paymentLines);
    if (hasReading(chargeLine)) {
        line[chargeLineRead] = chargeLine[chargeLineRead];
        line[balanceRead] = chargeLine[balanceRead];
    } else {
        const bool hasAmounts = chargeLine.has(chargei.amount) && chargeLine.has(chargei.payamo);
        noteReading(line, hasAmounts ? &chargeLine : nullptr);
    }
}

void readBalanceAgain(const Reader& db, Rows& paymentLines, Row& line)
{
    giveReadings(paymentLines);
    ChargeLedger ledger(db);
    noteReading(line, ledger.chargeLineOf(line));
}

void readBalancesAgain(const Reader& db, Rows& paymentLines)
{
    giveReadings(paymentLines);
    ChargeLedger ledger(db);
    ledger.readAhead(paymentLines);
    for (Row& line : paymentLines)
        noteReading(line, ledger.chargeLineOf(line));
}

void readMissingBalances(const Reader& db, Rows& paymentLines)
{
    giveReadings(paymentLines);
    ChargeLedger ledger(db);
    for (Row& line : paymentLines) {
        if (!hasReading(line))
            noteReading(line, ledger.chargeLineOf(line));
    }
}

void PaidElsewhere::watch(ChargeLedger& ledger, const Rows& paymentLines)
{
    std::set<ChargeLineKey> watchedKeys;
    for (const Watched& watched : watched_)
        watchedKeys.insert(chargeKeyOf(watched.paymentLine));
    for (const Row& line : paymentLines) {
        if (!hasReading(line) || watchedKeys.contains(chargeKeyOf(line)))
            continue;
        const std::vector<const Row*> lines = ledger.linesOfKey(line);
        const auto read = std::ranges::find(lines, line[chargeLineRead].toInt64(), &Row::id);
        if (read == lines.end() || !changedSince(**read, line[balanceRead]))
            continue;
        watchedKeys.insert(chargeKeyOf(line));
        watched_.push_back({line, creditedPast(lines)});
    }
}

Verdict PaidElsewhere::verdict(ChargeLedger& ledger) const
{
    for (const auto& [line, before] : watched_) {
        if (creditedPast(ledger.linesOfKey(line)) > before) {
            const ChargeLineKey key = chargeKeyOf(line);
            return Refusal{QString("S 收費單 %1 的科目 %2 已於其他工作站繳款,請重新查詢").arg(key.tradeno, key.itemno)};
        }
    }
    return {};
}

} // namespace kesta
