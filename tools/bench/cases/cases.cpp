#include "bench/cases/cases.h"

#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "framework/controls/theme.h"
#include "platform/devices/desktop.h"
#include "support/console_prompter.h"

#include <QApplication>
#include <QFile>

namespace kesta {

namespace {

/// What the started processes needed at most.
long startedPeakKib = 0;

} // namespace

void noteStartedPeak(long kib)
{
    startedPeakKib = std::max(startedPeakKib, kib);
}

long peakMemoryKib()
{
    // Unlike the peak that the kernel counts for the process, this one begins anew at each program's start.
    QFile status("/proc/self/status");
    long own = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                own = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return std::max(own, startedPeakKib);
}

int paintOneWindow(const QString& folder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kesta";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    installTheme();
    ConsolePrompter prompter;
    const auto desktop = systemDesktop();
    Site site(folder, prompter, *desktop);
    MainWindow window(site, allScreens());
    if (!startUp(window, CommandLine{.folder = folder}))
        return 1;
    window.show();
    QApplication::processEvents();
    window.repaint();
    std::printf("%ld\n", peakMemoryKib());
    std::fflush(stdout);
    // What the end of the program costs, closing the window and the data, is no part of its start.
    std::_Exit(0);
}

} // namespace kesta
