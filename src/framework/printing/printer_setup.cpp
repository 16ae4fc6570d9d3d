/*
 * Lets the user choose the printer, paper and copies, and writes the choice into a layout file on
 * request. The choices live in ReportPrinter::current(), from which the dialogs here take their
 * first values. Its paper is held apart from the page size of its device, so code that changes one
 * has to carry it over to the other. The two small dialogs change nothing until they are
 * confirmed.
 */
#include "framework/printing/printer_setup.h"

#include "framework/controls/modal.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/report_printer.h"
#include "framework/printing/site_reports.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtWidgets>

namespace kesta {

namespace {

QComboBox* addPrinterList(QFormLayout& form, const Site& site)
{
    auto* list = new QComboBox;
    list->setObjectName("printer");
    list->setMinimumContentsLength(18);
    list->setPlaceholderText(site.text("(沒有印表機)", "(no printer)"));
    list->addItems(QPrinterInfo::availablePrinterNames());
    // A printer that is no longer installed gives -1, which selects nothing and shows the
    // placeholder. The current text is then empty, and usePrinter takes that as no choice.
    list->setCurrentIndex(list->findText(ReportPrinter::current().device().printerName()));
    form.addRow(site.text("印表機", "Printer"), list);
    return list;
}

void usePrinter(const QString& name)
{
    if (name.isEmpty())
        return;
    QPrinter& printer = ReportPrinter::current().device();
    // The device may last have been set to write a file. Clearing the name and the format sends
    // its output to a printer again.
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

// Fills the list with the printer's papers and selects the one in use. Each item carries its size
// in millimetres as data, which setprinter reads back.
void listPapers(QComboBox& list, const QString& printer)
{
    const QPageSize present(ReportPrinter::current().paper(), QPageSize::Millimeter);
    QList<QPageSize> papers = QPrinterInfo::printerInfo(printer).supportedPageSizes();
    // A printer that reports no sizes, or an empty name, still gets a usable list.
    if (papers.isEmpty())
        papers = {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::JisB4, QPageSize::JisB5, QPageSize::Letter};
    // The paper in use is added if the printer does not name it, so that confirming the dialog
    // untouched does not change the paper.
    if (std::ranges::none_of(papers, [&](const QPageSize& paper) { return paper.isEquivalentTo(present); }))
        papers << present;
    list.clear();
    for (const QPageSize& paper : papers) {
        list.addItem(paper.name(), paper.size(QPageSize::Millimeter));
        if (paper.isEquivalentTo(present))
            list.setCurrentIndex(list.count() - 1);
    }
}

bool confirmed(SmallDialog& dialog, QFormLayout* form, const Site& site)
{
    dialog.compose(form, makeButton("ok", site.text("確定", "OK")), makeButton("cancel", site.text("取消", "Cancel")));
    return dialog.ask();
}

/// Keeps the particulars of a page set-up under the captions, and in the units, of the Windows records.
class SetupRecord {
public:
    explicit SetupRecord(const Site& site) : site_(site) {}

    // Rows are gathered in rows_ and stay there, so an object serves for one record; a second call
    // would add to the first. Each add takes its source from source_, which therefore has to be
    // set before the rows of a section.
    Rows of(const QPrinter& printer, QSizeF paper)
    {
        constexpr int thousandths = 1000;
        QPageLayout layout = printer.pageLayout();
        // Works on a copy, so the printer's own units stay as they are. The margins must be in
        // millimetres before they are multiplied: 5 mm is recorded as 5000.00.
        layout.setUnits(QPageLayout::Millimeter);
        source_ = "PAGESETUPDLG";
        // Recorded in tenths of a millimetre: paper 210 wide gives 2100.00.
        add("紙張寬", "Paper width", paper.width() * tenths);
        add("紙張高", "Paper height", paper.height() * tenths);
        addMargins({"最小左邊界", "最小上邊界", "最小右邊界", "最小下邊界"}, "MinMargin ",
                   layout.minimumMargins() * thousandths);
        addMargins({"左邊界", "上編界", "右編界", "下編界"}, "Margin ", layout.margins() * thousandths);
        addMode(printer, paper);
        source_ = "DEVNAMES";
        const QPrinterInfo info(printer);
        add("驅動程式", "Device driver name", info.makeAndModel());
        add("印表機名稱", "Device name", printer.printerName());
        add("輸出埠", "Output port", info.location());
        add("預設印表機", "The printer is default", info.isDefault() ? 1 : 0);
        return rows_;
    }

private:
    static constexpr int tenths = 10;

    void addMode(const QPrinter& printer, QSizeF paper)
    {
        constexpr int recordSize = 156;
        constexpr int fullScale = 100;
        const QPageSize size(paper, QPageSize::Millimeter);
        source_ = "DEVMODE";
        add("印表機名稱", "Device name", printer.printerName());
        add("紙張名稱", "Form name", size.name());
        add("驅動程式版本", "Driver version", 0);
        add({}, "DEVMODE structure size", recordSize);
        // Qt counts portrait as 0 and landscape as 1, while the Windows record uses 1 and 2.
        add("方向性", "Orientation", printer.pageLayout().orientation() + 1);
        add("頁號", "Paper size", size.windowsId());
        add("紙張長", "Paper length", paper.height() * tenths);
        add("紙張寬", "Paper width", paper.width());
        add("度量", "Scale", fullScale);
        add("列印份數", "Copies", printer.copyCount());
        add("預設來源", "Default source", printer.paperSource());
        add("列印品質", "Print quality", printer.resolution());
        add("Y解析度", "Y resolution", printer.logicalDpiY());
        add("媒體", "Media type", 0);
        add({}, "Ditherting type", 0);
    }

    // Takes exactly four captions, in the order left, top, right, bottom; they are read by index
    // without a check.
    void addMargins(const QStringList& captions, const QString& term, const QMarginsF& margins)
    {
        add(captions[0], term + "left", margins.left());
        add(captions[1], term + "top", margins.top());
        add(captions[2], term + "right", margins.right());
        add(captions[3], term + "bottom", margins.bottom());
    }

    // Whole numbers come through here as well, so they too are stored with two decimals: one copy
    // reads "1.00".
    void add(const QString& caption, const QString& term, double number)
    {
        add(caption, term, QString::number(number, 'f', 2));
    }

    void add(const QString& caption, const QString& term, const QString& text)
    {
        Row& row = rows_.add();
        row[csResult::src] = source_;
        // A row without a caption goes by its term in either language; the others read as the
        // caption with the term in brackets.
        row[csResult::name] = caption.isEmpty() ? term : site_.text(caption + u'(' + term + u')', term);
        row[csResult::value] = text;
    }

    const Site& site_;
    QString source_;
    Rows rows_{Columns{csResult::src, csResult::name, csResult::value}};
};

} // namespace

void setUpPrinter(Site& site, QWidget* parent)
{
    // The site may want its own page set-up behind this button; the record that setprinter returns
    // is not needed here.
    if (site.settings()[setting::printerButtonIsPageSetup]) {
        setprinter(site, parent);
        return;
    }
    QPrinter& printer = ReportPrinter::current().device();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(site.text("印表機設定", "Print Set"));
    // Replaces the dialog's default options, so the choices of a page range and of printing to a
    // file are not among those asked for.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    runModal(dialog);
    // The dialog changes the device alone. Without this step the paper kept in ReportPrinter would
    // still be the old one.
    if (dialog.result() == QDialog::Accepted)
        ReportPrinter::current().setPaper(printer.pageLayout().pageSize().size(QPageSize::Millimeter));
}

void choosePrinter(Site& site, QWidget* parent)
{
    SmallDialog dialog(parent, "getprinter", site.text("選擇印表機", "Choose printer"));
    auto* form = new QFormLayout;
    const QComboBox* printers = addPrinterList(*form, site);
    if (confirmed(dialog, form, site))
        usePrinter(printers->currentText());
}

void getPrn(Site& site, QWidget* parent)
{
    if (site.settings()[setting::printerChoiceIsSetup])
        setprinter(site, parent);
    else
        choosePrinter(site, parent);
}

std::optional<Rows> setprinter(Site& site, QWidget* parent)
{
    constexpr int mostCopies = 99;
    ReportPrinter& chosen = ReportPrinter::current();
    SmallDialog dialog(parent, "setprinter", site.text("版面設定", "Page setup"));
    auto* form = new QFormLayout;
    const QComboBox* printers = addPrinterList(*form, site);
    auto* papers = new QComboBox;
    papers->setObjectName("paper");
    listPapers(*papers, printers->currentText());
    // Another printer brings its own papers, so the list is filled anew. The selection then
    // returns to the paper in use, not to one picked in the dialog before the change.
    QObject::connect(printers, &QComboBox::currentTextChanged, papers,
                     [papers](const QString& name) { listPapers(*papers, name); });
    form->addRow(site.text("紙張", "Paper"), papers);
    auto* copies = new QSpinBox;
    copies->setObjectName("copies");
    copies->setRange(1, mostCopies);
    copies->setValue(chosen.device().copyCount());
    form->addRow(site.text("列印份數", "Copies"), copies);
    if (!confirmed(dialog, form, site))
        return {};

    // The printer comes first, so that the size and the copies are set on the one just chosen.
    // With no printer selected the device keeps its name, but paper and copies are still taken
    // over.
    usePrinter(printers->currentText());
    chosen.setPaper(papers->currentData().toSizeF());
    chosen.device().setPageSize(QPageSize(chosen.paper(), QPageSize::Millimeter));
    chosen.device().setCopyCount(copies->value());
    // Read back from the device after the changes, so the record tells what the device holds and
    // not what the dialog asked for.
    return SetupRecord(site).of(chosen.device(), chosen.paper());
}

// Writes the paper, tray and copies now in use into the layout file, unless the site's layouts
// keep their own paper.
void set92pzno(const Site& site, const QString& layout)
{
    if (site.settings()[setting::layoutKeepsPaper])
        return;
    ReportPrinter& chosen = ReportPrinter::current();
    const QString path = layoutFile(site, layout);
    const QString before = decodeText(readFile(path));
    QString text = before;
    const auto replace = [&](const QString& key, const QString& value) {
        // The lazy match leaves a closing " landscape" and a carriage return to the two groups,
        // which the replacement puts back: with A5 in use, "paper: 210x297 landscape" becomes
        // "paper: 148x210 landscape". A key that has no line in the file is not added.
        const QRegularExpression line(u'^' + key + ":.*?( landscape)?(\r?)$", QRegularExpression::MultilineOption);
        text.replace(line, key + ": " + value + "\\1\\2");
    };
    replace("paper", QString("%1x%2").arg(chosen.paper().width()).arg(chosen.paper().height()));
    replace("tray", QString::number(chosen.device().paperSource()));
    replace("copies", QString::number(std::max(chosen.device().copyCount(), 1)));
    // A layout that already agrees is left untouched on disk. A changed one is written as UTF-8.
    if (text != before)
        writeFile(path, text.toUtf8());
}

} // namespace kesta
