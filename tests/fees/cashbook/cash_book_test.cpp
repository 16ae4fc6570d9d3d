/*
 * Works the cash book through a simulated clerk, who opens screens by name, presses buttons and
 * types in fields, and checks what the screen, the database and the captured print jobs hold
 * afterwards. Vouchers come in two ways: typed at the voucher screen, where the number is given
 * out, or written straight to the tables under a number that the test picks. The report tests take
 * the second way, so their sums can be worked out from the amounts listed at the top of the test.
 * Print jobs stay in the shared capture, and a check reads the last one, so it must follow its own
 * print before the next.
 */
#include "fees/cashbook/reports/period_reports.h"
#include "fees/cashbook/rules/vouchers.h"
#include "fees/cashbook/screens/cashbook_screens.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class CashBook : public SiteTest {
protected:
    struct Line {
        const char* item;
        Decimal income, expense;
        const char* member = "";
    };

    CashBook()
    {
        // The first pair is spelled out because bare braces give the compiler no type to deduce
        // for the list.
        for (const auto& [code, name] : {std::pair("A", "會費"), {"B", "租金"}, {"C", "押金"}})
            addRow(costi, {{costi.itemno, code}, {costi.itemname, name}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
    }

    // Stores a voucher without the screen, in one transaction. Only the header gets the number and
    // date; the lines go to writeVoucher without them, and no totals are set here. An empty list
    // stores a header alone.
    void addVoucher(const QString& number, Date date, const std::vector<Line>& given)
    {
        Row header(cash);
        header[cash.tradeno] = number;
        header[cash.datadate] = date;
        Rows lines(cashi);
        for (const Line& each : given) {
            Row& line = lines.add();
            line[cashi.itemno] = each.item;
            line[cashi.tpricea] = each.income;
            line[cashi.tpriceb] = each.expense;
            line[cashi.ctmno] = each.member;
        }
        Transaction tx(db);
        writeVoucher(tx, header, lines);
        tx.commit();
    }
    // One column of the last print job as text, in printed order. Amounts compare as strings, so
    // 500.5 must come out as "500.5", not "500.50".
    QStringList printed(const QString& column)
    {
        const Rows& rows = output.last().job.rows;
        QStringList texts;
        for (const Row& row : rows)
            texts << row.value(rows.shape()->indexOf(column)).toString();
        return texts;
    }

    // Declared before the clerk, so it is built first and destroyed last.
    CapturedOutput output;
    Clerk clerk{*this, {addCashBookScreens}};
};
KESTA_ON_BOTH_ENGINES(CashBook);

TEST_P(CashBook, TabAloneReachesTheEmptyGridOfANewVoucher)
{
    clerk.open("cash").press("新增").tabTo("itemno_cell").keys("A").key(Qt::Key_Tab);
    EXPECT_EQ(clerk.column("科目代號").value(0), "A");
}

TEST_P(CashBook, AVoucherIsNumberedByItsDateAndTotalledFromItsLines)
{
    site.settings().store({8, 277}, "2");
    clerk.open("cash").press("新增").type("傳票日期", "").answer("傳票日期未輸入", Answer::Ok).enter({"115.03.02"});
    // The number is the date in years since 1911, month and day, then a three-digit serial: 115,
    // 03, 02 and 001.
    EXPECT_EQ(clerk.text("收支單號"), "1150302001");
    clerk.typeCell(0, "科目代號", "A").typeCell(0, "收入", "100").typeCell(0, "票面金額", "250000");
    // The third row gets an amount but no item. It counts on the screen, 100 + 7 = 107, but is
    // gone after the save, which leaves 100. The face value of 250000 enters neither total.
    clerk.typeCell(1, "科目代號", "B").typeCell(1, "支出", "30").typeCell(2, "收入", "7");
    EXPECT_EQ(clerk.text("收入"), "107");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(clerk.text("收入") + '/' + clerk.text("支出"), "100/30");

    clerk.press("修改").type("傳票日期", "115.03.16").press("存檔").answer("是否繼續", Answer::No);
    // The new date reaches both stored lines, while the voucher keeps the number made from its
    // first date.
    EXPECT_EQ(db.count(from(cashi).where(cashi.tradeno == "1150302001" && cashi.datadate == site.today())), 2);

    // A voucher without lines still shows as one row with a blank item name in the query that
    // follows.
    addVoucher("0", site.today(), {});
    clerk.press("首筆").press("查詢").press("確定");
    EXPECT_THAT(clerk.column("科目名稱"), ElementsAre("", "會費", "租金"));
    clerk.pick("租金").press("列印").press("印表列印");
    // Two lines are padded to ten rows, and the row right after them says that the rest is blank.
    EXPECT_EQ(output.last().job.rows.size(), 10);
    EXPECT_TRUE(printed("rem")[2].contains("以   下   空   白"));
    EXPECT_EQ(output.last().job.variables["nTpriceb"], Value(30));
    clerk.press("結束離開").press("瀏灠").choose("排序欄位", "科目名稱");
    // An ascending sort by code point would put these two the other way round.
    EXPECT_THAT(clerk.column("科目名稱"), ElementsAre("租金", "會費"));
}

TEST_P(CashBook, EachReceiptHasItsOwnAmountInWords)
{
    // The line for 1230 has no member, so asking for M1 leaves two receipts, one of them for a
    // line of zero amounts. The first spells out the expense of 200, not the income of 300, and
    // the second must not repeat those words.
    addVoucher("V1", {2024, 3, 15}, {{"A", 300, 200, "M1"}, {"A", 0, 0, "M1"}, {"B", 1230, 0}});
    clerk.open("pchksign").press("印表列印").acknowledge("無此資料");
    clerk.type("收支單號", "V1").type("客戶會員代號", "M1").press("印表列印");
    ASSERT_EQ(output.outputs.size(), 2U);
    EXPECT_EQ(output.outputs[0].job.variables["lcTpr"], Value("貳佰圓整"));
    EXPECT_EQ(output.outputs[0].job.variables["lcYear"], Value("0113"));
    EXPECT_EQ(output.outputs[0].job.variables["lcDYear"], Value("0000"));
    EXPECT_FALSE(output.last().report.text().contains("貳佰"));
    EXPECT_TRUE(output.last().report.text().contains("王小明"));
}

TEST_P(CashBook, TheReportsAgreeWithEachOtherAndWithTheLines)
{
    addVoucher("V1", {2025, 12, 31}, {{"A", 1000, 0}, {"B", 0, 400}});
    addVoucher("V2", {2026, 1, 1}, {{"A", 500.5_d, 0, "M1"}, {"C", 2000, 0, "M1"}});
    addVoucher("V3", {2026, 1, 1}, {{"B", 20, 300}});
    addVoucher("V4", {2026, 3, 2}, {{"C", -2000, 0}, {"A", 100, 0}});
    // The period starts on 2026-01-01, so V1 lies before it and can count only as the balance
    // brought forward, 1000 - 400 = 600.
    const auto print = [this](const QString& id) {
        clerk.open(id).type("datadate_from", "115.01.01").press("印表列印").press("結束離開");
    };

    print("pcashd");
    EXPECT_THAT(printed("tpricea"), ElementsAre("500.5", "2000", "20", "-2000", "100"));
    print("pcash");
    EXPECT_THAT(printed("tpricea"), ElementsAre("600.5", "20", "0"));
    print("pcashlist");
    // Starts from the 600 brought forward and adds each line: 600 + 500.5 = 1100.5, + 2000 =
    // 3100.5, + 20 - 300 = 2820.5, - 2000 = 820.5, + 100 = 920.5. The daily report below shows the
    // same balance at the end of each day.
    EXPECT_THAT(printed("presum"), ElementsAre("600", "1100.5", "3100.5", "2820.5", "820.5", "920.5"));
    EXPECT_EQ(printed("datadate")[0], "2025-12-31");
    print("pcashdd");
    EXPECT_THAT(printed("presum"), ElementsAre("600", "2820.5", "920.5"));
    print("pcashio");
    // Runs over the items without the 600: A gives 600.5, B takes it to 320.5 with 20 - 300, and C
    // adds 2000 - 2000.
    EXPECT_THAT(printed("presum"), ElementsAre("600.5", "320.5", "320.5"));
    EXPECT_THAT(printed("itemname"), ElementsAre("會費", "租金", "押金"));

    // The deposit's months cancel out, and it must still count in each of them.
    clerk.open("pycashi").press("印表列印");
    EXPECT_THAT(printed("JAN"), ElementsAre("500.5", "20", "2000"));
    EXPECT_THAT(printed("MAR"), ElementsAre("100", "0", "-2000"));
    clerk.press("結束離開").open("pycasho").press("印表列印");
    EXPECT_THAT(printed("itemno"), ElementsAre("B"));
    // M1 has income lines only, so the expense report finds nothing.
    clerk.type("客戶會員代號", "M1").press("印表列印").acknowledge("查無資料");
}

TEST_P(CashBook, VouchersDeletedAtTheScreenTheNewestOrTheOldestFirstLeaveTheOthersAndNoNumberTwice)
{
    site.settings().store({8, 277}, "2");
    const auto make = [&](int amount) {
        clerk.open("cash").press("新增").type("傳票日期", "115.03.02");
        clerk.typeCell(0, "科目代號", "A").typeCell(0, "收入", QString::number(amount));
        clerk.press("存檔").answer("是否繼續", Answer::No);
        const QString number = clerk.text("收支單號");
        clerk.press("closebtn");
        return number;
    };
    // Each voucher as number, income and line count, such as "1150302001 100 1", so a lost line
    // shows as well as a lost header.
    const auto stored = [&] {
        QStringList all;
        for (const Row& header : db.rows(from(cash).orderBy({cash.tradeno})))
            all << header[cash.tradeno] + ' ' + header[cash.tpricea].toString() + ' ' +
                       QString::number(db.count(from(cashi).where(cashi.tradeno == header[cash.tradeno])));
        return all.join(", ");
    };
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
        std::map<QString, QString> left;
        for (const int amount : {100, 200, 300})
            left[make(amount)] = QString::number(amount);
        const auto expected = [&] {
            QStringList all;
            for (const auto& [number, amount] : left)
                all << number + ' ' + amount + " 1";
            return all.join(", ");
        };
        EXPECT_EQ(stored(), expected());
        QStringList numbers;
        // The numbers are copied first because the loop below erases from the map, whose ascending
        // order is oldest first.
        for (const auto& [number, amount] : left)
            numbers << number;
        if (newestFirst)
            std::ranges::reverse(numbers);
        for (const QString& number : numbers) {
            clerk.open("cash", {.key = number}).press("刪除").answer("確定刪除", Answer::Yes).press("closebtn");
            left.erase(number);
            EXPECT_EQ(stored(), expected());
            // The next voucher takes a number that no voucher has.
            const QString another = make(1);
            EXPECT_FALSE(left.contains(another));
            // Deleted again, or the next comparison with the expected vouchers would find one too
            // many.
            clerk.open("cash", {.key = another}).press("刪除").answer("確定刪除", Answer::Yes).press("closebtn");
        }
        // No line may outlive its header, and the second round needs empty tables to start from.
        EXPECT_EQ(db.count(from(cash)) + db.count(from(cashi)), 0);
    }
}

} // namespace
} // namespace kesta
