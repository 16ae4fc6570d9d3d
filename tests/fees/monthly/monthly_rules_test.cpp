/*
 * Checks how monthly settings become charge slips and work orders, how these are printed, and how
 * scanned charge slips are paid. The usual path is to add settings, run chargeMonthly or
 * orderMonthlyWork for a month and day, and pass the returned numbers to the sheets or to
 * scanSlip. scanSlip fills a grid, spreadOverGrid shares an amount over it, and payScannedSlips
 * writes the payments. After each test of the fixture the stored amounts are checked for
 * agreement, so a test that alters them by hand has to put them right again.
 */
#include "fees/monthly/monthly_fixture.h"
#include "fees/monthly/rules/barcode_payment.h"
#include "fees/monthly/rules/monthly_runs.h"
#include "fees/monthly/rules/schedule.h"
#include "fees/monthly/rules/work_items.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// The order of the bases matters: SiteTest has to be built first, because the constructor of
// MonthlyBooks already writes to its database.
class MonthlyRuns : public SiteTest, public MonthlyBooks {
protected:
    MonthlyRuns() : MonthlyBooks(static_cast<Workstation&>(*this)) {}
    void TearDown() override { EXPECT_THAT(moneyFaults(db), IsEmpty()); }

    /// Settings of M1 and M2 due on 16 March, and some that are not.
    void furnishCharges()
    {
        // On 16 March Z00001 and Z00004 are due for M1 and Z00003 for M2. Z00002 falls on the
        // 17th, Z00005 belongs to the suspended M3 and Z00006 starts in April. The 200.004 of
        // Z00003 shows the rounding, as the slip has 200.
        chargeSetting("Z00001", "M1", "A", 1000, 1, {{3, 6}, {16}});
        chargeSetting("Z00002", "M1", "B", 300, 0, {{3}, {17}});
        chargeSetting("Z00003", "M2", "B", Decimal::fromScaled(200004, 3), 3, {{3}, {16, 20}});
        chargeSetting("Z00004", "M1", "A", 500, 12, {{3}, {16}});
        chargeSetting("Z00005", "M3", "A", 100, 1, {{3}, {16}});
        chargeSetting("Z00006", "M2", "A", 700, 1, {{4}, {16}});
    }

    MonthlyCriteria criteria(int month = 3, int day = 16, QString batch = {})
    {
        // The ranges run from the empty text to M9 and Z, wide enough for all members and items
        // used here, so month, day and batch decide what is found.
        return {.members = {"", "M9"}, .items = {"", "Z"}, .month = month, .day = day, .batch = std::move(batch)};
    }

    QString sheets(const MonthlyCriteria& criteria, const SheetChoice& choice, bool byAddress = false)
    {
        const auto rows = chargeSheets(site, criteria, choice, byAddress);
        return textOf(*rows, {chargei.tradeno, chargei.ctmno, ctm.ctmname, sheet::itemName(1), sheet::amount(1),
                              sheet::itemName(2), sheet::amount(2), sheet::total, sheet::count, sheet::period,
                              sheet::paymentWay});
    }
};
KESTA_ON_BOTH_ENGINES(MonthlyRuns);

TEST(MonthlySchedule, APeriodEndsTheDayBeforeItsCycleIsOver)
{
    // One month after 31 January 2028 is 29 February, so the period ends on the 28th; in 2027 the
    // month ends on the 28th and the period on the 27th. A cycle of 0 adds nothing, which puts the
    // end one day before the start.
    const struct {
        Date start;
        int cycle;
        const char* period;
    } cases[]{
        {Date(2028, 1, 31), 1, "2028年1月31日~2028年2月28日"}, {Date(2027, 1, 31), 1, "2027年1月31日~2027年2月27日"},
        {Date(2026, 3, 1), 1, "2026年3月1日~2026年3月31日"},   {Date(2026, 3, 1), 12, "2026年3月1日~2027年2月28日"},
        {Date(2026, 3, 16), 0, "2026年3月16日~2026年3月15日"},
    };
    for (const auto& [start, cycle, period] : cases)
        EXPECT_EQ(periodText(start, cycle), period) << period;
}

