/*
 * Checks the rows and the layout name that the handover report gives for one day and a range of
 * shifts, then the screen that prints them. The fixture stores the payments of two shifts, and the
 * tests compare report rows flattened into short strings, so one expected list covers order,
 * grouping and amounts together. Sales of the stock program come from dBASE tables that a test
 * writes to a scratch folder; they join the rows once the settings both name that folder and
 * switch the link on.
 */
#include "frontdesk/reports/handover_report.h"
#include "frontdesk/screens/frontdesk_screens.h"

#include "platform/files/dbf.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/main/short_folder.h"
#include "tickets/screens/tickets_screens.h"

#include <QTemporaryDir>

namespace kesta {
namespace {

// Finds the column through the row's own shape, so a report column can be read by its name alone,
// whichever table it came from.
Value cell(const Row& row, const char* name)
{
    return row.value(row.shape()->indexOf(QString(name)));
}

class HandoverReport : public SiteTest {
protected:
    HandoverReport()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}});
        addRow(costi, {{costi.itemno, "M"}, {costi.itemname, "月費"}});
        addRow(possch, {{possch.schno, "早班"}, {possch.schname, "早上"}});
        addRow(possch, {{possch.schno, "晚班"}, {possch.schname, "晚上"}});
        // Taken before the first shift change, on the morning shift with two tickets, and on the evening shift.
        pay("P1", "", 100, {{"", "M", "", 100}});
        // The lines add up to the total, 300 + 400 = 700, and with 50 handed back the payment is
        // stored with 650 in cash.
        pay("P2", "早班", 700, {{"票卷", "", "T1", 300}, {"票卷", "", "T2", 400}}, 50);
        pay("P3", "晚班", 300, {{"前檯繳費", "M", "", 300}});
        pay("P4", "晚班", 200, {{"票卷", "", "T1", 200}});
        // A payment of nothing and without lines still has its row in the list: 早班 一般 0 0 0.
        pay("P5", "早班", 0, {});
        // Dated a day before the others. Its 9 appears in none of the expected lists, which shows
        // that the report keeps to its day.
        addRow(paycharge, {{paycharge.cashino, "P9"}, {paycharge.datadate, Date(2026, 3, 15)}, {paycharge.totpay, 9}});
    }

    struct Line {
        QString source, item, ticket;
        int amount;
    };

    void pay(const QString& number, const QString& shift, int total, const std::vector<Line>& lines, int back = 0)
    {
        addRow(paycharge, {{paycharge.cashino, number},
                           {paycharge.datadate, Date(2026, 3, 16)},
                           {paycharge.schno, shift},
                           {paycharge.ctmno, "A01"},
                           {paycharge.totpay, total},
                           {paycharge.cashpay, total - back},
                           {paycharge.backpay, back}});
        for (const Line& line : lines)
            addRow(paychai, {{paychai.cashino, number},
                             {paychai.datadate, Date(2026, 3, 16)},
                             {paychai.ctmno, "A01"},
                             {paychai.insource, line.source},
                             {paychai.itemno, line.item},
                             {paychai.ticketno, line.ticket},
                             {paychai.tickqty, line.ticket.isEmpty() ? 0 : 1},
                             {paychai.tpay, line.amount}});
    }

    /// Each row as shift, source, code, amount, cash and the refunds.
    QStringList rows(const HandoverCriteria& criteria) const
    {
        // simplified() closes the gaps that empty columns leave, so a row without shift and ticket
        // reads "一般 100 100 0". An expected string therefore does not tell which of its columns
        // was blank.
        QStringList out;
        for (const Row& row : handoverRows(site, criteria))
            out << QString("%1 %2 %3 %4 %5 %6")
                       .arg(cell(row, "schno").toString(), cell(row, "insource").toString(),
                            cell(row, "ticketno").toString(), cell(row, "tpay").toString(),
                            cell(row, "cashpay").toString(), cell(row, "backpay").toString())
                       .simplified();
        return out;
    }

    Clerk clerk{*this, {addFrontDeskScreens, addTicketReportScreens}};
};
KESTA_ON_BOTH_ENGINES(HandoverReport);

