#include "app/start_up.h"

#include "admin/rules/backup.h"
#include "admin/rules/outside_services.h"
#include "admin/rules/users.h"
#include "app/main_window.h"
#include "framework/library/first_start.h"
#include "framework/library/operation_log.h"
#include "framework/printing/site_reports.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"
#include "platform/db/structure.h"
#include "platform/devices/machine.h"

namespace kesta {

namespace {

void setUpIfNew(Site& site)
{
    if (site.settings().fileExists())
        return;
    setUpSite(site);
    deliverReportFiles(site);
}

void runSupportConsole(Workspace& workspace)
{
    Site& site = workspace.site();
    // The console saves settings, which must not pass for those of a site that is set up.
    setUpIfNew(site);
    workspace.open("qxtool");
    QFile::remove(findFile(site.folder().path(), marker::supportConsole));
}

bool mayRunHere(const Site& site)
{
    if (!isSupportedSystem(systemVersion().text) && !site.folder().hasMarker(marker::anySystem)) {
        site.prompter().msgbox("W本版本與作業系統有相容性問題,無法使用,必須升級才能使用!");
        return false;
    }
    if (site.settings().fileExists() && site.settings()[setting::programId].mid(2).trimmed() != programFamily) {
        site.prompter().msgbox("W版本不符,無法使用");
        return false;
    }
    return true;
}

bool dataExist(const Site& site)
{
    const auto exists = [&](const Container* container) { return containerExists(site.db(), *container); };
    return std::ranges::any_of(site.db().ownContainers(), exists);
}

/// Settings without data mean a move to another database, or data that are lost; only the user knows which. The
/// settings then name the version of the new data, and are for the caller to save.
bool mayCreateData(Site& site)
{
    const Location location = site.location();
    const QString place = location.url.isEmpty() ? QDir::toNativeSeparators(location.folder) : location.url;
    if (!site.prompter().ask("Y找不到資料庫(" + place + "),是否建立空白的資料庫", Answer::No))
        return false;
    createMissingContainers(site);
    // The login stays as the site has it: these settings may be shared by the workstations of other data.
    site.settings().set(setting::dataVersion, programVersion);
    return true;
}

QString described(const ClubRows& rows)
{
    return QString("會員 %L1 筆、繳費單 %L2 筆").arg(rows.members).arg(rows.payments);
}

/// Right for a new workstation that joins the club's server; a club that was pointed at the wrong server is asked.
bool mayReplaceFiles(Site& site, const FilesLeftBehind& left, const QString& address)
{
    const ClubRows own = left.rows();
    const ClubRows there = clubRows(site.db());
    return !own.any() || !there.any() ||
           site.prompter().ask("Y此資料夾已有自己的資料(" + described(own) + "),將移至 " +
                                   QDir::toNativeSeparators(left.aside()) + " 並改用 " + address + " 的資料(" +
                                   described(there) + "),是否繼續",
                               Answer::No);
}

/// Nobody can log in to data that cannot be read, so the restore is offered without a login; the program then ends.
bool offerRestore(Workspace& workspace)
{
    const QStringList files = filesInNeedOfRestore(workspace.site());
    if (files.isEmpty())
        return false;
    if (workspace.site().prompter().ask("Y資料檔損毀或遺失:\n" + QDir::toNativeSeparators(files.join(u'\n')) +
                                        "\n是否由備份還原"))
        workspace.open("preduce");
    return true;
}

/// A move that did not happen ends the program with a failure, as a server that refuses it does; one that the user gave
/// up ends it as an answer does.
bool endMove(const Refusal& refusal)
{
    if (refusal.message.isEmpty())
        return false;
    throw Error(refusal.message.mid(1)); // without its message-box letter
}

/// What saves, backups and restores that were stopped on their way left is taken up before anything reads it. The data
/// do not depend on it, so a failure is told and the start goes on.
void takeUpStoppedWork(const Site& site)
{
    try {
        site.settings().removeLeftovers();
        for (const QString& folder : {site.folder().data(), site.folder().backups()}) {
            if (QFileInfo(folder).isDir())
                removeUnfinishedWork(folder);
        }
    } catch (const Error& failure) {
        site.prompter().report(failure);
    }
}

/// The settings then name this version; `save` stores them, else the caller does.
bool upgradeIfDue(Workspace& workspace, bool save = true)
{
    Settings& settings = workspace.site().settings();
    Prompter& prompter = workspace.site().prompter();
    // A table that a module of this version added is missing from data that were made before it, though the version
    // number, which the site keeps, is the same.
    if (settings[setting::skipVersionCheck] ||
        (settings[setting::dataVersion] == programVersion && isStructureCurrent(workspace.site())))
        return true;
    if (!prompter.ask("Y請確認已先作備份及所有使用者已離線,是否繼續") || !workspace.open("autondx")) {
        prompter.msgbox("S請重新確認後再執行本系統!");
        return false;
    }
    settings.set(setting::dataVersion, programVersion);
    if (save)
        settings.save();
    prompter.msgbox(QString("S版本已更新為") + programVersion);
    return true;
}

bool openData(Workspace& workspace, const std::optional<QString>& address)
{
    Site& site = workspace.site();
    takeUpStoppedWork(site);
    try {
        settleInterruptedRestore(site);
    } catch (const Error& failure) {
        // The data do not depend on it: whoever opens them finishes putting in place what had come as far as that, and
        // the next start takes up the rest.
        site.prompter().report(failure);
    }
    settleInterruptedMove(site);
    Settings& settings = site.settings();
    const bool moved = address && *address != settings[setting::databaseUrl];
    // Files that stayed where they were would be opened by a later move back, which would then give the numbers of
    // the day of the move a second time.
    std::unique_ptr<FilesLeftBehind> left;
    if (moved && !address->isEmpty()) {
        auto held = FilesLeftBehind::hold(site, *address);
        if (held.refused())
            return endMove(held.refusal());
        left = std::move(*held);
    }
    if (moved) {
        settings.set(setting::databaseUrl, *address);
        site.closeDatabase();
    }
    if (offerRestore(workspace))
        return false;
    setUpIfNew(site);
    site.folder().makeFolders();
    const bool found = dataExist(site);
    if ((!found && !mayCreateData(site)) || (left && !mayReplaceFiles(site, *left, *address)))
        return false;
    // A server that an earlier move was stopped in building holds nothing of a club yet. It is built whole before the
    // files leave, so that no question of an upgrade comes once they have.
    if (left && found && !clubRows(site.db()).any() && !isStructureCurrent(site)) {
        buildEmptyDataWhole(site);
        settings.set(setting::dataVersion, programVersion);
    }
    // A club on the server that awaits its upgrade is asked about while the files are still here, so that No leaves the
    // site on them; the settings are saved with the address.
    if (left && !upgradeIfDue(workspace, false))
        return false;
    // Only now, so that a mistyped address is not remembered. An empty site that a move made on the server stays
    // there if the files cannot be put aside: it holds nothing of a club's own, and a later move goes onto it.
    if (!left) {
        if (moved || !found)
            settings.save();
        return true;
    }
    if (const Verdict verdict = left->putAside([&] { settings.save(); }); verdict.refused())
        return endMove(verdict.refusal());
    site.prompter().msgbox(left->movedMessage());
    return true;
}

void applyForcedSettings(Site& site)
{
    site.settings().set(setting::phrasePick, '1');
    if (site.folder().hasMarker(marker::customPictures))
        site.settings().set(setting::customPictures, true);
}

/// A log that cannot be archived is no reason to keep the desk from working.
void prepareLog(const Site& site)
{
    try {
        prepareOperationLog(site);
    } catch (const Error& failure) {
        site.prompter().report(failure);
    }
}

void openFirstScreens(MainWindow& window, MenuChoice menu)
{
    Workspace& workspace = window.workspace();
    const bool memberEdition = menu == MenuChoice::Member || menu == MenuChoice::MemberLauncher;
    window.installMenu(memberEdition ? memberMenu() : mainMenu());
    if (menu == MenuChoice::Launcher)
        workspace.open("funiomeb");
    else if (memberEdition && workspace.registry().has("funiomeb2"))
        workspace.open(menu == MenuChoice::Member ? "funiomeb2_main" : "funiomeb2");
    else if (workspace.registry().has("fmenu"))
        workspace.open("fmenu");
    if (window.site().session().frontDesk)
        workspace.open("checkinout", {.cell = cellOfScreen("checkinout")});
}

/// With the login on and no user yet, only the set-up of the first user lets anybody in.
bool logInAtStart(Workspace& workspace)
{
    Site& site = workspace.site();
    if (!site.settings()[setting::loginRequired])
        return true;
    if (!awaitsFirstUser(site.db(), site.settings()))
        return workspace.open("getpass").has_value();
    site.prompter().msgbox("S資料庫中沒有任何使用者,請先建立系統管理員");
    return workspace.open("firstuser").has_value();
}

} // namespace

bool isSupportedSystem(const QString& version)
{
    const QString text = version.toUpper();
    return !text.startsWith("WINDOWS ") || text <= "WINDOWS 6.02";
}

bool startUp(MainWindow& window, const CommandLine& line)
{
    Site& site = window.site();
    Workspace& workspace = window.workspace();
    window.dress();
    window.showMaximized();
    if (site.folder().hasMarker(marker::supportConsole)) {
        runSupportConsole(workspace);
        return false;
    }
    if (!mayRunHere(site) || !openData(workspace, line.database) || !upgradeIfDue(workspace))
        return false;
    applyForcedSettings(site);
    if (site.settings()[setting::switchKeyboardLayout])
        decl_activekb(site);
    prepareLog(site);
    if (!logInAtStart(workspace))
        return false;
    site.session().loginTime = site.clock().now();
    openFirstScreens(window, line.menu);
    return true;
}

} // namespace kesta
