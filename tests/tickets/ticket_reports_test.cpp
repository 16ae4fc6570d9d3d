#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/reports/ticket_reports.h"

namespace kesta {
namespace {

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
        addRow(tickpub, {{tickpub.pubno, "P2"}, {tickpub.datadate, Date(2026, 3, 20)}});
        ticketOf("P1", "A1", "T1", "", "", "");
        ticketOf("P1", "A2", "T1", "R1", "", "");
        ticketOf("P1", "A3", "T1", "R1", "S1", "");
        ticketOf("P1", "A4", "T2", "", "S1", "B1");
        ticketOf("P1", "A5", "T2", "", "", "B1");
        ticketOf("P2", "A6", "T1", "", "", "");
        ticketOf("P9", "A7", "T1", "", "", "");
        addRow(tickback, {{tickback.tbackno, "B1"}, {tickback.schno, "N"}});
        addRow(tickback, {{tickback.tbackno, "B2"}, {tickback.schno, "D"}});
        addRow(tickback, {{tickback.tbackno, "B3"}});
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
    void line(const QString& collection, const QString& number, Date date, const QString& member)
    {
        addRow(tbitem, {{tbitem.tbackno, collection},
                        {tbitem.tnum, number},
                        {tbitem.ticketno, "T1"},
                        {tbitem.datadate, date},
                        {tbitem.ctmno, member},
                        {tbitem.tradeqty, 1}});
    }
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
    IssueReportCriteria all{.dates = {Date(), site.today()}};
    EXPECT_EQ(shown(issueReport(db, all), {tpubitem.tnum, useType}),
              QStringList({"A1|未領用", "A2|已領用", "A3|已銷售", "A4|已回收", "A5|已回收"}));
    all.dates.to = Date(2026, 3, 31);
    EXPECT_EQ(issueReport(db, all).rows.size(), 6) << "a ticket without its issue never qualifies";
    all.soldNotCollected = true;
    EXPECT_EQ(shown(issueReport(db, all), {tpubitem.tnum, useType}), QStringList({"A3|未回收"}));
    const IssueReportCriteria narrowed{
        .types = {"T", "T1"}, .project = "C1", .dates = {Date(), site.today()}, .batch = "B20"};
    EXPECT_EQ(issueReport(db, narrowed).rows.size(), 3);
    EXPECT_EQ(issueReport(db, {.types = {"", "T"}, .dates = {Date(), site.today()}}).rows.size(), 5)
        << "the upper end takes the codes that begin with it";
}

TEST_P(TicketReports, TheUseReportListsCollectionLinesByDateOrByShiftThenDate)
{
    UseReportCriteria all{.dates = {Date(), site.today()}};
    EXPECT_EQ(shown(useReport(db, all), {tbitem.tnum, tickback.schno}), QStringList({"X2|", "A5|D", "X1|N", "A4|N"}));
    all.byShift = true;
    const ReportJob byShift = useReport(db, all);
    EXPECT_EQ(byShift.layout, "rpdtback1");
    EXPECT_EQ(shown(byShift, {tbitem.tnum}), QStringList({"X2", "A5", "X1", "A4"}));
    all.shift = "N";
    EXPECT_EQ(shown(useReport(db, all), {tbitem.tnum}), QStringList({"X1", "A4"}));
    const UseReportCriteria members{.dates = {Date(), site.today()}, .members = {"M1", "M1"}};
    EXPECT_EQ(shown(useReport(db, members), {tbitem.tnum, ctm.ctmname}), QStringList({"X2|", "A4|"}));
}

} // namespace
} // namespace kesta
