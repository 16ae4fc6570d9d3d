/*
 * Shows finished reports in a modal window with a bar of tools for printing, paging, zooming and
 * finding; the previewer adds exports and the opening of saved reports. The tools act on the
 * PageView, which reports page changes and zoom steps back through two callbacks that addPaging
 * and addZoom set. What is looked at (shown_) is kept apart from what is printed and exported
 * (jobs_ and reports_), so opening a saved report changes just the former.
 */
#include "framework/printing/preview_window.h"

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/library/desktop_services.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/page_view.h"
#include "framework/printing/printer_setup.h"
#include "framework/printing/report_files.h"
#include "platform/core/paths.h"
#include "platform/report/saved_report.h"

#include <QtWidgets>

namespace kesta {

namespace {

// What addTool needs to make one button. An empty caption gives a button with its icon alone, and
// an empty key gives no shortcut.
struct Tool {
    const char* name;
    const char* icon;
    QString caption;
    QString tip;
    QKeySequence key = {};
};

// Holds the jobs and reports as spans, not copies, so the caller's arrays must outlive the window.
// Both are read by the same index: jobs_[i] belongs to reports_[i].
class PreviewWindow : public QDialog {
public:
    PreviewWindow(Site& site, QWidget* parent, OutputKind kind, std::span<const ReportJob> jobs,
                  std::span<const Report> reports)
        : QDialog(parent, Qt::Window), site_(site), jobs_(jobs), reports_(reports), shown_(allPages(reports))
    {
        const bool exports = kind == OutputKind::Previewer;
        setObjectName(exports ? "qxpreview" : "preview");
        setWindowTitle(exports ? site.text("報表預覽器 V1.0", "Report Preview V1.0")
                               : site.text("螢幕預視 ", "Preview ") + reports.front().title);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins({});
        column->setSpacing(0);
        // The bar joins the window's layout before it is filled, so each tool becomes a child of
        // the window as soon as it is added.
        column->addLayout(bar_);
        column->addWidget(view_);
        bar_->setContentsMargins(8, 4, 8, 4);
        bar_->setSpacing(2);

        addTool({"cmdPrint", "print", site.text("列印", "Print"), "列印文件", QKeySequence::Print},
                [this] { print(); });
        addPaging();
        addZoom();
        addFind();
        if (exports)
            addExports();
        bar_->addStretch();
        addTool({"cmdQuit", "exit_to_app", site.text("結束", "Exit"), "結束"}, [this] { reject(); });

        // Comes after addPaging and addZoom, so that the new pages are laid out at the chosen zoom
        // and the page box hears of them. The focus then goes to the pages, which lets Home and
        // End work at once.
        view_->setPages(shown_);
        view_->setFocus();
        // The size to which the window returns when it is no longer maximized.
        resize(screen()->availableSize() * 0.8);
        setWindowState(Qt::WindowMaximized);
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A dialog gives Enter to its default button, which this one has not: Enter presses the tool in focus.
        auto* tool = qobject_cast<QToolButton*>(focusWidget());
        if (tool && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
            return tool->click();
        QDialog::keyPressEvent(event);
    }

    QToolButton* addTool(const Tool& tool, std::function<void()> action)
    {
        auto* button = new QToolButton;
        button->setObjectName(tool.name);
        button->setIcon(icon(tool.icon));
        button->setIconSize({20, 20});
        button->setText(tool.caption);
        button->setToolTip(tool.tip);
        // Has to follow setText, which replaces a button's shortcut with the one in its text, or
        // with none.
        button->setShortcut(tool.key);
        button->setAutoRaise(true);
        // A click with the mouse leaves the focus where it was, so the keys go on scrolling the
        // pages; Tab still reaches the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolButtonStyle(tool.caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        // Click, shortcut and Enter all arrive here, so an action run from the bar goes through
        // attempt whichever way it was started.
        connect(button, &QToolButton::clicked, this, [this, action] { attempt(site_, action); });
        bar_->addWidget(button);
        return button;
    }

    void addDivider()
    {
        auto* line = new QFrame;
        line->setFrameStyle(QFrame::VLine | QFrame::Plain);
        setTextColour(*line, colour::line);
        bar_->addSpacing(4);
        bar_->addWidget(line);
        bar_->addSpacing(4);
    }

    void addPaging()
    {
        addDivider();
        auto* first = addTool({"cmdFirst", "first_page", {}, "第一頁"}, [this] { view_->showPage(1); });
        // No check at the ends is needed here or in the next tool, as showPage clamps the number:
        // page 0 becomes page 1.
        auto* previous = addTool({"cmdPrevious", "chevron_left", {}, "上一頁"},
                                 [this] { view_->showPage(view_->currentPage() - 1); });
        auto* number = new QSpinBox;
        number->setObjectName("page");
        number->setButtonSymbols(QSpinBox::NoButtons);
        number->setAlignment(Qt::AlignCenter);
        // Without this, typing 12 would jump to page 1 on the way.
        number->setKeyboardTracking(false);
        number->setMinimumWidth(48);
        auto* count = new QLabel;
        bar_->addWidget(number);
        bar_->addWidget(count);
        auto* next =
            addTool({"cmdNext", "chevron_right", {}, "下一頁"}, [this] { view_->showPage(view_->currentPage() + 1); });
        auto* last = addTool({"cmdLast", "last_page", {}, "最後一頁"}, [this] { view_->showPage(view_->pageCount()); });

        connect(number, &QSpinBox::valueChanged, this, [this](int page) { view_->showPage(page); });
        view_->onPageChanged = [=, this] {
            // The box and the view set each other. Were the signal not blocked, scrolling into the
            // middle of page 3 would set the box to 3, which would call showPage(3) and pull the
            // view back to the top of that page.
            const QSignalBlocker quiet(number);
            // The range goes first, because the box clamps its value: with an old range of 1 to 5,
            // page 20 would be shown as 5.
            number->setRange(1, view_->pageCount());
            number->setValue(view_->currentPage());
            count->setText(QString(" / %1 ").arg(view_->pageCount()));
            for (QToolButton* back : {first, previous})
                back->setEnabled(view_->currentPage() > 1);
            for (QToolButton* forward : {next, last})
                forward->setEnabled(view_->currentPage() < view_->pageCount());
        };
    }

    void addZoom()
    {
        addDivider();
        auto* zoom = new QComboBox;
        zoom->setObjectName("zoom");
        zoom->addItem(site_.text("整頁", "Page"), int(PageView::fitPage));
        for (const int percent : {75, 100, 125, 150, 200, 300})
            zoom->addItem(QString("%1%").arg(percent), percent);
        // The percentages stand at 1 to 6 in rising order, with the whole page at 0 before them
        // and the width at 7 after them. The stepping below relies on this order, so a new
        // percentage must go in its place by size.
        const int largest = zoom->count() - 1;
        zoom->addItem(site_.text("頁寬", "Width"), int(PageView::fitWidth));
        // The first item became current when it was added, so choosing the width below is a real
        // change, which sends the signal and sets the view's zoom.
        connect(zoom, &QComboBox::currentIndexChanged, this,
                [this, zoom] { view_->setZoom(zoom->currentData().toInt()); });
        // A page opens as wide as the window, so that no column of a wide list is cut off at the right.
        zoom->setCurrentIndex(zoom->findData(int(PageView::fitWidth)));

        view_->onZoomStep = [this, zoom, largest](int step) {
            int index = zoom->currentIndex();
            // Percentages carry positive data and the two fits negative. From a percentage the
            // step moves one place along the list: out from 75% reaches the whole page, and in
            // from 300% is clamped to stay there.
            if (zoom->currentData().toInt() > 0) {
                index += step;
            } else {
                // From a fit, the step goes to the next percentage beyond the size shown.
                const int shown = view_->shownPercent();
                index = step > 0 ? largest : 1;
                // With the width fitted at 122%, a step in returns at the first larger entry,
                // 125%. A step out runs through the list and keeps the last smaller one, 100%.
                for (int at = 1; at <= largest; ++at) {
                    const int percent = zoom->itemData(at).toInt();
                    if (step > 0 && percent > shown)
                        return zoom->setCurrentIndex(at);
                    if (step < 0 && percent < shown)
                        index = at;
                }
            }
            zoom->setCurrentIndex(std::clamp(index, 0, largest));
        };
        // Both buttons use the same callback as Ctrl and the wheel, and it changes the list rather
        // than the view, so the list keeps showing the zoom in use.
        addTool({"cmdZoomOut", "zoom_out", {}, "縮小", QKeySequence::ZoomOut}, [this] { view_->onZoomStep(-1); });
        bar_->addWidget(zoom);
        addTool({"cmdZoomIn", "zoom_in", {}, "放大", QKeySequence::ZoomIn}, [this] { view_->onZoomStep(1); });
    }

    void addFind()
    {
        addDivider();
        auto* words = new QLineEdit;
        words->setObjectName("find");
        words->setPlaceholderText(site_.text("尋找文字", "Find"));
        words->setFixedWidth(130);
        bar_->addWidget(words);
        // Pressing again finds the next match, since the view remembers the last one. Enter in the
        // box clicks this button, so it behaves just like F3.
        auto* find = addTool({"cmdFind", "search", {}, "Seek string data", Qt::Key_F3}, [this, words] {
            if (words->text().isEmpty())
                words->setFocus();
            else if (!view_->findNext(words->text()))
                site_.prompter().msgbox(site_.text("S找不到「%1」", "S\"%1\" was not found").arg(words->text()));
        });
        connect(words, &QLineEdit::returnPressed, find, &QToolButton::click);
        connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, words, [words] {
            words->setFocus();
            words->selectAll();
        });
    }

