/*
 * Turns the program's arguments into a CommandLine, and keeps the folder of the last start with
 * --folder in a small file of the user's. Parsing reads that file first, since it supplies the
 * default folder. The start then calls checkRememberedFolder() before it opens the site and
 * rememberFolder() after, so a folder that fails to open is not kept. Mistakes are thrown as
 * Errors, and the texts of --help and --version are returned for the caller to print.
 */
#include "app/command_line.h"

#include "admin/rules/backup.h"
#include "framework/library/site.h"
#include "platform/core/paths.h"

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

/// A folder's name may end in a blank, so only the line's end is taken off.
QString remembered()
{
    QFile file(rememberedFolderFile());
    // A file that is missing or cannot be opened gives "", which the callers take as no folder
    // remembered.
    QString folder = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // One line end goes and blanks stay: "Club \n" gives "Club ".
    if (folder.endsWith(u'\n'))
        folder.chop(1);
    return folder;
}

QString checkedUrl(const QString& url)
{
    // An empty URL skips the test because it is a valid answer, the return to the folder's own
    // files.
    if (const QString fault = url.isEmpty() ? QString() : serverAddressFault(url); !fault.isEmpty())
        throw Error(fault);
    return url;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    const QString usualFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + programName;
    const QString lastFolder = remembered();
    const QCommandLineOption folder(
        "folder",
        "The site's working folder; it is set up if it is new, and remembered. Default: "
        "the folder of the last start with --folder" +
            (lastFolder.isEmpty() ? ", and before the first " + usualFolder : QString(", now ") + lastFolder),
        "DIR", lastFolder.isEmpty() ? usualFolder : lastFolder);
    const QCommandLineOption database(
        "database", "Keep the data in this PostgreSQL database from now on; \"\" returns to the folder's own files.",
        "URL");
    const QCommandLineOption menu("menu", "main (the default), member, launcher or funiomeb2.", "NAME", "main");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version({"v", "version"}, "Show the version.");
    // Declared so that the parser accepts it: QCoreApplication leaves it among the arguments, and
    // an unknown option would end the start.
    QCommandLineOption platform("platform", {}, "NAME"); // Qt's own
    platform.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption endWhenPainted("end-when-painted", "End once the first screens are painted.");
    endWhenPainted.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption checkInstallation("check-installation", "Use the worker and each module, and end.");
    checkInstallation.setFlags(QCommandLineOption::HiddenFromHelp);

    QCommandLineParser parser;
    // Makes -platform one long name, as Qt itself takes it, instead of a row of one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription("Members, fees, courses, tickets and the front desk of a club or school.");
    parser.addOptions({folder, database, menu, help, version, platform, endWhenPainted, checkInstallation});
    // parse() reports a mistake to the caller, where process() would print it and end the program
    // itself.
    if (!parser.parse(arguments))
        throw Error(parser.errorText());
    // Help comes before the checks of values, so --help --menu nonsense still shows the help.
    if (parser.isSet(help))
        return {.answer = parser.helpText()};
    if (parser.isSet(version))
        return {.answer = QString("%1 %2\n").arg(programName, programVersion)};
    if (!parser.positionalArguments().empty())
        throw Error("Unexpected argument '" + parser.positionalArguments().front() + "'.");
    // Trimmed for this test alone; the name is passed on with its blanks.
    if (parser.value(folder).trimmed().isEmpty())
        throw Error("--folder needs the name of a folder.");

    using enum CommandLine::Folder;
    CommandLine line{.folder = parser.value(folder),
                     .folderChoice = parser.isSet(folder)   ? Given
                                     : lastFolder.isEmpty() ? Usual
                                                            : Remembered,
                     .menu = menuCalled(parser.value(menu)),
                     .endWhenPainted = parser.isSet(endWhenPainted),
                     .checkInstallation = parser.isSet(checkInstallation)};
    // Without the option the database stays unset, whereas --database "" sets it to an empty text;
    // the two must stay distinct.
    if (parser.isSet(database))
        line.database = checkedUrl(parser.value(database).trimmed());
    return line;
}

QString rememberedFolderFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + programName + "/folder";
}

void rememberFolder(const QString& folder)
{
    // A relative name would mean another place at the next start: "data" given in /home/club is
    // kept as /home/club/data.
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (absolute == remembered())
        return;
    const QString file = rememberedFolderFile();
    if (!QDir().mkpath(QFileInfo(file).path()))
        throw fileError("無法寫入檔案", file, "無法建立資料夾");
    writeFile(file, absolute.toUtf8() + '\n');
}

void checkRememberedFolder(const CommandLine& line)
{
    // A folder that was given or is the usual one may be missing, as it can be set up new.
    if (line.folderChoice == CommandLine::Folder::Remembered && !QFileInfo(line.folder).isDir())
        throw Error("找不到上次使用的資料夾 " + QDir::toNativeSeparators(line.folder) +
                    ",請確認它所在的磁碟已連線,或以 --folder 指定資料夾");
}

} // namespace kesta
