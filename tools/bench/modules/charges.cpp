/*
 * Fills the benchmark site with monthly fee slips and measures two jobs on them, the batch charge
 * and the unpaid report. Each job is written twice: once driven through the screen by a clerk, and
 * once as direct SQL with its own painting. The two forms take the same member range and the same
 * cut-off dates, so a change to one must be made in the other for their times to stay comparable.
 * Typing, opening and checks of stored rows stay outside the clock. Too few plans or report lines
 * throw instead of giving a time for a nearly empty run.
 */
#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "bench/modules/member_fees.h"
#include "fees/charges/rules/charge_slips.h"
#include "framework/library/numbering.h"
#include "framework/printing/site_reports.h"
#include "framework/screens/report_dialog.h"
#include "sample/data/sample.h"

#include <QPainter>
#include <QPdfWriter>

namespace kesta {

namespace {

/// A slip of monthly fees for each member.
void chargeMonthlyFees(Sample& sample)
{
    Transaction tx(sample.site.db());
    // Counts back so that the last line falls due on the 10th of the month that lies monthsAhead
    // after today's. With monthsAhead 1 and linesPerMember 6 in March, the offset is -4, so the
    // lines run from 10 November to 10 April.
    const Date first = sample.site.today().firstOfMonth().addMonths(monthsAhead + 1 - linesPerMember).addDays(9);
    // Looked up once, since every line below charges the same item.
    const Decimal fee = tx.lookUp(costi.eamt, costi.itemno == "A01");
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.groupno}))) {
        Row header(charge);
        // The number is dereferenced unchecked, so the sample's counter must be able to give one
        // for each member.
        header[charge.tradeno] = *takeNumber(tx, sample.site, numbering::charge());
        // The slip is dated a month before its first line falls due.
        header[charge.datadate] = first.addMonths(-1);
        header[charge.ctmno] = member[ctm.ctmno];
        header[charge.score] = "月費";
        Rows lines(chargei);
        for (int month = 0; month < linesPerMember; ++month) {
            Row& line = lines.add();
            line[chargei.itemno] = "A01";
            line[chargei.amount] = fee;
            line[chargei.exdate] = first.addMonths(month);
            line[chargei.rem] = QString("%1月份").arg(first.addMonths(month).month());
            line[chargei.groupno] = member[ctm.groupno];
        }
        createChargeSlip(tx, header, lines);
    }
    // One commit covers the slips of all members.
    tx.commit();
}

double batchCharge(const SitePlace& place, int)
{
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    // Both ends of the range are included, hence the -1: from member 100, a batch of 50 ends at
    // 149.
    clerk.open("chargeall")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.batchMembers - 1))
        .type("預計收款日", "2026/04/10");
    // Only loading, selecting all and saving are timed; the message that follows the save is
    // answered after the clock stops.
    const double ms = timed([&] { clerk.press("帶入資料").press("全選").press("存檔"); });
    clerk.answer("存檔完成", Answer::No);
    noteStoredRows(place, {"mq.charge", "mq.chargei"});
    return ms;
}

