/*
 * Turns paginated reports into files of a chosen format, after asking for a file name and a page
 * range. exportReports leads: askOptions shows the dialog, pagesWithin cuts each report to the
 * pages wanted, and saveAll deals with files already there before save writes them one after
 * another. Pictures branch off early to exportPictures, which makes a file for each page instead
 * of each report. The pages passed along point into the caller's reports, so those must stay in
 * place until the last file is written.
 */
#include "framework/printing/report_files.h"

#include "framework/controls/theme.h"
#include "framework/library/office.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/printer_setup.h"
#include "platform/core/paths.h"
#include "platform/report/exports.h"
#include "platform/report/painting.h"
#include "platform/report/saved_report.h"

#include <QtWidgets>

namespace kesta {

namespace {

struct FormatName {
    const char* shown;
    const char* extension;
};

FormatName nameOf(ExportFormat format)
{
    // The value of ExportFormat is the index, so the entries must keep the order of the enum:
    // Document is 3 and gives "Word" with "DOC". A format added or moved there needs the same
    // change here.
    constexpr FormatName names[] = {{"Excel", "XLSX"},   {"HTML", "HTML"}, {"PDF", "PDF"}, {"Word", "DOC"},
                                    {"XFF File", "XFF"}, {"TXT", "TXT"},   {"JPG", "JPG"}};
    return names[int(format)];
}

QString hintFor(const Site& site, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Spreadsheet:
    case ExportFormat::Document:
    case ExportFormat::Html:
        // The shown name opens the hint, except that Document appears in capitals as "WORD" and so
        // does not come from nameOf.
        return (format == ExportFormat::Document ? "WORD" : nameOf(format).shown) +
               site.text("轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,"
                         "可以減少頁數或資料量減少發生,或以資料匯出方式進行",
                         " Conversion information or system computer environment, such as the size of the memory or "
                         "statements typesetting, some inaccuracies, you can reduce the number of pages or the amount "
                         "of data to reduce the occurrence or export data");
    case ExportFormat::Pdf:
        return site.text("本功能為簡易版,PDF僅支援英文字及英文版文件,可選購RendalPDF轉檔套件",
                         "This function is a simplified version of PDF supports only English words and English "
                         "versions of files, optional  PDF file conversion kit");
    case ExportFormat::Pictures:
        return site.text("本功能為簡易版,JPG轉檔因電腦環境有雜訊干擾或記憶體不足,會造成轉檔雜訊,"
                         "可利用小畫家等圖形編輯軟體去除,或選購Rendal圖檔轉檔套件",
                         "This function is a simple version, JPG file conversion computer environment noise "
                         "interference or lack of memory, will cause the transcoding noise, can be used to the Paint "
                         "graphics editing software to remove, or buy drawing file conversion kit");
    case ExportFormat::Text:
        return site.text("轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊",
                         "Turn text file header description field order, and content information of non-aligned bit, "
                         "data content");
    // Leaves the switch for the return at the end, which holds the XFF text.
    case ExportFormat::Xff:
        break;
    }
    return site.text("XFF為行動報表檔,可使用Rendal報表預覽工具打開或列印,大幅提高報表可攜及保密性",
                     "XFF Action report file to open or print the report preview tool , a substantial increase in the "
                     "statements of portability and confidentiality");
}

struct ExportOptions {
    QString file;
    QString scope; ///< Blank for all pages.
};

// Gives nothing when the dialog is given up or the file name is blank; exportReports then ends
// without writing.
std::optional<ExportOptions> askOptions(const Site& site, QWidget* parent, ExportFormat format)
{
    constexpr int digits = 3;
    constexpr int hintWidth = 380;
    SmallDialog dialog(parent, "frmoptions", site.text("轉檔處理視窗", "File conversion window"));
    auto* form = new QFormLayout;
    auto* kind = new QComboBox;
    kind->setObjectName("Combo1");
    // The format was settled by the caller, so the box holds that one entry and is disabled: it
    // shows the choice but does not offer one.
    kind->addItem(nameOf(format).shown);
    kind->setEnabled(false);
    form->addRow(site.text("檔案格式:", "Format:"), kind);
    auto* file = new QLineEdit(QString("output.") + nameOf(format).extension);
    file->setObjectName("Text2");
    form->addRow(site.text("檔案名稱:", "File Name:"), file);
    const QLineEdit* scope = addPageScope(*form, "頁次:", "請輸入頁次範圍,且以一分開(如 5-9)", digits);
    auto* hint = new QLabel(hintFor(site, format));
    hint->setWordWrap(true);
    hint->setFixedWidth(hintWidth);
    setTextColour(*hint, colour::quietText);
    form->addRow(hint);
    dialog.compose(form, makeButton("Command1", site.text("產生檔案\\<G", "Generated file\\<G"), "save"),
                   makeButton("Command2", site.text("取   消\\<C", "Canceled\\<C")));
    file->setFocus();
    if (!dialog.ask() || file->text().trimmed().isEmpty())
        return {};
    // The scope counts only while its field is enabled. Otherwise it is blank, which
    // parsePageRange reads as (0, 0), all pages.
    return ExportOptions{file->text().trimmed(), scope->isEnabled() ? scope->text() : QString()};
}

// The spreadsheet and document writers take the path themselves, while the other formats build
// their contents first and pass them to writeFile. Only the PDF reports progress from within a
// file.
void save(ExportFormat format, Pages pages, const QString& title, const QString& path, const Progress& progress)
{
    switch (format) {
    case ExportFormat::Spreadsheet:
        return saveSpreadsheet(pages, title, path);
    case ExportFormat::Document:
        return saveDocument(pages, path);
    case ExportFormat::Html:
        return writeFile(path, htmlOf(pages, title));
    case ExportFormat::Pdf:
        return writeFile(path, pdfOf(pages, title, progress));
    case ExportFormat::Xff:
        return writeFile(path, xffOf(pages, title));
    case ExportFormat::Text:
        return writeFile(path, plainTextOf(pages));
    case ExportFormat::Pictures:
        // A picture file holds a single page, so only the front one is written, and `pages` must
        // not be empty. exportPictures passes exactly one.
        return writeFile(path, jpgOf(pages.front()));
    }
}

struct OutputFile {
    QString path;
    Pages pages;
    QString title;
};

/// False when the user keeps files that are there already.
bool saveAll(const Site& site, ExportFormat format, const std::vector<OutputFile>& files)
{
    // The user is asked once, about the first file found, and the answer stands for the whole
    // list. As this comes before any writing, a refusal leaves the folder as it was.
    const auto existing = std::ranges::find_if(files, [](const OutputFile& file) { return QFile::exists(file.path); });
    if (existing != files.end() && !mayReplace(site, existing->path))
        return false;
    const Progress progress = site.prompter().beginWork(site.text("報表轉檔中", "Converting the report"));
    for (size_t index = 0; index < files.size(); ++index) {
        progress(index, files.size());
        // With several files the progress counts files, so each save gets an empty one and cannot
        // disturb that count. A single file gets the real one, which lets a PDF count its own
        // steps.
        save(format, files[index].pages, files[index].title, files[index].path,
             files.size() > 1 ? Progress() : progress);
    }
    return true;
}

void exportPictures(const Site& site, std::span<const Report> reports, const QString& name)
{
    constexpr int places = 5;
    // The extension comes off so that the page number can stand in front of it.
    const QString stem = QString(name).remove(".JPG");
    std::vector<OutputFile> files;
    // The numbers run on through the reports, as they come from the files gathered so far: reports
    // of 2 and 3 pages with the stem "output" give output1.JPG to output5.JPG.
    for (const Report& report : reports) {
        for (const Page& page : report.pages)
            files.push_back(
                {site.folder().resolve(stem + QString::number(files.size() + 1) + ".JPG"), Pages(&page, 1)});
    }
    if (saveAll(site, ExportFormat::Pictures, files))
        site.prompter().msgbox(QString("S轉檔完成,共轉%1張,主檔名為:").arg(files.size(), places) + stem + "1.JPG....");
}

/// The folder, and the names of the files in it, since the clerk is to find all of them. A run of many files, such as a
/// month's invoices, is named by its beginning and its end, so that the message still fits the screen.
QString written(const Site& site, const std::vector<OutputFile>& files)
{
    constexpr qsizetype allNamed = 60, first = 40, last = 5;
    QStringList names;
    for (const OutputFile& file : files)
        names << QFileInfo(file.path).fileName();
    // With 61 files the list shrinks to 46 entries: 40 names, the ellipsis and 5 names. Up to 60
    // files are all named.
    if (names.size() > allNamed)
        names = names.first(first) + QStringList{"…"} + names.last(last);
    // The folder and the names go in by one arg call, so that a "%3" within the folder's own name
    // is not taken for a placeholder. `files` must not be empty, since the folder is read from the
    // first.
    return site.text("S轉檔完成，共 %1 個檔案，存於 %2：\n%3", "SConversion complete, %1 file(s) in %2:\n%3")
        .arg(files.size())
        .arg(QDir::toNativeSeparators(QFileInfo(files.front().path).absolutePath()), names.join(site.text("、", ", ")));
}

/// "output.PDF" becomes "output-2.PDF".
QString numbered(const QString& path, size_t number)
{
    // For "output.PDF" the suffix has 3 characters and the dot 1, so the number goes in at 10 - 3
    // - 1 = 6. Without a suffix it goes at the very end.
    const QString suffix = QFileInfo(path).suffix();
    return QString(path).insert(path.size() - suffix.size() - (suffix.isEmpty() ? 0 : 1),
                                u'-' + QString::number(number));
}

} // namespace

