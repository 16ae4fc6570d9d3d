#include "fees/payments/reports/fee_selection.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

/// Whether the range takes in every row of the column's table: a server reads both ends in one round trip, a file the
/// second only where the first leaves it in doubt.
bool takesAll(const Reader& db, const Column& column, const Range& range)
{
    if (!db.answersOverTheWire())
        return range.from <= db.lowest(column) && range.to >= db.highest(column);
    const Query ordered = from(*column.table()).select({column}).orderBy({column});
    const std::vector<Rows> ends = db.rowsTogether({ordered.limit(1), ordered.reversed().limit(1)});
    const auto end = [&](const Rows& rows) { return rows.empty() ? column.emptyValue() : rows[0].value(column); };
    return range.from <= end(ends[0]) && range.to >= end(ends[1]);
}

} // namespace

Condition narrowedTo(const Reader& db, const Column& column, const Range& range)
{
    return column.table()->isIndexed(column) && takesAll(db, column, range) ? Condition() : within(column, range);
}

Condition belongsTo(const Reader& db, const TextColumn& member, const PayerSelection& selection)
{
    Condition selected = narrowedTo(db, member, selection.codes);
    for (const auto& [column, wanted] :
         {std::pair{&ctm.ckindno, selection.kind}, {&ctm.payment, selection.paymentMethod}}) {
        if (!isBlank(wanted))
            selected = selected && (oneOf(*column, {wanted, trimBlanks(wanted)}) || isEmpty(ctm.ctmno));
    }
    if (isBlank(selection.group))
        return selected;
    return selected &&
           oneOf(member, from(ctmgpitem).select({ctmgpitem.ctmno}).where(ctmgpitem.groupno == selection.group));
}

Condition isSettledLine()
{
    return chargei.tradeno == paychai.tradeno && chargei.itemno == paychai.itemno && chargei.exdate == paychai.exdate;
}

Variables selectionVariables(const Site& site, const PayerSelection& selection)
{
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
    const Progress progress = site.prompter().beginWork("報表資料整理中,請稍後!....");
    qint64 done = 0;
    site.db().forEach(query, [&](const Row& row) {
        progress(done++, 0);
        visit(row);
    });
}

RunningTotals::RunningTotals(std::shared_ptr<const Shape> shape, Columns keys, Columns sums, ColumnRef firstBy)
    : keys_(std::move(keys)), sums_(std::move(sums)), firstBy_(firstBy), totals_(std::move(shape))
{
}

void RunningTotals::add(const Row& row)
{
    QString key;
    for (const ColumnRef column : keys_)
        key += row.value(*column).toString() + u'\n';
    const auto place = places_.constFind(key);
    if (place == places_.cend()) {
        places_.insert(key, totals_.size());
        totals_.add(row);
        return;
    }
    Row& total = totals_[*place];
    Row other = row;
    if (firstBy_ && row.value(*firstBy_) < total.value(*firstBy_)) {
        other = total;
        total.copyFrom(row);
    }
    for (const ColumnRef column : sums_)
        total.set(*column, total.value(*column).toNumber() + other.value(*column).toNumber());
}

Rows RunningTotals::rows() const
{
    Rows sorted = totals_;
    sorted.sort(Order(keys_.begin(), keys_.end()));
    return sorted;
}

} // namespace kesta