    void addExports()
    {
        const std::pair<Tool, ExportFormat> exports[] = {
            {{"Command5", "grid_on", "Excel", "轉EXCEL"}, ExportFormat::Spreadsheet},
            {{"Command2", "description", "Word", "轉WORD"}, ExportFormat::Document},
            {{"Command3", "picture_as_pdf", "PDF", "轉英文PDF"}, ExportFormat::Pdf},
            {{"Command4", "language", "HTML", "轉HTML"}, ExportFormat::Html},
            {{"Command6", "image", "JPG", "轉JPG"}, ExportFormat::Pictures},
            {{"txtbtn", "subject", "TXT", "轉文字檔TXT"}, ExportFormat::Text},
            {{"Xffbtn", "save", "XFF", "轉XFF行動報表檔"}, ExportFormat::Xff},
        };
        addDivider();
        // The format is copied into the action, because the array is gone by the time a button is
        // clicked.
        for (const auto& entry : exports)
            addTool(entry.first, [this, format = entry.second] { exportReports(site_, this, format, reports_); });
        addDivider();
        addTool({"Command1", "folder_open", site_.text("開啟", "Open"), {}, QKeySequence::Open},
                [this] { openSaved(); });
        addTool({"qxmailbtn", "mail_outline", site_.text("郵件", "Mail"), "E-MAIL電子郵件"}, [this] { qxmail(site_); });
    }