/// The batch's fee plans read in their members' order, each with its member's and its item's name, and the list's
/// first lines painted; then in one transaction the block of numbers taken from the counter and a slip written for each
/// member with a line for each of its plans, as the screen writes them, and the emptied list painted.
double barePlanCharge(const SitePlace& place, int)
{
    // Keeping the copies of the members' names as the program's connection does, each found by the insert of its slip.
    const auto bare = Bare::open(place, false, Bare::Copies::keptAsWritten);
    // Heads and columns pair up by position, thirteen of each. The second remark comes last, after
    // the fifth, and the rows shown below must keep that order.
    const QStringList heads{"會員代號", "會員名稱", "預計收款日", "科目代號", "科目名稱", "金額",    "摘          要",
                            "選取",     "班別序號", "備註 三",    "備註 四",  "備註 五",  "備註  二"};
    const std::vector<const Column*> columns{&chargei.ctmno,   &ctm.ctmname,    &chargei.exdate, &chargei.itemno,
                                             &costi.itemname,  &chargei.amount, &chargei.rem,    &chmk,
                                             &chargei.groupno, &chargei.rem3,   &chargei.rem4,   &chargei.rem5,
                                             &chargei.rem2};
    BareList list(heads, columns);
    // The empty list is painted before the clock starts, so the timed part pays only for filling
    // it and emptying it again.
    list.show({});
    paintChanges();
    const QString due = "2026-04-10", today = "2026-03-16";
    const double ms = timed([&] {
        // Later code reads these fields by index: 0 to 8 come from the plan, 9 is the member's
        // name and 10 the item's. The left joins keep a plan whose member or item is not found.
        // The sort by member is what lets the slips be cut from consecutive rows.
        const auto plans = bare->query(
            QString("SELECT p.ctmno, p.itemno, p.amount, p.rem1, p.groupno, p.rem2, p.rem3, p.rem4, p.rem5, "
                    "m.ctmname, c.itemname FROM kd.mebplani p LEFT JOIN kd.ctm m ON %2 = %1 "
                    "LEFT JOIN mq.costi c ON %4 = %3 WHERE %1 BETWEEN ? AND ? ORDER BY %1, p.line_no")
                .arg(bare->keyOf("p", mebplani.ctmno), bare->keyOf("m", ctm.ctmno), bare->keyOf("p", mebplani.itemno),
                     bare->keyOf("c", costi.itemno)),
            {memberCode(amounts.firstCopied), memberCode(amounts.firstCopied + amounts.batchMembers - 1)});
        if (std::ssize(plans) < amounts.batchMembers)
            throw Error(QString("The batch found %1 fee plans").arg(plans.size()));
        std::vector<QStringList> shown;
        // The screen's list is thirteen lines high.
        for (std::size_t at = 0; at < std::min<std::size_t>(plans.size(), 13); ++at) {
            const QStringList& plan = plans[at];
            // Puts the query's fields in the list's order; the due date and the tick in the
            // selection column are the same for each row.
            shown.push_back({plan[0], plan[9], due, plan[1], plan[10], plan[2], plan[3], "1", plan[4], plan[6], plan[7],
                             plan[8], plan[5]});
        }
        list.show(std::move(shown));
        paintChanges();

        // The members, each with its first plan's place; a slip for each.
        std::vector<std::size_t> firsts;
        // A new slip starts wherever the member's code differs from the row before. Plans of
        // members A, A, B give firsts {0, 2}: the first slip takes rows 0 and 1, the second row 2.
        // Unsorted rows would split a member over several slips.
        for (std::size_t at = 0; at < plans.size(); ++at) {
            if (at == 0 || plans[at][0] != plans[at - 1][0])
                firsts.push_back(at);
        }
        // The transaction begun with the numbers' block, on a server in two round trips.
        const QStringList numbers =
            bare->takeNumbers("chaseqno", "mq.charge", int(firsts.size()), Bare::Around::beginning);
        std::vector<QStringList> slips, lines;
        for (std::size_t slip = 0; slip < firsts.size(); ++slip) {
            const QString& number = numbers[qsizetype(slip)];
            const QString member = plans[firsts[slip]][0];
            // The last slip has no successor, so it runs to the end of the plans.
            const std::size_t end = slip + 1 < firsts.size() ? firsts[slip + 1] : plans.size();
            Decimal total;
            int line = 0;
            for (std::size_t at = firsts[slip]; at < end; ++at) {
                const QStringList& plan = plans[at];
                // Line numbers start again at 1 on each slip. The values follow the column list of
                // the insert below.
                lines.push_back({number, QString::number(++line), today, member, plan[1], plan[2], due, plan[3]});
                // An amount that does not parse adds nothing to the total.
                total += Decimal::parse(plan[2]).value_or(Decimal());
            }
            slips.push_back({number, today, member, total.toString()});
        }
        bare->keepCopiesOnInsert(chargei);
        bare->insert("INSERT INTO mq.chargei (tradeno, line_no, datadate, ctmno, itemno, amount, exdate, rem) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     lines);
        bare->keepCopiesOnInsert(charge);
        bare->insert(
            bare->withCopies("INSERT INTO mq.charge (tradeno, datadate, ctmno, tamount) VALUES (?, ?, ?, ?)", charge),
            slips);
        // Ends the transaction that taking the numbers began, inside the timing, so the cost of
        // the commit is counted.
        bare->run("COMMIT");
        list.show({});
        paintChanges();
    });
    noteStoredRows(place, {"mq.charge", "mq.chargei"});
    return ms;
}

double unpaidPdf(Desk& desk, int)
{
    Clerk& clerk = desk.clerk;
    clerk.open("punpaid")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.reportedMembers - 1))
        .type("exdate_to", "2026/03/16")
        .choose("型       態", "未結")
        .choose("報表格式", "未繳");
    // Settled before the clock starts, like the report's criteria.
    const QString file = desk.workstation.site.folder().temporary() + "/unpaid.pdf";
    int lines = 0;
    const double ms = timed([&] {
        clerk.run([&] {
            const auto printout = printoutOf(clerk.screen(), {OutputKind::Preview});
            if (!printout || printout->refused())
                throw Error("The unpaid report printed nothing");
            // The rows are summed over all jobs of the printout, for the check after the timing.
            for (const ReportJob& job : (*printout)->jobs)
                lines += job.rows.size();
            writePdf(desk.workstation.site, (*printout)->jobs, file);
        });
    });
    // Asks for five lines a member on average: 100 members need at least 500.
    if (lines < 5 * amounts.reportedMembers)
        throw Error(QString("The unpaid report has %1 lines").arg(lines));
    // Leaves the desk without an open report, as the next repetition opens it anew.
    desk.closeScreen();
    return ms;
}

