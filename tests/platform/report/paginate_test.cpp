/*
 * Checks how layouts and rows become pages: lists with groups and totals, slips, labels,
 * placeholders, conditions and charts. Each test feeds a short YAML layout and sample payments to
 * the paginator, then compares page counts, the pages' text or the positions of items. The sample
 * holds three members with the same number of payments each, whose amounts count up from 1,000, so
 * the expected sums can be worked out by hand.
 */
#include "platform/report/report_fixture.h"

#include "platform/report/text_metrics.h"

namespace kesta {
namespace {

using namespace sample;
using testing::AllOf;

// Tests the bottom right corner of each text's last line, which shows text running off the foot of
// the page as well as a last line that is too wide. A failed ASSERT leaves only this helper; the
// calling test goes on.
void expectAllOnPaper(const Report& report)
{
    for (const Page& page : report.pages) {
        for (const PageText& text : page.texts) {
            const QRectF last = lineBox(text, linesOf(text).last(), int(linesOf(text).size()) - 1);
            ASSERT_TRUE(QRectF(QPointF(), page.size).contains(last.bottomRight())) << qPrintable(text.text);
        }
    }
}

TEST(Lists, RepeatHeadsNumberPagesAndAddUp)
{
    const Report report = reportOf(groupedList, payments(30), {{"cFrom", "001"}, {"cTo", "003"}});

    ASSERT_EQ(report.pages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_THAT(report.pages[page - 1].text(),
                    AllOf(Holds("青山俱樂部"), Holds("會員：001 ～ 003"), Holds("代號 姓名 金額 備註\n"),
                          Holds(QString("頁次：%1 / 3").arg(page))));
    }
    // The second member's rows run over from the first page, so the head of the group is repeated
    // with a mark that it continues.
    EXPECT_THAT(report.pages[1].text(), Holds("會員 李美玲（續）"));
    EXPECT_EQ(report.text().count("小計 30,435"), 3);
    EXPECT_TRUE(report.text().endsWith("總計：共 90 筆 91,305\n"));
    EXPECT_EQ(report.unknownNames, QStringList());
    expectAllOnPaper(report);
}

TEST(Lists, NeverLeaveATotalAloneOnAPage)
{
    // Forty different lengths move the page break about, so that it also falls near the totals. A
    // line that begins with 00 is a payment, since the codes are 001 to 003; a page with totals
    // alone has none.
    for (int each = 10; each < 50; ++each) {
        for (const Page& page : reportOf(groupedList, payments(each)).pages)
            ASSERT_THAT(page.text(), Holds("\n00")) << each;
    }
}

TEST(Lists, NestGroupsBreakPagesAndSummarise)
{
    Rows rows = payments(3);
    // Moves the first member's third payment to April, which splits that member into two date
    // groups: 1,000 + 1,001 = 2,001 and 1,002.
    rows[2][day] = Date(2026, 4, 1);
    const QString columns = "columns: [[姓名, ctmname, once], [月, datadate, month], [金額, tpay, amount, sum]]\n";

    const Report nested = reportOf(columns + R"(groups:
      - {by: ctmno, newpage: true, total: "{ctmname} {count()} 筆"}
      - {by: datadate})",
                                   rows);
    ASSERT_EQ(nested.pages.size(), 3);
    // The name is printed once per inner group, so it returns after the first subtotal. Inner
    // totals come before the outer one, which uses its own wording.
    EXPECT_EQ(nested.pages[0].text(),
              "姓名 月 金額\n王小明 03 1,000\n03 1,001\n小計 2,001\n王小明 04 1,002\n小計 1,002\n"
              "王小明 3 筆 3,003\n");

