/*
 * Lists the payments received, either as whole slips from `paycharge` or as their single lines
 * from `paychai`. `paymentsReceived` chooses the table, builds the query, narrows it to a batch,
 * then sorts the rows and counts their members. Lines also get a section text, which has to follow
 * the sort order because the layout subtotals by it. A group can be judged by the member or by the
 * charge that was paid, and the second way needs the charge line that a payment settles.
 */
#include "fees/payments/reports/payments_received.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

using Criteria = ReceivedCriteria;

/// What a payment line is subtotalled under: its date or its fee item, as the lines are sorted.
const TextColumn section{"section"};

/// The columns that slips and lines both have.
struct Source {
    // References, not copies: they let the batch test, the sorting and the member count work alike
    // on either table.
    const DateColumn& date;
    const TextColumn& member;
    const TextColumn& batch;
};

/// Leaves the column's name to the member's column of that name.
Columns allOfItsTableBut(const Column& column)
{
    // This is a copy of the shape's list, so erasing from it leaves the table's own shape alone.
    Columns columns = column.table()->shape()->columns();
    std::erase_if(columns, [&](ColumnRef each) { return each.is(column); });
    return columns;
}

// A blank group asks for nothing, so it never brings the charge lines into play.
bool asksForChargedGroup(const Criteria& criteria)
{
    return criteria.grouping == Criteria::Grouping::Charged && !isBlank(criteria.members.group);
}

Condition ofSelectedMembers(const Reader& db, const TextColumn& member, const Criteria& criteria)
{
    // The group is cleared in a copy, so that `belongsTo` still tests codes, kind and payment
    // method but not the group's list of members. The callers then test the group on the charge
    // line instead.
    PayerSelection members = criteria.members;
    if (asksForChargedGroup(criteria))
        members.group.clear();
    return belongsTo(db, member, members);
}

Query slipsOf(const Reader& db, const Criteria& criteria)
{
    const Query slips = from(paycharge)
                            .select(allOfItsTableBut(paycharge.payment))
                            .lookUp({ctm.ctmname, ctm.groupno, ctm.payment}, ctm.ctmno == paycharge.ctmno)
                            .where(narrowedTo(db, paycharge.datadate, criteria.dates))
                            .where(ofSelectedMembers(db, paycharge.ctmno, criteria));
    if (!asksForChargedGroup(criteria))
        return slips;
    // A slip is taken whole as soon as one of its lines settles a charge of the group. Its amounts
    // can therefore include payments for charges of other groups.
    return slips.where(oneOf(paycharge.cashino, from(paychai)
                                                    .select({paychai.cashino})
                                                    .join(chargei, isSettledLine())
                                                    .where(chargei.groupno == criteria.members.group)));
}

// For queries that look `chargei` up through `isSettledLine`. The month is tested again after the
// slips are named, because a slip found for one of its lines may have others of a different month.
Condition settlesMonth(const QString& month)
{
    const Condition inMonth = chargei.monthsec == month;
    // Naming the slips first spares looking up the charge line of every payment ever made.
    return isBlank(month) ? inMonth
                          : oneOf(paychai.tradeno, from(chargei).select({chargei.tradeno}).where(inMonth)) && inMonth;
}

Query linesOf(const Reader& db, const Criteria& criteria)
{
    // A billing month takes the place of the period: with it, the payment dates are not tested at
    // all.
    const Query lines = from(paychai)
                            .select(allOfItsTableBut(paychai.groupno))
                            .lookUp({ctm.ctmname, ctm.groupno, ctm.payment}, ctm.ctmno == paychai.ctmno)
                            .lookUp({chargei.tno, chargei.rem, chargei.monthsec}, isSettledLine())
                            .lookUp({costi.itemname}, costi.itemno == paychai.itemno)
                            .with({section})
                            .where(criteria.billingMonth ? settlesMonth(*criteria.billingMonth)
                                                         : narrowedTo(db, paychai.datadate, criteria.dates))
                            .where(within(paychai.itemno, criteria.items))
                            .where(ofSelectedMembers(db, paychai.ctmno, criteria));
    // Here the group is tested line by line, so a payment for another group's charge is left out
    // even if it is on the same slip.
    return asksForChargedGroup(criteria) ? lines.where(chargei.groupno == criteria.members.group) : lines;
}