TEST_P(HandoverReport, ListsEachPaymentByShiftWithTheBlankShiftFirst)
{
    const HandoverCriteria all{.day = Date(2026, 3, 16), .shifts = {"", "晚班"}};
    // The two ticket lines of P2 come as one row under the first ticket, T1, with 700 in all. P1
    // and P5, which carry no source, are shown under 一般.
    EXPECT_EQ(rows(all), (QStringList{"一般 100 100 0", "早班 票卷 T1 700 650 50", "早班 一般 0 0 0",
                                      "晚班 前檯繳費 300 300 0", "晚班 票卷 T1 200 200 0"}));
    EXPECT_EQ(handoverLayout(all), "rpdateclass");
    const Rows list = handoverRows(site, all);
    EXPECT_EQ(cell(list[0], "clsnote").toString(), "月費"); // a line without a note gives its fee item
    EXPECT_EQ(cell(list[1], "tickqty").toNumber(), Decimal(2));
    EXPECT_EQ(cell(list[1], "ctmname").toString(), "王大明");

    // Both ends of the range belong to it: the same shift twice gives P3 and P4.
    EXPECT_EQ(rows({.day = Date(2026, 3, 16), .shifts = {"晚班", "晚班"}}).size(), 2);
    // A range that starts after its end gives nothing; the two ends are not swapped.
    EXPECT_EQ(rows({.day = Date(2026, 3, 16), .shifts = {"晚班", "早班"}}), QStringList{});

    HandoverCriteria bySource = all;
    bySource.byShiftAndSource = true;
    // In the plain list P2's 票卷 stands here. Sorted by source within the shift, P5's 一般 moves
    // ahead of it.
    EXPECT_EQ(rows(bySource)[1], "早班 一般 0 0 0");
    EXPECT_EQ(handoverLayout(bySource), "rpdateclass2");
}

TEST_P(HandoverReport, TotalsBySourceAndTicketCountingEachPaymentsTendersOnce)
{
    // T1 gathers 300 of P2 and 200 of P4 to 500, with 650 + 200 = 850 in cash. P5 adds its 0 to
    // the 一般 group of P1, so four rows are left of the five payments.
    const HandoverCriteria totals{.day = Date(2026, 3, 16), .shifts = {"", "晚班"}, .totals = true};
    // The two-ticket payment's cash and refund count with its first gathered line only; a group takes the shift of
    // its first line, here the morning's for the evening's ticket too.
    EXPECT_EQ(rows(totals), (QStringList{"一般 100 100 0", "早班 票卷 T1 500 850 50", "早班 票卷 T2 400 0 0",
                                         "晚班 前檯繳費 300 300 0"}));
    EXPECT_EQ(handoverLayout(totals), "rpdateclass3");
}

/// The stock program's four tables, in its data folder: a sale of the morning shift, another of the evening, an advance
/// receipt and a return.
void writeStockTables(const QString& folder)
{
    // The four tables share these columns, so a field such as tradedate has the same name and type
    // in each table that holds it.
    const TextColumn tradeno{"tradeno", 10}, schno{"schno", 10}, ctmno{"ctmno", 10}, goodno{"goodno", 20};
    const DateColumn tradedate{"tradedate"}, datadate{"datadate"};
    const NumberColumn outmark{"outmark", 1}, moneypay{"moneypay", 14, 2}, discount{"discount", 14, 2},
        cashpay{"cashpay", 14, 2}, retcash{"retcash", 14, 2}, tradeqty{"tradeqty", 10}, preamt{"preamt", 14, 2},
        chkpay{"chkpay", 14, 2}, tamount{"tamount", 14, 2};
    const Date day(2026, 3, 16);
    Rows sales(Columns{tradeno, tradedate, schno, outmark, ctmno, moneypay, discount, cashpay, retcash});
    // S1 ends up as the row 520 500 0: the amount is 500 + 20 with the discount put back, and the
    // cash is 600 less the 100 returned. S2 belongs to the evening and must stay out of a morning
    // report.
    for (const auto& [number, shift, money] : {std::tuple{"S1", "早班", 500}, {"S2", "晚班", 80}}) {
        Row& sale = sales.add();
        sale[tradeno] = number;
        sale[tradedate] = day;
        sale[schno] = shift;
        sale[ctmno] = "A01";
        sale[moneypay] = money;
        sale[discount] = 20;
        sale[cashpay] = money + 100;
        sale[retcash] = 100;
    }
    Rows lines(Columns{tradeno, tradedate, goodno, tradeqty});
    Row& line = lines.add();
    // The goods number of this line leads to the name shown as the sale's note, and its 3 becomes
    // the row's quantity.
    line[tradeno] = "S1";
    line[tradedate] = day;
    line[goodno] = "G1";
    line[tradeqty] = 3;
    Rows receipts(Columns{datadate, ctmno, preamt, chkpay});
    // Of the 300 received, 100 stands in chkpay, so the report shows 200 as cash.
    Row& receipt = receipts.add();
    receipt[datadate] = day;
    receipt[preamt] = 300;
    receipt[chkpay] = 100;
    Rows returns(Columns{tradedate, ctmno, tamount});
    // A return has an amount of 60 but no cash: the row reads 60 0 60, with the 60 as refund and
    // -60 in othpay.
    Row& back = returns.add();
    back[tradedate] = day;
    back[tamount] = 60;
    writeDbf(folder + "/outp.dbf", sales);
    writeDbf(folder + "/opitem.dbf", lines);
    writeDbf(folder + "/preout.dbf", receipts);
    writeDbf(folder + "/outback.dbf", returns);
}