    // Without details a group shrinks to one line: 1,000 + 1,001 + 1,002 = 3,003. Its month is
    // that of the first row, although one payment is in April. The condition drops member 002 from
    // the total too.
    EXPECT_EQ(reportOf(columns + "groups: [{by: ctmno}]\ndetails: false\nwhere: ctmno != 002", rows).text(),
              "姓名 月 金額\n王小明 03 3,003\n陳志豪 03 3,003\n總計 6,006\n");
}

TEST(Lists, LoseNoTextAndNoDigit)
{
    Rows rows = payments(1);
    // Long enough to fill several pages. A line may break between the two characters, so only one
    // of them is counted below.
    rows[0][remark] = QString("備忘").repeated(6000);
    // Printed with separators and two decimals this takes 18 characters, far more than the narrow
    // widths below allow, and it must still come out in one piece.
    rows[1][paid] = 123456789012_d;
    for (const char* body :
         {"columns: [[金額, tpay, price, width: 2], [註, rem]]", "columns: [[金額, tpay, price], [註, rem, below]]",
          "each: row\nbody: [{fields: [[金額, tpay, price], [註, rem]]}]",
          "each: row\nbody: [{text: '{tpay:price}', at: [1, 1, 4]}, {text: '{rem}'}]"}) {
        const Report report = reportOf(body, rows);
        EXPECT_EQ(report.text().count("忘"), 6000) << body;
        EXPECT_THAT(report.text(), Holds("123,456,789,012.00")) << body;
        expectAllOnPaper(report);
    }
}

TEST(Slips, RepeatThemselvesForRowsBeyondTheFixedPlaces)
{
    Rows rows = payments(3);
    rows.insert(3); // a filler belongs to the slip before it
    const Report report = reportOf(R"(
        title: 收據
        paper: 140x75
        each: ctmno
        rows: nLines
        body:
          - fields: [[姓名, ctmname]]
          - columns: [[序, row()], [金額, tpay, amount, sum]]
          - totals: [[筆數, count()]]
          - signatures: [經手人])",
                                   rows, {{"nLines", 2}});

    // Three payments do not fit into two fixed places, so each of the three members gets two
    // slips. The filler takes the fourth place of the first member; as a group of its own it would
    // add a page.
    ASSERT_EQ(report.pages.size(), 6);
    EXPECT_EQ(report.pages[0].size, QSizeF(140, 75));
    EXPECT_THAT(report.pages[0].text(), AllOf(Holds("1 / 2"), Holds("2 1,001\n（續下頁）\n經手人")));
    // Row numbers run on from the slip before, and the totals appear only on the last one, over
    // all its rows. The filler is not counted.
    EXPECT_THAT(report.pages[1].text(), AllOf(Holds("姓名 王小明"), Holds("3 1,002\n合計 3,003\n筆數 3\n")));
    EXPECT_THAT(report.pages[2].text(), AllOf(Holds("姓名 李美玲"), Holds("1 / 2")));
    expectAllOnPaper(report);
}

TEST(Slips, ShareASheetBetweenTheirParts)
{
    const Report report = reportOf("each: ctmno\nparts: [存根, 收執]\nperpage: 2\n"
                                   "body: [{text: '{ctmname}{part()} {page()}/{pages()}'}]",
                                   payments(2));
    // Three members times two parts make six pieces, two to a sheet. Page numbers count within a
    // part, hence 1/1.
    ASSERT_EQ(report.pages.size(), 3);
    EXPECT_EQ(report.pages[2].text(), "陳志豪存根 1/1\n陳志豪收執 1/1\n");
}

TEST(Forms, PlaceItemsInMillimetresOnEachLabel)
{
    const Report report = reportOf("paper: 110x40\nlabels: {size: 50x20, across: 2, gap: 4x0, origin: 3x0}\n"
                                   "each: ctmno\nbody: [{repeat: [{text: '{tpay}', at: [5, 2, 20]}], step: 6}]",
                                   payments(2));
    ASSERT_EQ(report.pages.size(), 1);
    QList<QPoint> corners;
    for (const PageText& text : report.pages[0].texts)
        corners << text.box.topLeft().toPoint();
    // Labels start at x = 3 and 3 + 50 + 4 = 57, and at y = 0 and 20. The item adds 5 and 2, and
    // the second payment lies 6 lower, so the first label gives (8, 2) and (8, 8). Labels fill a
    // row before the next begins.
    EXPECT_EQ(corners, QList<QPoint>({{8, 2}, {8, 8}, {62, 2}, {62, 8}, {8, 22}, {8, 28}}));
}

TEST(Placeholders, FormatTheirValues)
{
    const Variables variables{{"nBig", 1234.5_d}, {"nZero", 0},      {"cCard", "4311952212345678"},
                              {"lYes", true},     {"dNone", Date()}, {"cAmodec", "1"}};
    // Names match whatever their case, a null date or an unknown name prints as nothing, and
    // doubled braces stand for single ones. The map takes true as 1, and 1234.5 falls to its else.
    const std::pair<const char*, const char*> cases[] = {
        {"{nBig}", "1234.5"},
        {"{NBIG:price} {nBig:quantity} {nBig:amount} {nBig:3,plain}", "1,234.50 1,234.5 1,234.5 1234.500"},
        {"[{nZero:price,nozero}] {nZero:price}", "[] 0.00"},
        {"{datadate:rocyear}年{datadate:month}月[{dNone}{dNone:day}]", "115年03月[]"},
        {"**{cCard:last4}", "**5678"},
        {"{lYes:state} {nZero:state} {nBig:state}", "開 關 其他"},
        {"{sum(tpay)} {average(tpay)} {count()}", "6003 1000.5 6"},
        {"[{nobody}{nobody:amount}] {{x}}", "[] {x}"},
    };
    for (const auto& [text, expected] : cases) {
        const QString yaml = QString("maps: {state: {1: 開, 0: 關, else: 其他}}\nbody: [{text: '%1'}]").arg(text);
        EXPECT_EQ(reportOf(yaml, payments(2), variables).text().trimmed(), expected);
    }
}

