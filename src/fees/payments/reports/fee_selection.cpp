/*
 * Turns the criteria of the fee reports into query conditions and layout variables, reads the rows
 * with progress shown, and adds them up by key. A report typically builds its query from
 * `narrowedTo` and `belongsTo`, sends it through `scanForReport` and lets the visitor feed
 * `RunningTotals`. The conditions on kind and payment method test columns of `ctm`, so the query
 * must look that table up. Totals are held in memory, one row for each key, while the rows they
 * come from pass through one at a time.
 */
#include "fees/payments/reports/fee_selection.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// The ends of the column's stored values.
Query ordered(const Column& column)
{
    // Limited to one row this gives the lowest stored value, and reversed the highest.
    return from(*column.table()).select({column}).orderBy({column});
}

} // namespace

Condition narrowedTo(const Reader& db, const Column& column, const Range& range)
{
    // One range in gives one condition out, so there is a first element to take.
    return narrowedTo(db, {{&column, range}}).front();
}

// Each range first gets its plain test, which is then emptied where the stored ends prove it
// needless. The result keeps one entry per range, at the same position.
std::vector<Condition> narrowedTo(const Reader& db, const Ranges& ranges)
{
    std::vector<Condition> conditions;
    for (const auto& [column, range] : ranges)
        conditions.push_back(within(*column, range));
    // Only indexed columns are asked for their ends; any other column keeps its test.
    std::vector<size_t> asked;
    for (size_t at = 0; at < ranges.size(); ++at) {
        if (ranges[at].first->table()->isIndexed(*ranges[at].first))
            asked.push_back(at);
    }
    // Both ends of every range in one statement, each sought on its column's index.
    std::vector<Query> ends;
    for (const size_t at : asked) {
        const Query query = ordered(*ranges[at].first);
        ends.push_back(query.limit(1));
        ends.push_back(query.reversed().limit(1));
    }
    const std::vector<Value> read = db.firstValues(ends);
    // The ends lie in pairs, lowest first. If ranges 0 and 2 were asked, `read[2]` and `read[3]`
    // are the ends of range 2, and `asked[1]` leads back to it.
    for (size_t index = 0; index < asked.size(); ++index) {
        const Range& range = ranges[asked[index]].second;
        // Both ends must be covered. With stored codes from B01 to M20, a range from A to Z drops
        // its test, but one from C to Z keeps it.
        if (range.from <= read[2 * index] && range.to >= read[2 * index + 1])
            conditions[asked[index]] = Condition();
    }
    return conditions;
}

std::vector<Condition> narrowedForStream(const Reader& db, const Ranges& ranges)
{
    if (!db.plansStreamsForValues())
        return narrowedTo(db, ranges);
    std::vector<Condition> conditions;
    for (const auto& [column, range] : ranges)
        conditions.push_back(within(*column, range));
    return conditions;
}

Condition belongsTo(const Reader& db, const TextColumn& member, const PayerSelection& selection)
{
    return belongsTo(member, selection, narrowedTo(db, member, selection.codes));
}

Condition belongsTo(const TextColumn& member, const PayerSelection& selection, Condition codes)
{
    Condition selected = std::move(codes);
    for (const auto& [column, wanted] :
         {std::pair{&ctm.ckindno, selection.kind}, {&ctm.payment, selection.paymentMethod}}) {
        // The value is sought both as given and without its surrounding blanks. An empty
        // `ctm.ctmno` means that the lookup found no member, and such a row passes.
        if (!isBlank(wanted))
            selected = selected && (oneOf(*column, {wanted, trimBlanks(wanted)}) || isEmpty(ctm.ctmno));
    }
    if (isBlank(selection.group))
        return selected;
    // The group is tested on the row's own member code, not through `ctm`, so here a member who is
    // not on file passes only if the group lists the code.
    return selected &&
           oneOf(member, from(ctmgpitem).select({ctmgpitem.ctmno}).where(ctmgpitem.groupno == selection.group));
}

Condition isSettledLine()
{
    return chargei.tradeno == paychai.tradeno && chargei.itemno == paychai.itemno && chargei.exdate == paychai.exdate;
}

Variables selectionVariables(const Site& site, const PayerSelection& selection)
{
    // The trimmed group serves the name lookup, which is skipped when it is blank; `cGroupno`
    // keeps the value as entered.
    const QString group = trimBlanks(selection.group);
    return {{"cAmodec", QString::number(site.settings()[setting::cashDecimals])},
            {"cBctmno", selection.codes.from},
            {"cEctmno", selection.codes.to},
            {"cCkindno", selection.kind},
            {"cGroupno", selection.group},
            {"cKgroupno", group},
            {"cKgroupname", group.isEmpty() ? group : site.db().lookUp(ctmgroup.groupname, ctmgroup.groupno == group)},
            {"lcPayment", trimBlanks(selection.paymentMethod)}};
}

Variables itemVariables(const Range& items)
{
    return {{"cBitemno", items.from}, {"cEitemno", items.to}};
}

Variables dueDateVariables(const Range& dueDates)
{
    return {{"dBexdate", dueDates.from}, {"dEexdate", dueDates.to}};
}

void scanForReport(const Site& site, const Query& query, const std::function<void(const Row&)>& visit)
{
    scanForReport(site, query, {}, visit);
}

void scanForReport(const Site& site, const Query& query, const Ranges& ranges,
                   const std::function<void(const Row&)>& visit)
{
    const Progress progress = site.prompter().beginWork("報表資料整理中,請稍後!....");
    qint64 done = 0;
    const auto each = [&](const Row& row) {
        // The total is given as 0 because the rows are streamed and their number is not known
        // beforehand.
        progress(done++, 0);
        visit(row);
    };
    if (ranges.empty())
        site.db().forEach(query, each);
    else
        forEachWithin(site.db(), query, ranges, each);
}

RunningTotals::RunningTotals(std::shared_ptr<const Shape> shape, Columns keys, Columns sums, ColumnRef firstBy)
    : keys_(std::move(keys)), sums_(std::move(sums)), firstBy_(firstBy), totals_(std::move(shape))
{
}

// The first row of a key is kept whole as its total, and later ones are added to it. `places_`
// maps the key to the total's index in `totals_`.
void RunningTotals::add(const Row& row)
{
    // The line break after each part keeps keys apart: 1 and 23 would otherwise read the same as
    // 12 and 3.
    QString key;
    for (const ColumnRef column : keys_)
        key += row.value(*column).toString() + u'\n';
    const auto place = places_.constFind(key);
    if (place == places_.cend()) {
        // The size before adding is the index that the new total is about to get.
        places_.insert(key, totals_.size());
        totals_.add(row);
        return;
    }
    Row& total = totals_[*place];
    Row other = row;
    // The lower row takes over all columns, and the old total becomes the one to add. A total of
    // 500 under member B meeting 200 under member A becomes A's row, with 200 + 500 = 700.
    if (firstBy_ && row.value(*firstBy_) < total.value(*firstBy_)) {
        other = total;
        total.copyFrom(row);
    }
    for (const ColumnRef column : sums_)
        total.set(*column, total.value(*column).toNumber() + other.value(*column).toNumber());
}

Rows RunningTotals::rows() const
{
    // A copy is sorted, since sorting `totals_` itself would break the indexes in `places_`.
    Rows sorted = totals_;
    sorted.sort(Order(keys_.begin(), keys_.end()));
    return sorted;
}

} // namespace kesta