TEST_P(MonthlyRuns, OnlyADayThatExistsThisYearCanBeRun)
{
    EXPECT_EQ(*dueDateOf(site, 3, 16), Date(2026, 3, 16));
    for (const auto& [month, day, refusal] :
         std::initializer_list<std::tuple<int, int, const char*>>{{13, 1, "月份"},
                                                                  {0, 1, "月份"},
                                                                  {4, 31, "2026年4月沒有31日"},
                                                                  {2, 29, "2026年2月沒有29日"},
                                                                  {5, 32, "日期"}}) {
        EXPECT_THAT(dueDateOf(site, month, day).message().toStdString(), HasSubstr(refusal));
        EXPECT_THAT(chargeMonthly(site, criteria(month, day)).message().toStdString(), HasSubstr(refusal));
    }
    // The refused runs must not have used up a charge number.
    EXPECT_EQ(db.lookUp(mqseqno.chaseqno, {}), "");
}

TEST_P(MonthlyRuns, ARunMakesASlipForEachMemberDueWithALineForEachSetting)
{
    furnishCharges();
    // The blanks around the batch are dropped before it is stored: the slips show B1.
    const auto numbers = chargeMonthly(site, criteria(3, 16, "  B1  "));
    EXPECT_EQ(*numbers, (QStringList{"C00001", "C00002"}));
    EXPECT_EQ(stored({charge.tradeno, charge.ctmno, charge.datadate, charge.tamount, charge.pamount, charge.batchno}),
              "C00001 M1 2026-03-16 1500 0 B1 / C00002 M2 2026-03-16 200 0 B1");
    EXPECT_EQ(stored({chargei.tradeno, chargei.line_no, chargei.ctmno, chargei.itemno, chargei.amount, chargei.exdate}),
              "C00001 1 M1 A 1000 2026-03-16 / C00001 2 M1 A 500 2026-03-16 / C00002 1 M2 B 200 2026-03-16");

    // The sheets list the items; the period follows the cycle of the first setting of the first line's item.
    const QString first = "C00001 M1 王小明 月費 1000 月費 500 1500 2 2026年3月16日~2026年4月15日 轉帳 / "
                          "C00002 M2 李美玲 置物櫃 200 - 0 200 1 2026年3月16日~2026年6月15日 -";
    EXPECT_EQ(sheets(criteria(), {.run = *numbers}), first);

    // A second run makes a second set, and prints only that one.
    const auto again = chargeMonthly(site, criteria(3, 16, "B10"));
    EXPECT_EQ(*again, (QStringList{"C00003", "C00004"}));
    EXPECT_EQ(sheets(criteria(), {.run = *again}),
              QString(first).replace("C00001", "C00003").replace("C00002", "C00004"));
    // A reprint by batch takes every batch that begins with the text; the last slip of a member names the sheet.
    EXPECT_THAT(sheets(criteria(3, 16, "B1"), {.byBatch = true}).toStdString(),
                HasSubstr("C00003 M1 王小明 月費 1000 月費 500 3000 4"));
    EXPECT_EQ(sheets(criteria(3, 16, "B10"), {.byBatch = true}), sheets(criteria(), {.run = *again}));
}

TEST_P(MonthlyRuns, TheCriteriaNarrowTheMembersAndItems)
{
    furnishCharges();
    // In April only Z00006 is due, so there is one slip. The later runs go on from its number,
    // which is why the expected numbers depend on the order of these calls.
    EXPECT_EQ(*chargeMonthly(site, criteria(4, 16)), QStringList{"C00001"});
    MonthlyCriteria onlyB = criteria();
    onlyB.items = {"B", "B"};
    onlyB.skipStopped = false;
    EXPECT_EQ(*chargeMonthly(site, onlyB), QStringList{"C00002"});
    MonthlyCriteria all = criteria();
    // With suspended members let in, M3 gets a slip as well, the third of this run.
    all.skipStopped = false;
    EXPECT_EQ(*chargeMonthly(site, all), (QStringList{"C00003", "C00004", "C00005"}));
    EXPECT_EQ(stored({charge.ctmno}), "M2 / M2 / M1 / M2 / M3");

    MonthlyCriteria nobody = criteria();
    nobody.memberKind = "學生";
    EXPECT_EQ(chargeMonthly(site, nobody).message(), "S 無可產生收費單之會員，請重新確認！");
    // The criteria would find members here, so the refusal comes from the number setting alone: a
    // batch needs running numbers.
    site.settings().set(setting::chargeNumbers.mode, '1');
    EXPECT_EQ(chargeMonthly(site, criteria()).message(), "S 請先將收費單號改為流水號，否則無法整批產生");
}