// A club that lowered its decimals keeps the cents it stored before: a figure of the rows, their sum and a figure that
// the report hands over print them as the screens show them, to four places. Decimals that the layout names, and an
// average, round.
TEST(Placeholders, PrintTheCentsOnFileWhereTheSiteSetsFewerDecimals)
{
    const NumberColumn amount{"amount", 14, 2}, rate{"rate", 14, 6};
    Rows rows(Columns{amount, rate});
    for (const auto& [figure, fraction] : {std::pair{33.33_d, 1.234567_d}, {600_d, 2_d}, {0.5_d, 0_d}}) {
        Row& row = rows.add();
        row[amount] = figure;
        row[rate] = fraction;
    }
    // A text block outside a list takes its figures from the first row, hence 33.33. The sum is
    // 33.33 + 600 + 0.5 = 633.83, and the average of 211.27… rounds to 211.
    const std::pair<const char*, const char*> cases[] = {
        {"{amount:amount} {amount:cash} {amount:quantity,plain}", "33.33 33.33 33.33"},
        {"{sum(amount):amount} {nTotal:cash} {nWhole:amount}", "633.83 633.83 1,200"},
        {"{rate:quantity}", "1.2346"},
        {"{amount:0} {nTotal:1} {average(amount):amount}", "33 633.8 211"},
    };
    const Variables variables{{"nTotal", 633.83_d}, {"nWhole", 1200}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(reportOf(QString("body: [{text: '%1'}]").arg(text), rows, variables).text().trimmed(), expected);

    const QString list = "columns: [[金額, amount, amount, sum]]";
    // With line breaks turned into single spaces, one pattern can reach across the rows to the
    // total.
    EXPECT_THAT(reportOf(list, rows).text().simplified().toStdString(),
                testing::ContainsRegex("33.33 600 0.5 總計.* 633.83"));
}

TEST(Conditions, HideBlocksFieldsAndColumns)
{
    const Report report = reportOf(R"(
        body:
          - {text: 甲, if: [lYes, not rem, ctmno = 001]}
          - {text: 乙, if: nobody}
          - fields: [[丙, ctmno, if: rem], [丁, ctmno]]
          - columns: [[戊, ctmno, if: rem], [己, ctmno], [庚, ctmname, if: ctmno != 002]])",
                                   payments(1), {{"lYes", true}});
    // A list of conditions must hold as a whole. A column whose condition fails for each row loses
    // its head too, while one that fails only for 002 stays and leaves that cell blank. An unknown
    // name counts as false and is reported.
    EXPECT_EQ(report.text(), "甲\n丁 001\n己 庚\n001 王小明\n002\n003 陳志豪\n");
    EXPECT_EQ(report.unknownNames, QStringList{"nobody"});
}

TEST(Charts, OfEveryKindNameTheirCategoriesWhateverTheFigures)
{
    // Zero, a negative and a figure that dwarfs the other members' 1,000 strain the scale in
    // different ways; names and the small figures must still be printed.
    for (const Decimal figure : {0_d, -500_d, 99999999999_d}) {
        Rows rows = payments(1);
        rows[0][paid] = figure;
        for (int kind = 1; kind <= 11; ++kind) {
            const QString yaml = "body: [{chart: '{kind}', category: ctmname, series: [[合計, tpay, amount]]}]";
            const Report report = reportOf(yaml, rows, {{"kind", kind}});
            EXPECT_THAT(report.text(), AllOf(Holds("王小明"), Holds("陳志豪"), Holds("1,000"))) << kind;
            expectAllOnPaper(report);
            // A chart without rows still gives a page.
            EXPECT_EQ(reportOf(yaml, payments(0), {{"kind", kind}}).pages.size(), 1);
        }
    }
}

} // namespace
} // namespace kesta
