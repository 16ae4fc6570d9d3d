/*
 * Holds the rules for what is owed on a charge line, the queries that read such lines, and the
 * check that guards paid ones. The readers share one path: withNames adds the item name and an
 * unfilled balance column, the query runs, and addBalances computes the balance in memory. The
 * conditions on closing and payment are separate, so callers can combine them or pass their own.
 * paidLineNotKept does the work of the check, and checkPaidLinesKept only words the refusal.
 */
#include "fees/charges/rules/charge_lines.h"

#include "platform/core/text.h"
#include "schema/mq/payments.h"

#include <set>

namespace kesta {

const NumberColumn openBalance{"balance", 14, 2};

namespace {

Query withNames(const Query& lines)
{
    return lines.lookUp({costi.itemname}, costi.itemno == chargei.itemno).with({openBalance});
}

// A balance cannot be computed without both amounts, so they are added if the caller left them
// out, and not twice if it named them.
Columns withAmounts(Columns columns)
{
    for (const NumberColumn* amount : {&chargei.amount, &chargei.payamo}) {
        if (!holds(columns, *amount))
            columns.push_back(*amount);
    }
    return columns;
}

Rows withBalances(const Reader& db, const Condition& where, Order order, const Query& read = withNames(from(chargei)))
{
    Rows lines = db.rows(read.where(where).orderBy(std::move(order)));
    addBalances(lines);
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

// Only a balance of exactly zero closes the line: 100 with 120 paid leaves -20, and the line is
// opened.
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
    line[chargei.lineid].clear();
}

void unshareLineIds(Rows& lines)
{
    for (Row& line : lines) {
        // Stored lines keep their identity, since recorded payments find them by it. Rows read
        // without the column are passed over.
        if (line.isNew() && line.has(chargei.lineid))
            line[chargei.lineid].clear();
    }
}

Condition chargeLineNotClosed()
{
    return chargei.clsmark != ChargeLineState::Closed;
}

// A line with amount 0 counts as fully paid, as 0 is not less than 0; so does an overpaid one.
// Neither appears among the open charges by default.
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
    Rows lines = db.rows(openChargesOfMemberQuery(memberCode, which));
    addBalances(lines);
    return lines;
}

Query openChargesOfMemberQuery(const QString& memberCode, const Condition& which)
{
    return withNames(from(chargei))
        .where(chargei.ctmno == memberCode && which)
        .orderBy({chargei.exdate, chargei.tradeno, chargei.line_no});
}

// The rows must have the balance column already, as those of withNames do. A closed line gets its
// real balance here, not zero.
void addBalances(Rows& lines)
{
    for (Row& line : lines)
        line[openBalance] = balanceOfChargeLine(line);
}

Rows openChargesOfSlip(const Reader& db, const QString& slipNumber, const Condition& which)
{
    return withBalances(db, chargei.tradeno == slipNumber && which, {chargei.line_no});
}

ChargeLinesRead::ChargeLinesRead(Columns columns)
    : query_(withNames(from(chargei).select(withAmounts(std::move(columns)))))
{
}

Rows openChargesOfSlip(const Reader& db, const QString& slipNumber, const Condition& which, const ChargeLinesRead& read)
{
    return withBalances(db, chargei.tradeno == slipNumber && which, {chargei.line_no}, read.query());
}

Rows chargeLinesAt(const Reader& db, const ChargeLineKey& key)
{
    return withBalances(db, key.matches(), {chargei.line_no});
}

// Pairs wanted with stored lines first, then looks for a stored line that counts as paid and has
// lost its partner, its item or its due date. Nothing is written.
std::optional<Row> paidLineNotKept(const Reader& db, const QString& slipNumber, const Rows& wanted, PaidBy paid)
{
    // Paired as bringChargeSlipInLine pairs them: each wanted line, in order, with the first stored line of its pkno
    // that is still free.
    const Rows stored = db.rows(chargei_v.query(slipNumber));
    // Payments are recorded on a line by its identity, whatever key it has now, and can net to nothing on it; refunds
    // name a line by slip, item and due date.
    std::set<QString> recorded;
    for (const Row& record :
         db.rows(from(paychaic).select({paychaic.chargeline}).where(paychaic.tradeno == slipNumber)))
        recorded.insert(record[paychaic.chargeline]);
    std::set<std::pair<QString, Date>> named;
    for (const Row& line :
         db.rows(from(chargebi).select({chargebi.itemno, chargebi.exdate}).where(chargebi.otradeno == slipNumber)))
        named.emplace(line[chargebi.itemno], line[chargebi.exdate]);
    // Points into `wanted`, one place for each stored line; null means that the line would be
    // dropped.
    std::vector<const Row*> pairedWith(stored.size(), nullptr);
    for (const Row& line : wanted) {
        for (int index = 0; index < stored.size(); ++index) {
            // Each stored line is taken once. If two share a pkno and only one is wanted, the
            // first is paired and the second counts as dropped.
            if (!pairedWith[index] && stored[index].value(chargei.pkno) == line.value(chargei.pkno)) {
                pairedWith[index] = &line;
                break;
            }
        }
    }
    for (int index = 0; index < stored.size(); ++index) {
        const Row& line = stored[index];
        const bool holds = paid == PaidBy::HeldOrNamed && !line[chargei.payamo].isZero();
        // A line without an identity cannot have a payment recorded on it, so an empty one is
        // never looked up.
        const bool paidOn = !line[chargei.lineid].isEmpty() && recorded.contains(line[chargei.lineid]);
        if (!holds && !paidOn && !named.contains({line[chargei.itemno], line[chargei.exdate]}))
            continue;
        const Row* same = pairedWith[index];
        const auto unchanged = [&](const Column& column) {
            // A wanted row that lacks the column does not change it, so it counts as the same.
            return !same->has(column) || same->value(column) == line.value(column);
        };
        // The test for null must come first, because `unchanged` reads through the pointer.
        if (!same || !unchanged(chargei.itemno) || !unchanged(chargei.exdate))
            return line;
    }
    return std::nullopt;
}

Verdict checkPaidLinesKept(const Reader& db, const QString& slipNumber, const Rows& wanted, PaidBy paid)
{
    if (const std::optional<Row> line = paidLineNotKept(db, slipNumber, wanted, paid))
        return Refusal{QString("S 收費單 %1 第 %2 項已有繳款或退費，不可刪除，也不可更改科目或日期")
                           .arg(slipNumber, line->value(chargei.line_no).toString())};
    // An empty verdict lets the change go ahead.
    return {};
}

} // namespace kesta