TEST_P(MonthlyRuns, AMembersLinesFollowTheStoredOrderOfTheFeeItems)
{
    // 0A would sort first by its number but was stored after A and B, so its line comes last. The
    // two lines for B follow the order of their settings, 20 before 30.
    addRow(costi, {{costi.itemno, "0A"}, {costi.itemname, "入會費"}});
    chargeSetting("Z00001", "M1", "0A", 50, 1, {{3}, {16}});
    chargeSetting("Z00002", "M1", "B", 20, 1, {{3}, {16}});
    chargeSetting("Z00003", "M1", "A", 10, 1, {{3}, {16}});
    chargeSetting("Z00004", "M1", "B", 30, 1, {{3}, {16}});
    ASSERT_FALSE(chargeMonthly(site, criteria()).refused());
    EXPECT_EQ(stored({chargei.line_no, chargei.itemno, chargei.amount}), "1 A 10 / 2 B 20 / 3 B 30 / 4 0A 50");
}

TEST_P(MonthlyRuns, ASheetListsTenItemsAndCountsThemAll)
{
    // The amounts are 1 to 12. The sheet lists the first ten, but its count of 12 and its total of
    // 78 (12 × 13 / 2) include the two lines that are not listed.
    for (int n = 1; n <= 12; ++n)
        chargeSetting(QString("Z%1").arg(n, 5, 10, QChar('0')), "M2", "A", n, 2, {{3}, {16}});
    const auto numbers = chargeMonthly(site, criteria());
    const Rows rows = *chargeSheets(site, criteria(), {.run = *numbers}, false);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][sheet::amount(10)], 10);
    EXPECT_EQ(rows[0][sheet::count], 12);
    EXPECT_EQ(rows[0][sheet::total], 78);
}

TEST_P(MonthlyRuns, WorkFallsDueLikeChargesAndPrintsOnceForEachAddressAndItem)
{
    // V00001 to V00003 are due on 16 March, one order for each, numbered by member and not in the
    // order the settings were added. V00004 waits for April and M3 is suspended.
    workSetting("V00001", "M2", "W1", {{3}, {16}});
    workSetting("V00002", "M1", "W1", {{3}, {16}});
    workSetting("V00003", "M1", "W2", {{3, 4}, {1, 16}});
    workSetting("V00004", "M1", "W2", {{4}, {16}});
    workSetting("V00005", "M3", "W1", {{3}, {16}});
    const auto numbers = orderMonthlyWork(site, criteria(3, 16, "K1"));
    EXPECT_EQ(*numbers, (QStringList{"W00001", "W00002", "W00003"}));
    EXPECT_EQ(stored({work.tradeno, work.ctmno, work.workno, work.datadate, work.tradedate, work.batchno}),
              "W00001 M1 W1 2026-03-16 2026-03-16 K1 / W00002 M1 W2 2026-03-16 2026-03-16 K1 / "
              "W00003 M2 W1 2026-03-16 2026-03-16 K1");

    const Columns shown{work.tradeno, work.ctmno, ctm.ctmname, worki.workname, ctm.tel1, ctm.clamtel};
    EXPECT_EQ(textOf(*workSheets(site, criteria(), {.run = *numbers}, false), shown),
              "W00001 M1 王小明 保養 02-1234 0911-222 / W00002 M1 王小明 清潔 02-1234 0911-222 / "
              "W00003 M2 李美玲 保養 - -");
    // M1 and M2 share an address and both have W1 due, so by address that work prints once, under
    // W00001, and W00003 is left out. W00002 stays because it is another work item.
    EXPECT_EQ(textOf(*workSheets(site, criteria(3, 16, "K"), {.byBatch = true}, true), {work.tradeno}),
              "W00001 / W00002");
    site.settings().set(setting::workOrderNumbers.mode, '1');
    EXPECT_EQ(orderMonthlyWork(site, criteria()).message(), "S 請先將工作單號改為流水號，否則無法整批產生");
}

