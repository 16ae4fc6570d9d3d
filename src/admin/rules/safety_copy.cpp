/*
 * Makes dated folders, fills them with backups or raw copies of the data, and tests whether the
 * data are sound or a backup holds more than they do. freeDatedFolder only looks for a name;
 * takeDatedFolder claims it by making the folder, and makeDatedCopy leaves that to
 * makeFolderWhole. makeSafetyCopy tries a true backup first and falls back to copying files.
 * ownContainersOf works from the site's location alone, while the tests on soundness and content
 * ask an open Database.
 */
#include "admin/rules/safety_copy.h"

#include "admin/rules/login.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"
#include "platform/db/structure.h"
#include "schema/schema.h"

#include <cerrno>

namespace kesta {

namespace {

// One row in one stored table settles it, and the tables after that are not queried.
bool holdsRows(const Reader& data, const Container& container)
{
    return std::ranges::any_of(storedTables(data, container.name),
                               [&](const Table& table) { return data.exists(from(table)); });
}

} // namespace

Outcome<Lock> aloneWithData(const Site& site, Database& database)
{
    site.prompter().status("資料庫離線檢查中,請稍後!");
    if (auto lock = Lock::tryAlone(database))
        return std::move(*lock);
    return Refusal{"W資料庫:" + ownContainersOf(site).front()->name.toUpper() + "使用中,請離線後,確認無使用者正在使用"};
}

ContainerList ownContainersOf(const Site& site)
{
    const Location location = site.location();
    ContainerList own = containers();
    std::erase_if(own, [&](const Container* container) { return location.linked.contains(container->name); });
    return own;
}

QString namesLacking(const Site& site, const ContainerList& found)
{
    QStringList names;
    // Containers are compared by address, so `found` must hold pointers to the same objects that
    // containers() lists.
    for (const Container* container : ownContainersOf(site))
        if (std::ranges::count(found, container) == 0)
            names << container->name.toUpper();
    return names.join("、");
}

QString freeDatedFolder(const Site& site)
{
    const QString stem = site.folder().backups() + site.clock().now().toString("/yyyyMMdd_HHmmss");
    QString folder = stem;
    // The first name has no number and the second gets 2: 20260316_103000, then 20260316_103000_2,
    // then 20260316_103000_3.
    for (int number = 2; QFileInfo::exists(folder); ++number)
        folder = stem + u'_' + QString::number(number);
    return folder;
}

std::optional<QString> takeDatedFolder(const Site& site, QString folder,
                                       const std::function<void(const QString&)>& renamed)
{
    // Made only where nothing has the name, so that two takers in one second never share a folder.
    while (!QDir().mkdir(folder)) {
        // The caller tells why by what the system said of the mkdir, which the look at the name would overwrite.
        const int cause = errno;
        // mkdir fails for a taken name as well as for missing rights or a full disk, and only the
        // first is worth another try. If something stands at the path, the name was taken and the
        // loop goes on with the next free one.
        if (!QFileInfo::exists(folder)) {
            errno = cause;
            return std::nullopt;
        }
        folder = freeDatedFolder(site);
        if (renamed)
            renamed(folder);
    }
    return folder;
}

QString makeDatedFolder(const Site& site)
{
    // mkdir makes no parent folders, so the backups folder has to be there first.
    makeFolder(site.folder().backups());
    const QString free = freeDatedFolder(site);
    const auto folder = takeDatedFolder(site, free);
    if (!folder)
        throw fileError("無法建立資料夾", free, folderFailure(free));
    return *folder;
}

void copySettingsFile(const Site& site, const QString& folder)
{
    // A site without a settings file is passed over, and the copy still counts as done.
    if (site.settings().fileExists())
        writeFile(WorkingFolder::settingsFileIn(folder), readFile(site.folder().settingsFile()));
}

void writeBackup(const Site& site, const Database& database, const QString& folder, const QString& caption,
                 const std::function<void()>& meanwhile)
{
    site.prompter().status(caption);
    // With the data, all or none: a backup whose settings were refused would not restore.
    backUpContainers(database, folder, site.prompter().beginWork(caption), meanwhile, {site.folder().settingsFile()});
}

void copyDataFiles(const Site& site, const QString& folder)
{
    for (const Container* container : ownContainersOf(site)) {
        // A container that has no file is skipped, so the copy can hold fewer containers than the
        // site owns.
        if (const QString file = containerFile(site.folder().data(), *container); QFile::exists(file))
            copyFile(file, containerFile(folder, *container));
    }
    copySettingsFile(site, folder);
}

QString makeDatedCopy(const Site& site, const std::function<void(const QString&)>& fill)
{
    return makeFolderWhole(site.folder().backups(), fill, [&] { return freeDatedFolder(site); });
}

QString makeSafetyCopy(const Site& site)
{
    return makeDatedCopy(site, [&](const QString& folder) {
        try {
            writeBackup(site, site.db(), folder, "資料備份中(2)......,請稍後!");
        } catch (const Cancelled&) {
            // This handler stands before the one for Error, so that a cancelled backup ends here
            // and does not turn into a file copy.
            throw;
        } catch (const Error&) {
            // The server's data cannot be copied otherwise.
            if (!site.db().location().url.isEmpty())
                throw;
            // Reached only for data in local files: where the backup failed, for instance on a
            // damaged container, the bytes are kept as they are.
            copyDataFiles(site, folder);
        }
    });
}

void requireSoundData(const Site& site)
{
    // The test is an empty function for data on a server, and calling that would throw.
    if (const auto test = soundDataTest(site))
        test();
}

std::function<void()> soundDataTest(const Site& site)
{
    const Location& location = site.db().location();
    if (!location.url.isEmpty())
        return {};
    // Folder and container list are captured by value, because the test may run on another thread
    // after this call has returned. The database is asked for them here, on the caller's thread.
    return
        [folder = location.folder, containers = site.db().ownContainers()] { soundContainersIn(folder, containers); };
}

bool backupHoldsMore(const Database& data, const QString& folder)
{
    // Only a container that the folder has a file of can hold rows there, so the data are asked about those alone.
    std::vector<const Container*> filed;
    for (const Container* container : data.ownContainers()) {
        const QFileInfo file(containerFile(folder, *container));
        // exists() follows a link, so a link whose target is gone looks like no file; isSymLink
        // keeps it among the candidates and leaves the verdict to the readability test below.
        if (file.exists() || file.isSymLink())
            filed.push_back(container);
    }
    if (filed.empty())
        return false;
    // Readability is tested before the rows are asked for, so an unreadable file counts as holding
    // nothing. A container with no rows here and one in the backup gives true; 5 rows here against
    // 500 there do not.
    return std::ranges::any_of(emptyContainers(data, filed), [&](const Container* container) {
        return unreadableFilesIn(folder, {container}).isEmpty() &&
               holdsRows(containerFilesIn(folder, {container}), *container);
    });
}

void avoidLockOut(Site& site)
{
    Settings& settings = site.settings();
    // The query comes last, so the users are looked up only if login is on and there is no single
    // account.
    if (!settings[setting::loginRequired] || usesSingleAccount(settings) || site.db().exists(from(usermark)))
        return;
    settings.set(setting::loginRequired, false);
    settings.save();
}

} // namespace kesta
