/*
 * Reports charge lines by member, either singly or totalled by fee item. selectedLines builds the
 * query and the ranges to scan it by, one of two functions scans them into rows, and unpaidLines
 * then works out the balances and tells the layout what was asked for. Unpaid and Receivable give
 * the same rows and differ only in the layout and the format number passed to it.
 */
#include "fees/payments/reports/unpaid_lines.h"

#include "fees/charges/rules/charge_lines.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

using State = UnpaidCriteria::State;
using Format = UnpaidCriteria::Format;

/// The `clsmark` asked for, as the layouts are told it.
int closedMarkOf(State state)
{
    // Any gives 3, which is only told to the layout; selectedLines sets no condition on clsmark
    // for it.
    if (state == State::Any)
        return int(state);
    return state == State::Closed ? ChargeLineState::Closed : ChargeLineState::Open;
}

/// The lines asked for, and the ranges that they lie within.
struct SelectedLines {
    // Must be scanned together with the ranges, which the query itself does not hold.
    Query query;
    Ranges ranges;
};

SelectedLines selectedLines(const Reader& db, const UnpaidCriteria& criteria)
{
    Ranges ranges{{&chargei.ctmno, criteria.members.codes}, {&chargei.itemno, criteria.items}};
    if (!criteria.billingMonth)
        ranges.emplace_back(&chargei.exdate, criteria.dueDates);
    Condition narrowed;
    // A group's lines are best sought by its list of members, which each of the ranges' arms would seek anew.
    if (!isBlank(criteria.members.group)) {
        for (const Condition& range : narrowedForStream(db, ranges))
            narrowed = narrowed && range;
        // The ranges are now part of the condition given to belongsTo; left here as well, they
        // would be handed to the scan a second time.
        ranges.clear();
    }
    Query lines =
        from(chargei)
            .lookUp({ctm.ctmname, ctm.ckindno}, ctm.ctmno == chargei.ctmno)
            .lookUp({costi.itemname}, costi.itemno == chargei.itemno)
            .with({ctm.payment, ctm.idno, ctm.indate, ctm.atvdate, ctm.creditno, ctm.crdfnum, ctm.crddate, ctm.bmonth,
                   ctm.emonth, ctm.bcrddate, ctm.ecrddate, openBalance})
            .where(criteria.state == State::Any ? Condition() : chargei.clsmark == closedMarkOf(criteria.state))
            .where(criteria.billingMonth ? chargei.monthsec == *criteria.billingMonth : Condition())
            .where(belongsTo(chargei.ctmno, criteria.members, narrowed))
            .where(criteria.salesperson.trimmed().isEmpty() ? Condition()
                                                            : ctm.salesno == criteria.salesperson.trimmed());
    return {std::move(lines), std::move(ranges)};
}

Rows totalsByMemberAndItem(const Site& site, const SelectedLines& lines)
{
    // The totals keep the query's shape, openBalance included, so that the caller can fill the
    // balance as it does for single lines.
    RunningTotals totals(lines.query.shape(), {chargei.ctmno, chargei.itemno}, {chargei.amount, chargei.payamo},
                         chargei.exdate);
    scanForReport(site, lines.query, lines.ranges, [&](const Row& line) { totals.add(line); });
    return totals.rows();
}

Rows linesByMember(const Site& site, const SelectedLines& lines)
{
    Rows rows(lines.query.shape());
    scanForReport(site, lines.query, lines.ranges, [&](const Row& line) { rows.add(line); });
    rows.sort({chargei.ctmno, chargei.exdate});
    return rows;
}

} // namespace

Outcome<ReportJob> unpaidLines(const Site& site, const UnpaidCriteria& criteria)
{
    const SelectedLines lines = selectedLines(site.db(), criteria);
    Rows rows = criteria.format == Format::ItemTotals ? totalsByMemberAndItem(site, lines) : linesByMember(site, lines);
    if (rows.empty())
        return nothingToPrint();
    // Worked out after any totalling, so with ItemTotals it comes from the summed amount and
    // payamo of a member's item.
    for (Row& row : rows)
        row[openBalance] = balanceOfChargeLine(row);

    Variables variables = selectionVariables(site, criteria.members);
    variables.insert(dueDateVariables(criteria.dueDates));
    variables.insert(itemVariables(criteria.items));
    // The due dates are passed on even when a billing month took their place; lChk tells the
    // layout that it did.
    variables.insert({{"cMonthno", criteria.billingMonth.value_or("")},
                      {"lChk", criteria.billingMonth.has_value()},
                      {"nPtype", int(criteria.state)},
                      {"nClsmark", closedMarkOf(criteria.state)},
                      {"nPtype2", int(criteria.format)}});
    // In the order of Format, which starts at 1: Receivable is 2 and takes index 1, rpunpaid2. A
    // new format needs its layout here, or at() throws.
    constexpr std::array layouts{unpaidLayout, receivableLayout, itemTotalsLayout};
    return ReportJob{layouts.at(int(criteria.format) - 1), std::move(rows), variables};
}

} // namespace kesta
