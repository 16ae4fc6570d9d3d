/*
 * Previews the fee reports (receipts and badges, notices, reminders, the summary, payment lists
 * and unpaid lists) over one small set of books and checks the rows, totals and pages that come
 * out. The fixture's constructor stores the members, charge lines and payments; a test opens a
 * report screen through the clerk, sets its filters and reads the captured output back as text.
 * The expected figures derive from those books plus what a test adds, so a change to them shifts
 * many tests at once. The last test hands exported files to the office suite and reads back what
 * it makes of them.
 */
#include "fees/payments/screens/fee_report_screens.h"
#include "framework/screens/screens.h"
#include "platform/core/paths.h"
#include "platform/files/csv_writer.h"
#include "platform/report/exports.h"
#include "platform/report/painting.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

#include <QtWidgets>

namespace kesta {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The books of March and April 2026:
///
///     slip member  item due   amount paid
///     C1   M2      A    03/10   1000 1000 closed   by P00012 on 03/05, by card, in batch B1
///     C2   M1      A    04/10   1500    0
///     C2   M1      A    03/10   1500  400          by P0001 on 03/08
///     C2   M1      B    03/10    600  600 closed   by P0001
///     C3   M1X     B    03/20    300    0          the member is not on file
///     C4   M1      B    03/20    200   50 closed   by P0002 on 03/02; the rest is waived
class FeeReports : public SiteTest {
protected:
    FeeReports()
    {
        // The tests type and match dates written as 2026/03/09, so the order is fixed here.
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        addRow(ctm, {{ctm.ctmno, "M1"},
                     {ctm.ctmname, "王小明"},
                     {ctm.ckindno, "一般"},
                     {ctm.payment, "現金"},
                     {ctm.addressc, "台北市松仁路8號"},
                     {ctm.groupno, "G"},
                     {ctm.chgmode, MemberStatus::Joined}});
        addRow(ctm, {{ctm.ctmno, "M2"},
                     {ctm.ctmname, "林美玲"},
                     {ctm.ckindno, "學生"},
                     {ctm.payment, "信用卡"},
                     {ctm.creditno, cardNumber},
                     {ctm.chgmode, MemberStatus::Suspended}});
        addRow(ckind, {{ckind.ckindno, "學生"}});
        addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "月費"}});
        addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "置物櫃"}});
        addRow(ctmgroup, {{ctmgroup.groupno, "G"}, {ctmgroup.groupname, "晨泳班"}});
        addRow(
            ctmgpitem,
            {{ctmgpitem.groupno, "G"}, {ctmgpitem.ctmno, "M1"}, {ctmgpitem.note2, "第三水道"}, {ctmgpitem.inorder, 7}});

        // Rows that have a payment are kept, since paid() copies its lines from them. C1 carries
        // group G on the charge line although M2 is not among the group's members in ctmgpitem,
        // and the group filters of several tests rely on that difference.
        const Row byCard = charged("C1", "M2", "A", {2026, 3, 10}, 1000, 1000, true, "G");
        charged("C2", "M1", "A", {2026, 4, 10}, 1500, 0, false);
        const Row inPart = charged("C2", "M1", "A", {2026, 3, 10}, 1500, 400, false);
        const Row locker = charged("C2", "M1", "B", {2026, 3, 10}, 600, 600, true);
        charged("C3", "M1X", "B", {2026, 3, 20}, 300, 0, false);
        const Row waived = charged("C4", "M1", "B", {2026, 3, 20}, 200, 50, true);
        paid("P00012", {2026, 3, 5}, {byCard}, "B1");
        paid("P0001", {2026, 3, 8}, {locker, inPart});
        paid("P0002", {2026, 3, 2}, {waived});
    }

    // Stores a charge line with its paid amount already credited, but no payment. For the payment
    // reports to see one, the returned row must go to paid(). The billing month comes from the due
    // date: 2026-03-10 gives 202603.
    Row charged(const QString& slip, const QString& member, const QString& item, Date due, Decimal amount, Decimal paid,
                bool closed, const QString& group = {})
    {
        return addRow(chargei, {{chargei.tradeno, slip},
                                {chargei.ctmno, member},
                                {chargei.itemno, item},
                                {chargei.exdate, due},
                                {chargei.amount, amount},
                                {chargei.payamo, paid},
                                {chargei.clsmark, int(closed)},
                                {chargei.groupno, group},
                                {chargei.rem, QString("%1月份").arg(due.month())},
                                {chargei.monthsec, due.toDigits().left(6)}});
    }

    /// A batch pays by card.
    void paid(const QString& slip, Date date, const std::vector<Row>& lines, const QString& batch = {})
    {
        // The lines must not be empty and must belong to one member, whose number is read from the
        // first. Each becomes a payment line for its credited amount, and the sum goes on the
        // slip: 600 and 400 make P0001's 1,000. It is booked as cash without a batch and as card
        // with one.
        const QString member = lines[0][chargei.ctmno];
        Decimal total;
        for (const Row& line : lines) {
            total += line[chargei.payamo];
            addRow(paychai, {{paychai.cashino, slip},
                             {paychai.datadate, date},
                             {paychai.ctmno, member},
                             {paychai.tradeno, line[chargei.tradeno]},
                             {paychai.itemno, line[chargei.itemno]},
                             {paychai.exdate, line[chargei.exdate]},
                             {paychai.tpay, line[chargei.payamo]},
                             {paychai.batchno, batch}});
        }
        addRow(paycharge, {{paycharge.cashino, slip},
                           {paycharge.datadate, date},
                           {paycharge.ctmno, member},
                           {batch.isEmpty() ? paycharge.cashpay : paycharge.crdpay, total},
                           {paycharge.totpay, total},
                           {paycharge.batchno, batch},
                           {paycharge.crdno, batch.isEmpty() ? "" : cardNumber}});
    }

    /// Previews, and gives each row as the values of those columns with a blank between them.
    QStringList preview(const QString& columns)
    {
        // Cleared so that last() belongs to this preview. Where a screen puts out one report for
        // each slip, the rows returned are those of the last report.
        output.outputs.clear();
        clerk.press("螢幕預視");
        QStringList all;
        for (const Row& row : output.last().job.rows) {
            QStringList values;
            for (const QString& name : columns.split(' '))
                values << row.value(row.shape()->indexOf(name)).toString();
            // Trimming touches the ends of the joined text only, so the blanks inside a padded
            // barcode are still compared.
            all << values.join(' ').trimmed();
        }
        return all;
    }
    void expectNothing() { clerk.press("螢幕預視").acknowledge("沒有資料"); }
    std::string printed() const { return output.text().toStdString(); }
    QString variable(const char* name) const { return output.last().job.variables[name].toString(); }

    /// Stands in for a search or a chooser.
    static void addChooser(Registry& registry, const QString& id, const QString& key)
    {
        // take hands the fixed key back as the choice made. quit leaves without one, which lets a
        // test give up a search.
        const auto take = [key](Screen& screen) {
            screen.result().key = key;
            screen.accept();
        };
        const auto quit = [](Screen& screen) { screen.quit(); };
        registry.add(id, [=] {
            return Dialog{.caption = id, .form = Horizontal{Button{"take", take}, Button{"quit", quit}}};
        });
    }

    // Stored in full, so that the tests can look for the masked form on paper and for the absence
    // of the first four digits.
    static constexpr const char* cardNumber = "4563123412349876";
    CapturedOutput output;
    Clerk clerk{*this, {addFeeReportScreens, [](Registry& registry) {
                            addChooser(registry, "ctmsfmt", "M2");
                            addChooser(registry, "lookpaycha2", "B1");
                        }}};
};
KESTA_ON_BOTH_ENGINES(FeeReports);