std::vector<Pages> pagesWithin(std::span<const Report> reports, std::pair<int, int> range)
{
    // Gets one entry for each report, even an empty one, because exportReports matches entries to
    // reports by index.
    std::vector<Pages> chosen;
    int before = 0;
    for (const Report& report : reports) {
        if (range.second == 0)
            chosen.push_back(report.pages);
        else
            chosen.push_back(range.second > before
                                 ? report.range(std::max(range.first - before, 1), range.second - before)
                                 : Pages());
        // Counts the pages of skipped reports too, or the later ones would be numbered too low.
        before += int(report.pages.size());
    }
    // This also holds when there are no reports at all. Callers may therefore rely on at least one
    // entry having pages.
    if (std::ranges::all_of(chosen, &Pages::empty))
        throw noPagesInRange();
    return chosen;
}

void exportReports(Site& site, QWidget* parent, ExportFormat format, std::span<const Report> reports)
{
    const auto options = askOptions(site, parent, format);
    if (!options)
        return;
    // Pictures need neither the numbering by report nor the opening of the result, so they take
    // their own way from here.
    if (format == ExportFormat::Pictures)
        return exportPictures(site, reports, options->file);
    if (!options->scope.isEmpty() && format != ExportFormat::Html)
        site.prompter().msgbox(u'D' + options->scope);

    const QString path = site.folder().resolve(options->file);
    // Throws before anything is written if the range misses every report.
    const auto chosen = pagesWithin(reports, parsePageRange(options->scope));
    std::vector<OutputFile> files;
    // A file is numbered by its report's place, not by its place among the files: if only the
    // second of three reports has pages in the range, the one file is "output-2.PDF".
    for (size_t index = 0; index < reports.size(); ++index) {
        if (!chosen[index].empty())
            files.push_back(
                {reports.size() > 1 ? numbered(path, index + 1) : path, chosen[index], reports[index].title});
    }
    if (!saveAll(site, format, files))
        return;
    // A single file is opened straight away. XFF files and sets of several are only named in a
    // message; `files` has at least one entry here, because pagesWithin has thrown otherwise.
    if (files.size() == 1 && format != ExportFormat::Xff)
        handToDesktop(site, files.front().path);
    else
        site.prompter().msgbox(written(site, files));
}

} // namespace kesta