TEST_P(HandoverReport, AddsTheStockProgramsFrontDeskWhereItIsLinked)
{
    const QTemporaryDir stockData = shortScratchFolder(30); // the setting holds 30 characters
    const QString folder = stockData.path();
    writeStockTables(folder);
    // The stock tables give only the number G1; the name comes from this program's own goods
    // table.
    addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "毛巾"}});
    site.settings().set(setting::stockFolder, folder);
    const HandoverCriteria morning{.day = Date(2026, 3, 16), .shifts = {"早班", "早班"}};
    EXPECT_EQ(rows(morning).size(), 2) << "not linked";
    site.settings().set(setting::stockLinked, true);
    // The advance receipt and the return come whatever the shift, under none.
    EXPECT_EQ(rows(morning), (QStringList{"前檯 300 200 0", "前檯 60 0 60", "早班 票卷 T1 700 650 50",
                                          "早班 一般 0 0 0", "早班 前檯 520 500 0"}));
    const Rows list = handoverRows(site, morning);
    EXPECT_EQ(cell(list[4], "clsnote").toString(), "毛巾");
    EXPECT_EQ(cell(list[4], "tickqty").toNumber(), Decimal(3));
    EXPECT_EQ(cell(list[1], "othpay").toNumber(), Decimal(-60));

    // In the totals every stock row falls into one, and the returns' refunds are summed too.
    HandoverCriteria totals = morning;
    totals.totals = true;
    const Rows summed = handoverRows(site, totals);
    // Points into summed, which must therefore stay unchanged until the last check below.
    const Row* stock = nullptr;
    for (const Row& row : summed)
        if (cell(row, "insource").toString() == "前檯")
            stock = &row;
    // Ends the test when no stock row was found, since the next lines read through the pointer.
    ASSERT_TRUE(stock);
    // The sale, the advance receipt and the return together: 520 + 300 + 60 = 880.
    EXPECT_EQ(cell(*stock, "tpay").toNumber(), Decimal(880));
    EXPECT_EQ(cell(*stock, "backpay").toNumber(), Decimal(60));
}

TEST_P(HandoverReport, PrintsTheChosenLayoutAndSaysWhenThereIsNothing)
{
    CapturedOutput output;
    clerk.open("pdateclass", {.cell = {3, 13}});
    // The upper end of the range is filled in when the screen opens, here with the later of the
    // two shifts, so the evening's 前檯繳費 gets printed without typing a range.
    EXPECT_EQ(clerk.text("至"), "晚班");
    clerk.tick("依班別+類別排序").press("印表列印");
    EXPECT_EQ(output.last().job.layout, "rpdateclass2");
    EXPECT_TRUE(output.text().contains("前檯繳費"));
    // A day without payments ends in a message where the report would be.
    clerk.type("交班日期", "2026/03/01").press("印表列印").acknowledge("查無資料");
}

TEST_P(HandoverReport, PicksTheShiftsOfTheRangeFromTheListOfShifts)
{
    // F2 on the lower end opens the list of shifts over the report; picking one closes the list
    // and fills the field it was called from.
    clerk.open("pdateclass", {.cell = {3, 13}}).goTo("班別代號 從").key(Qt::Key_F2);
    EXPECT_EQ(clerk.screenId(), "seekpossch2");
    clerk.pick("晚班");
    EXPECT_EQ(clerk.screenId(), "pdateclass");
    EXPECT_EQ(clerk.text("班別代號 從"), "晚班");
}

} // namespace
} // namespace kesta