/// None for the order in which they were stored.
Order orderOf(const Criteria& criteria, const Source& source)
{
    // Comes first and so overrides the format and the sorting, but only without a group criterion.
    if (criteria.byDateAndGroup && isBlank(criteria.members.group))
        return {source.date, ctm.groupno, source.member};
    // The only case that gives an empty order, on which `completeLines` relies to recognise it.
    if (criteria.format == Criteria::Format::Slips)
        return criteria.billingMonth ? Order() : Order{source.member, source.date};
    if (criteria.sorting == Criteria::Sorting::ByItem)
        return {paychai.itemno, source.member, source.date};
    return {source.date};
}

// The section follows the first sort column, or else lines of one section would be scattered and
// its subtotal broken up. A change in `orderOf` therefore needs a matching one here.
void completeLines(const Site& site, Rows& lines, const Criteria& criteria, const Order& order)
{
    for (Row& line : lines) {
        // The group that was charged replaces the member's own, which may be a different one.
        if (asksForChargedGroup(criteria))
            line[ctm.groupno] = criteria.members.group;
        // Unsorted lines go under their billing month, lines sorted by item under code and name,
        // such as "A01 Rent", and all others under the payment date in the site's style.
        if (order.empty())
            line[section] = line[chargei.monthsec];
        else if (order[0].column.is(paychai.itemno))
            line[section] = line[paychai.itemno] + u' ' + line[costi.itemname];
        else
            line[section] = line[paychai.datadate].toString(site.dateStyle());
    }
}

// Each code counts once and a blank one not at all: A1, A1, B2 and a blank make 2.
int countMembers(const Rows& rows, const TextColumn& member)
{
    QSet<QString> codes;
    for (const Row& row : rows)
        codes.insert(row[member]);
    codes.remove({});
    return int(codes.size());
}

Variables receivedVariables(const Site& site, const Criteria& criteria, int memberCount)
{
    Variables variables = selectionVariables(site, criteria.members);
    variables.insert(itemVariables(criteria.items));
    // `lNobatch` tells a batch asked for as empty from no batch criterion, since `lcBatchno` is
    // empty in both cases. `lMonth` does the same for `cMonthsec`.
    variables.insert({{"nPtype", int(criteria.format)},
                      {"dBdate", criteria.dates.from},
                      {"dEdate", criteria.dates.to},
                      {"nStore", int(criteria.sorting)},
                      {"lcBatchno", criteria.batch.value_or("")},
                      {"lNobatch", criteria.batch && criteria.batch->isEmpty()},
                      {"lMonth", criteria.billingMonth.has_value()},
                      {"cMonthsec", criteria.billingMonth.value_or("")},
                      {"nPeocnt", memberCount}});
    return variables;
}

} // namespace

Outcome<ReportJob> paymentsReceived(const Site& site, const ReceivedCriteria& criteria)
{
    const Database& db = site.db();
    // A billing month belongs to the charge lines, so with one the single lines are listed even in
    // the slips format.
    const bool listsSlips = criteria.format == Criteria::Format::Slips && !criteria.billingMonth;
    const Source source = listsSlips ? Source{paycharge.datadate, paycharge.ctmno, paycharge.batchno}
                                     : Source{paychai.datadate, paychai.ctmno, paychai.batchno};
    const Query query = listsSlips ? slipsOf(db, criteria) : linesOf(db, criteria);
    // The batch is tested apart from `query`, so that the check below can ask whether the other
    // criteria alone find any payment.
    Rows rows = db.rows(criteria.batch ? query.where(source.batch == *criteria.batch) : query);
    // A batch that has nothing in a period that has payments gives an empty report, which can be filed as such.
    if (rows.empty() && !(criteria.batch && db.exists(query)))
        return nothingToPrint();

    // The same order sorts the rows and chooses their section text, which keeps the two in step.
    const Order order = orderOf(criteria, source);
    rows.sort(order);
    if (!listsSlips)
        completeLines(site, rows, criteria, order);
    // Has to be made before the rows are moved into the job, as the members are counted from them.
    const Variables variables = receivedVariables(site, criteria, countMembers(rows, source.member));
    return ReportJob{listsSlips ? receivedSlipsLayout : receivedLinesLayout, std::move(rows), variables};
}

bool anyPaymentInBatch(const Reader& db)
{
    // Asks only whether such a slip exists, whatever its date or member.
    return db.exists(from(paycharge).where(!isEmpty(paycharge.batchno)));
}

} // namespace kesta