TEST_P(MonthlyRuns, NewWorkItemsAreNumberedAfterEveryOneStored)
{
    Transaction change(db);
    change.update(worki, {{worki.pkno, 9}}, worki.workno == "W2");
    change.commit();
    Rows items = db.rows(worki_v.query());
    // Another workstation stores an item after this list was read; this edit deletes the one numbered 9.
    addRow(worki, {{worki.workno, "W7"}, {worki.pkno, 7}});
    // With the item numbered 9 gone from the list, the highest number left is the 7 of the other
    // workstation. The copy of W1 gives up its copied number for 8, and W3 follows with 9.
    items.removeAt(1);
    items.add().copyFrom(items[0]);
    items.add()[worki.workno] = "W3";
    Transaction tx(db);
    numberWorkItems(tx, items);
    EXPECT_EQ(textOf(items, {worki.workno, worki.pkno}), "W1 1 / W1 8 / W3 9");
}

TEST_P(MonthlyRuns, ScannedSlipsArePaidByMemberAtTheStandardRate)
{
    furnishCharges();
    ASSERT_FALSE(chargeMonthly(site, criteria()).refused());
    // What a payment line takes of its charge line, beside what names it.
    Transaction marks(db);
    marks.update(chargei,
                 {{chargei.groupno, "G1"},
                  {chargei.schjno, "J1"},
                  {chargei.sclassno, "S1"},
                  {chargei.clsnote, "N1"},
                  {chargei.rem, "R1"}},
                 chargei.tradeno == "C00001" && chargei.line_no == 2);
    marks.commit();
    Rows grid = emptyScanGrid();
    // The result is the balance the scan added to the grid; scanning C00001 again adds neither an
    // amount nor lines.
    EXPECT_EQ(*scanSlip(site, grid, "C00002"), 200);
    EXPECT_EQ(*scanSlip(site, grid, "C00001"), 1500);
    EXPECT_EQ(*scanSlip(site, grid, "C00001"), 0);
    EXPECT_EQ(textOf(grid, {chargei.tradeno, chargei.ctmno, ctm.ctmname, costi.itemname, openBalance}),
              "C00002 M2 李美玲 置物櫃 200 / C00001 M1 王小明 月費 1000 / C00001 M1 王小明 月費 500");
    // The 1,100 is shared from the top: 200 settles the first line and the remaining 900 goes to
    // the second, which is open for 1,000. Nothing is left for the third, which keeps the 70 typed
    // here.
    grid[2][paychai.tpay] = 70;
    spreadOverGrid(grid, 1100);
    EXPECT_EQ(textOf(grid, {paychai.tpay}), "200 / 900 / 70");

    // Payments are numbered by member, so M1 comes first although its slip was scanned second. The
    // tax is taken out of the amount paid: 970 / 1.05 is 924 net and 46 tax, and the lines, 857
    // and 67 net, add up to the same.
    const auto numbers = payScannedSlips(site, grid, {.taxKind = TaxKind::Apart, .batch = " K7 "});
    EXPECT_EQ(*numbers, (QStringList{"P00001", "P00002"}));
    EXPECT_EQ(stored({paycharge.cashino, paycharge.ctmno, paycharge.cashpay, paycharge.totpay, paycharge.totamo,
                      paycharge.amount, paycharge.tax, paycharge.tunpay, paycharge.taxmark, paycharge.batchno,
                      paycharge.schno, paycharge.insource, paycharge.taxrate}),
              "P00001 M1 970 970 970 924 46 1500 1 K7 - - 0 / P00002 M2 200 200 200 190 10 200 1 K7 - - 0");
    EXPECT_EQ(stored({paychai.cashino, paychai.line_no, paychai.tradeno, paychai.itemno, paychai.tpay, paychai.clsmark,
                      paychai.saleprice, paychai.taxprice, paychai.groupno, paychai.schjno, paychai.sclassno,
                      paychai.clsnote}),
              "P00001 1 C00001 A 900 0 857 43 - - - - / P00001 2 C00001 A 70 0 67 3 G1 J1 S1 N1 / "
              "P00002 1 C00002 B 200 1 190 10 - - - -");
    EXPECT_EQ(paid(), "900 70 200*");
    EXPECT_EQ(stored({charge.pamount}), "970 / 200");
}

