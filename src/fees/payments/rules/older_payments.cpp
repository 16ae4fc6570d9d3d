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

namespace {

/// One charge line of a slip being replayed, with what is placed on it so far.
struct PlacedLine {
    Row* row;
    ChargeLineKey key;
    Decimal paid;
    /// What it carried from keys it had before, as far as it is paid: any payment of its slip may have put it there.
    Decimal carried;
    Decimal placed;
    /// What payment lines of other keys than the line's placed on it, all within what it carried.
    Decimal placedByOthers;
};

/// One payment line that names the slip, with the money that it paid.
struct Payer {
    const Row* row;
    ChargeLineKey key;
    Decimal amount;
};

/// Of two amounts of one sign the one nearer nothing; nothing where their signs differ.
Decimal nearer(Decimal a, Decimal b)
{
    if ((a < 0) != (b < 0) || a.isZero() || b.isZero())
        return {};
    return a.abs() < b.abs() ? a : b;
}

/// What of a payment line's money one charge line has room for: on a line of its key all that the line is paid and
/// not yet placed; on another line no more than that of what the line carried.
Decimal roomFor(const Payer& payer, const PlacedLine& line)
{
    const Decimal room = line.paid - line.placed;
    return payer.key == line.key ? room : nearer(room, line.carried - line.placedByOthers);
}

/// What each payment line of a slip puts on each of its charge lines: `share[payer][line]`.
using Placing = std::vector<std::vector<Decimal>>;

/// How a placing ranks, the better first: the most money placed (all of it, where the payment lines' money and the
/// lines' paid amounts add up), the most on lines of the payment line's own key, the fewest records, and then the
/// money that the lines carried given to the lowest payment numbers first.
struct PlacingRank {
    Decimal placed;
    Decimal onOwnKeys;
    int records = 0;
    std::vector<Decimal> carriedByPayer;

    bool betterThan(const PlacingRank& other) const
    {
        if (placed != other.placed)
            return placed > other.placed;
        if (onOwnKeys != other.onOwnKeys)
            return onOwnKeys > other.onOwnKeys;
        if (records != other.records)
            return records < other.records;
        return carriedByPayer > other.carriedByPayer;
    }
};

PlacingRank rankOf(const Placing& placing, const std::vector<Payer>& payers, const std::vector<PlacedLine>& lines)
{
    PlacingRank rank{.carriedByPayer = std::vector<Decimal>(payers.size())};
    for (size_t l = 0; l < lines.size(); ++l) {
        // Money of other keys can only be what the line carried; the rest of that goes to its own key's payment
        // lines, the lowest numbers first.
        Decimal carriedLeft = lines[l].carried.abs();
        for (size_t p = 0; p < payers.size(); ++p) {
            const Decimal share = placing[p][l].abs();
            if (share.isZero())
                continue;
            rank.placed += share;
            ++rank.records;
            if (payers[p].key == lines[l].key) {
                rank.onOwnKeys += share;
            } else {
                rank.carriedByPayer[p] += share;
                carriedLeft -= share;
            }
        }
        for (size_t p = 0; p < payers.size() && carriedLeft > 0; ++p) {
            const Decimal share =
                payers[p].key == lines[l].key ? std::min(placing[p][l].abs(), carriedLeft) : Decimal();
            rank.carriedByPayer[p] += share;
            carriedLeft -= share;
        }
    }
    return rank;
}

/// Puts a share of a payment line on a charge line, or takes it off with a negative share.
void place(Placing& placing, size_t p, const std::vector<Payer>& payers, std::vector<PlacedLine>& lines, size_t l,
           Decimal share)
{
    placing[p][l] += share;
    lines[l].placed += share;
    if (payers[p].key != lines[l].key)
        lines[l].placedByOthers += share;
}

/// The whole search over the placings in which the payment lines, by payment number, each fill the lines that it
/// reaches in some order, each taking all that it has room for, until its money is placed or no line has room left.
class PlacingSearch {
public:
    /// Past this many steps, each a line filled or a placing reached, a slip's placings are not searched whole.
    static constexpr int mostSteps = 50000;

    PlacingSearch(const std::vector<Payer>& payers, std::vector<PlacedLine>& lines)
        : payers_(payers), lines_(lines), placing_(payers.size(), std::vector<Decimal>(lines.size()))
    {
    }

