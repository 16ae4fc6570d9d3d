/*
 * Checks the rows that the ticket reports produce for issues, collections, sales, status and
 * unused tickets. The fixture stores a small set of issues, tickets and collections in which each
 * ticket has reached a different stage, and tests add the sales and dates they need. Each test
 * fills in criteria, runs a report against the database and compares chosen columns of the
 * resulting job through shown(). Many expected rows depend on the site's fixed day, which lies
 * after 15 March and before 20 March 2026.
 */
#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/reports/ticket_reports.h"

namespace kesta {
namespace {

// Changing a row here shifts the expected counts in several tests, so follow each ticket through
// all the reports first.
class TicketReports : public SiteTest {
protected:
    TicketReports()
    {
        addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.tickname, "成人票"}, {ticket.unit, "張"}});
        addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "兒童票"}});
        addRow(tickpub, {{tickpub.pubno, "P1"},
                         {tickpub.datadate, Date(2026, 3, 1)},
                         {tickpub.caseno, "C100"},
                         {tickpub.lnumber, "B2026"}});
        // Dated after the site's day, so a report up to today leaves this issue and its ticket A6
        // out.
        addRow(tickpub, {{tickpub.pubno, "P2"}, {tickpub.datadate, Date(2026, 3, 20)}});
        // The last three arguments are the stamps for take-out, sale and collection. A1 has none,
        // A2 was taken out, A3 also sold, A4 sold and collected, and A5 collected without ever
        // being sold.
        ticketOf("P1", "A1", "T1", "", "", "");
        ticketOf("P1", "A2", "T1", "R1", "", "");
        ticketOf("P1", "A3", "T1", "R1", "S1", "");
        ticketOf("P1", "A4", "T2", "", "S1", "B1");
        ticketOf("P1", "A5", "T2", "", "", "B1");
        ticketOf("P2", "A6", "T1", "", "", "");
        // No issue P9 exists, so A7 tests that a ticket without its issue is left out.
        ticketOf("P9", "A7", "T1", "", "", "");
        addRow(tickback, {{tickback.tbackno, "B1"}, {tickback.schno, "N"}});
        addRow(tickback, {{tickback.tbackno, "B2"}, {tickback.schno, "D"}});
        addRow(tickback, {{tickback.tbackno, "B3"}});
        // The lines are added out of date order, so a report has to sort them itself. X1 and X2
        // match no issued ticket and occur only as collections.
        line("B1", "A4", Date(2026, 3, 5), "M1");
        line("B2", "A5", Date(2026, 3, 3), "M2");
        line("B1", "X1", Date(2026, 3, 4), "");
        line("B3", "X2", Date(2026, 3, 2), "M1");
    }
    void ticketOf(const QString& issue, const QString& number, const QString& type, const QString& takeOut,
                  const QString& sale, const QString& collection)
    {
        addRow(tpubitem, {{tpubitem.pubno, issue},
                          {tpubitem.tnum, number},
                          {tpubitem.ticketno, type},
                          {tpubitem.ctradeno, takeOut},
                          {tpubitem.stradeno, sale},
                          {tpubitem.btradeno, collection},
                          {tpubitem.tradeqty, 1}});
    }
    // Each line starts as type T1, even for A4 and A5, which were issued as T2; the status test
    // corrects those two.
    void line(const QString& collection, const QString& number, Date date, const QString& member)
    {
        addRow(tbitem, {{tbitem.tbackno, collection},
                        {tbitem.tnum, number},
                        {tbitem.ticketno, "T1"},
                        {tbitem.datadate, date},
                        {tbitem.ctmno, member},
                        {tbitem.tradeqty, 1}});
    }
    // Joins the chosen columns of each row with '|' and keeps the job's row order, so the
    // comparisons check sorting as well as content.
    static QStringList shown(const ReportJob& job, const Columns& columns)
    {
        QStringList rows;
        for (const Row& row : job.rows) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            rows << values.join('|');
        }
        return rows;
    }
};
KESTA_ON_BOTH_ENGINES(TicketReports);

