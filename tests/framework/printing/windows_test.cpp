/*
 * Drives the print windows through their real controls: the two page-range prompts, the site
 * button, the previewer with its exports, and the layout and program editors. A test queues what
 * to do with inNextWindow, and the messages it expects with expectMessage, before the call that
 * opens the window, because that call returns only once the window is done with. Visits nest where
 * a button inside one window opens another. Results are then read from the call's return value,
 * from the files in the site's folder, or from the recorded outputs, messages and desktop actions.
 */
#include "framework/printing/printing_test.h"

#include "framework/library/setting_catalogue.h"
#include "framework/printing/adjust_window.h"
#include "framework/printing/page_view.h"
#include "framework/printing/printer_setup.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace kesta {
namespace {

class PrintWindows : public Printing {
protected:
    void inPreviewer(const std::vector<ReportJob>& jobs, Visit visit, OutputKind kind = OutputKind::Previewer)
    {
        output.opensPreviews = true;
        inNextWindow(std::move(visit));
        EXPECT_TRUE(xReport2(site, nullptr, {kind}, jobs));
    }

    // The visit to the export window is queued first, since pressing the button opens that window
    // at once. An empty range or file leaves the window's own value in its box.
    void exportBy(const QString& button, const QString& range = {}, const QString& file = {})
    {
        inNextWindow([=, this] {
            if (!range.isEmpty()) {
                press("頁次:");
                type("Text1", range);
            }
            if (!file.isEmpty())
                type("Text2", file);
            press("Command1");
        });
        press(button);
    }

    // The cast is not checked at run time, so the control named "pages" has to be a PageView.
    PageView& view() { return static_cast<PageView&>(control<QAbstractScrollArea>("pages")); }
    QStringList outputFiles() const
    {
        return QDir(site.folder().path()).entryList({"output*"}, QDir::Files, QDir::Name);
    }
};

TEST_F(PrintWindows, ThePageRangeComesOutInOrder)
{
    // A null text leaves the box as it opens, which gives 1 to 100. A reversed "9-3" is put in
    // order, "7-" means page 7 alone, "-4" starts at page 1, and a bare "-" gives 0 and 0, the
    // same answer as choosing 全部.
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {nullptr, {1, 100}}, {"9-3", {3, 9}}, {"7-", {7, 7}}, {"-4", {1, 4}}, {"-", {0, 0}}};
    for (const auto& entry : cases) {
        inNextWindow([&] {
            press("頁數");
            if (entry.first)
                type("Text1", entry.first);
            press("Command1");
        });
        EXPECT_EQ(askPageRange(site, nullptr), entry.second);
    }
    inNextWindow([&] {
        press("頁數");
        press("全部");
        press("Command1");
    });
    EXPECT_EQ(askPageRange(site, nullptr), std::pair(0, 0));
    // Leaving by Command2 gives no value at all, which callers can tell from the 0 and 0 that
    // stands for every page.
    inNextWindow([&] { press("Command2"); });
    EXPECT_FALSE(askPageRange(site, nullptr));
}

TEST_F(PrintWindows, TheOlderPageWindowOffersTheWholeReportAndSwapsAReversedRange)
{
    inNextWindow([&] {
        EXPECT_EQ(control<QSpinBox>("lnBegpageno").value(), 1);
        EXPECT_EQ(control<QSpinBox>("lnEndpageno").value(), 100);
        press("Command1");
    });
    EXPECT_EQ(getpageno(site, nullptr), std::pair(1, 100));

    site.settings().set(setting::english, true);
    inNextWindow([&] {
        control<QSpinBox>("lnBegpageno").setValue(12);
        control<QSpinBox>("lnEndpageno").setValue(3);
        press("Command1");
    });
    expectMessage("page number input error,computer automatically replace from    3 to    12");
    EXPECT_EQ(getpageno(site, nullptr, 20), std::pair(3, 12));
    inNextWindow([&] { press("Command2"); });
    EXPECT_FALSE(getpageno(site, nullptr, 20));
}

TEST_F(PrintWindows, ASiteButtonRunsItsProgramOrAsksForIt)
{
    std::unique_ptr<QPushButton> button(udfbtn(site, "btnmark"));
    EXPECT_EQ(button->text(), "Command1");
    expectMessage("程式檔btnmark_click未建立,請先建立!");
    button->click();
    // The same button object is clicked again, so the program has to be looked up at each click
    // and not when the button is made.
    put("prg/btnmark_click.js", "msgbox('S標記完成');");
    expectMessage("標記完成");
    button->click();
    // A program that fails inside is named the same way.
    put("prg/btnmark_click.js", "noSuchProcedure();");
    expectMessage("程式檔btnmark_click未建立,請先建立!");
    button->click();
}

