#include "fees/payments/rules/older_payments.h"

#include "fees/payments/rules/settlement.h"
#include "fees/payments/rules/tenders.h"
#include "platform/core/text.h"
#include "platform/db/maintenance.h"
#include "schema/schema.h"

namespace kesta {

namespace {

/// As much of the amount as the room holds. Both may be negative, as on a line that grants a reduction.
Decimal partThatFits(Decimal amount, Decimal room)
{
    return room < 0 ? std::clamp(amount, room, Decimal()) : std::clamp(amount, Decimal(), room);
}

/// The ways of reading the waiver that an older slip holds in its discount, the largest first and nothing last. A save
/// waived what the lines credit beyond that credit cut down to the decimals of its till, and a batch run the sum of
/// its lines' cuts; neither kept the decimals it waived at. So each that an amount may have gives a reading, where the
/// total is what the lines credit and the discount holds the waiver, leaving of it a discount that could be typed at
/// those decimals.
std::vector<Decimal> waiverReadings(const Row& header, const std::vector<const Row*>& lines)
{
    std::vector<Decimal> readings{Decimal()};
    const int finest = paychai.tpay.decimals();
    Decimal credited;
    std::vector<Decimal> cuts(finest + 1);
    for (const Row* line : lines) {
        const Decimal applied = (*line)[paychai.tpay];
        credited += applied;
        for (int decimals = 0; decimals <= finest; ++decimals)
            cuts[decimals] += applied - dueAtTill(applied, decimals);
    }
    if (header[paycharge.totpay] != credited)
        return readings;
    const Decimal discount = header[paycharge.dispay];
    const bool fromBatch = !trimBlanks(header[paycharge.batchno]).isEmpty();
    for (int decimals = 0; decimals <= finest; ++decimals) {
        for (const Decimal waived :
             {credited - dueAtTill(credited, decimals), fromBatch ? cuts[decimals] : Decimal()}) {
            const Decimal typed = discount - waived;
            if (waived > 0 && typed >= 0 && typed.truncated(decimals) == typed)
                readings.push_back(waived);
        }
    }
    std::ranges::sort(readings, std::greater<>());
    const auto [last, end] = std::ranges::unique(readings);
    readings.erase(last, end);
    return readings;
}

/// The first reading under which the tenders, with what the till's decimals waive, settle what the lines credit; where
/// none does, the largest, so that no part of a waiver stays on as the clerk's.
Decimal waiverOf(const Row& header, const std::vector<const Row*>& lines, int decimals)
{
    Decimal credited;
    for (const Row* line : lines)
        credited += (*line)[paychai.tpay];
    const std::vector<Decimal> readings = waiverReadings(header, lines);
    const auto settles = [&](Decimal reading) {
        const Decimal handed = header[paycharge.totpay] - reading;
        return handed + tillRounding(credited, handed, decimals) == credited;
    };
    const auto settling = std::ranges::find_if(readings, settles);
    return settling != readings.end() ? *settling : readings.front();
}

} // namespace

bool holdsLedgerRecords(const QString& folder)
{
    if (!holdsContainerFiles(folder, {&mqContainer()}))
        return true;
    const Database source = containerFilesIn(folder, {&mqContainer()});
    const std::deque<StoredTable> tables = storedTables(source, mqContainer().name);
    return std::ranges::count(tables, paychaic.name(), &StoredTable::name) > 0;
}

void recordOlderPayments(Transaction& tx, int decimals)
{
    // Every charge line by slip, in line order, with what is recorded on it so far.
    std::map<QString, Rows> slips;
    for (Row& line : tx.rows(from(chargei).orderBy({chargei.tradeno, chargei.line_no}))) {
        auto [slip, added] = slips.try_emplace(line[chargei.tradeno], Rows(line.shape()));
        slip->second.add(line);
    }
    std::map<const Row*, Decimal> recorded;
    std::set<QString> reached;
    Rows records(paychaic);
    Rows paymentLines = tx.rows(from(paychai).orderBy({paychai.cashino, paychai.line_no}));
    std::map<QString, std::vector<Row*>> linesOfSlip;
    for (Row& line : paymentLines) {
        if (line[paychai.lineid].isEmpty())
            line[paychai.lineid] = freshLineId();
        linesOfSlip[line[paychai.cashino]].push_back(&line);
    }
    Rows headers = tx.rows(from(paycharge));
    for (Row& header : headers) {
        std::vector<const Row*> lines;
        for (Row* line : linesOfSlip[header[paycharge.cashino]])
            lines.push_back(line);
        header[paycharge.waived] = waiverOf(header, lines, decimals);
        for (const Row* paymentLine : lines) {
            const ChargeLineKey key = chargeKeyOf(*paymentLine);
            const auto slip = slips.find(key.tradeno);
            if (key.tradeno.isEmpty() || slip == slips.end())
                continue;
            Decimal amount = (*paymentLine)[paychai.tpay];
            for (Row& line : slip->second) {
                if (amount.isZero())
                    break;
                if (keyOfChargeLine(line) != key)
                    continue;
                const Decimal share = partThatFits(amount, line[chargei.payamo] - recorded[&line]);
                if (share.isZero())
                    continue;
                amount -= share;
                recorded[&line] += share;
                if (line[chargei.lineid].isEmpty())
                    line[chargei.lineid] = freshLineId();
                reached.insert(key.tradeno);
                Row& record = records.add();
                record[paychaic.cashino] = header[paycharge.cashino];
                record[paychaic.payline] = (*paymentLine)[paychai.lineid];
                record[paychaic.tradeno] = key.tradeno;
                record[paychaic.chargeline] = line[chargei.lineid];
                record[paychaic.amount] = share;
            }
        }
    }
    tx.save(headers);
    tx.save(paymentLines);
    for (const QString& number : reached)
        tx.save(slips.at(number));
    tx.save(records);
}

} // namespace kesta