    /// The best placing by its rank, the first found of equal ones; none where the steps ran out.
    std::optional<Placing> best()
    {
        if (!payers_.empty())
            fill(0, payers_.front().amount, 0);
        if (steps_ > mostSteps)
            return std::nullopt;
        return best_;
    }

private:
    void next(size_t p)
    {
        if (p + 1 < payers_.size()) {
            fill(p + 1, payers_[p + 1].amount, 0);
            return;
        }
        if (++steps_ > mostSteps)
            return;
        PlacingRank rank = rankOf(placing_, payers_, lines_);
        if (!best_ || rank.betterThan(bestRank_)) {
            best_ = placing_;
            bestRank_ = std::move(rank);
        }
    }

    /// Places what is left of payment line `p`: on one line that takes all of it, or whole on a line from `first` on
    /// that has less room, so that each set of lines filled whole is tried once.
    void fill(size_t p, Decimal left, size_t first)
    {
        if (++steps_ > mostSteps)
            return;
        if (left.isZero()) {
            next(p);
            return;
        }
        bool reaches = false;
        for (size_t l = 0; l < lines_.size(); ++l) {
            if (!placing_[p][l].isZero())
                continue;
            const Decimal share = partThatFits(left, roomFor(payers_[p], lines_[l]));
            if (share.isZero())
                continue;
            reaches = true;
            if (share != left && l < first)
                continue;
            place(placing_, p, payers_, lines_, l, share);
            if (share == left)
                next(p);
            else
                fill(p, left - share, l + 1);
            place(placing_, p, payers_, lines_, l, -share);
            if (steps_ > mostSteps)
                return;
        }
        if (!reaches)
            next(p);
    }

    const std::vector<Payer>& payers_;
    std::vector<PlacedLine>& lines_;
    Placing placing_;
    std::optional<Placing> best_;
    PlacingRank bestRank_;
    int steps_ = 0;
};

/// The greedy placing for a slip whose placings are not searched whole: first each payment line, by payment number,
/// fills what the lines of its key are paid beyond what they carried, in line order; then each places what it has
/// left where there is room, what the lines carried included, in line order.
Placing greedyPlacing(const std::vector<Payer>& payers, std::vector<PlacedLine>& lines)
{
    Placing placing(payers.size(), std::vector<Decimal>(lines.size()));
    std::vector<Decimal> left;
    for (const Payer& payer : payers)
        left.push_back(payer.amount);
    for (size_t p = 0; p < payers.size(); ++p) {
        for (size_t l = 0; l < lines.size() && !left[p].isZero(); ++l) {
            if (payers[p].key != lines[l].key)
                continue;
            const Decimal share = partThatFits(left[p], lines[l].paid - lines[l].carried - lines[l].placed);
            place(placing, p, payers, lines, l, share);
            left[p] -= share;
        }
    }
    for (size_t p = 0; p < payers.size(); ++p) {
        for (size_t l = 0; l < lines.size() && !left[p].isZero(); ++l) {
            const Decimal share = partThatFits(left[p], roomFor(payers[p], lines[l]));
            place(placing, p, payers, lines, l, share);
            left[p] -= share;
        }
    }
    return placing;
}

/// Writes the records of the replay as it goes, giving each charge line reached its identity.
class RecordWriter {
public:
    explicit RecordWriter(Rows& records) : records_(records) {}