TEST_F(PrintWindows, ThePreviewPagesFindsAndPrintsButDoesNotExport)
{
    const auto visit = [&] {
        EXPECT_FALSE(QApplication::activeModalWidget()->findChild<QWidget*>("Command5"));
        auto& last = control<QToolButton>("cmdLast");
        last.setFocus();
        QTest::keyClick(&last, Qt::Key_Return);
        // Two jobs of three pages each are numbered through as one run, 1 to 6.
        EXPECT_EQ(control<QSpinBox>("page").value(), 6);
        press("cmdPrevious");
        press("cmdZoomIn");
        EXPECT_EQ(view().currentPage(), 5);
        view().grab();
        // Only the page in view is painted, not all six.
        EXPECT_EQ(view().pagesPainted, 1);

        type("find", "91,305");
        // The search starts after page 5, so it finds page 6 first and then wraps round to page 3,
        // the same page of the first job.
        for (const int page : {6, 3}) {
            press("cmdFind");
            EXPECT_EQ(view().currentPage(), page);
        }
        type("find", "無此字");
        expectMessage("找不到");
        press("cmdFind");

        // Emptied so that the indexes checked after the preview count only what cmdPrint sends.
        output.outputs.clear();
        inNextWindow([&] {
            press("頁數");
            // Read as 3 to 5 across both jobs: page 3 is the last of the first job, and pages 4
            // and 5 are the first two of the second, hence one page and two pages below.
            type("Text1", "5-3");
            press("Command1");
        });
        press("cmdPrint");
    };
    inPreviewer({threePages, threePages}, visit, OutputKind::Preview);
    ASSERT_EQ(output.outputs.size(), 2);
    EXPECT_EQ(output.outputs[0].report.pages.size(), 1);
    EXPECT_EQ(output.outputs[1].report.pages.size(), 2);
}

TEST_F(PrintWindows, APreviewOpensAsWideAsItsWindowAndZoomsFromThere)
{
    inPreviewer({threePages}, [&] {
        EXPECT_EQ(control<QComboBox>("zoom").currentText(), "頁寬");
        EXPECT_EQ(view().horizontalScrollBar()->maximum(), 0);
        const int opened = view().shownPercent();
        press("cmdZoomIn");
        EXPECT_GT(view().shownPercent(), opened);
        // Back to the page's width first, so that zooming out is measured from the same start as
        // zooming in.
        control<QComboBox>("zoom").setCurrentText("頁寬");
        press("cmdZoomOut");
        EXPECT_LT(view().shownPercent(), opened);
        press("cmdQuit");
    });
}

TEST_F(PrintWindows, EachExportWritesItsFile)
{
    inPreviewer({threePages}, [&] {
        for (const char* button : {"Command5", "Command2", "Command3", "txtbtn"})
            exportBy(button);
        // One page of three, which is why the HTML file is later expected to hold a single
        // section.
        exportBy("Command4", "2-2");
        expectMessage("轉檔完成,共轉    3張,主檔名為:output1.JPG....");
        exportBy("Command6", "1-1");
        expectMessage("主檔名為:a.jpg1.JPG");
        // The typed name is kept whole, and the page number and .JPG are added to it, giving
        // a.jpg1.JPG to a.jpg3.JPG.
        exportBy("Command6", {}, "a.jpg");
        expectMessage("3-2");
        expectMessage("output.XFF");
        exportBy("Xffbtn", "3-2");

        prompter.expectFileChoice(pathOf("output.XFF"));
        press("Command1");
        // The file was exported with "3-2", so it holds pages 2 and 3 only.
        EXPECT_EQ(view().pageCount(), 2);
        prompter.expectFileChoice(pathOf("output.TXT"));
        expectMessage("不是報表檔");
        press("Command1");

        press("qxmailbtn");
        EXPECT_EQ(desktop.drafts.size(), 1u);
        desktop.equipped = false;
        expectMessage("電子郵件服務程式未安裝完整");
        press("qxmailbtn");
    });
    EXPECT_EQ(outputFiles(), QStringList({"output.DOC", "output.HTML", "output.PDF", "output.TXT", "output.XFF",
                                          "output.XLSX", "output1.JPG", "output2.JPG", "output3.JPG"}));
    EXPECT_EQ(contentsOf("output.HTML").count("<section"), 1);
    EXPECT_TRUE(QFile::exists(pathOf("a.jpg3.JPG")));
    // One for each export that ends without a message: DOC, HTML, PDF, TXT and XLSX.
    EXPECT_EQ(desktop.opened.size(), 5);
}