TEST_P(FeeReports, StubReceiptsCoverTheSlipsAskedFor)
{
    clerk.open("preceipt");
    EXPECT_FALSE(clerk.isShown("針對整批沖帳"));
    // The rows go by member: P0001 and P0002 are M1's, so M2's P00012 comes last although it sorts
    // before P0002 as text. M1's receipt covers both slips, 400 + 600 + 50 = 1,050.
    EXPECT_THAT(preview("cashino itemno tpay"),
                ElementsAre("P0001 A 400", "P0001 B 600", "P0002 B 50", "P00012 A 1000"));
    EXPECT_THAT(printed(), ContainsRegex("存根聯.*王小明.*1,050.*壹仟.*伍拾圓整.*收執聯.*林美玲.*壹仟圓整"));
    // M2 has paid for item A alone, so items from B on leave nothing.
    clerk.type("會員代號", "M2").type("科目代號 從", "B");
    expectNothing();

    // Opened with a key, the screen keeps to that very slip. P00012, which begins with the same
    // text, stays out.
    clerk.press("exitbtn").open("preceipt", {.key = "P0001"});
    EXPECT_THAT(preview("tpay"), ElementsAre("400", "600"));
    // P0001 is a part of the text P00012, but no slip of that batch.
    clerk.press("exitbtn").open("preceipt", {.more = QStringList{"P00012"}});
    EXPECT_THAT(preview("cashino"), ElementsAre("P00012"));
    clerk.tick("針對整批沖帳", false);
    EXPECT_EQ(preview("cashino").size(), 4);
}

