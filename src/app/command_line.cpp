#include "app/command_line.h"

#include "admin/rules/backup.h"
#include "framework/library/site.h"

namespace kesta {

namespace {

MenuChoice menuCalled(const QString& name)
{
    if (name == "main")
        return MenuChoice::Main;
    if (name == "member")
        return MenuChoice::Member;
    if (name == "launcher" || name == "funiomeb")
        return MenuChoice::Launcher;
    if (name == "funiomeb2")
        return MenuChoice::MemberLauncher;
    throw Error("--menu takes main, member, launcher or funiomeb2, not '" + name + "'.");
}

QString checkedUrl(const QString& url)
{
    if (const QString fault = url.isEmpty() ? QString() : serverAddressFault(url); !fault.isEmpty())
        throw Error(fault);
    return url;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    const QString usualFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + programName;
    const QCommandLineOption folder(
        "folder", "The site's working folder; it is set up if it is new. Default: " + usualFolder, "DIR", usualFolder);
    const QCommandLineOption database(
        "database", "Keep the data in this PostgreSQL database from now on; \"\" returns to the folder's own files.",
        "URL");
    const QCommandLineOption menu("menu", "main (the default), member, launcher or funiomeb2.", "NAME", "main");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version({"v", "version"}, "Show the version.");
    QCommandLineOption platform("platform", {}, "NAME"); // Qt's own
    platform.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption endWhenPainted("end-when-painted", "End once the first screens are painted.");
    endWhenPainted.setFlags(QCommandLineOption::HiddenFromHelp);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Members, fees, courses, tickets and the front desk of a club or school.");
    parser.addOptions({folder, database, menu, help, version, platform, endWhenPainted});
    if (!parser.parse(arguments))
        throw Error(parser.errorText());
    if (parser.isSet(help))
        return {.answer = parser.helpText()};
    if (parser.isSet(version))
        return {.answer = QString("%1 %2\n").arg(programName, programVersion)};
    if (!parser.positionalArguments().empty())
        throw Error("Unexpected argument '" + parser.positionalArguments().front() + "'.");
    if (parser.value(folder).trimmed().isEmpty())
        throw Error("--folder needs the name of a folder.");

    CommandLine line{.folder = parser.value(folder),
                     .menu = menuCalled(parser.value(menu)),
                     .endWhenPainted = parser.isSet(endWhenPainted)};
    if (parser.isSet(database))
        line.database = checkedUrl(parser.value(database).trimmed());
    return line;
}

} // namespace kesta