double bareUnpaidPdf(Bare& bare, const QString& file)
{
    return timed([&] {
        // The codes are compared as the indexes hold them.
        const auto lines =
            bare.query(QString("SELECT l.ctmno, m.ctmname, l.tradeno, l.itemno, l.exdate, l.amount, l.payamo, "
                               "l.amount - l.payamo FROM mq.chargei l JOIN kd.ctm m ON %1 = %2 "
                               "WHERE %2 BETWEEN ? AND ? AND l.exdate <= ? AND l.clsmark = 0 AND l.payamo < l.amount "
                               "ORDER BY %2, l.exdate")
                           .arg(bare.sortKey("m.ctmno"), bare.sortKey("l.ctmno")),
                       {memberCode(amounts.firstCopied), memberCode(amounts.firstCopied + amounts.reportedMembers - 1),
                        "2026-03-16"});
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Coordinates below are in dots of this resolution, so changing it would shift and rescale
        // the whole layout.
        pdf.setResolution(300);
        QPainter painter(&pdf);
        painter.setFont(QFont("Noto Sans CJK TC", 9));
        constexpr int linesOnPage = 50, firstAmount = 5;
        for (int index = 0; index < int(lines.size()); ++index) {
            // The report's title heads each page.
            if (index % linesOnPage == 0) {
                // The writer begins with a page already open, so asking for one at index 0 would
                // leave a blank sheet in front.
                if (index > 0)
                    pdf.newPage();
                painter.drawText(100, 120, "期間未繳明細表");
            }
            const int y = 200 + (index % linesOnPage) * 60;
            // The amounts drawn as numbers on either engine, where a server gives each with its scale's zeros.
            for (int field = 0; field < lines[index].size(); ++field)
                painter.drawText(100 + field * 280, y,
                                 field < firstAmount ? lines[index][field]
                                                     : Decimal::parseLeading(lines[index][field]).toString());
        }
    });
}

} // namespace

/// Charge slips, refunds and fee plans; the batch charge and the unpaid report.
BenchModule chargeBench()
{
    using Context = BenchContext;
    // The fill reads the members and the fee's item, so both steps named in "after" must run
    // first. The batch charge stores slips and therefore runs on fresh copies, while the report
    // only reads the large site's tables.
    return {
        .steps =
            {
                {.name = "charges",
                 .after = {"master-data", "members"},
                 .fill = chargeMonthlyFees,
                 .copied = {{&mebplani}, {&charge}, {&chargei}, {&chargeb}, {&chargebi}},
                 .renumbered = {{&charge.tradeno, u'Y'}, {&chargeb.tradeno, u'U'}}},
            },
        .cases =
            {
                {"batch-charge", 3, [](Context& c) { return onFreshCopies(c, batchCharge); },
                 [](Context& c) { return onFreshCopies(c, barePlanCharge); }},
                {"unpaid-pdf", 3, [](Context& c) { return atDesk(c.large, unpaidPdf); },
                 [](Context& c) {
                     // Named differently from the screen's PDF, so the two outputs stay apart.
                     const QString file = c.large.folder + "/temp/bare-unpaid.pdf";
                     return bare(c.large, [file](Bare& b, int) { return bareUnpaidPdf(b, file); });
                 }},
            },
    };
}

} // namespace kesta