TEST_P(FeeReports, BadgesCarryTheItemsTheGroupNotesAndTheBarcode)
{
    // Each part of the barcode gets three places. M1, in group G with check-in order 7, fills all
    // three parts; M2, in no group, has three blanks for the group and 0 for the order.
    for (const auto& part : {setting::barcodeMember, setting::barcodeGroup, setting::barcodeCheckInOrder}) {
        site.settings().set(part.present, true);
        site.settings().set(part.length, 3);
    }
    // Five lines are one more than a badge lists: four are printed, with three breaks between
    // them, and 共 5 項 gives the full count. The total is 123,456,789 + 4 × 1 = 123,456,793.
    std::vector<Row> five;
    for (int day = 1; day <= 5; ++day)
        five.push_back(charged("C9", "M2", "A", {2026, 5, day}, 0, day == 1 ? 123456789 : 1, true));
    paid("P0003", {2026, 3, 9}, five);

    clerk.open("preceipt").choose("收據格式", "收據識別證式");
    EXPECT_THAT(preview("cashino tpay rbarcode rnote2"),
                ElementsAre("P0001 1000 M1 G  7   第三水道", "P00012 1000 M2    0", "P0002 50 M1 G  7   第三水道",
                            "P0003 123456793 M2    0"));
    const QStringList items = preview("rrem");
    EXPECT_EQ(items[0], "月費                           3月份               $400\r"
                        "置物櫃                         3月份               $600");
    EXPECT_EQ(items[3].count("月費"), 4);
    EXPECT_EQ(items[3].count('\r'), 3);
    EXPECT_THAT(printed(), ContainsRegex("第三水道.*123,456,789.*共 5 項"));
}

TEST_P(FeeReports, NoticesAskForTheOpenLines)
{
    clerk.open("ppaidadv");
    // This layout puts out one report for each slip with open lines, C2 and then C3, so the rows
    // seen here are C3's. C1 and C4 are closed and ask for nothing.
    EXPECT_THAT(preview("tradeno amount").mid(0, 2), ElementsAre("C3 300", "0"));
    ASSERT_EQ(output.outputs.size(), 2);
    // The two open lines of C2, 1,500 each. Its closed locker line of 600 is left out.
    EXPECT_EQ(output.outputs[0].job.variables["lcAt"], "3000");
    EXPECT_EQ(output.outputs[0].job.variables["cGroupno"], "G");
    EXPECT_THAT(printed(), ContainsRegex("C2.*晨泳班.*2026/03/10.*2026/04/10.*3,000 400 2,600.*C3"));

    charged("C0", "M1", "B", {2026, 4, 1}, 70, 0, false);
    clerk.choose("報表格式", "郵件(A4)");
    // The mail layout is a single output with a page for each slip. The balance is what is still
    // owed: 1,500 − 400 = 1,100 on C2's first line.
    EXPECT_THAT(preview("tradeno balance"), ElementsAre("C0 70", "C2 1100", "C2 1500", "C3 300"));
    EXPECT_EQ(output.last().report.pages.size(), 3);
    // Merged by customer, M1's two slips share a page, with 70 + 1,100 + 1,500 = 2,670 owing. M1X
    // is in no group, so G drops C3.
    clerk.tick("合併客戶列印").type("組別單號", "G");
    EXPECT_THAT(preview("tradeno"), ElementsAre("C0", "C2", "C2"));
    EXPECT_EQ(output.last().report.pages.size(), 1);
    EXPECT_THAT(printed(), ContainsRegex("台北市松仁路8號.*尚應繳納 2,670"));
    // The earliest open line is due on 2026/03/10, one day past this limit.
    clerk.type("exdate_to", "2026/03/09");
    expectNothing();
}

