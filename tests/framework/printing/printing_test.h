/*
 * Lets a test work the windows that printing code opens and waits on, with printed output captured
 * instead of sent to a printer. A test first queues steps with inNextWindow and then makes the
 * call under test; whenever that call waits on a window, the next step is run in it. The steps
 * reach the window's controls by object name.
 */
#pragma once

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/printing/report_printer.h"
#include "platform/core/paths.h"
#include "support/clerk/captured_output.h"
#include "support/main/printers.h"
#include "support/main/sample_report.h"
#include "support/site/site_test.h"

namespace kesta {

/// A site with the layout "list", and a user who does the next of the queued things in each window that opens.
class Printing : public SqliteSiteTest {
protected:
    using Visit = std::function<void()>;

    Printing()
    {
        installTheme();
        put("rpt/list.yaml", sample::groupedList);
        output.absentNames = {"cFrom", "cTo"};
        replaceWaiting([this](const std::function<bool()>& done) { visit(done); });
    }

    ~Printing() override
    {
        // A step left over means that an expected window did not open. The waiting and the printer
        // are shared by the whole process, so they are put back for the next test.
        EXPECT_TRUE(visits_.empty()) << "A window did not open";
        replaceWaiting({});
        ReportPrinter::current().reset();
    }

    void inNextWindow(Visit visit) { visits_.push_back(std::move(visit)); }

    template <class Widget>
    Widget& control(const QString& name)
    {
        Widget* found = QApplication::activeModalWidget()->findChild<Widget*>(name);
        // Throwing ends the step with the missing name, where a null pointer would crash.
        if (!found)
            throw std::logic_error("No control " + name.toStdString());
        return *found;
    }
    void press(const QString& name) { control<QAbstractButton>(name).click(); }
    void type(const QString& name, const QString& text) { control<QLineEdit>(name).setText(text); }

    QString pathOf(const QString& name) const { return site.folder().resolve(name); }
    void put(const QString& name, const QByteArray& contents) { writeFile(pathOf(name), contents); }
    QString contentsOf(const QString& name) const { return QString::fromUtf8(readFile(pathOf(name))); }

    const ReportJob threePages{"list", sample::payments(30)};
    CapturedOutput output;

private:
    void visit(const std::function<bool()>& done)
    {
        QWidget* window = QApplication::activeModalWidget();
        QApplication::processEvents();
        if (visits_.empty()) {
            ADD_FAILURE() << "Unexpected window " << qPrintable(window->objectName());
        } else {
            // The step is copied out and removed before it runs. If it opens a further window,
            // visit is entered again and must find the following step at the front.
            const Visit next = visits_.front();
            visits_.pop_front();
            next();
        }
        // A step that leaves its window open would keep the caller waiting for good, so the window
        // is closed for it.
        if (!done())
            window->close();
    }

    std::deque<Visit> visits_;
};

} // namespace kesta