TEST_P(TicketReports, TheIssueReportListsEachTicketWithItsState)
{
    // An empty first date leaves the range open at the start. The state shown is the furthest one
    // reached: A3 has a take-out and a sale and shows as sold, and A5 counts as collected although
    // no sale is on it.
    IssueReportCriteria all{.dates = {Date(), site.today()}};
    EXPECT_EQ(shown(issueReport(db, all), {tpubitem.tnum, useType}),
              QStringList({"A1|未領用", "A2|已領用", "A3|已銷售", "A4|已回收", "A5|已回收"}));
    // The later end brings in A6 from P2, which makes six; A7 stays out.
    all.dates.to = Date(2026, 3, 31);
    EXPECT_EQ(issueReport(db, all).rows.size(), 6) << "a ticket without its issue never qualifies";
    // Only A3 has a sale and no collection. Its state also reads differently here, as not
    // collected instead of sold.
    all.soldNotCollected = true;
    EXPECT_EQ(shown(issueReport(db, all), {tpubitem.tnum, useType}), QStringList({"A3|未回收"}));
    // Project and batch match by their beginning: C1 finds C100 and B20 finds B2026. The type
    // range ends at T1, which leaves A1, A2 and A3.
    const IssueReportCriteria narrowed{
        .types = {"T", "T1"}, .project = "C1", .dates = {Date(), site.today()}, .batch = "B20"};
    EXPECT_EQ(issueReport(db, narrowed).rows.size(), 3);
    EXPECT_EQ(issueReport(db, {.types = {"", "T"}, .dates = {Date(), site.today()}}).rows.size(), 5)
        << "the upper end takes the codes that begin with it";
}

TEST_P(TicketReports, TheUseReportListsCollectionLinesByDateOrByShiftThenDate)
{
    UseReportCriteria all{.dates = {Date(), site.today()}};
    // In date order, from 2 to 5 March. X2 belongs to B3, which has no shift, and is listed with
    // an empty one.
    EXPECT_EQ(shown(useReport(db, all), {tbitem.tnum, tickback.schno}), QStringList({"X2|", "A5|D", "X1|N", "A4|N"}));
    all.byShift = true;
    const ReportJob byShift = useReport(db, all);
    // Shifts sort as empty, D, N, which puts these four lines in the same order as their dates do;
    // the layout name shows that the other form was chosen.
    EXPECT_EQ(byShift.layout, "rpdtback1");
    EXPECT_EQ(shown(byShift, {tbitem.tnum}), QStringList({"X2", "A5", "X1", "A4"}));
    all.shift = "N";
    EXPECT_EQ(shown(useReport(db, all), {tbitem.tnum}), QStringList({"X1", "A4"}));
    // No member records are stored here, so the names are empty, but the lines still appear. X1
    // has no member and falls outside the range.
    const UseReportCriteria members{.dates = {Date(), site.today()}, .members = {"M1", "M1"}};
    EXPECT_EQ(shown(useReport(db, members), {tbitem.tnum, ctm.ctmname}), QStringList({"X2|", "A4|"}));
}