TEST_P(FeeReports, F4StopsTheNoticesBetweenTwoSlips)
{
    int slips = 0;
    // postEvent queues the key and takes ownership of the event, so F4 is handled after this
    // output has returned. Two slips have open lines, and a count of 1 shows that the second was
    // not put out.
    replaceOutput([&](OutputKind, const ReportJob&, const Report&) {
        QApplication::postEvent(&clerk.screen(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F4, {}));
        return ++slips > 0;
    });
    clerk.open("ppaidadv").press("印表列印");
    EXPECT_EQ(slips, 1);
}

TEST_P(FeeReports, TheAdjustWindowStartsAtItsOwnLayout)
{
    for (const auto& [id, option, layout] :
         {std::tuple{"ppaidadv", "一般", "rppaidadv21"}, {"punpaid", "應收", "rpunpaid"}}) {
        // The adjust window lies in front of the report screen, so front() finds its layout box.
        // It is closed with Scmdbtn2 before the report screen is left.
        clerk.open(id).choose("報表格式", option).press("程式調整");
        EXPECT_EQ(clerk.front().findChild<QComboBox*>("layout")->currentData().toString(), layout);
        clerk.press("Scmdbtn2").press("exitbtn");
    }
}

TEST_P(FeeReports, RemindersAreOneLetterToEachMember)
{
    // The text is typed with blanks at both ends, and the letter's variable comes without them.
    clerk.open("preminder").goTo("通知內容").keys("  請於月底前繳清 ");
    EXPECT_THAT(preview("ctmno exdate"), ElementsAre("M1 2026-03-10", "M1 2026-04-10", "M1X 2026-03-20"));
    EXPECT_EQ(variable("cAdvdata"), "請於月底前繳清");
    // One page asks M1 for 1,100 + 1,500 = 2,600 and one asks M1X for 300. M2 owes nothing and
    // gets no letter.
    EXPECT_EQ(output.last().report.pages.size(), 2);
    EXPECT_THAT(printed(),
                ContainsRegex("松仁路8號.*王小明.*1,500 400 1,100.*尚應繳納 2,600.*請於月底前繳清.*尚應繳納 300"));
}

TEST_P(FeeReports, TheSummaryAddsUpByMemberOrByDueDate)
{
    clerk.open("ppaidt").tick("顯示科目總計");
    // Closed lines count here as well. M1's 3,800 is 1,500 + 1,500 + 600 + 200, and the unpaid
    // 2,750 includes the 150 waived on C4.
    EXPECT_THAT(preview("ctmno amount payamo unpayamo"),
                ElementsAre("M1 3800 1050 2750", "M1X 300 0 300", "M2 1000 1000 0"));
    EXPECT_THAT(printed(), HasSubstr("5,100 2,050 3,050"));
    // Item A is 1,500 + 1,500 + 1,000 = 4,000 and item B 600 + 300 + 200 = 1,100, which together
    // make the printed 5,100.
    EXPECT_EQ(variable("lcRem"), "月費                              4000          1400          2600\r"
                                 "置物櫃                            1100           650           450\r");

    clerk.choose("報表格式", "依日期").screen().setProperty("pitemno2", "B");
    // One row for each due date. The 3,100 of 03/10 is split into M2's 1,000 and M1's 2,100; on
    // 03/20 M1X's 300 is in the 500 but in neither part. The last paid and unpaid columns follow
    // item B: 600 paid on 03/10, and 300 + 150 = 450 unpaid on 03/20.
    EXPECT_THAT(preview("ctmno amount amount2 amount3 payamo payamo2 payamo3 unpayamo unpayamo2 unpayamo3"),
                ElementsAre("M1 3100 1000 2100 2000 0 600 1100 0 0", "M1 500 0 200 50 0 50 450 0 450",
                            "M1 1500 0 1500 0 0 0 1500 0 0"));
    EXPECT_THAT(printed(), HasSubstr("置物櫃未繳"));

    // Whoever is not on file has no kind to be dropped for, but is in no group either.
    clerk.choose("報表格式", "依會員").choose("會員類別", "學生");
    EXPECT_THAT(preview("ctmno"), ElementsAre("M1X", "M2"));
    // M2's charge line is marked G, but this filter goes by the group's members, and neither M1X
    // nor M2 is one.
    clerk.type("組別單號", "G");
    expectNothing();
}

