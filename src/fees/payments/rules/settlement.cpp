#include "fees/payments/rules/settlement.h"

#include "platform/core/text.h"

namespace kesta {

const NumberColumn ownChargeLine{"owncharge", 18};

namespace {

constexpr int slipsPerQuery = 500;

using ChargeLines = std::vector<Row*>;

bool isClosed(const Row* line)
{
    return (*line)[chargei.clsmark] == ChargeLineState::Closed;
}

/// Closed with some of what it charges, or of the reduction it grants, still open; not a line paid past its amount,
/// as one whose amount was lowered below what it was paid.
bool isClosedByHand(const Row* line)
{
    const Decimal amount = (*line)[chargei.amount], paid = (*line)[chargei.payamo];
    return isClosed(line) && (amount < 0 ? paid > amount : paid < amount);
}

bool isTicked(const Row& paymentLine)
{
    return paymentLine[paychai.clsmark] == ChargeLineState::Closed;
}

Row* ownAmong(const ChargeLines& lines, const Row& paymentLine)
{
    const RowId id = paymentLine.has(ownChargeLine) ? paymentLine[ownChargeLine].toInt64() : 0;
    const auto own = std::ranges::find(lines, id, &Row::id);
    return own == lines.end() ? nullptr : *own;
}

/// As much of the amount as the room holds. Both may be negative, as on a line that grants a reduction.
Decimal partThatFits(Decimal amount, Decimal room)
{
    return room < 0 ? std::clamp(amount, room, Decimal()) : std::clamp(amount, Decimal(), room);
}

/// What the payments of the line's key have paid on it, which is all that they can take back.
Decimal paidOn(const Row& line)
{
    return paidUnderItsKey(line);
}

struct Share {
    Row* line;
    Decimal amount;
};

enum class Rest {
    OnLast,  ///< the last line takes what the others leave
    NotDealt ///< what no line has room for is dealt nowhere
};

/// Deals the amount out in the lines' order, on each as much as its room holds. An amount of 0 reaches the first line.
std::vector<Share> deal(Decimal amount, const ChargeLines& lines, Decimal (*roomOn)(const Row&), Rest rest)
{
    const bool nothing = amount.isZero();
    std::vector<Share> shares;
    for (Row* line : lines) {
        const bool takesRest = rest == Rest::OnLast && line == lines.back();
        const Decimal share = takesRest ? amount : partThatFits(amount, roomOn(*line));
        if (!share.isZero())
            shares.push_back({line, share});
        amount -= share;
    }
    if (nothing)
        shares.push_back({lines.front(), 0});
    return shares;
}

/// A line that pays nothing, and closes nothing, has no money to spread: applied and taken back, it reaches the first
/// charge line of its key, whatever the others hold by then.
bool reachesFirstOfKey(const Row& paymentLine)
{
    return paymentLine[paychai.tpay].isZero() && !isTicked(paymentLine);
}

void leaveMarks(Row& line, const Row& paymentLine, const SettlementMarks& marks)
{
    using enum SettlementMarks::Closing;
    if (marks.closing == AsTicked || (marks.closing == WhenPaid && !isClosed(&line)))
        closeOnlyIfPaid(line);
    if (marks.note)
        line[chargei.clsnote] = paymentLine[paychai.clsnote];
    if (marks.date)
        line[chargei.actdate] = paymentLine[paychai.datadate];
}

} // namespace

ChargeLineKey chargeKeyOf(const Row& paymentLine)
{
    return {trimBlanks(paymentLine[paychai.tradeno]), trimBlanks(paymentLine[paychai.itemno]),
            paymentLine[paychai.exdate]};
}

void ChargeLedger::readAhead(const QStringList& slipNumbers)
{
    const Query all = from(chargei).orderBy({chargei.line_no});
    const Rows none(all.shape());
    std::vector<Value> wanted;
    // The ledger keeps every line that it reads, so they are read in one answer rather than streamed, which costs a
    // server four more round trips.
    const auto readWanted = [&] {
        if (!wanted.empty()) {
            for (const Row& line : db_.rows(all.where(oneOf(chargei.tradeno, std::exchange(wanted, {})))))
                slips_.at(line[chargei.tradeno]).add(line);
        }
    };
    for (const QString& number : slipNumbers) {
        if (slips_.try_emplace(number, none).second && !number.isEmpty())
            wanted.push_back(number);
        if (wanted.size() == slipsPerQuery)
            readWanted();
    }
    readWanted();
}

Decimal& ChargeLedger::creditedOn(const Row& paymentLine)
{
    const ChargeLineKey key = chargeKeyOf(paymentLine);
    if (!creditRead_.contains(key.tradeno)) {
        std::vector<Value> wanted;
        const auto readWanted = [&] {
            const Query sums = from(paychai)
                                   .where(oneOf(paychai.tradeno, std::exchange(wanted, {})))
                                   .groupBy({paychai.tradeno, paychai.itemno, paychai.exdate}, {paychai.tpay});
            for (const Row& sum : db_.rows(sums))
                credited_[chargeKeyOf(sum)] += sum[paychai.tpay];
        };
        // Every slip read so far at once, as a payment's lines are taken back one after another.
        for (const auto& [number, lines] : slips_) {
            if (!number.isEmpty() && creditRead_.insert(number).second)
                wanted.push_back(number);
            if (wanted.size() == slipsPerQuery)
                readWanted();
        }
        if (!wanted.empty())
            readWanted();
    }
    return credited_[key];
}

void ChargeLedger::readAhead(const Rows& paymentLines)
{
    QStringList numbers;
    for (const Row& line : paymentLines)
        numbers += chargeKeyOf(line).tradeno;
    readAhead(numbers);
}

ChargeLines ChargeLedger::linesNamedBy(const Row& paymentLine)
{
    const ChargeLineKey key = chargeKeyOf(paymentLine);
    if (!slips_.contains(key.tradeno))
        readAhead(QStringList{key.tradeno});
    ChargeLines named;
    for (Row& line : slips_.at(key.tradeno)) {
        if (keyOfChargeLine(line) == key)
            named.push_back(&line);
    }
    return named;
}

const Row* ChargeLedger::chargeLineOf(const Row& paymentLine)
{
    ChargeLines lines = linesNamedBy(paymentLine);
    if (const Row* own = ownAmong(lines, paymentLine))
        return own;
    std::ranges::stable_partition(lines, std::not_fn(isClosed));
    return lines.empty() ? nullptr : lines.front();
}

Decimal ChargeLedger::balanceOf(const Row& paymentLine)
{
    const Row* line = chargeLineOf(paymentLine);
    return line ? balanceOfChargeLine(*line) : Decimal();
}

std::vector<const Row*> ChargeLedger::linesOfKey(const Row& paymentLine)
{
    const ChargeLines lines = linesNamedBy(paymentLine);
    return {lines.begin(), lines.end()};
}

void ChargeLedger::apply(const Row& paymentLine, const SettlementMarks& marks)
{
    ChargeLines lines = linesNamedBy(paymentLine);
    reached_.insert(chargeKeyOf(paymentLine).tradeno);
    if (lines.empty())
        return;
    const bool closes = marks.closing == SettlementMarks::Closing::AsTicked && isTicked(paymentLine);
    if (reachesFirstOfKey(paymentLine))
        lines.resize(1);
    // The line that the payment line was made from stays among them even when it is closed: a line closed short that
    // a clerk brings and pays is the line paid, not the next of its key.
    Row* own = ownAmong(lines, paymentLine);
    if (!std::ranges::all_of(lines, isClosed))
        std::erase_if(lines, [&](const Row* line) { return line != own && isClosed(line); });
    if (closes || marks.ownLineFirst)
        std::ranges::stable_partition(lines, [&](const Row* line) { return line == own; });

    const auto shares = deal(paymentLine[paychai.tpay], lines, balanceOfChargeLine, Rest::OnLast);
    for (const auto& [line, amount] : shares) {
        (*line)[chargei.payamo] += amount;
        leaveMarks(*line, paymentLine, marks);
    }
    if (closes)
        (own ? *own : *shares.back().line)[chargei.clsmark] = ChargeLineState::Closed;
}

ChargeLedger::TakenBack ChargeLedger::reverse(const Row& paymentLine)
{
    ChargeLines lines = linesNamedBy(paymentLine);
    reached_.insert(chargeKeyOf(paymentLine).tradeno);
    if (lines.empty())
        return {};
    if (reachesFirstOfKey(paymentLine))
        lines.resize(1);
    // A line that was closed by hand belongs to a ticked payment line, and other payments leave it for last.
    std::ranges::reverse(lines);
    std::ranges::stable_partition(lines,
                                  [&](const Row* line) { return isClosedByHand(line) == isTicked(paymentLine); });

    // A line gives back at most what it holds. What is left is taken past nothing, off the last line, only as far as
    // the key's other payment lines credit more than its lines would then hold, as where one of them gave back money
    // paid past a line. The rest went with a charge line that was deleted, or given another fee item or due date,
    // and stays gone: it is not taken off the lines that other payments paid.
    const Decimal amount = paymentLine[paychai.tpay];
    auto shares = deal(amount, lines, paidOn, Rest::NotDealt);
    Decimal& credited = creditedOn(paymentLine);
    Decimal held, dealt;
    for (const Row* line : lines)
        held += paidOn(*line);
    for (const Share& share : shares)
        dealt += share.amount;
    if (const Decimal past = partThatFits(amount - dealt, held - dealt - (credited - amount)); !past.isZero()) {
        if (shares.empty() || shares.back().line != lines.back())
            shares.push_back({lines.back(), 0});
        shares.back().amount += past;
    }
    credited -= amount;
    if (isTicked(paymentLine) && isClosedByHand(lines.front()))
        shares.insert(shares.begin(), {lines.front(), 0});
    TakenBack takenBack;
    for (const auto& [line, amount] : shares) {
        (*line)[chargei.payamo] -= amount;
        closeOnlyIfPaid(*line);
        // A line that nothing pays any more is open, as it was made, even where it charges nothing: closed, it would
        // keep back from every payment what a later change makes it charge.
        if ((*line)[chargei.payamo].isZero())
            (*line)[chargei.clsmark] = ChargeLineState::Open;
        takenBack.emplace_back(line->id(), amount);
    }
    return takenBack;
}

Row* ChargeLedger::lineOfKey(const Row& paymentLine, RowId id)
{
    const ChargeLines lines = linesNamedBy(paymentLine);
    reached_.insert(chargeKeyOf(paymentLine).tradeno);
    const auto found = std::ranges::find(lines, id, &Row::id);
    return found == lines.end() ? nullptr : *found;
}

void ChargeLedger::putBack(const Row& paymentLine, const TakenBack& takenBack)
{
    for (const auto& [id, amount] : takenBack) {
        if (Row* line = lineOfKey(paymentLine, id))
            (*line)[chargei.payamo] += amount;
    }
}

void ChargeLedger::markPutBack(const Row& paymentLine, const TakenBack& takenBack, const SettlementMarks& marks)
{
    for (const auto& [id, amount] : takenBack) {
        if (Row* line = lineOfKey(paymentLine, id))
            leaveMarks(*line, paymentLine, marks);
    }
    // A ticked line closes the line that it came off first, which is the one that `apply` pays first.
    if (marks.closing == SettlementMarks::Closing::AsTicked && isTicked(paymentLine) && !takenBack.empty()) {
        if (Row* own = lineOfKey(paymentLine, takenBack.front().first))
            (*own)[chargei.clsmark] = ChargeLineState::Closed;
    }
}

void ChargeLedger::write(Transaction& tx)
{
    for (const QString& number : std::exchange(reached_, {})) {
        if (number.isEmpty())
            continue;
        Rows& lines = slips_.at(number);
        tx.save(lines);
        tx.updateUncounted(charge, {{charge.pamount, lines.sum(chargei.payamo)}}, charge.tradeno == number);
    }
}

void settlecharge(Transaction& tx, const Rows& paymentLines, const SettlementMarks& marks)
{
    ChargeLedger ledger(tx);
    ledger.readAhead(paymentLines);
    for (const Row& line : paymentLines)
        ledger.apply(line, marks);
    ledger.write(tx);
}

Decimal sumOfBalances(const Reader& db, const Rows& paymentLines)
{
    ChargeLedger ledger(db);
    ledger.readAhead(paymentLines);
    Decimal sum;
    for (const Row& line : paymentLines)
        sum += ledger.balanceOf(line);
    return sum;
}

} // namespace kesta
