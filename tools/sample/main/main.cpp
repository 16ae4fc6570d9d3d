/*
 * Fills a new folder with the sample club from the command line: it checks the arguments, opens a
 * site that needs no user, and hands it to fillSample.
 */
#include "platform/devices/desktop.h"
#include "sample/data/sample.h"
#include "support/console_prompter.h"
#include "support/working_date.h"

#include <QCommandLineParser>
#include <QDir>

using namespace kesta;

int main(int argc, char** argv)
{
    return runTool(argc, argv, [] {
        QCommandLineParser parser;
        parser.setApplicationDescription("Fills a new folder with a sample club.");
        parser.addHelpOption();
        parser.addOptions({{"folder", "The folder to fill; it must be new or empty.", "DIR"},
                           {"members", "How many members.", "N", "200"},
                           {"today", workingDateHelp, "DATE"}});
        parser.process(QCoreApplication::arguments());
        const QDir folder(parser.value("folder"));
        const int members = parser.value("members").toInt();
        // toInt() gives 0 for a text that is no number, so that ends here too. showHelp() leaves
        // the program with code 2.
        if (!parser.isSet("folder") || members < 1)
            parser.showHelp(2);
        if (folder.exists() && !folder.isEmpty())
            throw Error(folder.path() + " is not empty");

        // The prompter and the desktop are declared before the site that uses them, so they are
        // destroyed after it.
        ConsolePrompter prompter;
        const auto desktop = systemDesktop();
        Site site(folder.absolutePath(), prompter, *desktop);
        // Comes before the filling, because the steps count their dates from the site's today.
        setWorkingDate(site, parser.value("today"));
        fillSample(site, members);
        return 0;
    });
}