// Cents stored before the club lowered its decimals are printed as the screens show them, on a badge's items and in
// the summary's item totals.
TEST_P(FeeReports, CentsStoredBeforeTheDecimalsWereLoweredArePrintedAsStored)
{
    // With no decimals set, any rounding to the setting would change the 33.33 and 10.01 stored
    // next.
    site.settings().set(setting::cashDecimals, 0);
    paid("P0003", {2026, 3, 9}, {charged("C9", "M2", "A", {2026, 5, 1}, 33.33_d, 10.01_d, false)});
    clerk.open("preceipt").choose("收據格式", "收據識別證式");
    EXPECT_EQ(preview("rrem").last(), "月費                           5月份             $10.01");
    EXPECT_THAT(printed(), HasSubstr("10.01"));

    clerk.press("exitbtn").open("ppaidt").tick("顯示科目總計");
    preview("ctmno");
    // The totals of the fixture's books, 5,100, 2,050 and 3,050, raised by 33.33, 10.01 and the
    // 23.32 between them.
    EXPECT_THAT(printed(), HasSubstr("5,133.33 2,060.01 3,073.32"));
    EXPECT_EQ(variable("lcRem").section(u'\r', 0, 0),
              "月費                           4033.33       1410.01       2623.32");
}

TEST_P(FeeReports, PaymentsAreListedByLineOrBySlip)
{
    clerk.open("ppay");
    EXPECT_THAT(preview("cashino tpay rem"),
                ElementsAre("P0002 50 3月份", "P00012 1000 3月份", "P0001 600 3月份", "P0001 400 3月份"));
    // Counts members, not slips or lines: M1 and M2 over three slips.
    EXPECT_EQ(variable("nPeocnt"), "2");
    EXPECT_THAT(printed(), ContainsRegex("2026/03/08 小計 1,000.*2,050"));
    clerk.choose("排序方式", "科目+會員+日期");
    // Within an item the member comes before the date: A gives M1's 400 and M2's 1,000, B gives
    // M1's 50 of 03/02 before the 600 of 03/08.
    EXPECT_THAT(preview("tpay"), ElementsAre("400", "1000", "50", "600"));
    EXPECT_THAT(printed(), ContainsRegex("A 月費 小計 1,400.*B 置物櫃 小計 650"));

    // G is first matched through the group's members, which gives M1's lines. Under 班別序號 it is
    // matched with the group of the charge line, which gives M2's payment of C1.
    clerk.type("組別單號", "G");
    EXPECT_THAT(preview("tpay"), ElementsAre("400", "50", "600"));
    clerk.choose("grouping", "班別序號");
    EXPECT_THAT(preview("ctmno groupno"), ElementsAre("M2 G"));
    clerk.choose("報表格式.", "總表");
    EXPECT_FALSE(clerk.isShown("排序方式"));
    EXPECT_THAT(preview("cashino payment"), ElementsAre("P00012 信用卡"));
    EXPECT_THAT(printed(), testing::AllOf(HasSubstr("****9876"), Not(HasSubstr("4563"))));

    // All three slips are listed again with this tick, by date, although G had narrowed the list
    // to P00012. They stay once the tick is cleared.
    clerk.tick("依日期及目前班序排序");
    EXPECT_THAT(preview("cashino"), ElementsAre("P0002", "P00012", "P0001"));
    clerk.tick("依日期及目前班序排序", false);
    EXPECT_THAT(preview("cashino totpay"), ElementsAre("P0002 50", "P0001 1000", "P00012 1000"));
    // Cash is 50 + 1,000 = 1,050, and the card payment is 1,000.
    EXPECT_THAT(printed(), HasSubstr("1,050 1,000 2,050"));
}