TEST_P(MonthlyRuns, ScannedLinesFinerThanTheTotalsAreCreditedInFullAndTheRestWaived)
{
    // Totals have one decimal while the lines have two. The lines add up to 223.66; 223.6 is taken
    // as cash and the remaining 0.06 is waived, so the lines can still close in full. Rounding
    // would have asked for 223.7.
    site.settings().set(setting::amountDecimals, 1);
    raiseCharge("C9", "M1", {{"A", 157}, {"B", Decimal::fromScaled(3333, 2)}, {"C", Decimal::fromScaled(3333, 2)}});
    Rows grid = emptyScanGrid();
    ASSERT_FALSE(scanSlip(site, grid, "C9").refused());
    spreadOverGrid(grid, Decimal::fromScaled(22366, 2));
    const auto numbers = payScannedSlips(site, grid, {.taxKind = TaxKind::Apart});
    ASSERT_FALSE(numbers.refused()) << numbers.message().toStdString();
    EXPECT_EQ(stored({paycharge.cashpay, paycharge.dispay, paycharge.totpay, paycharge.totamo}),
              "223.6 0.06 223.66 223.6");
    EXPECT_EQ(paid(), "157* 33.33* 33.33*");
    const std::set<QString> noneTypedApart;
    EXPECT_THAT(moneyFaults(db, &noneTypedApart), IsEmpty());
}

TEST_P(MonthlyRuns, EachScannedLineSettlesItselfAndAChangeSinceTheScanRefuses)
{
    furnishCharges();
    ASSERT_FALSE(chargeMonthly(site, criteria()).refused());
    Rows grid = emptyScanGrid();
    ASSERT_FALSE(scanSlip(site, grid, "C00001").refused());
    ASSERT_FALSE(scanSlip(site, grid, "C00002").refused());
    // The two lines share one key: the second is paid, not the first.
    grid[1][paychai.tpay] = 500;
    grid[2][paychai.tpay] = 200;
    // The stored line changes after the scan. The whole payment must then be refused, even for
    // C00001, which has not changed; the equal snapshots show that nothing was written.
    Transaction tx(db);
    tx.update(chargei, {{chargei.payamo, 50}}, chargei.tradeno == "C00002");
    tx.commit();
    const QStringList before = moneySnapshot(db);
    EXPECT_EQ(payScannedSlips(site, grid, {}).message(), "S 收費單 C00002 已有異動,請重新刷入");
    EXPECT_EQ(moneySnapshot(db), before);

    grid.removeAt(2);
    EXPECT_EQ(payScannedSlips(site, grid, {.taxKind = TaxKind::Included})->size(), 1);
    EXPECT_EQ(paid(), "0 500* 50");
    // The line left at zero is not part of the payment, so the open amount is 500 and not 1,500.
    // With tax included, none is split off.
    EXPECT_EQ(stored({paycharge.amount, paycharge.tax, paycharge.tunpay}), "500 0 500");

    // A slip owes something while any line has a balance, even after a line that is paid but open.
    const auto payFirstLine = [&](Decimal amount) {
        // Clearing clsmark together with the payment makes a line whose balance is nil but which
        // is not closed.
        Transaction change(db);
        change.update(chargei, {{chargei.payamo, amount}, {chargei.clsmark, 0}},
                      chargei.tradeno == "C00002" && chargei.line_no == 1);
        change.commit();
    };
    payFirstLine(200);
    EXPECT_EQ(scanSlip(site, grid, "C00002").message(), "S 此收費單以沖帳完畢");
    // Puts the paid amount back to zero, because no payment stands behind it and the check in
    // TearDown would report it.
    payFirstLine(0);
}

TEST_P(MonthlyRuns, APaidButOpenLineDoesNotHideTheLinesAfterIt)
{
    chargeSetting("Z00001", "M1", "A", 1000, 1, {{3}, {16}});
    chargeSetting("Z00002", "M1", "B", 300, 1, {{3}, {16}});
    ASSERT_FALSE(chargeMonthly(site, criteria()).refused());
    const auto payFirstLine = [&](Decimal amount) {
        Transaction change(db);
        change.update(chargei, {{chargei.payamo, amount}}, chargei.line_no == 1);
        change.commit();
    };
    payFirstLine(1000);
    Rows grid = emptyScanGrid();
    // The first line has no balance but is not closed: it still enters the grid, adds nothing to
    // the result, and the 300 of the second line is found.
    EXPECT_EQ(*scanSlip(site, grid, "C00001"), 300);
    EXPECT_EQ(grid.size(), 2);
    // Takes back the paid amount set by hand before TearDown compares the books.
    payFirstLine(0);
}

} // namespace
} // namespace kesta
