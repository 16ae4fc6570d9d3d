#include "fees/payments/rules/settlement.h"

#include "platform/core/text.h"

#include <QRandomGenerator>

#include <tuple>

namespace kesta {

const NumberColumn ownChargeLine{"owncharge", 18};

namespace {

constexpr int slipsPerQuery = 500;

using ChargeLines = std::vector<Row*>;

bool isClosed(const Row* line)
{
    return (*line)[chargei.clsmark] == ChargeLineState::Closed;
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

/// How far a paid amount lies on the wrong side of nothing: below it on a line that charges, above it on a line that
/// grants a reduction.
Decimal pastNothing(Decimal paid, Decimal amount)
{
    return std::max(amount < 0 ? paid : -paid, Decimal());
}

/// What a line paid `paid` holds once a record of `placed` is taken back off it, where the other payments' records put
/// `others` there. A line lowered since by other means gives back what it holds, and no more: it stops at nothing, or
/// past nothing at what the others' records put there.
Decimal leftAfterTakeBack(Decimal paid, Decimal placed, Decimal others)
{
    const Decimal left = paid - placed;
    if (placed > 0)
        return std::max(left, std::min(Decimal(), others));
    if (placed < 0)
        return std::min(left, std::max(Decimal(), others));
    return left;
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

QString freshLineId()
{
    // From the system's source, which processes forked from one another do not share as they share a generator's state.
    return QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
}

ChargeLineKey chargeKeyOf(const Row& paymentLine)
{
    return {trimBlanks(paymentLine[paychai.tradeno]), trimBlanks(paymentLine[paychai.itemno]),
            paymentLine[paychai.exdate]};
}

namespace {

/// The columns of a charge line that the ledger keeps: those that its rules read and write, and the instalment that a
/// payment's lines show beside them. The rest of a line is no business of a payment, and a save writes back only what
/// it changed.
const Query& chargeLinesRead()
{
    static const Query read =
        from(chargei)
            .select({chargei.tradeno, chargei.line_no, chargei.itemno, chargei.exdate, chargei.amount, chargei.payamo,
                     chargei.clsmark, chargei.clsnote, chargei.actdate, chargei.lineid, chargei.tno})
            .orderBy({chargei.line_no});
    return read;
}

} // namespace

std::vector<Query> ChargeLedger::readsOf(const QStringList& slipNumbers) const
{
    const Query& all = chargeLinesRead();
    std::vector<Query> reads;
    std::vector<Value> wanted;
    std::set<QString> seen;
    const auto readWanted = [&] {
        if (!wanted.empty())
            reads.push_back(all.where(oneOf(chargei.tradeno, std::exchange(wanted, {}))));
    };
    for (const QString& number : slipNumbers) {
        if (!slips_.contains(number) && seen.insert(number).second && !number.isEmpty())
            wanted.push_back(number);
        if (wanted.size() == slipsPerQuery)
            readWanted();
    }
    readWanted();
    return reads;
}

void ChargeLedger::readAhead(const QStringList& slipNumbers)
{
    // The ledger keeps every line that it reads, so they are read in one answer rather than streamed, which costs a
    // server four more round trips.
    const std::vector<Query> reads = readsOf(slipNumbers);
    const Rows none(chargeLinesRead().shape());
    for (const QString& number : slipNumbers)
        slips_.try_emplace(number, none);
    for (const Query& read : reads) {
        for (const Row& line : db_.rows(read))
            slips_.at(line[chargei.tradeno]).add(line);
    }
}

QStringList slipNumbersOf(const Rows& paymentLines)
{
    QStringList numbers;
    for (const Row& line : paymentLines)
        numbers += chargeKeyOf(line).tradeno;
    return numbers;
}

void ChargeLedger::readAhead(const Rows& paymentLines)
{
    readAhead(slipNumbersOf(paymentLines));
}

void ChargeLedger::sendAhead(const Rows& paymentLines) const
{
    for (const Query& read : readsOf(slipNumbersOf(paymentLines)))
        db_.readWithNext(read);
}

ChargeLines ChargeLedger::linesNamedBy(const Row& paymentLine)
{
    const ChargeLineKey key = chargeKeyOf(paymentLine);
    if (!slips_.contains(key.tradeno))
        readAhead(QStringList{key.tradeno});
    // Compared in place, by the places of the key's columns in the lines' shape, found once for the slip: a screen asks
    // for each line's charge line at every refresh, over all the lines of its slip. A line of another shape is
    // compared by its columns.
    Rows& lines = slips_.at(key.tradeno);
    const Shape& shape = *lines.shape();
    const int exdateAt = shape.indexOf(chargei.exdate);
    const int itemnoAt = shape.indexOf(chargei.itemno);
    const int tradenoAt = shape.indexOf(chargei.tradeno);
    const bool placed = exdateAt >= 0 && itemnoAt >= 0 && tradenoAt >= 0;
    ChargeLines named;
    for (Row& line : lines) {
        const Row& held = line;
        const bool same = placed && held.shape() == lines.shape()
                              ? held.value(exdateAt).as<Date>() == key.exdate &&
                                    held.value(itemnoAt).as<QString>() == key.itemno &&
                                    held.value(tradenoAt).as<QString>() == key.tradeno
                              : held[chargei.exdate] == key.exdate && held[chargei.itemno] == key.itemno &&
                                    held[chargei.tradeno] == key.tradeno;
        if (same)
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

Decimal ChargeLedger::sumOfBalances(const Rows& paymentLines)
{
    Decimal sum;
    for (const Row& line : paymentLines)
        sum += balanceOf(line);
    return sum;
}

std::vector<const Row*> ChargeLedger::linesOfKey(const Row& paymentLine)
{
    const ChargeLines lines = linesNamedBy(paymentLine);
    return {lines.begin(), lines.end()};
}

void ChargeLedger::apply(const Row& paymentLine, const SettlementMarks& marks, const std::optional<TakenBack>& asStored)
{
    static const TakenBack none;
    const TakenBack& before = asStored ? *asStored : none;
    // What the line put on charge lines that are gone since stays there as part of its amount, and only the rest is
    // dealt: lowered by what it put on a line that stands, as a refusal asks, it puts none of that back there.
    const Decimal beyondGone =
        asStored ? beyondGoneLines(paymentLine, paymentLine[paychai.tpay]) : Decimal(paymentLine[paychai.tpay]);
    ChargeLines lines = linesNamedBy(paymentLine);
    reached_.insert(chargeKeyOf(paymentLine).tradeno);
    ChargeLines first;
    std::set<const Row*> leftPastNothing;
    for (const Placed& placed : before) {
        Row* line = lineById(placed.tradeno, placed.chargeline);
        if (!line || std::ranges::find(first, line) != first.end())
            continue;
        first.push_back(line);
        const auto paidBefore = paidBeforeTakeBack_.find({placed.tradeno, placed.chargeline});
        const Decimal charged = (*line)[chargei.amount];
        if (paidBefore != paidBeforeTakeBack_.end() &&
            pastNothing((*line)[chargei.payamo], charged) > pastNothing(paidBefore->second, charged))
            leftPastNothing.insert(line);
    }
    // Where the edit lowers a line dealt over several, the lines that its take-back left further past nothing get
    // their money back first: the clerk lowers it by what it put on the others.
    if (!leftPastNothing.empty())
        std::ranges::stable_partition(first, [&](const Row* line) { return leftPastNothing.contains(line); });
    std::erase_if(lines, [&](const Row* line) { return std::ranges::find(first, line) != first.end(); });
    if (lines.empty() && first.empty())
        return;
    const bool closes = marks.closing == SettlementMarks::Closing::AsTicked && isTicked(paymentLine);
    Decimal amount = beyondGone;
    // Lowered by exactly what it put on one of the lines that it was dealt over, as a refusal asks the clerk to lower
    // it, a payment line keeps what it put on each of the others. Where one of them is gone, it is dealt as any is.
    // Where it put that amount on several, it gives it back off one where it took the line's money off what another
    // payment's records put there: the line that a refusal names, where what it put there keeps that payment back.
    const QString payment = trimBlanks(paymentLine[paychai.cashino]);
    const auto heldAgainst = [&](const Placed& placed) {
        const Row* line = lineById(placed.tradeno, placed.chargeline);
        if (!line || pastNothing(placed.amount, (*line)[chargei.amount]).isZero())
            return false;
        const std::optional<Taker> taker = takerOf(placed.tradeno, placed.chargeline, placed.amount < 0);
        return taker && taker->payment != payment;
    };
    const auto keptWhereTheyWere = [&] {
        Decimal all;
        for (const Placed& placed : before)
            all += placed.amount;
        const Placed* dropped = nullptr;
        for (const Placed& placed : before) {
            if (before.size() < 2 || placed.amount.isZero() || all - placed.amount != amount)
                continue;
            if (!dropped || (!heldAgainst(*dropped) && heldAgainst(placed)))
                dropped = &placed;
        }
        if (!dropped)
            return std::vector<Share>();
        std::vector<Share> kept;
        for (const Placed& placed : before) {
            Row* line =
                &placed == dropped || placed.amount.isZero() ? nullptr : lineById(placed.tradeno, placed.chargeline);
            if (line)
                kept.push_back({line, placed.amount});
            else if (&placed != dropped && !placed.amount.isZero())
                return std::vector<Share>();
        }
        return kept;
    };
    std::vector<Share> shares = keptWhereTheyWere();
    if (!shares.empty())
        amount = 0;
    else if (!first.empty()) {
        shares = deal(amount, first, balanceOfChargeLine, lines.empty() ? Rest::OnLast : Rest::NotDealt);
        for (const Share& share : shares)
            amount -= share.amount;
    }
    if (!lines.empty() && (shares.empty() || !amount.isZero())) {
        if (reachesFirstOfKey(paymentLine))
            lines.resize(1);
        // The line that the payment line was made from stays among them even when it is closed: a line closed short
        // that a clerk brings and pays is the line paid, not the next of its key.
        Row* own = ownAmong(lines, paymentLine);
        if (!std::ranges::all_of(lines, isClosed))
            std::erase_if(lines, [&](const Row* line) { return line != own && isClosed(line); });
        if (closes || marks.ownLineFirst)
            std::ranges::stable_partition(lines, [&](const Row* line) { return line == own; });
        if (first.empty())
            first.push_back(own);
        const auto more = deal(amount, lines, balanceOfChargeLine, Rest::OnLast);
        shares.insert(shares.end(), more.begin(), more.end());
    }
    for (const auto& [line, share] : shares) {
        (*line)[chargei.payamo] += share;
        leaveMarks(*line, paymentLine, marks);
        record(paymentLine, *line, share);
    }
    if (closes) {
        // The line that it closes is recorded even where it put nothing there, so that its take-back opens it again.
        Row& closed = first.front() ? *first.front() : *shares.back().line;
        closed[chargei.clsmark] = ChargeLineState::Closed;
        record(paymentLine, closed, 0);
    }
}

ChargeLedger::TakenBack ChargeLedger::reverse(const Row& paymentLine)
{
    reached_.insert(chargeKeyOf(paymentLine).tradeno);
    const QString id = paymentLine[paychai.lineid];
    if (id.isEmpty())
        return {};
    Records& records = recordsOf(paymentLine[paychai.cashino], true);
    const auto found = records.byLine.find(id);
    if (found == records.byLine.end())
        return {};
    records.changed = true;
    const std::vector<Placed> recorded = std::exchange(found->second, {});
    readAhead([&] {
        QStringList numbers;
        for (const Placed& placed : recorded)
            numbers += placed.tradeno;
        return numbers;
    }());
    TakenBack takenBack;
    for (const Placed& placed : recorded) {
        Row* line = lineById(placed.tradeno, placed.chargeline);
        // What went with a charge line that is gone stays recorded there, until the payment line goes.
        if (!line) {
            found->second.push_back(placed);
            continue;
        }
        reached_.insert(placed.tradeno);
        paidBeforeTakeBack_.try_emplace({placed.tradeno, placed.chargeline}, (*line)[chargei.payamo]);
        Decimal& recordedThere = recordedOn(placed.tradeno, placed.chargeline);
        recordedThere -= placed.amount;
        const Decimal paid = (*line)[chargei.payamo];
        const Decimal left = leftAfterTakeBack(paid, placed.amount, recordedThere);
        if (pastNothing(left, (*line)[chargei.amount]) > pastNothing(paid, (*line)[chargei.amount]))
            takenPastNothing_.insert({placed.tradeno, placed.chargeline});
        const Decimal amount = paid - left;
        (*line)[chargei.payamo] = left;
        closeOnlyIfPaid(*line);
        // A line that nothing pays any more is open, as it was made, even where it charges nothing: closed, it would
        // keep back from every payment what a later change makes it charge.
        if ((*line)[chargei.payamo].isZero())
            (*line)[chargei.clsmark] = ChargeLineState::Open;
        takenBack.push_back({placed.tradeno, placed.chargeline, amount});
    }
    if (found->second.empty())
        records.byLine.erase(found);
    return takenBack;
}

Verdict ChargeLedger::takeBacksVerdict()
{
    for (const auto& id : takenPastNothing_) {
        const Decimal paidBefore = paidBeforeTakeBack_.at(id);
        const Row* line = lineById(id.first, id.second);
        if (!line)
            continue;
        const Decimal amount = (*line)[chargei.amount];
        if (pastNothing((*line)[chargei.payamo], amount) <= pastNothing(paidBefore, amount))
            continue;
        const QString where = QString("%1 第 %2 行").arg(trimBlanks(id.first), (*line)[chargei.line_no].toString());
        const std::optional<Taker> taker = takerOf(id.first, id.second, amount < 0);
        if (!taker)
            return Refusal{QString("S %1 的已繳金額已被沖銷，無法沖回，請重新查詢").arg(where)};
        // Deleting that one would be refused in turn, so the clerk is sent to an amount that unties them: the taker's
        // here, where without it this take-back leaves the line no further past nothing. Else more payments hold the
        // line, each kept back in turn by what this one took off elsewhere, and changing that frees them.
        if (!whereKeptBackHere(taker->payment, false).isEmpty()) {
            const Decimal paid = (*line)[chargei.payamo];
            if (pastNothing(paid - taker->onLine, amount) <= pastNothing(paidBefore - taker->onLine, amount))
                return Refusal{QString("S 繳費單 %1 已沖銷 %2 的金額，該單也因本單而無法刪除，請先修改該單在 %2 的金額")
                                   .arg(taker->payment, where)};
            // Where other payments keep too many of the takers back too, changing this one frees too few, and the
            // clerk is sent to the taker.
            if (const QStringList keptAt =
                    whereChangesFreeTheTakers(takersOf(id.first, id.second, amount < 0), paid, paidBefore, amount);
                !keptAt.isEmpty())
                return Refusal{QString("S 繳費單 %1 已沖銷 %2 的金額，該單也因本單而無法刪除，請先修改本單在 %3 的金額")
                                   .arg(taker->payment, where, keptAt.join(u'、'))};
        }
        return Refusal{QString("S 繳費單 %1 已沖銷 %2 的金額，請先修改或刪除該單").arg(taker->payment, where)};
    }
    return {};
}

Verdict ChargeLedger::widthsVerdict() const
{
    for (const QString& number : reached_) {
        const auto found = slips_.find(number);
        if (number.isEmpty() || found == slips_.end())
            continue;
        const Rows& lines = found->second;
        for (const Row& line : lines) {
            if (!chargei.payamo.fits(line[chargei.payamo]))
                return Refusal{QString("W收費單 %1 第 %2 行的已繳金額的數值太大")
                                   .arg(trimBlanks(number), line[chargei.line_no].toString())};
        }
        if (!charge.pamount.fits(lines.sum(chargei.payamo)))
            return Refusal{QString("W收費單 %1 的已繳總計的數值太大").arg(trimBlanks(number))};
    }
    return {};
}

std::vector<ChargeLedger::Taker> ChargeLedger::takersOf(const QString& slipNumber, const QString& id, bool reduction)
{
    // What the payment slips that this ledger holds records of say now, and for the others what is stored.
    struct Record {
        QString payment;
        Decimal amount;
        bool changedHere;
    };
    std::vector<Record> records;
    for (const auto& [payment, held] : records_) {
        for (const auto& [payline, placed] : held.byLine) {
            for (const Placed& each : placed) {
                if (each.tradeno == slipNumber && each.chargeline == id)
                    records.push_back({payment, each.amount, held.changed});
            }
        }
    }
    const Condition onLine = paychaic.tradeno == slipNumber && paychaic.chargeline == id;
    for (const Row& stored : db_.rows(from(paychaic).where(onLine))) {
        const auto held = records_.find(stored[paychaic.cashino]);
        if (held == records_.end() || !held->second.read)
            records.push_back({stored[paychaic.cashino], stored[paychaic.amount], false});
    }
    // Other payments than the one taken back first, and of those the one whose record took most.
    const auto takes = [&](Decimal amount) { return reduction ? amount > 0 : amount < 0; };
    std::vector<const Record*> taking;
    for (const Record& each : records) {
        if (takes(each.amount))
            taking.push_back(&each);
    }
    std::ranges::stable_sort(taking, [](const Record* one, const Record* other) {
        return std::tuple(one->changedHere, -one->amount.abs()) < std::tuple(other->changedHere, -other->amount.abs());
    });
    std::vector<Taker> takers;
    for (const Record* first : taking) {
        const QString payment = trimBlanks(first->payment);
        if (std::ranges::any_of(takers, [&](const Taker& taker) { return taker.payment == payment; }))
            continue;
        Taker taker{payment, {}};
        for (const Record& each : records) {
            if (each.payment == first->payment)
                taker.onLine += each.amount;
        }
        takers.push_back(taker);
    }
    return takers;
}

std::optional<ChargeLedger::Taker> ChargeLedger::takerOf(const QString& slipNumber, const QString& id, bool reduction)
{
    std::vector<Taker> takers = takersOf(slipNumber, id, reduction);
    if (takers.empty())
        return std::nullopt;
    return takers.front();
}

QStringList ChargeLedger::whereKeptBackHere(const QString& taker, bool alone) const
{
    // As stored: nothing is written before the verdict, and it is as stored that the taker's deletion would be refused.
    std::set<QString> changedHere;
    for (const auto& [payment, records] : records_) {
        if (records.changed)
            changedHere.insert(trimBlanks(payment));
    }
    using LineId = std::pair<QString, QString>;
    std::map<LineId, Decimal> takers;
    std::vector<Value> slips;
    for (const Row& own : db_.rows(from(paychaic).where(paychaic.cashino == taker))) {
        takers[{own[paychaic.tradeno], own[paychaic.chargeline]}] += own[paychaic.amount];
        slips.push_back(own[paychaic.tradeno]);
    }
    if (takers.empty())
        return {};
    const Rows lines =
        db_.rows(from(chargei)
                     .select({chargei.tradeno, chargei.line_no, chargei.lineid, chargei.amount, chargei.payamo})
                     .where(oneOf(chargei.tradeno, slips)));
    std::map<LineId, Decimal> amounts;
    for (const Row& line : lines)
        amounts[{line[chargei.tradeno], line[chargei.lineid]}] = line[chargei.amount];
    std::map<LineId, Decimal> recorded;
    // What the payments changed here put on each line.
    std::map<LineId, Decimal> placedHere;
    std::set<LineId> takenOffHere;
    for (const Row& each : db_.rows(from(paychaic).where(oneOf(paychaic.tradeno, slips)))) {
        const LineId id{each[paychaic.tradeno], each[paychaic.chargeline]};
        recorded[id] += each[paychaic.amount];
        if (!changedHere.contains(trimBlanks(each[paychaic.cashino])))
            continue;
        placedHere[id] += each[paychaic.amount];
        const auto amount = amounts.find(id);
        if (amount != amounts.end() && pastNothing(each[paychaic.amount], amount->second) > 0)
            takenOffHere.insert(id);
    }
    // The taker's own take-back, as `reverse` would make it, on a line whose money a payment changed here took off;
    // `alone`, one that those payments' records alone keep back there, which changing them frees.
    const auto keptBack = [](Decimal paid, Decimal own, Decimal others, Decimal amount) {
        return pastNothing(leftAfterTakeBack(paid, own, others), amount) > pastNothing(paid, amount);
    };
    QStringList freed;
    for (const Row& line : lines) {
        const LineId id{line[chargei.tradeno], line[chargei.lineid]};
        const auto own = takers.find(id);
        if (own == takers.end())
            continue;
        const Decimal paid = line[chargei.payamo];
        const Decimal amount = line[chargei.amount];
        if (!keptBack(paid, own->second, recorded[id] - own->second, amount))
            continue;
        const QString where =
            QString("%1 第 %2 行").arg(trimBlanks(line[chargei.tradeno]), line[chargei.line_no].toString());
        if (!alone) {
            if (takenOffHere.contains(id))
                return {where};
            continue;
        }
        // Kept back there by another payment too, the taker stays kept back whatever is changed here.
        const Decimal here = placedHere[id];
        if (!takenOffHere.contains(id) || keptBack(paid - here, own->second, recorded[id] - here - own->second, amount))
            return {};
        freed += where;
    }
    return freed;
}

QStringList ChargeLedger::whereChangesFreeTheTakers(const std::vector<Taker>& takers, Decimal paid, Decimal paidBefore,
                                                    Decimal amount) const
{
    QStringList named;
    Decimal freed;
    for (const Taker& taker : takers) {
        if (std::ranges::any_of(records_, [&](const auto& held) {
                return held.second.changed && trimBlanks(held.first) == taker.payment;
            }))
            continue;
        const QStringList where = whereKeptBackHere(taker.payment, true);
        if (where.isEmpty())
            continue;
        freed += taker.onLine;
        for (const QString& line : where) {
            if (!named.contains(line))
                named += line;
        }
    }
    // Those that stay kept back, or that nothing keeps back here, take off the line what they took.
    if (pastNothing(paid - freed, amount) > pastNothing(paidBefore - freed, amount))
        return {};
    return named;
}

Decimal ChargeLedger::beyondGoneLines(const Row& paymentLine, Decimal amount)
{
    Records& records = recordsOf(paymentLine[paychai.cashino], true);
    const auto found = records.byLine.find(paymentLine[paychai.lineid]);
    if (found == records.byLine.end())
        return amount;
    for (Placed& placed : found->second) {
        if (placed.amount.isZero() || lineById(placed.tradeno, placed.chargeline))
            continue;
        // Each keeps what the amount still holds on its side of nothing: lowered, the line pays less there first.
        const Decimal kept = partThatFits(placed.amount, amount);
        amount -= kept;
        if (kept != placed.amount) {
            placed.amount = kept;
            records.changed = true;
        }
    }
    std::erase_if(found->second, [&](const Placed& placed) {
        return placed.amount.isZero() && !lineById(placed.tradeno, placed.chargeline);
    });
    return amount;
}

Row* ChargeLedger::lineById(const QString& slipNumber, const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    if (!slips_.contains(slipNumber))
        readAhead(QStringList{slipNumber});
    Rows& lines = slips_.at(slipNumber);
    const auto found = std::ranges::find_if(lines, [&](const Row& line) { return line[chargei.lineid] == id; });
    return found == lines.end() ? nullptr : &*found;
}

ChargeLedger::Records& ChargeLedger::recordsOf(const QString& paymentSlip, bool stored)
{
    Records& records = records_[paymentSlip];
    if (stored && !records.read) {
        records.read = true;
        for (const Row& row : db_.rows(from(paychaic).where(paychaic.cashino == paymentSlip))) {
            auto [line, added] = records.byLine.try_emplace(row[paychaic.payline]);
            if (added)
                records.order.push_back(line->first);
            line->second.push_back({row[paychaic.tradeno], row[paychaic.chargeline], row[paychaic.amount]});
        }
    }
    return records;
}

void ChargeLedger::record(const Row& paymentLine, Row& chargeLine, Decimal amount)
{
    const QString payline = paymentLine[paychai.lineid];
    if (payline.isEmpty())
        throw Error("付款明細沒有識別碼: " + paymentLine[paychai.cashino]);
    if (chargeLine[chargei.lineid].isEmpty())
        chargeLine[chargei.lineid] = freshLineId();
    if (recordedRead_.contains(chargeLine[chargei.tradeno]))
        recordedOn_[{chargeLine[chargei.tradeno], chargeLine[chargei.lineid]}] += amount;
    Records& records = recordsOf(paymentLine[paychai.cashino], false);
    records.changed = true;
    auto [line, added] = records.byLine.try_emplace(payline);
    if (added && std::ranges::find(records.order, payline) == records.order.end())
        records.order.push_back(payline);
    std::vector<Placed>& placed = line->second;
    const auto same = std::ranges::find_if(placed, [&](const Placed& each) {
        return each.tradeno == chargeLine[chargei.tradeno] && each.chargeline == chargeLine[chargei.lineid];
    });
    if (same != placed.end())
        same->amount += amount;
    else
        placed.push_back({chargeLine[chargei.tradeno], chargeLine[chargei.lineid], amount});
}

void ChargeLedger::keepRecordsOnlyOf(const QString& paymentSlip, const std::set<QString>& paymentLines)
{
    Records& records = recordsOf(paymentSlip, true);
    const auto dropped =
        std::erase_if(records.byLine, [&](const auto& each) { return !paymentLines.contains(each.first); });
    records.changed = records.changed || dropped > 0;
}

Decimal& ChargeLedger::recordedOn(const QString& slipNumber, const QString& id)
{
    if (recordedRead_.insert(slipNumber).second) {
        const Query sums =
            from(paychaic).where(paychaic.tradeno == slipNumber).groupBy({paychaic.chargeline}, {paychaic.amount});
        for (const Row& sum : db_.rows(sums))
            recordedOn_[{slipNumber, sum[paychaic.chargeline]}] += sum[paychaic.amount];
    }
    return recordedOn_[{slipNumber, id}];
}

void ChargeLedger::putBack(const Row& paymentLine, const TakenBack& takenBack)
{
    for (const Placed& placed : takenBack) {
        if (Row* line = lineById(placed.tradeno, placed.chargeline)) {
            reached_.insert(placed.tradeno);
            (*line)[chargei.payamo] += placed.amount;
            record(paymentLine, *line, placed.amount);
        }
    }
}

void ChargeLedger::markPutBack(const Row& paymentLine, const TakenBack& takenBack, const SettlementMarks& marks)
{
    for (const Placed& placed : takenBack) {
        if (Row* line = lineById(placed.tradeno, placed.chargeline))
            leaveMarks(*line, paymentLine, marks);
    }
    // A ticked line closes the line that it came off first, which is the one that `apply` pays first.
    if (marks.closing == SettlementMarks::Closing::AsTicked && isTicked(paymentLine) && !takenBack.empty()) {
        if (Row* own = lineById(takenBack.front().tradeno, takenBack.front().chargeline))
            (*own)[chargei.clsmark] = ChargeLineState::Closed;
    }
}

void ChargeLedger::write(Transaction& tx)
{
    for (const QString& number : std::exchange(reached_, {})) {
        if (number.isEmpty())
            continue;
        Rows& lines = slips_.at(number);
        // Read through this transaction, under its writer lock, they are all still there.
        if (&db_ == &static_cast<const Reader&>(tx))
            tx.saveRead(lines);
        else
            tx.save(lines);
        tx.updateUncounted(charge, {{charge.pamount, lines.sum(chargei.payamo)}}, charge.tradeno == number);
    }
    Rows written(paychaic);
    for (auto& [slip, records] : records_) {
        if (!std::exchange(records.changed, false))
            continue;
        // Read from storage, they are all written again; else only those added.
        if (records.read)
            tx.remove(paychaic, paychaic.cashino == slip);
        for (const QString& payline : records.order) {
            const auto found = records.byLine.find(payline);
            if (found == records.byLine.end())
                continue;
            for (const Placed& each : found->second) {
                Row& row = written.add();
                row[paychaic.cashino] = slip;
                row[paychaic.payline] = payline;
                row[paychaic.tradeno] = each.tradeno;
                row[paychaic.chargeline] = each.chargeline;
                row[paychaic.amount] = each.amount;
            }
        }
        records.read = true;
    }
    // Nothing reads the records back by their row ids: they go as new rows, on a server without waiting for each.
    for (const Row& row : written)
        tx.insert(row);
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
    return ledger.sumOfBalances(paymentLines);
}

} // namespace kesta
