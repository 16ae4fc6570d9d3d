/*
 * Gives a tool its Qt application and turns an exception into an exit code.
 */
#include "support/console_prompter.h"

#include <QApplication>

namespace kesta {

int runTool(int argc, char** argv, const std::function<int()>& body)
{
    // Qt reads this while the QApplication is constructed, so it must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    const QApplication application(argc, argv);
    try {
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace kesta