TEST_P(TicketReports, TheSalesReportTakesTheTaxOutAndSumsEachTypeAndPrice)
{
    // S1 has its tax taken out and S2 does not, so equal prices give different tax. Only S1 has a
    // department.
    addRow(tsale, {{tsale.tradeno, "S1"},
                   {tsale.datadate, Date(2026, 3, 2)},
                   {tsale.taxmark, TaxKind::Apart},
                   {tsale.deptno, "01"}});
    addRow(tsale, {{tsale.tradeno, "S2"}, {tsale.datadate, Date(2026, 3, 3)}, {tsale.taxmark, TaxKind::Included}});
    const auto sold = [&](const QString& sale, const QString& number, const QString& type, int quantity, int price) {
        addRow(tsitem, {{tsitem.tradeno, sale},
                        {tsitem.tnum, number},
                        {tsitem.ticketno, type},
                        {tsitem.tradeqty, quantity},
                        {tsitem.saleprice, price}});
    };
    // A2 is sold before A1 so that the two forms differ: the line report keeps this order, the
    // summary lists A1 first.
    sold("S1", "A2", "T1", 1, 250);
    sold("S1", "A1", "T1", 1, 250);
    sold("S1", "A9", "T1", 1, 120);
    sold("S2", "", "T1", 2, 250);
    sold("S2", "B1", "T2", 0, 100);
    SalesReportCriteria criteria{.dates = {Date(), site.today()}};
    // At 5%, 250 holds 238 net and 12 tax, and 120 holds 114 and 6. The ticket line with quantity
    // 0 comes to 0 whatever its price.
    const ReportJob lines = salesReport(db, site.settings(), criteria);
    EXPECT_EQ(lines.layout, "rpdtsales");
    EXPECT_EQ(
        shown(lines, {tsitem.tnum, gamount, lineTax, lineTotal, tsitem.saleprice}),
        QStringList({"A2|250|12|250|250", "A1|250|12|250|250", "A9|120|6|120|120", "|500|0|500|250", "B1|0|0|0|0"}));
    // Rows join by type and price. T1 at 250 has 1 + 1 + 2 = 4 tickets for 1000 and sums the line
    // taxes, 12 + 12 + 0 = 24. The line without a ticket number counts in the quantity but adds
    // nothing to the list of numbers.
    criteria.summary = true;
    EXPECT_EQ(shown(salesReport(db, site.settings(), criteria),
                    {tsitem.ticketno, tsitem.tradeqty, gamount, lineTax, tsitem.saleprice, ticknum}),
              QStringList({"T1|1|120|6|120|A9", "T1|4|1000|24|250|A1,A2", "T2|0|0|0|0|B1"}));
    // Department 01 sold only T1, and the one T2 line belongs to S2, so both conditions together
    // leave nothing.
    const SalesReportCriteria ofDepartment{.departments = {"01", "01"}, .dates = {Date(), site.today()}, .type = "T2"};
    EXPECT_TRUE(salesReport(db, site.settings(), ofDepartment).rows.empty());
}

