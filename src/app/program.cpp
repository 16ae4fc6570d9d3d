#include "app/program.h"

#include "app/installation_check.h"
#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/controls/window_prompter.h"
#include "platform/devices/desktop.h"

#include <QApplication>

#include <cstdlib>

namespace kesta {

namespace {

constexpr int wrongUsage = 2;

/// Reading it needs no display.
CommandLine commandLineOf(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    return parseCommandLine(QCoreApplication::arguments());
}

/// A start from the desktop's menu then opens the same folder. The desk works on without it.
void rememberGivenFolder(const CommandLine& line, Prompter& prompter)
{
    if (line.folderChoice != CommandLine::Folder::Given)
        return;
    try {
        rememberFolder(line.folder);
    } catch (const Error& failure) {
        QTextStream(stderr) << programName << ": " << failure.message() << Qt::endl;
        if (!line.checkInstallation)
            prompter.report(failure);
    }
}

int runWindows(const CommandLine& line)
{
    WindowPrompter prompter;
    const auto desktop = systemDesktop();
    try {
        checkRememberedFolder(line);
        Site site(line.folder, prompter, *desktop);
        MainWindow window(site, allScreens());
        if (!startUp(window, line))
            return line.checkInstallation ? EXIT_FAILURE : EXIT_SUCCESS;
        rememberGivenFolder(line, prompter);
        if (line.checkInstallation) {
            QTextStream(stdout) << checkInstallation(window).join(u'\n') << Qt::endl;
            return EXIT_SUCCESS;
        }
        if (line.endWhenPainted) {
            // A window system shows the window a moment after it is asked to.
            waitUntil([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
            QApplication::processEvents();
            window.repaint();
            // What the end costs, closing the window and the data, is no part of the start.
            std::_Exit(EXIT_SUCCESS);
        }
        waitUntil([&] { return window.hasEnded(); });
        return EXIT_SUCCESS;
    } catch (const Error& failure) {
        QTextStream(stderr) << programName << ": " << failure.message() << Qt::endl;
        // A check of the installation has nobody to read a message.
        if (!line.checkInstallation)
            prompter.report(failure);
        return EXIT_FAILURE;
    }
}

} // namespace

int runProgram(int argc, char** argv)
{
    CommandLine line;
    try {
        line = commandLineOf(argc, argv);
    } catch (const Error& mistake) {
        QTextStream(stderr) << programName << ": " << mistake.message() << "\nTry --help.\n";
        return wrongUsage;
    }
    if (!line.answer.isEmpty()) {
        QTextStream(stdout) << line.answer;
        return EXIT_SUCCESS;
    }

    const QApplication application(argc, argv);
    QApplication::setApplicationName(programName);
    QApplication::setQuitOnLastWindowClosed(false);
    installTheme();
    return runWindows(line);
}

} // namespace kesta