TEST_P(FeeReports, PaymentsAreNarrowedByBatchAndBillingMonth)
{
    site.settings().set(setting::cardAuthorisationMonths, true);
    clerk.open("ppay").tick("空白表空白批號");
    EXPECT_EQ(clerk.text("空白表全部"), "");
    EXPECT_THAT(preview("tpay"), ElementsAre("50", "600", "400"));
    clerk.press("batchbtn").press("take");
    EXPECT_THAT(preview("tpay"), ElementsAre("1000"));
    clerk.type("沖帳批號", "B2");
    EXPECT_EQ(clerk.text("空白表全部"), "V");
    EXPECT_THAT(preview("tpay"), ElementsAre());

    clerk.press("batchbtn")
        .press("quit")
        .type("datadate_to", "2026/03/02")
        .choose("報表格式.", "總表")
        .tick("月認列查詢明細");
    EXPECT_EQ(clerk.text("帳款月份"), "202603");
    // The billing month takes the place of the payment date: the limit of 03/02 would leave P0002
    // alone, yet all four payments for lines due in March are listed. April's one line has nothing
    // paid on it, so the next month asked for is empty.
    EXPECT_THAT(preview("tpay"), ElementsAre("1000", "600", "400", "50"));
    clerk.type("帳款月份", "202604");
    expectNothing();
}

TEST_P(FeeReports, UnpaidLinesAreChosenByTheirClosedMark)
{
    clerk.open("punpaid");
    EXPECT_FALSE(clerk.isShown("月份查詢"));
    // The mark decides, not the balance: C4 is closed with 150 not paid and is left out.
    EXPECT_THAT(preview("ctmno amount payamo"), ElementsAre("M1 1500 400", "M1 1500 0", "M1X 300 0"));
    EXPECT_THAT(printed(), ContainsRegex("3,000 400 2,600.*3,300 400 2,900"));
    // Given up at its 取消 as its lines come, it shows nothing, and the next preview has every line.
    prompter.onProgress = [](qint64 done, qint64) {
        if (done == 1)
            throw Cancelled();
    };
    output.outputs.clear();
    // Pressed directly and not through preview(), which reads the last output, and a cancelled run
    // has none.
    clerk.press("螢幕預視");
    EXPECT_TRUE(output.outputs.empty());
    // Left in place, the hook would cancel the next preview too.
    prompter.onProgress = {};
    EXPECT_THAT(preview("ctmno amount payamo"), ElementsAre("M1 1500 400", "M1 1500 0", "M1X 300 0"));
    clerk.choose("型       態", "結案").choose("報表格式", "應收");
    EXPECT_THAT(preview("tradeno"), ElementsAre("C2", "C4", "C1"));
    EXPECT_THAT(printed(), testing::AllOf(HasSubstr("****9876"), Not(HasSubstr("4563"))));
    clerk.choose("型       態", "全部").choose("報表格式", "科目總計");
    // One row for each member and item, with the earliest due date. M1's B joins 600 due on 03/10
    // and 200 due on 03/20.
    EXPECT_THAT(preview("ctmno itemno amount payamo balance exdate"),
                ElementsAre("M1 A 3000 400 2600 2026-03-10", "M1 B 800 650 150 2026-03-10",
                            "M1X B 300 0 300 2026-03-20", "M2 A 1000 1000 0 2026-03-10"));

    // M1X is not on file and so has no way of payment to be dropped for; it stays beside M2.
    // Quitting the search changes no filter.
    clerk.type("付款方式", "信用卡").press("ctmno_from_search").press("quit");
    EXPECT_THAT(preview("ctmno"), ElementsAre("M1X", "M2"));
    clerk.press("ctmno_from_search").press("take");
    EXPECT_THAT(preview("ctmno"), ElementsAre("M2"));

    site.settings().set(setting::cardAuthorisationMonths, true);
    // The billing month takes over from the due date: the line due on 04/10 is listed although the
    // limit is 03/10.
    clerk.press("exitbtn").open("punpaid").type("exdate_to", "2026/03/10").tick("月份查詢").type("帳款月份", "202604");
    EXPECT_THAT(preview("exdate"), ElementsAre("2026-04-10"));
}

