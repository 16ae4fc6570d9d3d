/*
 * Drives the monthly charge and work screens as a clerk would, by typing, ticking and pressing,
 * and compares the stored rows, printed reports and grids with exact texts. Settings saved on one
 * screen feed a run on another, and the slips of that run are then scanned for payment, so the
 * steps within a test depend on those before them. The screens, the seeded books and the checks
 * share one database. Expected numbers such as C00001 follow from the order in which records are
 * saved.
 */
#include "fees/monthly/monthly_fixture.h"
#include "fees/monthly/rules/monthly_runs.h"
#include "fees/monthly/screens/monthly_screens.h"
#include "framework/screens/screens.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"

namespace kesta {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// SiteTest stands before MonthlyBooks among the bases so that it is constructed first, and the
// desk handed to the books is ready by then.
class MonthlyScreens : public SiteTest, public MonthlyBooks {
protected:
    MonthlyScreens() : MonthlyBooks(static_cast<Workstation&>(*this)) {}
    // Runs after each test body, so money faults left in the database fail a test whose own
    // expectations all held.
    void TearDown() override { EXPECT_THAT(moneyFaults(db), testing::IsEmpty()); }

    QString column(const QString& caption) { return clerk.column(caption).join(' '); }
    std::string printed() const { return output.last().report.text().toStdString(); }

    /// A charge-month setting made on the screen, due on 16 March.
    void addChargeMonths(const QString& member, const QString& item, const QString& amount)
    {
        // Leaves the question that follows the save open: the caller answers Yes to go on with
        // another setting, or No to stop.
        clerk.type("會員代號", member).type("科目代號", item).type("收費金額", amount).type("收費週期", "1");
        clerk.tick("3月").tick("16日").press("存檔");
    }

