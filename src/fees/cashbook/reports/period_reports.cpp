/*
 * Turns stored voucher lines into report jobs: rows, a layout name and the variables that go with
 * them. linesIn limits the lines by their own date, and chosenLines adds the item, member and
 * goods criteria. The two journals share journal(), which puts the earlier balance in front and
 * lets runBalance carry it down the rows. The item totals and the income statement share
 * totalsByItem, while monthlyAnalysis spreads daily sums over month columns.
 */
#include "fees/cashbook/reports/period_reports.h"

#include "fees/cashbook/reports/voucher_prints.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int shortNameWidth = 30;
// An ROC year plus this offset is the Gregorian year: 113 + 1911 = 2024.
constexpr int rocOffset = 1911;

const NumberColumn months[]{
    NumberColumn{"JAN", 14, 2}, NumberColumn{"FEB", 14, 2}, NumberColumn{"MAR", 14, 2}, NumberColumn{"APR", 14, 2},
    NumberColumn{"MAY", 14, 2}, NumberColumn{"JUN", 14, 2}, NumberColumn{"JUL", 14, 2}, NumberColumn{"AUG", 14, 2},
    NumberColumn{"SEP", 14, 2}, NumberColumn{"OCT", 14, 2}, NumberColumn{"NOV", 14, 2}, NumberColumn{"DEC", 14, 2},
};
const NumberColumn yearTotal{"total", 14, 2};

Query linesIn(const Range& period)
{
    return from(cashi).where(within(cashi.datadate, period));
}

Query chosenLines(const CashCriteria& criteria)
{
    return linesIn(criteria.period)
        .where(within(cashi.itemno, criteria.items) && equalsIfGiven(cashi.ctmno, criteria.member) &&
               equalsIfGiven(cashi.goodno, criteria.goods));
}

Query withItemNames(const Query& lines)
{
    return lines.lookUp({costi.itemname}, costi.itemno == cashi.itemno);
}

QString itemName(const Site& site, const QString& item)
{
    return site.db().lookUp(costi.itemname, costi.itemno == item);
}

// An empty member or goods code gets an empty name without a lookup.
Variables criteriaValues(const Site& site, const CashCriteria& criteria)
{
    const Database& db = site.db();
    return {
        cashDecimalsVariable(site),
        {"dBdate", criteria.period.from},
        {"dEdate", criteria.period.to},
        {"cBitemno", criteria.items.from},
        {"cEitemno", criteria.items.to},
        {"cCtmno", criteria.member},
        {"cCtmname", criteria.member.isEmpty() ? QString() : db.lookUp(ctm.ctmname, ctm.ctmno == criteria.member)},
        {"cGoodno", criteria.goods},
        {"cGoodname", criteria.goods.isEmpty() ? QString() : db.lookUp(goods.goodname, goods.goodno == criteria.goods)},
    };
}

/// Each item's sums, with the other columns of one of its lines.
Rows totalsByItem(const Site& site, const CashCriteria& criteria)
{
    const Query lines = chosenLines(criteria);
    Rows totals(withItemNames(lines).shape());
    // The grouped query yields the item code and two sums, so one line of the item is read for the
    // other columns, and copyFrom then overwrites that line's own amounts. Lines of 100 and 250
    // thus give one row showing 350. Each item costs one more query.
    for (const Row& sums : site.db().rows(lines.groupBy({cashi.itemno}, {cashi.tpricea, cashi.tpriceb})))
        totals.add(site.db().first(withItemNames(lines).where(cashi.itemno == sums[cashi.itemno])).value_or(sums))
            .copyFrom(sums);
    return totals;
}

/// Gives the closing balance.
Decimal runBalance(Rows& rows, Decimal balance)
{
    rows.addColumns({presum});
    // Each balance builds on the row before, so the rows must already be in their final order.
    // From 100, a row with 50 in and 30 out gets 120, and a next one with 20 out gets 100. Without
    // rows the starting balance comes back unchanged.
    for (Row& row : rows)
        row[presum] = balance += row[cashi.tpricea] - row[cashi.tpriceb];
    return balance;
}

Rows journalLines(const Site& site, const Range& period)
{
    return site.db().rows(
        withItemNames(linesIn(period).select({cashi.datadate, cashi.tpricea, cashi.tpriceb, cashi.rem}))
            .orderBy({cashi.datadate}));
}

