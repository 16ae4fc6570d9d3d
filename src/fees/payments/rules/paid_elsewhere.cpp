#include "fees/payments/rules/paid_elsewhere.h"

#include <set>

namespace kesta {

const NumberColumn chargeLineRead{"lineread", 18};
const NumberColumn balanceRead{"openread", 14, 2};
const NumberColumn closedRead{"closedread", 1};

namespace {

void giveReadings(Rows& paymentLines)
{
    paymentLines.addColumns({chargeLineRead, balanceRead, closedRead});
}

bool hasReading(const Row& line)
{
    return line.has(chargeLineRead) && !line[chargeLineRead].isZero();
}

void noteReading(Row& line, const Row* chargeLine)
{
    line[chargeLineRead] = chargeLine ? chargeLine->id() : RowId(0);
    line[balanceRead] = chargeLine ? balanceOfChargeLine(*chargeLine) : Decimal();
    line[closedRead] = chargeLine && chargeLine->has(chargei.clsmark) ? (*chargeLine)[chargei.clsmark] : Decimal();
}

/// Whether another desk has paid the line, taken a payment back, changed what it charges or closed it since it was
/// read. A line credited past its amount already has a balance below nothing, which a payment may bring either way; a
/// closed one sends a payment on to the other lines of its key.
bool changedSince(const Row& chargeLine, const Row& paymentLine)
{
    return balanceOfChargeLine(chargeLine) != paymentLine[balanceRead] ||
           chargeLine[chargei.clsmark] != paymentLine[closedRead];
}

} // namespace

CreditedPast creditedPast(const std::vector<const Row*>& chargeLines)
{
    const auto past = [](Decimal paid, Decimal charged) {
        const Decimal high = std::max(charged, Decimal());
        const Decimal low = std::min(charged, Decimal());
        return paid > high ? paid - high : paid < low ? low - paid : Decimal();
    };
    CreditedPast credited;
    Decimal charged[2], paid[2];
    for (const Row* line : chargeLines) {
        const Decimal amount = (*line)[chargei.amount];
        credited.byLine += past((*line)[chargei.payamo], amount);
        const bool reduction = amount < Decimal();
        charged[reduction] += amount;
        paid[reduction] += (*line)[chargei.payamo];
    }
    credited.byKey = past(paid[0], charged[0]) + past(paid[1], charged[1]);
    return credited;
}

void takeReading(Rows& paymentLines, Row& line, const Row& chargeLine)
{
    giveReadings(paymentLines);
    if (hasReading(chargeLine)) {
        line[chargeLineRead] = chargeLine[chargeLineRead];
        line[balanceRead] = chargeLine[balanceRead];
        line[closedRead] = chargeLine[closedRead];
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
        // A line read that has gone from the key since, deleted or given another fee item or due date, has changed
        // too: what the desk read of it is on none of the lines that the payment now reaches.
        const std::vector<const Row*> lines = ledger.linesOfKey(line);
        const auto read = std::ranges::find(lines, line[chargeLineRead].toInt64(), &Row::id);
        if (read != lines.end() && !changedSince(**read, line))
            continue;
        watchedKeys.insert(chargeKeyOf(line));
        watched_.push_back({line, creditedPast(lines)});
    }
}

Verdict PaidElsewhere::verdict(ChargeLedger& ledger) const
{
    for (const auto& [line, before] : watched_) {
        if (creditedPast(ledger.linesOfKey(line)).beyond(before)) {
            const ChargeLineKey key = chargeKeyOf(line);
            return Refusal{QString("S 收費單 %1 的科目 %2 已於其他工作站繳款,請重新查詢").arg(key.tradeno, key.itemno)};
        }
    }
    return {};
}

} // namespace kesta
