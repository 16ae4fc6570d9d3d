/*
 * Turns charge lines into a report job: rows, a layout name and named variables. Both entry points
 * meet in noticeJob, which adds the balance and a grouping key to the rows and passes the two
 * receipt formats on to makeReceipt for totals and page filling. chargeSlipNotice reads one slip
 * through noticeLines, runs noticeJob and then adds slip and group variables whatever the format.
 * The steps in makeReceipt depend on their order, because each later one changes the rows that the
 * earlier ones read.
 */
#include "fees/charges/reports/charge_notice.h"

#include "fees/charges/rules/charge_lines.h"
#include "platform/core/text.h"
#include "schema/kd/members.h"
#include "schema/mq/groups.h"

namespace kesta {

namespace {

/// The places on a receipt, or in one of its two columns.
constexpr int receiptPlaces = 10;

/// Changes from one notice to the next.
const TextColumn noticeKey{"noticekey"};

// The line in the right-hand column. Its summary stands in `rem2`.
const TextColumn rightItem{"itemno2", 10};
const TextColumn rightName{"itemname2", 30};
const DateColumn rightDue{"exdate2"};
const NumberColumn rightAmount{"amount2", 14, 4};

// Only these columns reach a two-column row; payamo, the balance and the others are left unfilled
// there.
void putOnLeft(Row& row, const Row& line)
{
    for (const ColumnRef& column : Columns{chargei.ctmno, ctm.ctmname, chargei.itemno, costi.itemname, chargei.exdate,
                                           chargei.rem, chargei.amount, chargei.tradeno, ctm.addressc, ctm.areano})
        row.set(*column, line.value(*column));
}

void putOnRight(Row& row, const Row& line)
{
    row[rightItem] = line[chargei.itemno];
    row[rightName] = cutToWidth(line[costi.itemname], rightName.width());
    row[rightDue] = line[chargei.exdate];
    row[chargei.rem2] = line[chargei.rem];
    row[rightAmount] = line[chargei.amount];
}

/// Ten lines down the left, ten down the right, then the next page.
Rows inTwoColumns(const Rows& lines)
{
    Rows rows(lines.shape()->with({rightItem, rightName, rightDue, rightAmount}));
    int nextRight = 0;
    for (int index = 0; index < lines.size(); ++index) {
        // With 25 lines, 0 to 9 make rows 0 to 9, 10 to 19 go on the right of those same rows, and
        // 20 to 24 make rows 10 to 14. A right-hand line comes only after ten on the left, so its
        // row exists already.
        if (index / receiptPlaces % 2 == 0)
            putOnLeft(rows.add(), lines[index]);
        else
            putOnRight(rows[nextRight++], lines[index]);
    }
    return rows;
}

Variables groupOfMember(const Reader& db, const QString& memberCode)
{
    const QString code = db.lookUp(ctm.groupno, ctm.ctmno == memberCode);
    const QString name = code.isEmpty() ? QString() : db.lookUp(ctmgroup.groupname, ctmgroup.groupno == code);
    return {{"cGroupno", code}, {"cGroupname", name}};
}

// Needs a row of noticeLines(), which brings in the score and the member's name. Callers pass the
// first line, so the values hold for the whole job only if its lines are of one slip.
Variables slipVariables(const Row& line)
{
    const QString& slip = line[chargei.tradeno];
    const QString& member = line[chargei.ctmno];
    return {{"cTradeno", slip},
            {"cTno", slip},
            {"dDatadate", line[chargei.datadate]},
            {"cCtmno", member},
            {"cCno", member},
            {"cScore", line[charge.score]},
            {"lcCtmno", member},
            {"lcCtmname", line[ctm.ctmname]}};
}

void makeReceipt(const Site& site, NoticeFormat format, ReportJob& job)
{
    const int decimals = site.settings()[setting::cashDecimals];
    job.variables.insert(slipVariables(job.rows[0]));
    job.variables.insert(groupOfMember(site.db(), job.rows[0][chargei.ctmno]));
    // Summed before inTwoColumns, which carries neither of these columns over.
    job.variables.insert({{"nPayamo", job.rows.sum(chargei.payamo)}, {"nBalance", job.rows.sum(openBalance)}});
    if (format == NoticeFormat::TwoColumnReceipt)
        job.rows = inTwoColumns(job.rows);

    // Total and row count are taken before the blank rows are added. For 13 lines nTotrecno is 13
    // in one column but 10 in two, as it counts rows, not lines.
    Decimal total;
    for (const Row& row : job.rows)
        total += row[chargei.amount] + (row.has(rightAmount) ? row[rightAmount] : Decimal());
    job.variables.insert({{"lnAmount", total},
                          {"lcAt", total.toString(total.placesShown(decimals, shownDecimals))},
                          {"nTotrecno", job.rows.size()}});
    // Fills up the last page: 13 rows become 20, and 20 stay 20.
    while (job.rows.size() % receiptPlaces != 0)
        job.rows.add();
}

} // namespace

NoticeFormat noticeFormatOf(const QString& layoutName)
{
    const auto layout =
        std::ranges::find_if(noticeLayouts, [&](const NoticeLayout& each) { return layoutName == each.name; });
    // A name that is not in the table falls back to the one-column receipt.
    return layout == noticeLayouts.end() ? NoticeFormat::Receipt : layout->format;
}

bool isReceiptFormat(NoticeFormat format)
{
    return format == NoticeFormat::Receipt || format == NoticeFormat::TwoColumnReceipt;
}

Query noticeLines()
{
    return from(chargei)
        .lookUp({charge.score}, charge.tradeno == chargei.tradeno)
        .lookUp({ctm.ctmname, ctm.addressc, ctm.tel1, ctm.areano, ctm.attention, ctm.fax1, ctm.ckindno},
                ctm.ctmno == chargei.ctmno)
        .lookUp({costi.itemname}, costi.itemno == chargei.itemno);
}

void addAmountsStillDue(Rows& lines)
{
    lines.addColumns({openBalance});
    // An open line of 500 with 200 paid gets 300; the same line closed gets 0.
    for (Row& line : lines)
        line[openBalance] = line[chargei.clsmark] == ChargeLineState::Closed ? Decimal() : balanceOfChargeLine(line);
}

ReportJob noticeJob(const Site& site, NoticeFormat format, Rows lines, bool byMember)
{
    addAmountsStillDue(lines);
    lines.addColumns({noticeKey});
    // Member M1 with slip S7 gives "M1/S7", or just "M1" by member, so that all the member's slips
    // share one notice.
    for (Row& line : lines)
        line[noticeKey] = line[chargei.ctmno] + (byMember ? QString() : '/' + line[chargei.tradeno]);

    // The result of the search is used untested because every format has its entry in
    // noticeLayouts; a new format needs one there too.
    ReportJob job{std::ranges::find(noticeLayouts, format, &NoticeLayout::format)->name,
                  std::move(lines),
                  {{"cAmodec", QString::number(site.settings()[setting::cashDecimals])},
                   {"nPtype", int(format)},
                   {"nChkbox", int(byMember)}}};
    // makeReceipt reads the first row, so an empty job must not reach it.
    if (isReceiptFormat(format) && !job.rows.empty())
        makeReceipt(site, format, job);
    return job;
}

ReportJob chargeSlipNotice(const Site& site, const QString& slipNumber, NoticeFormat format)
{
    const Rows lines = site.db().rows(noticeLines().where(chargei.tradeno == slipNumber).orderBy({chargei.line_no}));
    // noticeJob works on its own copy. The rows in `lines` keep their columns and order for the
    // variables below, even when the job's rows were rearranged.
    ReportJob job = noticeJob(site, format, lines);
    if (lines.empty())
        return job;
    const Variables group = groupOfMember(site.db(), lines[0][chargei.ctmno]);
    job.variables.insert(slipVariables(lines[0]));
    job.variables.insert(group);
    job.variables.insert({{"cKgroupno", group["cGroupno"]},
                          {"cKgroupname", group["cGroupname"]},
                          {"nTamount", site.db().lookUp(charge.tamount, charge.tradeno == slipNumber)}});
    return job;
}

} // namespace kesta