TEST_P(TicketReports, TheStatusReportCountsEachTypeOnEitherBasis)
{
    // A3 was sold by S1 at 150 and is valid until the reference date; A4 was sold at 80 and collected at 60.
    addRow(tsitem, {{tsitem.tradeno, "S1"},
                    {tsitem.tnum, "A3"},
                    {tsitem.ticketno, "T1"},
                    {tsitem.tradeqty, 1},
                    {tsitem.saleprice, 150},
                    {tsitem.datadate, Date(2026, 3, 2)}});
    addRow(tsitem, {{tsitem.tradeno, "S1"},
                    {tsitem.tnum, "A4"},
                    {tsitem.ticketno, "T2"},
                    {tsitem.tradeqty, 1},
                    {tsitem.saleprice, 80},
                    {tsitem.datadate, Date(2026, 3, 2)}});
    // A second sale line for A4 under another sale. The ticket's stamp names S1, so 999 must not
    // turn up in any amount.
    addRow(tsitem, {{tsitem.tradeno, "S9"},
                    {tsitem.tnum, "A4"},
                    {tsitem.ticketno, "T2"},
                    {tsitem.tradeqty, 1},
                    {tsitem.saleprice, 999},
                    {tsitem.datadate, Date(2026, 2, 2)}});
    {
        // Gives the tickets the dates that the report counts by, and the collection lines of A4
        // and A5 their real type, T2.
        Transaction tx(db);
        tx.update(tpubitem, {{tpubitem.salesdate, Date(2026, 3, 2)}, {tpubitem.usedate, site.today()}},
                  tpubitem.tnum == "A3");
        tx.update(tpubitem, {{tpubitem.salesdate, Date(2026, 3, 2)}, {tpubitem.backdate, Date(2026, 3, 5)}},
                  tpubitem.tnum == "A4");
        tx.update(tpubitem, {{tpubitem.backdate, Date(2026, 3, 3)}}, tpubitem.tnum == "A5");
        tx.update(tpubitem, {{tpubitem.catchdate, Date(2026, 3, 2)}}, tpubitem.tnum == "A2");
        tx.update(tbitem, {{tbitem.saleprice, Decimal(60)}, {tbitem.ticketno, "T2"}}, tbitem.tnum == "A4");
        tx.update(tbitem, {{tbitem.ticketno, "T2"}}, tbitem.tnum == "A5");
        tx.commit();
    }
    const Columns figures{ticket.ticketno, pubqty,   catchqty, saleqty, backqty,
                          expiredqty,      unuseqty, samount,  bamount, unuseamo};
    StatusCriteria issued{.dates = {Date(), site.today()}, .reference = site.today()};
    // Counts the tickets issued in the period by their stamps. T1 has three, all uncollected, and
    // only A3 carries a sale amount, 150. A3 counts as expired although its last valid day is the
    // reference date itself. For T2 both tickets were collected, but only A4 has a collection
    // price, 60.
    EXPECT_EQ(shown(statusReport(db, issued), figures),
              QStringList({"T1|3|1|1|0|1|3|150|0|150", "T2|2|0|1|2|0|0|80|60|0"}));
    // A collected ticket is now worth its sale price: 80 for A4, and nothing for A5, which was not
    // sold.
    issued.collectedAtSalePrice = true;
    EXPECT_EQ(shown(statusReport(db, issued), {ticket.ticketno, bamount}), QStringList({"T1|0", "T2|80"}));

    StatusCriteria moved{
        .dates = {Date(2026, 3, 1), site.today()}, .reference = site.today(), .basis = StatusBasis::Movements};
    // Counts the documents dated in the period instead. T1 now shows two collections, since X1 and
    // X2 have collection lines without being issued tickets, and only the sold A3 remains unused.
    EXPECT_EQ(shown(statusReport(db, moved), figures),
              QStringList({"T1|3|0|1|2|1|1|150|0|150", "T2|2|0|1|2|0|0|80|60|0"}));
    moved.kind = "none";
    EXPECT_TRUE(statusReport(db, moved).rows.empty());

    // Where tickets are keyed by their type too, the T1 ticket A5 sold here is not the T2 ticket A5 collected.
    addRow(tsitem, {{tsitem.tradeno, "S2"},
                    {tsitem.tnum, "A5"},
                    {tsitem.ticketno, "T1"},
                    {tsitem.tradeqty, 1},
                    {tsitem.saleprice, 40},
                    {tsitem.datadate, Date(2026, 3, 2)}});
    moved.kind = QString();
    moved.collectedAtSalePrice = true;
    const Columns moves{ticket.ticketno, saleqty, unuseqty, unuseamo, bamount};
    // Matched by number alone, the sold A5 passes for the collected one: it is missing from T1's
    // unused tickets, and its 40 raises T2's collected amount from 80 to 120.
    EXPECT_EQ(shown(statusReport(db, moved), moves), QStringList({"T1|2|1|150|0", "T2|1|0|0|120"}));
    moved.byType = true;
    // With the type in the key, A5 of T1 is still unused, which gives 2 tickets and 150 + 40 =
    // 190, and T2 falls back to A4's 80.
    EXPECT_EQ(shown(statusReport(db, moved), moves), QStringList({"T1|2|2|190|0", "T2|1|0|0|80"}));
}

TEST_P(TicketReports, TheUnusedListMarksTicketsExpiredBeforeTheReferenceDate)
{
    {
        Transaction tx(db);
        tx.update(tpubitem, {{tpubitem.usedate, Date(2026, 3, 15)}}, tpubitem.tnum == "A1");
        // Valid up to the reference date counts as not yet expired in this list, unlike in the
        // status report. A3 has no date at all and is also shown as unused.
        tx.update(tpubitem, {{tpubitem.usedate, site.today()}}, tpubitem.tnum == "A2");
        tx.commit();
    }
    const UnusedCriteria criteria{.dates = {Date(), site.today()}, .reference = site.today()};
    EXPECT_EQ(shown(unusedReport(db, criteria), {tpubitem.tnum, useType}),
              QStringList({"A1|到期", "A2|未使用", "A3|未使用"}));
}

} // namespace
} // namespace kesta