TEST_F(PrintWindows, EachJobGetsAFileAndAGoodFileSurvivesAFailure)
{
    put("kept.PDF", "good");
    inPreviewer({threePages, threePages}, [&] {
        expectMessage("共 2 個檔案");
        exportBy("Command3");
    });
    EXPECT_EQ(outputFiles(), QStringList({"output-1.PDF", "output-2.PDF"}));

    // A month's invoices: the message names the run by its beginning and its end, and still fits the screen.
    inPreviewer(std::vector<ReportJob>(70, threePages), [&] {
        expectMessage("共 70 個檔案");
        exportBy("Command3", {}, "many.PDF");
    });
    EXPECT_EQ(QDir(site.folder().path()).entryList({"many-*"}, QDir::Files).size(), 70);
    // Names 1 to 40 and 66 to 70 are listed, and the 25 between them give way to the ellipsis.
    EXPECT_TRUE(prompter.messages.back().text.contains("many-40.PDF、…、many-66.PDF"));
    EXPECT_FALSE(prompter.messages.back().text.contains("many-41.PDF"));

    inPreviewer({threePages}, [&] {
        expectMessage("a.PDF");
        exportBy("Command3", {}, "no/such/a.PDF");
        expectMessage("已存在", Answer::No);
        exportBy("Command3", {}, "kept.PDF");
        expectMessage("已存在", Answer::Yes);
        // Cancels partway through writing, after the clerk agreed to overwrite. The old content
        // must still be there, so the new file may not take its place before it is complete.
        prompter.onProgress = [](qint64 done, qint64) {
            if (done == 2)
                throw Cancelled();
        };
        exportBy("Command3", {}, "kept.PDF");
    });
    EXPECT_EQ(contentsOf("kept.PDF"), "good");
}

TEST_F(PrintWindows, TheDesignerPreviewsWhatIsTypedAndNamesTheFaultyLine)
{
    inNextWindow([&] { press("Scmdbtn1"); });
    // Second in the queue: the first visit presses the button in the adjust window, and this one
    // runs in the designer that it opens.
    inNextWindow([&] {
        auto& text = control<QPlainTextEdit>("text");
        EXPECT_TRUE(view().findNext("ctmname"));
        text.appendPlainText("footer: 頁尾");
        press("savebtn");
        EXPECT_TRUE(view().findNext("頁尾"));

        text.appendPlainText("colour: red");
        expectMessage("是否存檔", Answer::Cancel);
        press("exitbtn");
        // The fault appears some time after the typing, so it is waited for. Answering Cancel
        // above keeps the window open for this.
        EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLabel>("fault").text().contains("list.yaml 第 15 行"); }));
        expectMessage("是否存檔", Answer::No);
    });
    openAdjustWindow(site, nullptr, {.screenId = "ppay", .layouts = {{"other"}, {"list", "明細"}}, .firstLayout = 1});
    // The faulty colour line was typed after the save and then declined, so the footer is still
    // the last line stored.
    EXPECT_TRUE(contentsOf("rpt/list.yaml").endsWith("footer: 頁尾"));
}

TEST_F(PrintWindows, ProgramsAreEditedAndCheckedButNeverCreated)
{
    put("prg/Scr_ppay.js", "// fine");
    inNextWindow([&] {
        press("匯出程式調整(Export)");
        expectMessage("匯出檔(prg\\ex_ppay.js),不存在");
        press("Scmdbtn1");

        press("欄位名稱調整(Screen)");
        inNextWindow([&] { control<QPlainTextEdit>("text").appendPlainText("if ("); });
        expectMessage("是否存檔", Answer::Yes);
        expectMessage("請按確定鈕開始編譯程式!");
        expectMessage("第 2 行");
        press("Scmdbtn1");
    });
    openAdjustWindow(site, nullptr, "ppay", "期間收款報表", {"list"}, true);
    EXPECT_EQ(QDir(site.folder().programs()).entryList({"*ppay*"}), QStringList{"Scr_ppay.js"});
}

} // namespace
} // namespace kesta