    // Declared before the clerk because the stub screen registered below writes to it and must not
    // outlive it.
    Arguments printedReceipts;
    CapturedOutput output;
    Clerk clerk{*this, {addMonthlyScreens, [this](Registry& registry) {
                            // Stands in for the receipt screen: it keeps the arguments it was
                            // opened with and shows a bare label, so a test can check which
                            // payments were handed over.
                            registry.add("preceipt", [this](const Opening& opening) {
                                printedReceipts = opening.arguments;
                                return Dialog{.caption = "列印", .form = Label{"列印"}};
                            });
                        }}};
};
KESTA_ON_BOTH_ENGINES(MonthlyScreens);

TEST_P(MonthlyScreens, SettingsBecomeSlipsWhosePrintedSheetsArePaidByScanning)
{
    clerk.open("payset").press("新增");
    EXPECT_EQ(clerk.text("序        號"), "Z00001");
    addChargeMonths("M1", "A", "1000");
    // Yes leaves a new setting open, which the next call fills without pressing 新增 again.
    clerk.answer("是否繼續", Answer::Yes);
    addChargeMonths("M1", "A", "500");
    clerk.answer("是否繼續", Answer::No).press("離開");
    // From the member screen, the first new setting is the member's.
    clerk.open("payset", {.cell = {9, 73}, .member = "M2", .startNew = true});
    EXPECT_EQ(clerk.focused(), "datadate");
    clerk.type("科目代號", "B").type("收費金額", "200").type("收費週期", "3").tick("3月").tick("16日").tick("20日");
    clerk.press("存檔").answer("是否繼續", Answer::Yes);
    EXPECT_EQ(clerk.text("會員代號"), "");
    // Drops the setting that the Yes had started, so three are stored and not four.
    clerk.press("還原").press("離開");
    EXPECT_EQ(stored({payset.tradeno, payset.ctmno, payset.itemno, payset.amount, payset.mcycle, payset.mset3,
                      payset.dset16, payset.dset20}),
              "Z00001 M1 A 1000 1 1 1 0 / Z00002 M1 A 500 1 1 1 0 / Z00003 M2 B 200 3 1 1 1");

    // M1's two settings, 1000 and 500, are joined in one slip of 1500; M2's 200 makes the other.
    clerk.open("chargeall2").type("收費批號", "B1").press("螢幕預視").answer("是否拋轉收費單", Answer::Yes);
    EXPECT_EQ(output.last().job.layout, "rpchargeall2");
    EXPECT_THAT(printed(), ContainsRegex("王小明.*轉帳.*2026年3月16日~2026年4月15日"));
    EXPECT_EQ(stored({charge.tradeno, charge.ctmno, charge.tamount, charge.batchno}),
              "C00001 M1 1500 B1 / C00002 M2 200 B1");
    // No: the last run again.
    clerk.press("螢幕預視").answer("是否拋轉收費單", Answer::No);
    EXPECT_EQ(output.last().job.rows.size(), 2);
    clerk.type("收款月份", "13").press("螢幕預視").answer("是否拋轉收費單", Answer::Yes).acknowledge("月份");
    clerk.press("exitbtn");

    const auto scan = [&](const QString& slip) -> Clerk& { return clerk.type("收費單號", slip); };
    clerk.open("payall2");
    scan("C00009").acknowledge("此資料不在檔內");
    scan("C00002");
    scan("C00001");
    // The second scan of C00001 adds nothing: its two rows in the grid are its lines of 1000 and
    // 500, and the total stays 200 + 1000 + 500 = 1,700.
    scan("C00001");
    EXPECT_EQ(column("收費單號"), "C00002 C00001 C00001");
    EXPECT_EQ(clerk.text("應收總計"), "1,700");
    EXPECT_EQ(clerk.focused(), "scanned");
    // The cash is dealt down the grid in scanning order: 200 closes C00002, 1,000 closes the first
    // line of C00001, and the 100 left goes on its line of 500.
    clerk.type("沖帳總額", "1300").press("自動沖帳(A)");
    EXPECT_EQ(column("本次沖帳"), "200 1,000 100");
    clerk.press("savebtn").answer("存檔完成,是否繼續", Answer::Yes);
    EXPECT_EQ(paid(), "1000* 100 200*");
    // There is one payment per member, M1's first although M2's slip was scanned first. Tax at 5%
    // is taken out of the amount paid: 1100 / 1.05 rounds to 1048, which leaves 52. The last
    // figure is what the member owed before paying.
    EXPECT_EQ(stored({paycharge.cashino, paycharge.ctmno, paycharge.totamo, paycharge.amount, paycharge.tax,
                      paycharge.tunpay}),
              "P00001 M1 1100 1048 52 1500 / P00002 M2 200 190 10 200");
    EXPECT_EQ(stored({charge.pamount}), "1100 / 200");
    EXPECT_EQ(column("收費單號"), "");
    clerk.press("收據(P)").press("離開");
    EXPECT_EQ(std::any_cast<QStringList>(printedReceipts.more), (QStringList{"P00001", "P00002"}));
    scan("C00002").acknowledge("此收費單以沖帳完畢");
}

TEST_P(MonthlyScreens, ScannedSlipsWhosePaymentIsTooLargeForItsTotalsAreRefusedWhole)
{
    raiseCharge("C1", "M1", {{"A", 100}});
    // What M2 owes overflows, not what is paid: 60,000,000,000 fits by itself, but the two slips
    // together owe 120,000,000,000, even though only 1 is paid on each.
    raiseCharge("C2", "M2", {{"A", Decimal(60'000'000'000)}});
    raiseCharge("C3", "M2", {{"B", Decimal(60'000'000'000)}});
    clerk.open("payall2");
    for (const char* slip : {"C1", "C2", "C3"})
        clerk.type("收費單號", slip);
    clerk.typeCell(0, "本次沖帳", "100").typeCell(1, "本次沖帳", "1").typeCell(2, "本次沖帳", "1");
    clerk.press("savebtn");
    EXPECT_EQ(clerk.message(), "會員 M2 的應收總計的數值太大");
    clerk.acknowledge("的數值太大");
    // M1's payment of 100 would fit, yet it is not stored either, and the grid keeps what was
    // typed.
    EXPECT_EQ(db.count(from(paycharge)), 0);
    EXPECT_EQ(paid(), "0 0 0");
    EXPECT_EQ(column("收費單號") + " / " + column("本次沖帳"), "C1 C2 C3 / 100 1 1");
}

TEST_P(MonthlyScreens, WorkItemsSettingsAndOrdersMakeTheirRun)
{
    // Row 2 is the blank row below the two seeded items, W1 and W2.
    clerk.open("worki").press("修改").typeCell(2, "項目代號", "W3").typeCell(2, "項目名稱", "巡檢");
    clerk.press("存檔").acknowledge("存檔完畢");
    EXPECT_EQ(stored({worki.workno, worki.pkno}), "W1 1 / W2 2 / W3 3");
    // A copy is an item of its own.
    clerk.press("修改")
        .goToCell(0, "項目名稱")
        .key(Qt::Key_D, Qt::ControlModifier)
        .press("存檔")
        .acknowledge("存檔完畢");
    // The copy keeps the code W1 and gets a pkno of 4, so pkno tells the two rows apart where
    // workno cannot.
    EXPECT_EQ(stored({worki.workno, worki.workname, worki.pkno}), "W1 保養 1 / W2 清潔 2 / W3 巡檢 3 / W1 保養 4");
    clerk.press("離開");

    clerk.open("workset").press("新增").type("會員代號", "M1").type("工作項目", "W9").acknowledge("此資料不在檔內");
    clerk.type("工作項目", "W2").tick("3月").tick("16日").press("存檔").answer("是否繼續", Answer::No).press("離開");
    EXPECT_EQ(stored({workset.tradeno, workset.ctmno, workset.workno, workset.mset3, workset.dset16}),
              "V00001 M1 W2 1 1");

    // Dates are typed in the Republic of China calendar without separators: 1150316 is 16 March of
    // year 115, and 115 + 1911 = 2026.
    clerk.open("work").press("新增").type("會員代號", "M2").type("工作項目", "W1").type("預計工作日", "1150316");
    clerk.type("工作批號", "K1").press("存檔").answer("是否繼續", Answer::No);
    clerk.press("查詢").type("工作單號", "W00001");
    // The number alone fills the other boxes, before 確定 is pressed.
    EXPECT_EQ(clerk.text("會員代號") + ' ' + clerk.text("工作項目"), "M2 W1");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("工作單號"), "W00001");
    clerk.press("列印").press("螢幕預視");
    EXPECT_EQ(output.last().job.layout, "rpwork");
    EXPECT_THAT(printed(), ContainsRegex("W00001.*李美玲.*保養"));
    clerk.press("exitbtn").press("離開");

    // The run makes W00002 from M1's setting for the 16th of March saved above. W00001, entered by
    // hand, is not among the rows printed.
    clerk.open("workall").type("工作批號", "K2").press("螢幕預視").answer("是否拋轉工作單", Answer::Yes);
    EXPECT_EQ(stored({work.tradeno, work.ctmno, work.workno, work.tradedate}),
              "W00001 M2 W1 2026-03-16 / W00002 M1 W2 2026-03-16");
    EXPECT_EQ(output.last().job.rows.size(), 1);
    EXPECT_THAT(printed(), ContainsRegex("W00002.*王小明.*02-1234.*0911-222"));
    // A reprint by batch keeps to the last run.
    clerk.type("工作批號", "K").press("螢幕預視").answer("是否拋轉工作單", Answer::No);
    EXPECT_EQ(textOf(output.last().job.rows, {work.tradeno}), "W00002");
    // W00001 belongs to batch K1, but neither K nor an empty batch number brings it back.
    clerk.type("工作批號", "").press("螢幕預視").answer("是否拋轉工作單", Answer::No);
    EXPECT_EQ(textOf(output.last().job.rows, {work.tradeno}), "W00002");
}

TEST_P(MonthlyScreens, ABlankNewWorkItemUsesUpItsNumber)
{
    addRow(worki, {{worki.workno, "W5"}, {worki.workname, "檢修"}, {worki.pkno, 5}});
    // Two Downs reach W5 in the third row, and Ctrl+Delete takes it off.
    clerk.open("worki").press("修改").key(Qt::Key_Down).key(Qt::Key_Down).key(Qt::Key_Delete, Qt::ControlModifier);
    // A blank row at the end, and another after it for the new item.
    clerk.key(Qt::Key_Down).key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(column("項目代號"), "W1 W2  ");
    clerk.typeCell(3, "項目代號", "W9").typeCell(3, "項目名稱", "巡檢");
    clerk.press("存檔").acknowledge("存檔完畢");
    // With W5 gone, numbering goes on after 2: the blank row takes 3 and is not stored, so W9 gets
    // 4.
    EXPECT_EQ(stored({worki.workno, worki.workname, worki.pkno}), "W1 保養 1 / W2 清潔 2 / W9 巡檢 4");
    EXPECT_EQ(column("序"), "1 2 4");
}

TEST_P(MonthlyScreens, SettingsAreFoundByMemberThenByWorkItem)
{
    workSetting("V00001", "M1", "W1", {{3}, {16}});
    workSetting("V00002", "M2", "W1", {{3}, {16}});
    workSetting("V00003", "M1", "W2", {{3}, {16}});
    // A member's settings for every work item, though a work item is given too.
    clerk.open("workset").press("查詢").type("會員代號", "M1").type("工作項目", "W1").press("確定");
    EXPECT_EQ(column("序    號"), "V00001 V00003");
    clerk.pick("V00003");
    EXPECT_EQ(clerk.text("序        號"), "V00003");
    // With no member given, the work item decides, and the settings of both members are found.
    clerk.press("查詢").type("工作項目", "W1").press("確定");
    EXPECT_EQ(column("序    號"), "V00001 V00002");
    // Leaving the list by Escape shows the first setting found, not V00003, which was open before
    // the search.
    clerk.key(Qt::Key_Escape);
    EXPECT_EQ(clerk.text("序        號"), "V00001");

    chargeSetting("Z00001", "M2", "A", 100, 1, {{1}, {1}});
    chargeSetting("Z00002", "M1", "B", 200, 1, {{1}, {1}});
    clerk.open("payset").press("查詢").type("科目代號", "B").press("確定");
    EXPECT_EQ(column("序號"), "Z00002");
    clerk.pick("Z00002");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    clerk.press("browbtn").choose("排序欄位", "會員名稱").pick("李美玲");
    EXPECT_EQ(clerk.text("序        號"), "Z00001");
    // A number is the answer by itself.
    clerk.press("查詢").type("序        號", "Z00002");
    EXPECT_FALSE(clerk.isUsable("會員代號"));
    clerk.press("確定");
    EXPECT_EQ(clerk.text("序        號"), "Z00002");
}

TEST_P(MonthlyScreens, TheRefundReportListsAPeriodByDate)
{
    for (const auto& [number, member] : {std::pair{"B1", "M1"}, {"B2", "M2"}, {"B3", "M2"}})
        addRow(chargeb, {{chargeb.tradeno, number}, {chargeb.ctmno, member}});
    addRow(chargebi, {{chargebi.tradeno, "B1"},
                      {chargebi.ctmno, "M1"},
                      {chargebi.itemno, "A"},
                      {chargebi.amount, 300},
                      {chargebi.datadate, Date(2026, 3, 10)}});
    addRow(chargebi, {{chargebi.tradeno, "B2"},
                      {chargebi.ctmno, "M2"},
                      {chargebi.itemno, "B"},
                      {chargebi.amount, 50},
                      {chargebi.datadate, Date(2026, 3, 10)}});
    addRow(chargebi, {{chargebi.tradeno, "B3"},
                      {chargebi.ctmno, "M2"},
                      {chargebi.itemno, "B"},
                      {chargebi.amount, 70},
                      {chargebi.datadate, Date(2026, 3, 20)}});
    // As opened, the period takes in 10 March but not 20 March, so the total is 300 + 50 = 350,
    // without B3's 70.
    clerk.open("pdaychargeb").press("螢幕預視");
    EXPECT_EQ(textOf(output.last().job.rows, {chargebi.tradeno, ctm.ctmname, costi.itemname}),
              "B2 李美玲 置物櫃 / B1 王小明 月費");
    EXPECT_THAT(printed(), HasSubstr("350"));
    // Starting on 11 March leaves out both refunds of the 10th, and B3 still lies past the end of
    // the period.
    clerk.type("查詢期間 從", "1150311").press("螢幕預視").acknowledge("查無資料");
}

} // namespace
} // namespace kesta
