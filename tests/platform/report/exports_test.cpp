/*
 * Exports a finished report as PDF, spreadsheet, HTML, plain text and two saved forms, then reads
 * each result back to see that nothing was lost. The fixture builds a grouped list whose first
 * remark looks like both a formula and a tag; tests that need another layout replace the report.
 * The PDF is judged by outside programs, which must be installed.
 */
#include "platform/report/report_fixture.h"

#include "platform/core/paths.h"
#include "platform/files/sheet_reader.h"
#include "platform/report/exports.h"
#include "platform/report/painting.h"
#include "platform/report/saved_report.h"
#include "support/main/waited_pipe.h"

namespace kesta {
namespace {

using testing::AllOf;

class Exports : public testing::Test {
protected:
    Exports()
    {
        Rows rows = sample::payments(30);
        rows[0][sample::remark] = "=1+1<script>";
        report = reportOf(sample::groupedList, rows);
    }

    // Works in the test's folder, so arguments can be bare file names. A program that does not
    // start, or outlasts Qt's default wait of 30 seconds, fails the expectation; the exit code is
    // not looked at, so callers judge by what was printed or written.
    QString run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished()) << qPrintable(program);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir folder;
    Report report;
};

TEST_F(Exports, PdfCanBeSearched)
{
    writeFile(folder.filePath("a.pdf"), pdfOf(report.pages, report.title));
    const QString text = run("pdftotext", {"a.pdf", "-"});
    // The name stands in each of the member's 30 rows and once in the head of the group. The
    // amounts run from 1,000 to 1,029, which makes 30,435 for a member and 91,305 for all three.
    EXPECT_EQ(text.count("王小明"), 31);
    EXPECT_EQ(text.count("30,435"), 3);
    EXPECT_THAT(text, AllOf(Holds("91,305"), Holds("3 / 3")));
}

TEST_F(Exports, BarcodesOnCustomPaperCanBeScanned)
{
    report = reportOf("paper: 140x75\nbody: [{barcode: a}, {barcode: b, type: code39}, {barcode: ctmname}]",
                      sample::payments(1), {{"a", "Pay-0012"}, {"b", "M00001"}});
    EXPECT_THAT(report.text(), Holds("王小明 (無法編成條碼)"));
    writeFile(folder.filePath("a.pdf"), pdfOf(report.pages, {}));
    // 254 dots per inch are 10 per millimetre, so paper of 140 by 75 mm becomes 1400 by 750
    // pixels, give or take rounding.
    run("pdftoppm", {"-r", "254", "-png", "-singlefile", "a.pdf", "a"});

    const QSize size = QImage(folder.filePath("a.png")).size();
    EXPECT_NEAR(size.width(), 1400, 3);
    EXPECT_NEAR(size.height(), 750, 3);
    EXPECT_THAT(run("zbarimg", {"-q", "a.png"}), AllOf(Holds("CODE-128:Pay-0012"), Holds("CODE-39:M00001")));
}

TEST_F(Exports, SpreadsheetHasNumbersAsNumbersAndTheHeadsOnce)
{
    saveSpreadsheet(report.pages, report.title, folder.filePath("a.xlsx"));
    QList<QList<Value>> lines;
    for (const SheetLine& line : readWorkbook(folder.filePath("a.xlsx")))
        lines << line.cells;

    EXPECT_EQ(lines.count(QList<Value>{"代號", "姓名", "金額", "備註"}), 1);
    // The code keeps its zeros as text and the remark is not evaluated, while the amount compares
    // equal only as a number.
    EXPECT_EQ(lines.count(QList<Value>{"001", "王小明", 1000, "=1+1<script>"}), 1);
    EXPECT_EQ(lines.count(QList<Value>{"小計", "", 30435}), 3);
    EXPECT_EQ(lines.last(), QList<Value>({"總計：共 90 筆", "", 91305}));
}

TEST_F(Exports, HtmlIsEscapedAndTextIsLinedUp)
{
    QTextDocument page;
    // An unescaped tag would be parsed as markup and be missing from the plain text.
    page.setHtml(QString::fromUtf8(htmlOf(report.pages, "<b>")));
    EXPECT_THAT(page.toPlainText(), AllOf(Holds("=1+1<script>"), Holds("91,305")));

    const QString text = QString::fromUtf8(plainTextOf(report.pages));
    EXPECT_EQ(text.count(u'\f'), 2);
    // Gives the display column where the first occurrence of the figure ends, counting characters
    // beyond ~ as two wide: a name of three Chinese characters takes six columns. Comparing these
    // ends shows that figures are aligned to the right.
    const auto columnAfter = [&](const QString& figure) {
        const QString before = text.left(text.indexOf(figure) + figure.size()).section(u'\n', -1);
        return before.size() + std::ranges::count_if(before, [](QChar character) { return character > u'~'; });
    };
    EXPECT_EQ(columnAfter("1,000"), columnAfter("91,305"));
}

TEST_F(Exports, SavedReportsLookTheSameAndDamagedOnesNeverCrash)
{
    QImage photo(20, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    photo.save(folder.filePath("photo.png"));
    report = reportOf("title: 卡\npaper: A6\nbody: [{fields: [[姓名, ctmname]], photo: path}, {line: dashed}]",
                      sample::payments(1), {{"path", folder.filePath("photo.png")}});
    // Without this, the images below could match merely because both lack the photo.
    ASSERT_EQ(report.pages[0].pictures.size(), 1);

    QRandomGenerator random(1);
    const auto quiet = quietLog();
    for (const QByteArray& saved : {xffOf(report.pages, report.title), xmlOf(report.pages, report.title)}) {
        EXPECT_EQ(pageImage(readSavedReport(saved).pages.at(0), 100), pageImage(report.pages[0], 100));
        EXPECT_THROW(readSavedReport(saved.chopped(20)), Error);
        // Drawing the page as well as reading it takes damaged values through the painting code.
        // Only an Error may come out; another exception fails the test.
        for (int round = 0; round < 400; ++round) {
            try {
                pageImage(readSavedReport(mutated(saved, random)).pages.at(0), 10);
            } catch (const Error&) {
            }
        }
    }
}

TEST_F(Exports, APhotoIsReadThroughALinkAndOneThatIsAPipeIsLeftOutUnwaitedFor)
{
    QImage photo(20, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    photo.save(folder.filePath("photo.png"));
    // The link is called .jpg but leads to a PNG, so the photo must be recognised by its contents.
    ASSERT_TRUE(QFile::link(folder.filePath("photo.png"), folder.filePath("linked.jpg")));
    const WaitedPipe pipe(folder.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.made());
    for (const char* name : {"linked.jpg", "pipe.jpg"}) {
        SCOPED_TRACE(name);
        report = reportOf("paper: A6\nbody: [{fields: [[姓名, ctmname]], photo: path}]", sample::payments(1),
                          {{"path", folder.filePath(name)}});
        EXPECT_EQ(report.pages[0].pictures.size(), name == std::string("pipe.jpg") ? 0 : 1);
    }
    EXPECT_FALSE(pipe.waited());
}

} // namespace
} // namespace kesta
