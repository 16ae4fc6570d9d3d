/*
 * Backs up data, layouts, programs and settings into a folder for the current weekday, where they
 * take the place of the copy from a week before. backUpForWeekday finds the target, checks it,
 * asks the user if it is new and makes the folders; fillDay then copies in seven steps. The two
 * public commands differ only in how messages show the path.
 */
#include "admin/rules/weekly_backup.h"

#include "admin/rules/safety_copy.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"

namespace kesta {

namespace {

constexpr int daysOfWeek = 7;

QString driveOf(const Site& site)
{
    const QString drive = site.settings()[setting::backupDrive].trimmed();
    // An empty setting means the root of the volume that holds the working folder. "E" becomes
    // "E:/", and anything longer is resolved against the working folder.
    if (drive.isEmpty())
        return QStorageInfo(site.folder().path()).rootPath();
    return drive.size() == 1 && drive[0].isLetter() ? drive + ":/" : site.folder().resolve(drive);
}

bool makeFolders(const QString& base, const QString& day)
{
    bool made = true;
    // All seven weekday folders are made at once, but only today's gets the three subfolders. An
    // existing folder is no failure for mkpath, and after a real failure the rest are not tried.
    for (int number = 1; number <= daysOfWeek; ++number)
        made = made && QDir().mkpath(base + u'/' + QString::number(number));
    for (const char* name : {"/rpt", "/data", "/prg"})
        made = made && QDir().mkpath(day + name);
    return made;
}

void copyFiles(const QDir& source, const QDir& target)
{
    // Only files directly in the folder are taken; subfolders are left out.
    for (const QString& name : source.entryList(QDir::Files))
        writeFile(target.filePath(name), readFile(source.filePath(name)));
}

void removeOthers(const QDir& source, const QDir& target)
{
    // Without this, a layout or program deleted during the week would live on in the copy.
    for (const QString& name : target.entryList(QDir::Files))
        if (!source.exists(name))
            QFile::remove(target.filePath(name));
}

/// Nothing of last week's copy goes before this week's is written.
void fillDay(const Site& site, const QString& day)
{
    const WorkingFolder& working = site.folder();
    const std::function<void()> steps[] = {
        [&] { requireSoundData(site); },
        [&] { backUpContainers(site.db(), day + "/data"); },
        [&] { copyFiles(working.layouts(), day + "/rpt"); },
        [&] { copyFiles(working.programs(), day + "/prg"); },
        [&] { copySettingsFile(site, day); },
        [&] { removeOthers(working.layouts(), day + "/rpt"); },
        [&] { removeOthers(working.programs(), day + "/prg"); },
    };
    QString note = site.text("C資料整理中>", "CData compilation>") + "1--2--3--4--5--6--7--OK";
    site.prompter().msgbox(note);
    // A step that throws ends the loop, so the removals at the end do not run after a failed copy.
    for (const auto& step : steps) {
        step();
        // Each step turns the first remaining "--" into ">>", so after one step the note reads
        // "1>>2--3" and so on. The note has seven of them for seven steps; a further step needs a
        // further "--", or indexOf gives -1.
        site.prompter().msgbox(note.replace(note.indexOf("--"), 2, ">>"));
    }
}

bool backUpForWeekday(const Site& site, const QString& folderPattern)
{
    Prompter& prompter = site.prompter();
    const auto say = [&](const QString& chinese, const QString& english) {
        prompter.msgbox(site.text(chinese, english));
    };
    prompter.status(site.text("備份執行中請稍候......", "Please wait while the backup execution......"));
    const QString drive = driveOf(site);
    if (!QFileInfo(drive).isDir()) {
        say("S 設定備份磁碟不存在,請檢查設定", "S Setting the backup disk does not exist, check the settings");
        return false;
    }
    // The "./" keeps the path relative even if the setting begins with a slash.
    const QString base =
        resolvePath(drive, "./" + site.settings()[setting::backupFolder].trimmed() + u'/' + programFamily);
    // Monday is 1 and Sunday 7, matching the folders of makeFolders; a Wednesday goes into "3".
    const QString day = base + u'/' + QString::number(site.clock().today().dayOfWeek());
    const QString shown = folderPattern.arg(QDir::toNativeSeparators(base));
    if (!QFileInfo::exists(base) &&
        !prompter.ask(
            site.text("Y備份目錄不存,產生備份目錄", "YBackup directory not exist, generate backup directory") + shown))
        return false;
    // Tested before makeFolders, so that a refused place is left without new folders.
    if (isInside(day, site.folder().path()) || isDataFolder(day + "/data")) {
        say("W 備份不可存放在資料目錄或工作目錄,請另選目錄", "W A backup cannot go into a data or working folder");
        return false;
    }
    if (!makeFolders(base, day)) {
        say("W備份目錄無法產生,請確認權限或磁碟空間是否足夠",
            "WBackup directory can not generate,please check authority or disk space is sufficient");
        return false;
    }
    try {
        fillDay(site, day);
        say("S備份完成,請離開系統,重新進入!", "SBackup is complete,please leave the system,re-enter!");
    } catch (const Error& failure) {
        prompter.msgbox("S " + shown +
                        site.text("資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄",
                                  "Data temporary file not exist, make sure that other people have to exit the system "
                                  "or check the directory") +
                        u'\n' + failure.message());
    }
    // True says that copying was begun; a failure on the way has already been told to the user.
    return true;
}

} // namespace

bool backup7(const Site& site)
{
    return backUpForWeekday(site, "%1");
}

bool backupcld(const Site& site)
{
    return backUpForWeekday(site, "[%1]");
}

} // namespace kesta
