/*
 * Runs report jobs through the printing calls and checks what comes out: captured pages, PDF
 * files, spreadsheets and text. A job names a layout and brings its rows, and a request says where
 * the output goes and which pages are wanted. Messages and answers are announced before the call
 * that raises them, and windows are worked by steps queued beforehand. Settings and files put into
 * the site's folder change the outcome from call to call within a test.
 */
#include "framework/printing/printing_test.h"

#include "framework/library/chart_data.h"
#include "framework/printing/older_output.h"
#include "framework/printing/printer_setup.h"
#include "framework/printing/sheet_listing.h"
#include "platform/files/sheet_reader.h"

#include <QPrinter>

namespace kesta {
namespace {

using Cells = QList<Value>;

QList<Cells> sheetOf(const QString& path)
{
    QList<Cells> lines;
    for (const SheetLine& line : readSheet(path))
        lines << line.cells;
    return lines;
}

TEST_F(Printing, EveryDeliveredLayoutIsSoundAndASitesOwnIsKept)
{
    put("prg/stdrptexport.js", "// ours");
    // The delivered file is called rppay.yaml. The site's own is recognised despite its capitals,
    // so no second file in small letters appears beside it.
    put("rpt/RPPAY.yaml", "body: [{text: 我們的}]");
    deliverReportFiles(site);
    EXPECT_EQ(contentsOf("prg/stdrptexport.js"), "// ours");
    EXPECT_EQ(contentsOf("rpt/RPPAY.yaml"), "body: [{text: 我們的}]");
    EXPECT_FALSE(QFile::exists(pathOf("rpt/rppay.yaml")));
    // Laying out with no rows reads and checks the whole layout without needing data that suits
    // it.
    for (const QString& layout : deliveredLayouts())
        EXPECT_NO_THROW(writePdf(site, {{layout, Rows()}}, pathOf("a.pdf"))) << qPrintable(layout);
}

TEST_F(Printing, ThePageRangeHoldsWithinEachJob)
{
    // Each case holds first page, last page and the pages expected from a report of three. Zero
    // means no limit, a last page past the end is cut to three, and ends given the wrong way round
    // are swapped, so 3 to 2 prints pages 2 and 3.
    const std::tuple<int, int, size_t> cases[] = {{0, 0, 3}, {3, 0, 3}, {2, 2, 1}, {3, 2, 2}, {2, 100, 2}};
    for (const auto& [first, last, pages] : cases) {
        output.outputs.clear();
        EXPECT_TRUE(xReport2(site, nullptr, {OutputKind::Printer, first, last}, {threePages, threePages}));
        ASSERT_EQ(output.outputs.size(), 2);
        EXPECT_EQ(output.last().report.pages.size(), pages) << first << '-' << last;
    }
}

TEST_F(Printing, FailuresAreShownAndNothingIsPrinted)
{
    // The sound job comes first and the failing one second. Outputs must still be empty, which
    // shows that a fault in a later job also holds back the earlier one.
    const auto fails = [&](const char* message, OutputRequest request, const QString& layout) {
        expectMessage(message);
        EXPECT_FALSE(xReport2(site, nullptr, request, {threePages, {layout, threePages.rows}}));
        EXPECT_TRUE(output.outputs.empty());
    };
    // The fault is on the second line of the file, the line number that the message must name.
    put("rpt/broken.yaml", "title: a\ncolumns: 3");
    put("prg/ex_a.js", "\nnonsense();");
    fails("找不到報表格式檔 rpt\\absent.yaml", {OutputKind::Preview}, "absent");
    fails("broken.yaml 第 2 行", {OutputKind::Printer}, "broken");
    // The report has three pages, so a range from 4 to 9 leaves none.
    fails("沒有任何頁面", {OutputKind::Printer, 4, 9}, "list");
    fails("ex_a.js", {OutputKind::Export, 0, 0, "ex_a"}, "list");
    output.failure = "卡紙";
    fails("卡紙", {OutputKind::Printer}, "list");

    // The user's own cancelling ends the call with false, and no message is announced for it here.
    prompter.onProgress = [](qint64, qint64) { throw Cancelled(); };
    EXPECT_FALSE(xReport2(site, nullptr, {OutputKind::Printer}, {threePages}));
}

TEST_F(Printing, AScreensOwnPageCountIsPrintedUnlessTheSiteAlwaysCounts)
{
    // The rows fill three pages, so the 12 can come only from the job. Once the site has pages
    // counted by a silent run, the real 3 replaces it.
    const ReportJob job{"list", threePages.rows, {{"nTotpage", 12}}};
    xReport2(site, nullptr, {OutputKind::Preview}, {job});
    EXPECT_TRUE(output.last().report.text().contains("1 / 12"));
    site.settings().set(setting::pageCounting, PageCounting::SilentRun);
    xReport2(site, nullptr, {OutputKind::Preview}, {job});
    EXPECT_TRUE(output.last().report.text().contains("1 / 3"));
}

TEST_F(Printing, DatesAndFiguresFollowTheSitesSettings)
{
    // Each of the four formats takes its decimals from a setting of its own. Amounts go from 0 to
    // 2 between the cases, while price, quantity and cash keep 1, 2 and 3.
    put("rpt/dated.yaml",
        "each: row\nbody: [{text: '{datadate} {tpay:amount} {tpay:price} {tpay:quantity} {tpay:cash}'}]");
    const ReportJob job{"dated", sample::payments(1)};
    const std::tuple<DateOrder, int, const char*> cases[] = {
        {DateOrder::MonthDayYear, 0, "03/01/2026 1,000 1,000.0 1,000.00 1,000.000"},
        {DateOrder::YearMonthDay, 2, "2026/03/01 1,000.00 1,000.0 1,000.00 1,000.000"},
    };
    site.settings().set(setting::priceDecimals, 1);
    site.settings().set(setting::quantityDecimals, 2);
    site.settings().set(setting::cashDecimals, 3);
    for (const auto& [order, amounts, expected] : cases) {
        site.settings().set(setting::dateOrder, order);
        site.settings().set(setting::amountDecimals, amounts);
        xReport2(site, nullptr, {OutputKind::Preview}, {job});
        EXPECT_EQ(output.last().report.pages[0].text().trimmed(), expected);
    }
}

TEST_F(Printing, ThePaperOfThePageSetUpIsUsedFromThenOn)
{
    site.settings().set(setting::printerButtonIsPageSetup, true);
    inNextWindow([&] { press("cancel"); });
    // Cancelling the page set-up gives no record at all, while accepting it gives rows to read the
    // paper from.
    EXPECT_FALSE(setprinter(site, nullptr));
    inNextWindow([&] { press("ok"); });
    const Rows record = setprinter(site, nullptr).value();
    EXPECT_EQ(record[0][csResult::value], "2100.00");

    inNextWindow([&] {
        auto& papers = control<QComboBox>("paper");
        papers.setCurrentIndex(papers.findData(QSizeF(148, 210)));
        press("ok");
    });
    setUpPrinter(site, nullptr);
    put("rpt/wide.yaml", "paper: A3 landscape\ncopies: 2\nbody: [{text: a}]");
    // The layout "list" is now laid out on the paper just picked in the window, with no further
    // call to set it.
    EXPECT_EQ(paginate(site, {&threePages, 1})[0].pages[0].size, QSizeF(148, 210));

    site.settings().set(setting::layoutKeepsPaper, false);
    // With the layouts no longer keeping their own paper, the chosen size is written into the
    // file: the A3 is replaced and the copies go back to 1, but landscape and the body stay.
    set92pzno(site, "wide");
    EXPECT_EQ(contentsOf("rpt/wide.yaml"), "paper: 148x210 landscape\ncopies: 1\nbody: [{text: a}]");
}

TEST_F(Printing, ThePrinterGetsThePagesOrItsFailureIsShown)
{
    // Taking the capture away lets the pages reach the real print device, which is told to write a
    // PDF.
    replaceOutput({});
    ReportPrinter::current().device().setOutputFileName(pathOf("printed.pdf"));
    EXPECT_TRUE(xReport2(site, nullptr, {OutputKind::Printer, 2, 3}, {threePages}));
    // The line end in the searched text leaves out the /Type /Pages entry of the page tree, so
    // only the two single pages are counted.
    EXPECT_EQ(readFile(pathOf("printed.pdf")).count("/Type /Page\n"), 2);

    // The folder does not exist, so the device cannot begin and the failure has to be shown.
    ReportPrinter::current().device().setOutputFileName(pathOf("no/such/folder.pdf"));
    expectMessage("印表機無法列印");
    EXPECT_FALSE(xReport2(site, nullptr, {OutputKind::Printer}, {threePages}));
}

TEST_F(Printing, WithoutAnExportProgramTheRawRowsOrTheTemplateAreOffered)
{
    const OutputRequest request{OutputKind::Export, 0, 0, "ex_pcharge"};
    const ReportJob job{"list", sample::payments(1)};
    // Yes exports the raw rows, in which dates and figures arrive as plain text.
    expectMessage("匯出格式檔未製作,檔名:ex_pcharge.js", Answer::Yes);
    EXPECT_TRUE(xReport2(site, nullptr, request, {job}));
    EXPECT_EQ(sheetOf(desktop.opened.last()).value(1), Cells({"001", "王小明", "2026-03-01", "1000"}));

    // No leads on to the offer to write an export program. Making it exports nothing, so the call
    // returns false, but ex_pcharge.js exists from then on.
    expectMessage("匯出格式檔未製作", Answer::No);
    expectMessage("自動產生匯出格式檔:ex_pcharge.js", Answer::Yes);
    expectMessage("自生匯出格式檔:prg\\ex_pcharge.* 已完成");
    EXPECT_FALSE(xReport2(site, nullptr, request, {job}));

    desktop.equipped = false;
    expectMessage("檔案已存於");
    EXPECT_TRUE(xReport2(site, nullptr, request, {job}));
    // This time the generated program is found and run without the question, and the cells hold a
    // real date and a number.
    EXPECT_EQ(sheetOf(desktop.opened.last()).value(1), Cells({"001", "王小明", Date(2026, 3, 1), 1000}));
}

TEST_F(Printing, AnExportProgramSeesTheRowsAndTheCriteria)
{
    // A procedure takes its texts whole, past the longest that a control's property takes.
    put("prg/EX_A.js",
        "addRow(layout, cFrom, rows.length); saveCsv('out.csv'); saveText('long.txt', 'x'.repeat(1e6 + 1));");
    EXPECT_TRUE(
        xReport2(site, nullptr, {OutputKind::Export, 0, 0, "ex_a"}, {{"list", sample::payments(1), {{"cFrom", "A"}}}}));
    // One payment for each of three members makes three rows, and a CSV gives the number back as
    // text.
    EXPECT_EQ(sheetOf(pathOf("out.csv")), QList<Cells>({{"list", "A", "3"}}));
    EXPECT_EQ(readFile(pathOf("long.txt")), QByteArray(1'000'001, 'x'));
}

TEST_F(Printing, ASheetListingGroupsAndAddsUp)
{
    Rows rows = sample::payments(2);
    // Without member 003 and the last row, two payments of 001 and one of 002 are left, so the
    // groups differ in size.
    rows.removeIf([](const Row& row) { return row[sample::code] == "003"; });
    rows.removeAt(3);
    // The last part of a column is a field or an expression worked out for each row, and the
    // column marked S is the one added up. The mark before the head line is not written out.
    SheetListing listing{.columns = {"C,0,  10,21,11,00,代號,ctmno", "C,0,   0,21,11,00,姓名,ctmname",
                                     "S,0,  12,21,11,00,加倍,Math.max(tpay, 0) * 2"},
                         .function = "清單",
                         .headLines = {"!條件"},
                         .groupedColumns = 2,
                         .subtotal = &SheetLister::eprint_s,
                         .end = &SheetLister::eprint_e};
    const QList<Cells> lines = sheetOf(eprint(site, rows, listing));
    const auto figures = [](Cells line) { return line.first(std::min<qsizetype>(line.size(), 3)); };
    QList<Cells> body;
    // The last eight lines are the head line, the titles, three rows, two subtotals and the total.
    // Whatever stands above them, and any cells past the third, are left out of the comparison.
    std::ranges::transform(lines.last(8), std::back_inserter(body), figures);
    // The second row of 001 leaves both grouped cells blank. Doubling 1000 and 1001 gives 2000 and
    // 2002, together 4002, and the 2000 of member 002 brings the total to 6002.
    EXPECT_EQ(body, QList<Cells>({{"條件"},
                                  {"代號", "姓名", "加倍"},
                                  {"001", "王小明", 2000},
                                  {"", "", 2002},
                                  {"", "小計:共   2 筆", 4002},
                                  {"002", "李美玲", 2000},
                                  {"", "小計:共   1 筆", 2000},
                                  {"總計:共   3 筆", "", 6002}}));

    // A column with too few parts stops the whole listing, and the empty path tells the caller
    // that no file was made.
    listing.columns << "C,0,10";
    expectMessage("欄位設定格式錯誤!C,0,10");
    EXPECT_EQ(eprint(site, rows, listing), "");
}

TEST_F(Printing, TheOlderOutputAsksForPagesAndWritesText)
{
    site.settings().set(setting::askPageRange, true);
    // The window offers 3, the real last page, as the end. Starting at 9 turns the range round, so
    // it is swapped to 3 to 9, of which only page 3 exists.
    inNextWindow([&] {
        EXPECT_EQ(control<QSpinBox>("lnEndpageno").value(), 3);
        control<QSpinBox>("lnBegpageno").setValue(9);
        press("Command1");
    });
    expectMessage("電腦自動調整為從    3 至     9");
    EXPECT_TRUE(xReport(site, nullptr, OutputKind::Printer, threePages, OlderExport::BySetting, {}));
    EXPECT_EQ(output.last().report.pages.size(), 1);

    expectMessage(".txt  轉檔完成");
    // No window is queued for this kind, so a question about pages would fail the test although
    // the setting is still on.
    EXPECT_TRUE(xReport(site, nullptr, OutputKind::Previewer, threePages, OlderExport::BySetting, {}));
}

TEST_F(Printing, ChartDataMakesAPageForEachKindAskedFor)
{
    Rows rows = sample::payments(1);
    rows[0][sample::paid] = -2345.56_d;
    put("rpt/chart.yaml", "each: kind\nbody: [{chart: '{kind}', category: category, series: [['{caption}', tpay]]}]");
    // Kind 3 makes one page, while 0 asks for every kind and gives eleven.
    for (const auto& [kind, pages] : {std::pair{3, 1}, {0, 11}}) {
        xReport2(site, nullptr, {OutputKind::Preview},
                 {{"chart", Gengraph(site, rows, "合計", sample::name, {sample::paid}, kind)}});
        EXPECT_EQ(output.last().report.pages.size(), pages);
        // The figure -2345.56 appears rounded to a whole number, with its sign kept.
        EXPECT_TRUE(output.last().report.text().contains("-2346"));
    }
}

} // namespace
} // namespace kesta