    void record(const Row& paymentLine, Row& line, Decimal share)
    {
        if (line[chargei.lineid].isEmpty())
            line[chargei.lineid] = freshLineId();
        Row& record = records_.add();
        record[paychaic.cashino] = paymentLine[paychai.cashino];
        record[paychaic.payline] = paymentLine[paychai.lineid];
        record[paychaic.tradeno] = line[chargei.tradeno];
        record[paychaic.chargeline] = line[chargei.lineid];
        record[paychaic.amount] = share;
        reached_.insert(line[chargei.tradeno]);
    }
    /// The slips that a record was written on.
    const std::set<QString>& reached() const { return reached_; }

private:
    Rows& records_;
    std::set<QString> reached_;
};

/// The replay of a slip none of whose lines carried money: each payment line, in stored order, fills the lines of its
/// key in line order, as the rules of its time did.
void replayByKey(Rows& slip, const std::vector<const Row*>& paymentLines, RecordWriter& writer)
{
    std::map<const Row*, Decimal> recorded;
    for (const Row* paymentLine : paymentLines) {
        const ChargeLineKey key = chargeKeyOf(*paymentLine);
        Decimal amount = (*paymentLine)[paychai.tpay];
        for (Row& line : slip) {
            if (amount.isZero())
                break;
            if (keyOfChargeLine(line) != key)
                continue;
            const Decimal share = partThatFits(amount, line[chargei.payamo] - recorded[&line]);
            if (share.isZero())
                continue;
            amount -= share;
            recorded[&line] += share;
            writer.record(*paymentLine, line, share);
        }
    }
}

/// The replay of a slip some of whose lines carried what they were paid from keys they had before.
void replayCarried(Rows& slip, std::vector<const Row*> paymentLines, RecordWriter& writer)
{
    std::ranges::sort(paymentLines, [](const Row* a, const Row* b) {
        return std::tuple(QString((*a)[paychai.cashino]), (*a)[paychai.line_no].toInt()) <
               std::tuple(QString((*b)[paychai.cashino]), (*b)[paychai.line_no].toInt());
    });
    std::vector<Payer> payers;
    for (const Row* paymentLine : paymentLines) {
        if (!(*paymentLine)[paychai.tpay].isZero())
            payers.push_back({paymentLine, chargeKeyOf(*paymentLine), (*paymentLine)[paychai.tpay]});
    }
    std::vector<PlacedLine> lines;
    for (Row& line : slip) {
        const Decimal paid = line[chargei.payamo];
        lines.push_back({&line, keyOfChargeLine(line), paid, partThatFits(line[chargei.carried], paid), {}, {}});
    }
    std::optional<Placing> placing;
    if (payers.size() <= mostPaymentLinesPlacedWhole)
        placing = PlacingSearch(payers, lines).best();
    if (!placing)
        placing = greedyPlacing(payers, lines);
    for (size_t p = 0; p < payers.size(); ++p) {
        for (size_t l = 0; l < lines.size(); ++l) {
            if (!(*placing)[p][l].isZero())
                writer.record(*payers[p].row, *lines[l].row, (*placing)[p][l]);
        }
    }
}

} // namespace

void recordOlderPayments(Transaction& tx, int decimals)
{
    // Every charge line by slip, in line order.
    std::map<QString, Rows> slips;
    for (Row& line : tx.rows(from(chargei).orderBy({chargei.tradeno, chargei.line_no}))) {
        auto [slip, added] = slips.try_emplace(line[chargei.tradeno], Rows(line.shape()));
        slip->second.add(line);
    }
    Rows paymentLines = tx.rows(from(paychai).orderBy({paychai.cashino, paychai.line_no}));
    std::map<QString, std::vector<Row*>> linesOfPayment;
    for (Row& line : paymentLines) {
        if (line[paychai.lineid].isEmpty())
            line[paychai.lineid] = freshLineId();
        linesOfPayment[line[paychai.cashino]].push_back(&line);
    }
    // The payment lines that name each slip, in the order the payments were stored.
    std::map<QString, std::vector<const Row*>> linesOfSlip;
    Rows headers = tx.rows(from(paycharge));
    for (Row& header : headers) {
        std::vector<const Row*> lines;
        for (Row* line : linesOfPayment[header[paycharge.cashino]])
            lines.push_back(line);
        header[paycharge.waived] = waiverOf(header, lines, decimals);
        for (const Row* line : lines) {
            const QString slip = chargeKeyOf(*line).tradeno;
            if (!slip.isEmpty() && slips.contains(slip))
                linesOfSlip[slip].push_back(line);
        }
    }
    Rows records(paychaic);
    RecordWriter writer(records);
    for (auto& [number, lines] : linesOfSlip) {
        Rows& slip = slips.at(number);
        const bool carries = std::ranges::any_of(slip, [](const Row& line) { return !line[chargei.carried].isZero(); });
        if (carries)
            replayCarried(slip, lines, writer);
        else
            replayByKey(slip, lines, writer);
    }
    tx.save(headers);
    tx.save(paymentLines);
    for (const QString& number : writer.reached())
        tx.save(slips.at(number));
    tx.save(records);
}

} // namespace kesta
