#include "app/modules.h"
#include "framework/controls/theme.h"
#include "gallery/gallery.h"
#include "platform/core/paths.h"
#include "platform/devices/desktop.h"
#include "restaurant_host/menu_item_screens.h"
#include "restaurant_host/table_map_screens.h"
#include "support/working_date.h"
#include "tile_host/tile_host_screens.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <filesystem>

using namespace kesta;

namespace {

/// Some reports write data, and the layouts to look at are the delivered ones, so the gallery works on a copy without
/// the site's own.
void copySite(const QDir& from, const QString& to)
{
    if (!from.exists("sysinit.ovl"))
        throw Error(from.path() + " holds no site; make one with kesta-sample");
    // Hidden entries are not listed without QDir::Hidden, so they are not copied either.
    for (const QString& entry : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != "rpt" && entry != "bak")
            std::filesystem::copy(from.filePath(entry).toStdString(), (to + '/' + entry).toStdString(),
                                  std::filesystem::copy_options::recursive);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runTool(argc, argv, [] {
        QCommandLineParser parser;
        parser.setApplicationDescription("Writes a picture of every screen and a PDF of every layout.");
        parser.addHelpOption();
        parser.addOptions({{"folder", "The site whose data are shown.", "DIR"},
                           {"out", "Where to write.", "OUT"},
                           {"today", workingDateHelp, "DATE"}});
        parser.addPositionalArgument("ID", "Only these screens, with the layouts that they print, and these layouts.",
                                     "[ID...]");
        parser.process(QCoreApplication::arguments());
        // `showHelp` ends the process, so the code below can count on both options being set.
        if (!parser.isSet("folder") || !parser.isSet("out"))
            parser.showHelp(2);

        // Declared before the site so that it is destroyed after it; the folder must not vanish
        // while the site is still open.
        const QTemporaryDir copy;
        copySite(parser.value("folder"), copy.path());
        makeFolder(parser.value("out"));
        installTheme();
        ConsolePrompter prompter;
        const auto desktop = systemDesktop();
        Site site(copy.path(), prompter, *desktop);
        setWorkingDate(site, parser.value("today"));
        // Data kept elsewhere would not be in the copy, and reports that write would then change
        // the real data.
        if (!site.location().url.isEmpty() || !site.location().linked.isEmpty())
            throw Error("The gallery needs a site that keeps all its data in its own folder");
        site.folder().makeFolders();

        Registry screens = allScreens();
        tiles::addTileHostScreens(screens);
        restaurant::addTableMapScreens(screens);
        restaurant::addMenuItemScreens(screens);
        Gallery gallery(std::move(screens), allExhibits(site), prompter, parser.value("out"));
        return gallery.write(parser.positionalArguments()) ? 0 : 1;
    });
}
