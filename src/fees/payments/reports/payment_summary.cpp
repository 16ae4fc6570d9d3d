/*
 * Adds up charge lines to one row per due date or per member, with receivable, paid and unpaid
 * amounts. Each line read gets its computed figures first and is then added to the totals, and on
 * request also to a second set by fee item. Those item totals do not become rows of the report but
 * one block of text in its variables. The format decides the key, the columns that are summed, how
 * the extra columns are filled and which layout is used.
 */
#include "fees/payments/reports/payment_summary.h"

#include "fees/charges/rules/charge_lines.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

using Format = PaymentSummaryCriteria::Format;

// Not read from the charge line: `paymentSummary` fills it from `balanceOfChargeLine` for each
// line.
const NumberColumn unpaid{"unpayamo", 14, 2};
// In the summary by member these six are mere copies of the first line's figures.
const NumberColumn ofSuspended{"amount2", 14, 2}, ofOthers{"amount3", 14, 2};
const NumberColumn paidOnFirst{"payamo2", 14, 2}, paidOnSecond{"payamo3", 14, 2};
const NumberColumn unpaidOnFirst{"unpayamo2", 14, 2}, unpaidOnSecond{"unpayamo3", 14, 2};

// Gives the query room for these columns and, by date, also lists them for summing. A column left
// out here would be neither in the rows nor in the totals.
Columns shares()
{
    return {ofSuspended, ofOthers, paidOnFirst, paidOnSecond, unpaidOnFirst, unpaidOnSecond};
}

void copyFigures(Row& line)
{
    line[ofSuspended] = line[ofOthers] = line[chargei.amount];
    line[paidOnFirst] = line[paidOnSecond] = line[unpaidOnFirst] = line[unpaidOnSecond] = line[chargei.payamo];
}

void shareOutFigures(Row& line, const PaymentSummaryCriteria& criteria)
{
    // A member who is not on file is neither suspended nor other, so the two columns together can
    // come to less than the amount receivable.
    if (!line[ctm.ctmno].isEmpty())
        line[line[ctm.chgmode] == MemberStatus::Suspended ? ofSuspended : ofOthers] = line[chargei.amount];
    // A blank item takes nothing. If the first item is the line's own and 400 was paid, `payamo2`
    // gets 400; if both items are the same, the line counts under each.
    const auto share = [&](const QString& item, const NumberColumn& paidOnIt, const NumberColumn& unpaidOnIt) {
        if (item.isEmpty() || line[chargei.itemno] != item)
            return;
        line[paidOnIt] = line[chargei.payamo];
        line[unpaidOnIt] = line[unpaid];
    };
    share(criteria.firstItem, paidOnFirst, unpaidOnFirst);
    share(criteria.secondItem, paidOnSecond, unpaidOnSecond);
}

QString nameOfItem(const Reader& db, const QString& code)
{
    return code.isEmpty() ? code : db.lookUp(costi.itemname, costi.itemno == code);
}

// Makes a table in plain text, one line per item: the name padded to 24, then three figures set
// right in 14 each, which is 66 in all if everything fits. The columns line up only while the
// layout agrees with these widths.
QString itemTotalsText(const Site& site, const Rows& items)
{
    constexpr int nameWidth = 24, figureWidth = 14;
    const int decimals = site.settings()[setting::cashDecimals];
    QString text;
    for (const Row& item : items) {
        text += padRight(nameOfItem(site.db(), item[chargei.itemno]), nameWidth);
        for (const Decimal figure : {item[chargei.amount], item[chargei.payamo], item[unpaid]})
            text += figure.toString(figure.placesShown(decimals, shownDecimals)).rightJustified(figureWidth);
        text += u'\r';
    }
    return text;
}

// `items` has no rows when the item totals were not asked for, and `lcRem` is then empty.
Variables summaryVariables(const Site& site, const PaymentSummaryCriteria& criteria, const Rows& items)
{
    Variables variables = selectionVariables(site, criteria.members);
    variables.insert(dueDateVariables(criteria.dueDates));
    variables.insert({{"nPtype", int(criteria.format)},
                      {"lChk", criteria.withItemTotals},
                      {"lcRem", itemTotalsText(site, items)},
                      {"lcPitemno1", criteria.firstItem},
                      {"lcPiname1", nameOfItem(site.db(), criteria.firstItem)},
                      {"lcPitemno2", criteria.secondItem},
                      {"lcPiname2", nameOfItem(site.db(), criteria.secondItem)}});
    return variables;
}

} // namespace

Outcome<ReportJob> paymentSummary(const Site& site, const PaymentSummaryCriteria& criteria)
{
    // The added columns have no stored values and are there for the scan to fill. `ctm.ctmno` is
    // looked up besides the names because `belongsTo` and `shareOutFigures` tell by it whether the
    // member is on file.
    const Query lines =
        from(chargei)
            .with(shares())
            .with({unpaid})
            .lookUp({ctm.ctmname, ctm.ckindno, ctm.chgmode, ctm.payment, ctm.ctmno}, ctm.ctmno == chargei.ctmno)
            .where(narrowedTo(site.db(), chargei.exdate, criteria.dueDates))
            .where(belongsTo(site.db(), chargei.ctmno, criteria.members))
            .where(criteria.sclassno.trimmed().isEmpty() ? Condition()
                                                         : chargei.sclassno == criteria.sclassno.trimmed())
            .where(criteria.salesperson.trimmed().isEmpty() ? Condition()
                                                            : ctm.salesno == criteria.salesperson.trimmed());
    const bool byDate = criteria.format == Format::ByDate;
    const Columns figures{chargei.amount, chargei.payamo, unpaid};
    Columns allFigures = shares();
    allFigures.insert(allFigures.end(), figures.begin(), figures.end());

    // By date all nine figures are summed, and the remaining columns come from the line with the
    // lowest member code. By member only three are summed, and everything else stays as the first
    // line read had it.
    RunningTotals totals = byDate ? RunningTotals(lines.shape(), {chargei.exdate}, allFigures, chargei.ctmno)
                                  : RunningTotals(lines.shape(), {chargei.ctmno}, figures);
    RunningTotals items(lines.shape(), {chargei.itemno}, figures);
    // The line is taken by value, since its figures are written before it is added.
    scanForReport(site, lines, [&](Row line) {
        // Has to come before `shareOutFigures`, which copies the unpaid amount into the columns of
        // the two items.
        line[unpaid] = balanceOfChargeLine(line);
        if (byDate)
            shareOutFigures(line, criteria);
        else
            copyFigures(line);
        totals.add(line);
        if (criteria.withItemTotals)
            items.add(line);
    });

    // Closed lines count too, so the refusal means that no line at all met the criteria.
    Rows rows = totals.rows();
    if (rows.empty())
        return nothingToPrint();
    return ReportJob{byDate ? summaryByDateLayout : summaryByMemberLayout, std::move(rows),
                     summaryVariables(site, criteria, items.rows())};
}

} // namespace kesta