ReportJob journal(const Site& site, const QString& layout, const Range& period, Rows rows)
{
    const Date start = period.from.toDate();
    // Strictly before the start, so that lines of the first day count as rows of the report and
    // not also in the balance brought forward.
    const Condition earlier = oneOf(cashi.tradeno, from(cash).select({cash.tradeno}).where(cash.datadate < start));
    const Decimal broughtForward = site.db().sum(cashi.tpricea, earlier) - site.db().sum(cashi.tpriceb, earlier);
    rows.addColumns({cashi.itemno, cashi.ctmno});
    for (Row& row : rows)
        row[costi.itemname] = cutToWidth(row[costi.itemname], shortNameWidth);
    // A report without rows gets no opening row, yet its closing balance still equals the balance
    // brought forward.
    if (!rows.empty()) {
        Row& opening = rows.insert(0);
        opening[cashi.rem] = "上期結餘";
        opening[cashi.datadate] = start.addDays(-1);
    }
    // The opening row has to be in place by now: it has no amounts, so its presum is the balance
    // brought forward itself.
    const Decimal closing = runBalance(rows, broughtForward);
    return {layout,
            std::move(rows),
            {cashDecimalsVariable(site), {"xBeginno", period.from}, {"xEndno", period.to}, {"lnPresum", closing}}};
}

} // namespace

ReportJob cashLines(const Site& site, const CashCriteria& criteria)
{
    const Query lines = withItemNames(chosenLines(criteria)).lookUp({ctm.ctmname}, ctm.ctmno == cashi.ctmno);
    return {"rpcashd", site.db().rows(lines.orderBy({cashi.datadate, cashi.tradeno, cashi.line_no})),
            criteriaValues(site, criteria)};
}

ReportJob cashItemTotals(const Site& site, const CashCriteria& criteria)
{
    return {"rpcash",
            totalsByItem(site, criteria),
            {cashDecimalsVariable(site),
             {"cBeginno", criteria.period.from},
             {"cEndno", criteria.period.to},
             {"cBeginno1", criteria.items.from},
             {"cEndno1", criteria.items.to}}};
}

ReportJob cashJournal(const Site& site, const CashCriteria& criteria)
{
    return journal(site, "rpcashlist", criteria.period, journalLines(site, criteria.period));
}

ReportJob dailyCashJournal(const Site& site, const CashCriteria& criteria)
{
    // Summing by date before the balance runs makes presum the balance at the end of each day.
    return journal(site, "rpcashdd", criteria.period,
                   journalLines(site, criteria.period).totalledBy({cashi.datadate}, {cashi.tpricea, cashi.tpriceb}));
}

ReportJob incomeStatement(const Site& site, const CashCriteria& criteria)
{
    ReportJob job{"rpcashio", totalsByItem(site, criteria), criteriaValues(site, criteria)};
    // Starting from 0 gives the net over the items: 500 in for one and 300 out for the next make
    // presum 500, then 200, and lnPresum 200.
    job.variables["lnPresum"] = runBalance(job.rows, 0);
    return job;
}

ReportJob monthlyAnalysis(const Site& site, CashSide side, int year, CashCriteria criteria)
{
    const int calendarYear = site.dateStyle() == DateStyle::Roc ? year + rocOffset : year;
    criteria.period = {Date(calendarYear, 1, 1), Date(calendarYear, 12, 31)};
    const NumberColumn& amount = side == CashSide::Income ? cashi.tpricea : cashi.tpriceb;

    Columns columns{cashi.itemno, costi.itemname, yearTotal};
    columns.insert(columns.end(), std::begin(months), std::end(months));
    Rows items(columns);
    // Lines without a date are left out because the month is used below as an index into months.
    const Rows days = site.db().rows(
        chosenLines(criteria).where(!isEmpty(cashi.datadate)).groupBy({cashi.itemno, cashi.datadate}, {amount}));
    for (const Rows& ofItem : days.groupedBy({cashi.itemno})) {
        Row& item = items.add();
        item[cashi.itemno] = ofItem[0][cashi.itemno];
        item[costi.itemname] = cutToWidth(itemName(site, item[cashi.itemno]), shortNameWidth);
        item[yearTotal] = ofItem.sum(amount);
        // A sum dated 15 March goes to months[2], and other days in March add to it.
        for (const Row& day : ofItem)
            item[months[day[cashi.datadate].month() - 1]] += day[amount];
    }
    // An item whose months cancel out stays, or the months' totals would be wrong.
    items.removeIf([](const Row& item) {
        return std::ranges::all_of(months, [&](const auto& month) { return item[month] == 0; });
    });

    ReportJob job{side == CashSide::Income ? "rpycashi" : "rpycasho", std::move(items), criteriaValues(site, criteria)};
    job.variables.insert({{"lnYear", year}, {"lcYear", zeroFilled(year, 4)}});
    return job;
}

} // namespace kesta