    void print()
    {
        const auto range = askPageRange(site_, this);
        if (!range)
            return;
        // There is one list of pages for each report, in the same order, so one index serves the
        // lists, jobs_ and reports_. A report with no page in the range is passed over rather than
        // sent as an empty job, and a single progress covers them all.
        const auto chosen = pagesWithin(reports_, *range);
        const Progress progress = site_.prompter().beginWork(site_.text("列印中", "Printing"));
        for (size_t index = 0; index < chosen.size(); ++index) {
            if (!chosen[index].empty())
                printPages(jobs_[index], reports_[index], chosen[index], progress);
        }
    }

    /// Only for looking at: printing and exporting stay with the screen's own report.
    void openSaved()
    {
        const QString path = site_.prompter().chooseFileToOpen("Select a report to open", site_.folder().path(),
                                                               "XFF File (*.xff *.XFF);;XML File (*.xml *.XML)");
        if (path.isEmpty())
            return;
        // If reading throws, the assignment does not happen and the present pages stay. Once it
        // has, the view must get the new pages straight away, since it does not own the ones it
        // shows.
        shown_ = readSavedReport(readFile(path)).pages;
        view_->setPages(shown_);
        // setPages keeps the scroll position, which would otherwise open the saved report part of
        // the way down.
        view_->showPage(1);
    }

    Site& site_;
    std::span<const ReportJob> jobs_;
    std::span<const Report> reports_;
    // The pages of all the reports in a row, or those of the saved report last opened. The view
    // shows them from here.
    std::vector<Page> shown_;
    QHBoxLayout* bar_ = new QHBoxLayout;
    PageView* view_ = new PageView;
};

} // namespace

void showPreview(Site& site, QWidget* parent, OutputKind kind, std::span<const ReportJob> jobs,
                 std::span<const Report> reports)
{
    // The window can live on the stack and borrow the spans because runModal returns only after it
    // is closed.
    PreviewWindow window(site, parent, kind, jobs, reports);
    runModal(window);
}

} // namespace kesta