/// What the office suite makes of a file: each file converted, headless, to `format` in a folder of its own.
QString officeRead(const QTemporaryDir& folder, const QStringList& files, const QString& format,
                   const QStringList& options = {})
{
    QProcess office;
    office.setWorkingDirectory(folder.path());
    // A profile inside the test's folder keeps this run apart from an office already open under
    // the user's own profile, which could otherwise take the command over.
    office.start("soffice", QStringList{"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless"} +
                                options + QStringList{"--convert-to", format, "--outdir", "out"} + files);
    // Not an ASSERT, since the fatal assertions of Google Test need a function that returns void.
    EXPECT_TRUE(office.waitForFinished(120'000)) << "soffice did not finish";
    EXPECT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    QString all;
    for (const QString& file : files) {
        // What stands before the first colon of the format is the extension: txt:Text
        // (encoded):UTF8 turns document.rtf into document.txt. Files of one call need different
        // base names, or one result would overwrite another.
        const QString made =
            folder.filePath("out/" + QFileInfo(file).completeBaseName() + '.' + format.section(':', 0, 0));
        EXPECT_TRUE(QFile::exists(made)) << qPrintable(made);
        all += QString::fromUtf8(readFile(made));
    }
    return all;
}

/// The cells of a flat spreadsheet, as "type:text".
QStringList cellsOf(const QString& flatSheet)
{
    QStringList cells;
    QXmlStreamReader xml(flatSheet);
    // The value type of the latest cell. An empty cell has none, which clears it, so text is
    // listed for typed cells only. A cell of two paragraphs gives two entries.
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"table-cell")
            type = xml.attributes().value("office:value-type").toString();
        else if (xml.isStartElement() && xml.name() == u"p" && !type.isEmpty())
            cells << type + ':' + xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return cells;
}

TEST_P(FeeReports, TheOfficeSuiteReadsEveryExportWhole)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "The files are the same on either engine";
    // A slip number with leading zeros, which would lose them if a spreadsheet read it as a
    // number. Its 250 raises the total still owed from 2,900 to 3,150.
    charged("0005", "M1", "B", {2026, 3, 10}, 250, 0, false);
    clerk.open("punpaid");
    preview("ctmno");
    const ReportJob job = output.last().job;
    const Report report = output.last().report;

    QTemporaryDir folder;
    saveSpreadsheet(report.pages, report.title, folder.filePath("sheet.xlsx"));
    writeCsv(folder.filePath("rows.csv"), job.rows);
    saveDocument(report.pages, folder.filePath("document.rtf"));
    writeFile(folder.filePath("page.html"), htmlOf(report.pages, report.title));
    writeFile(folder.filePath("print.pdf"), pdfOf(report.pages, report.title));

    const QStringList sheet = cellsOf(officeRead(folder, {"sheet.xlsx"}, "fods"));
    EXPECT_THAT(sheet, testing::AllOf(testing::Contains("string:0005"), testing::Contains("string:M1 王小明"),
                                      testing::Contains("float:1,500"), Not(testing::Contains("float:0005"))))
        << sheet.join(" | ").toStdString();
    // The filter takes the separator and the quote as ASCII codes, 44 for the comma and 34 for the
    // double quote, then 76 for UTF-8 and 1 for the first line to read.
    const QStringList rows = cellsOf(officeRead(folder, {"rows.csv"}, "fods", {"--infilter=CSV:44,34,76,1"}));
    EXPECT_THAT(rows, testing::AllOf(testing::Contains("string:0005"), testing::Contains("float:250"),
                                     testing::Contains("string:M1X")))
        << rows.join(" | ").toStdString();
    const QString text = officeRead(folder, {"document.rtf", "page.html"}, "txt:Text (encoded):UTF8");
    // The texts of both files come back joined, so a count of 2 stands for one in the document and
    // one in the page.
    EXPECT_EQ(text.count("M1 王小明"), 2) << text.toStdString();
    EXPECT_EQ(text.count("3,150"), 2) << text.toStdString();
    const QString drawing = officeRead(folder, {"print.pdf"}, "fodg", {"--infilter=draw_pdf_import"});
    EXPECT_THAT(drawing.toStdString(), testing::AllOf(HasSubstr("王小明"), HasSubstr("3,150"), HasSubstr("0005")));
}

} // namespace
} // namespace kesta
