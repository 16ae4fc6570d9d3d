#include "admin/rules/backup.h"

#include "admin/rules/data_maintenance.h"
#include "admin/rules/login.h"
#include "admin/rules/safety_copy.h"
#include "framework/library/passwords.h"
#include "platform/core/file_lock.h"
#include "platform/core/paths.h"
#include "platform/db/maintenance.h"
#include "platform/db/structure.h"
#include "schema/declare.h"
#include "schema/schema.h"

#include <QUuid>

namespace kesta {

namespace {

constexpr auto backingUp = "資料備份中(1)......,請稍後!";
constexpr auto restoring = "資料回覆中請稍後!.............";

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

/// `sourceName` and `targetName` are what the messages call the two.
Outcome<FolderPair> existingFolders(const Site& site, const FolderPair& typed, const char* sourceName,
                                    const char* targetName)
{
    if (typed.source.trimmed().isEmpty() || typed.target.trimmed().isEmpty())
        return Refusal{"W 目錄不可為空白，請輸入"};
    const FolderPair folders{site.folder().resolve(typed.source), site.folder().resolve(typed.target)};
    if (!QFileInfo(folders.source).isDir())
        return Refusal{sourceName};
    if (!QFileInfo(folders.target).isDir())
        return Refusal{targetName};
    return folders;
}

/// Where live data or live settings lie, ours or another installation's.
bool isInUse(const Site& site, const QString& folder)
{
    const auto isIt = [&](const QString& other) { return isSameFolder(folder, other); };
    return isIt(site.folder().path()) || isIt(site.folder().data()) ||
           std::ranges::any_of(site.location().linked, isIt) || isDataFolder(folder) || isDataFolder(folder + "/data");
}

Verdict backUpUnlessPoorer(const Site& site, const Database& data, const QString& target,
                           const std::function<void()>& test = {})
{
    if (backupHoldsMore(data, target) &&
        !site.prompter().ask("Y目前的資料庫是空的," + shown(target) + " 中原有的備份卻有資料,確定要覆蓋該備份嗎",
                             Answer::No))
        return Refusal{};
    writeBackup(site, data, target, backingUp, test);
    return {};
}

Verdict checkWhole(const Site& site, const QString& folder)
{
    const QString lacking = namesLacking(site, soundContainersIn(folder, ownContainersOf(site)));
    if (!lacking.isEmpty())
        return Refusal{"W " + shown(folder) + " 不是完整的備份,缺少資料庫 " + lacking + ",資料未變動"};
    return {};
}

/// The version of the program that made the backup, by its copy of the settings; "" where that does not say.
QString versionOfBackup(const Site& site, const QString& folder)
{
    const QString file = findFile(folder, QFileInfo(site.folder().settingsFile()).fileName());
    if (file.isEmpty())
        return {};
    Settings copy(file);
    copy.load();
    return copy[setting::dataVersion].trimmed();
}

/// Whether the version that made a backup had what was added in `addedIn`. Of a backup that does not say, only what
/// every version had is asked for.
bool wasThereIn(const QString& made, const QString& addedIn)
{
    return addedIn.isEmpty() || (!made.isEmpty() && addedIn <= made);
}

/// Only a backup that holds all that the version that made it had, and nothing that this program does not know, can be
/// restored whole; this is asked before anything is changed.
Verdict checkRestorable(const Site& site, const QString& folder)
{
    const ContainerList own = ownContainersOf(site);
    try {
        // Through a link the restore would bring in whatever it leads to.
        requirePlainContainerFiles(folder, own);
        const QString name = QFileInfo(site.folder().settingsFile()).fileName();
        if (const QString settings = findFile(folder, name); !settings.isEmpty()) {
            plainEntry(settings);
        } else {
            // Something else by the settings' name, in any case, as the settings are found: the backup's settings
            // cannot be read, and the restore would keep the present ones beside the backup's data as though the
            // backup had none.
            for (const QString& entry :
                 QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                if (entry.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                const QString named = QDir(folder).filePath(entry);
                plainEntry(named);
                throw fileError("無法讀取檔案", named, "不是一般檔案,未讀取");
            }
        }
    } catch (const Error& damage) {
        return Refusal{"W " + damage.message()};
    }
    for (const Container* container : own) {
        // It would be played back into the file as it is read, and may belong to a write that was cut short.
        if (const QString journal = containerFile(folder, *container) + "-journal"; QFile::exists(journal))
            return Refusal{"W 備份中留有未完成寫入的日誌檔 " + shown(journal) + ",無法確認備份完整,資料未變動"};
    }
    if (const Verdict whole = checkWhole(site, folder); whole.refused())
        return whole;
    const QString made = versionOfBackup(site, folder);
    if (!made.isEmpty() && made > QString(programVersion))
        return Refusal{"W " + shown(folder) + " 是較新版本 " + made + " 的備份,本程式 " + programVersion +
                       " 無法還原,資料未變動"};
    QStringList lacking, unknown;
    const Database backup = containerFilesIn(folder, own);
    for (const Container* container : own) {
        const std::deque<StoredTable> stored = storedTables(backup, container->name);
        for (const Table* table : container->tables) {
            const auto named = std::ranges::find_if(stored, [&](const StoredTable& each) {
                return each.name().compare(table->name(), Qt::CaseInsensitive) == 0;
            });
            const StoredTable* found = named == stored.end() ? nullptr : &*named;
            if (!found) {
                if (wasThereIn(made, table->addedIn()))
                    lacking << container->name + u'.' + table->name();
                continue;
            }
            for (const ColumnRef column : table->columns()) {
                if (!found->column(column->name()) && wasThereIn(made, table->addedIn(*column)))
                    lacking << container->name + u'.' + column->fullName();
            }
            for (const ColumnRef column : found->columns()) {
                if (!table->column(column->name()))
                    unknown << container->name + u'.' + column->fullName();
            }
        }
        for (const StoredTable& table : stored) {
            // Marks that a restore under way left in data that were backed up meanwhile are nobody's.
            if (!container->table(table.name()) && !keepsRebuildMarks(table))
                unknown << container->name + u'.' + table.name();
        }
    }
    if (!unknown.isEmpty())
        return Refusal{"W " + shown(folder) + " 是較新版本的備份,含有本程式 " + programVersion + " 沒有的 " +
                       unknown.join("、") + ",無法還原,資料未變動"};
    if (!lacking.isEmpty())
        return Refusal{"W " + shown(folder) + " 不是完整的備份,缺少 " + lacking.join("、") + ",資料未變動"};
    return {};
}

/// The settings as they are to be after the restore; none if the backup has none.
std::optional<Settings> settingsToRestore(const Site& site, const QString& backup)
{
    const QString file = findFile(backup, QFileInfo(site.folder().settingsFile()).fileName());
    if (file.isEmpty())
        return std::nullopt;
    Settings restored(file);
    restored.load();
    const Settings& present = site.settings();
    if (present.fileExists())
        restored.set(setting::programId, present[setting::programId]);
    restored.set(setting::databaseUrl, present[setting::databaseUrl]);
    // The data are built as this version builds them, whichever version made the backup.
    restored.set(setting::dataVersion, programVersion);
    for (const setting::Link& link : setting::links) {
        restored.set(link.on, present[link.on]);
        restored.storeExactly(link.folder, present.stored(link.folder));
    }
    return restored;
}

QStringList unreadableDataFiles(const Site& site)
{
    try {
        site.db();
        return {};
    } catch (const Error&) {
        const QStringList files = site.location().url.isEmpty()
                                      ? unreadableFilesIn(site.folder().data(), ownContainersOf(site))
                                      : QStringList();
        if (files.isEmpty())
            throw;
        return files;
    }
}

void moveInto(const QString& folder, const QString& path)
{
    plainEntry(path);
    if (QFile file(path); !file.rename(QDir(folder).filePath(QFileInfo(path).fileName())))
        throw fileError("無法搬移檔案", path, failureOf(file));
}

/// What the restore's last transaction adds to the data: the settings that are to come with them, and the token that
/// they hold from then on.
struct Finish {
    std::function<void(Transaction&)> lastly;
    QString token;
};

void refill(const Site& site, Database& database, const QString& backup, const Finish& finish)
{
    // A backup of an older version is brought up to date as the structure update brings its data.
    const auto upToDate = bringUpToDate(site, backup);
    rebuildContainers(database, {.source = backup,
                                 .progress = site.prompter().beginWork(restoring),
                                 .finish =
                                     [&](Transaction& tx) {
                                         upToDate(tx);
                                         finish.lastly(tx);
                                     },
                                 .containers = ownContainersOf(site),
                                 .mark = finish.token});
}

bool replaceData(Site& site, const QString& backup, const Finish& finish)
{
    const auto alone = Lock::tryAlone(site.db());
    if (alone) {
        makeSafetyCopy(site);
        refill(site, site.db(), backup, finish);
    }
    return alone.has_value();
}

bool replaceUnreadableData(const Site& site, const QString& backup, QStringList unreadable, const Finish& finish)
{
    // The files that cannot be read are moved in only once the folder is whole, lest a stop leave them in work that the
    // next start removes.
    const QString kept = makeDatedCopy(site, [&](const QString& folder) { copyDataFiles(site, folder); });
    for (const Container* container : containers())
        unreadable.removeOne(containerFile(site.folder().data(), *container));
    // What is left holds the operation log, which no backup has. It begins anew.
    for (const QString& file : unreadable)
        moveInto(kept, file);

    Database withoutContainers(site.location(), {});
    const auto alone = Lock::tryAlone(withoutContainers);
    if (alone)
        refill(site, withoutContainers, backup, finish);
    return alone.has_value();
}

Verdict restoreElsewhere(const Site& site, const FolderPair& folders)
{
    const auto isThere = [&](const Container* container) {
        return QFile::exists(containerFile(folders.target, *container));
    };
    if (isInUse(site, folders.target) || std::ranges::any_of(containers(), isThere))
        return Refusal{"W 還原目錄必須是本系統的資料目錄,或是還沒有資料庫的目錄"};
    backUpContainers(containerFilesIn(folders.source, ownContainersOf(site)), folders.target,
                     site.prompter().beginWork(restoring));
    return {};
}

Verdict checkLink(const Site& site, const setting::Link& link, const Container& container)
{
    const QString name = container.name.toUpper();
    if (!site.location().url.isEmpty())
        return Refusal{"W資料存放於 PostgreSQL 伺服器時,無法連結其他系統的資料目錄"};
    const QString folder = site.folder().resolve(site.settings()[link.folder]);
    if (site.settings()[link.folder].isEmpty() || isSameFolder(folder, site.folder().data()) ||
        isInside(site.folder().backups(), folder))
        return Refusal{"W請先在系統參數設定中,指定資料庫 " + name + " 在其他系統的目錄"};
    if (soundContainersIn(folder, {&container}).empty())
        return Refusal{"W連結目錄 " + shown(folder) + " 中沒有資料庫 " + name + ",資料未變動"};
    const Database linked(site.location(), {&container});
    if (const QStringList differences = structureDifferences(linked, container); !differences.isEmpty())
        return Refusal{"W連結的資料庫 " + name + " 結構不符(" + differences.front() + "),資料未變動"};
    return {};
}

/// Beside the settings file: the settings as a restore under way is to leave them, and then, once they are whole on the
/// disk, its note.
QString preparedSettings(const Site& site)
{
    return site.folder().settingsFile() + ".restored";
}

QString restoreNote(const Site& site)
{
    return QDir(site.folder().path()).filePath("kesta-restore");
}

/// Held by the restore from before it prepares anything until it has ended, so that a start tells its files from those
/// of a restore that was stopped.
QString restoreLock(const Site& site)
{
    return restoreNote(site) + ".lock";
}

/// What the previous version put among the restored files for whoever moved them into place: the settings to rename,
/// by the paths that its desk had to them. Moved on with the files, it is a sign that they stand.
QString olderRenameNote(const Site& site)
{
    return QDir(site.folder().data()).filePath("kesta-then");
}

/// The note of a restore: the token that its data hold once they stand, and then whether the restore has ended, which
/// it has once its settings are in place too. The previous version wrote only the token, and on files no token into
/// the data.
struct RestoreNote {
    enum class Stage { Older, Restoring, Ended };

    QString token;
    Stage stage = Stage::Restoring;

    static std::optional<RestoreNote> of(const Site& site)
    {
        const QString path = restoreNote(site);
        if (plainEntry(path) == Entry::None)
            return std::nullopt;
        const QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
        if (lines.size() == 3 && lines[2].isEmpty() && (lines[1] == restoring || lines[1] == ended))
            return RestoreNote{lines[0], lines[1] == ended ? Stage::Ended : Stage::Restoring};
        return RestoreNote{lines[0].trimmed(), Stage::Older};
    }

    /// Replaces the note in one step.
    void write(const Site& site) const
    {
        writeFile(restoreNote(site),
                  (token + u'\n' + QString(stage == Stage::Ended ? ended : restoring) + u'\n').toUtf8());
        syncFolder(site.folder().path());
    }

    static constexpr auto restoring = "restoring";
    static constexpr auto ended = "ended";
};

/// Whether the data hold the restore's token, which they do from the moment they stand.
bool holdToken(const Site& site, const QString& token)
{
    if (!site.location().url.isEmpty() || unreadableDataFiles(site).isEmpty())
        return holdsRebuildMark(site.db(), token);
    // Some file is too damaged to open; what a restore put in place is not, and any one of its files holds the token.
    return std::ranges::any_of(ownContainersOf(site), [&](const Container* container) {
        try {
            return holdsRebuildMark(containerFilesIn(site.folder().data(), {container}), token);
        } catch (const Error&) {
            return false;
        }
    });
}

/// Whether the data of a restore that the previous version stopped stand, by what it left: on files only its rename
/// of the settings tells, which came with the data; on a server its token, which it wrote as this version does.
bool olderRestoreStood(const Site& site, const QString& token)
{
    if (!site.location().url.isEmpty())
        return holdToken(site, token);
    return QFile::exists(olderRenameNote(site)) || !QFile::exists(preparedSettings(site));
}

/// In the restore's last transaction, before the data are committed or put in place: the settings that come with them,
/// with the login off where they would lock everybody out, and then the note. Settings that do not change come again
/// as they are, so that the note is there whatever stops the restore; only a site without any has none, and a restore
/// that stops then is one of the data alone.
void prepareSettingsAndNote(const Site& site, const Transaction& tx, const std::optional<Settings>& restored,
                            const QString& token)
{
    Settings after = restored ? *restored : Settings(site.settings().path());
    if (!restored)
        after.load();
    const bool locksOut = after[setting::loginRequired] && !usesSingleAccount(after) && !tx.exists(from(usermark));
    if (!restored && !locksOut && !after.fileExists())
        return;
    if (locksOut)
        after.set(setting::loginRequired, false);
    writeFile(preparedSettings(site), restored || locksOut ? after.toFile() : readFile(after.path()));
    RestoreNote{.token = token}.write(site);
}

enum class Settled { Nothing, Undone, Finished };

/// Takes up the restore whose note is there, which nobody else is running: by whether its data stand, it is finished,
/// its settings put in place, or undone, what it prepared removed; the note goes last. Nothing is told of one that had
/// ended, which its own desk told. `afterStop` finishes what the rebuild of its data does after their commit. The
/// caller holds the restore's lock.
Settled settleRestore(Site& site, bool afterStop)
{
    // What writes of the note that were killed on their way left beside it, under a name of six letters more.
    const QDir folder(site.folder().path());
    for (const QString& leftover : folder.entryList({"kesta-restore.??????"}, QDir::Files | QDir::Hidden))
        removeFile(folder.filePath(leftover));
    const QString prepared = preparedSettings(site);
    std::optional<RestoreNote> note = RestoreNote::of(site);
    if (!note) {
        // Written before the note, by a restore that stopped before it had a decision to take; or left by one that
        // had ended.
        removeFile(prepared);
        removeFile(olderRenameNote(site));
        if (site.location().url.isEmpty() && unreadableDataFiles(site).isEmpty())
            removeRebuildMarks(site.db(), {});
        return Settled::Nothing;
    }
    // Files that had come as far as their place are put there first.
    if (site.location().url.isEmpty())
        removeUnfinishedWork(site.folder().data());
    const RestoreNote::Stage stage = note->stage;
    if (stage != RestoreNote::Stage::Ended) {
        const bool stood =
            stage == RestoreNote::Stage::Older ? olderRestoreStood(site, note->token) : holdToken(site, note->token);
        if (!stood) {
            removeFile(prepared);
            removeFile(restoreNote(site));
            syncFolder(site.folder().path());
            return Settled::Undone;
        }
        if (afterStop)
            finishRebuild(site.db());
        site.settings().putInPlace(prepared);
        note->stage = RestoreNote::Stage::Ended;
        note->write(site);
    }
    removeFile(olderRenameNote(site));
    removeRebuildMarks(site.db(), note->token);
    removeFile(restoreNote(site));
    syncFolder(site.folder().path());
    return stage == RestoreNote::Stage::Ended ? Settled::Nothing : Settled::Finished;
}

bool hasEnded(const Site& site)
{
    const std::optional<RestoreNote> note = RestoreNote::of(site);
    return note && note->stage == RestoreNote::Stage::Ended;
}

} // namespace

Verdict backUp(const Site& site, const FolderPair& typed)
{
    removeUnfinishedWork(site.folder().backups());
    const auto folders =
        existingFolders(site, typed, "W 資料庫來源目錄不存在，請先建立", "W 資料庫存放目錄不存在，請先建立");
    if (folders.refused())
        return folders.refusal();
    if (isInUse(site, folders->target) || isSameFolder(folders->source, folders->target))
        return Refusal{"W 備份不可存放在資料目錄或工作目錄,請另選目錄"};
    if (isSameFolder(folders->source, site.folder().data())) {
        // Reading every file through takes as long as copying it, so the two go side by side.
        return backUpUnlessPoorer(site, site.db(), folders->target, soundDataTest(site));
    }
    if (const Verdict whole = checkWhole(site, folders->source); whole.refused())
        return whole;
    if (!site.prompter().ask("Y來源不是本系統的資料目錄,確定要以 " + shown(folders->source) + " 作為備份嗎",
                             Answer::No))
        return Refusal{};
    return backUpUnlessPoorer(site, containerFilesIn(folders->source, containers()), folders->target);
}

Verdict restore(Site& site, const FolderPair& typed)
{
    removeUnfinishedWork(site.folder().backups());
    const auto folders =
        existingFolders(site, typed, "W 資料庫存放目錄不存在，請先建立", "W 資料庫還原目錄不存在，請先建立");
    if (folders.refused())
        return folders.refusal();
    // On a server the data folder is not in use, and may hold the files that the site is moving from.
    if (site.location().url.isEmpty() && isSameFolder(folders->source, site.folder().data()))
        return Refusal{"W 資料存放目錄應為備份所在的目錄,不可為資料目錄"};
    // A backup that was stopped on its way is read as it was before, or as it was to be, never as a mix of the two.
    removeUnfinishedWork(folders->source);
    if (const Verdict restorable = checkRestorable(site, folders->source); restorable.refused())
        return restorable;
    if (!isSameFolder(folders->target, site.folder().data()))
        return restoreElsewhere(site, *folders);
    if (site.location().url.isEmpty()) {
        try {
            requirePlainContainerFiles(site.folder().data(), ownContainersOf(site));
        } catch (const Error& damage) {
            return Refusal{"W " + damage.message()};
        }
    }

    const std::optional<Settings> settings = settingsToRestore(site, folders->source);
    const QString busy = "W " + typed.source.trimmed() + "資料被暫用，請確定其他人都退出系統";
    HeldLockFile lock(restoreLock(site));
    if (!lock.take(0))
        return Refusal{busy + "(另一個工作站正在還原資料),資料及參數均未變動"};
    try {
        settleRestore(site, true);
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const Finish finish{[&](Transaction& tx) { prepareSettingsAndNote(site, tx, settings, token); }, token};
        const QStringList unreadable = unreadableDataFiles(site);
        if (!(unreadable.isEmpty() ? replaceData(site, folders->source, finish)
                                   : replaceUnreadableData(site, folders->source, unreadable, finish)))
            return Refusal{busy};
    } catch (const Cancelled&) {
        settleRestore(site, true);
        throw;
    } catch (const Error& failure) {
        // Taken up as the next start would, which finishes it only if the data had come as far as their place.
        const QString cause = busy + "(" + failure.message() + ")";
        try {
            if (settleRestore(site, true) != Settled::Finished)
                return Refusal{cause + ",資料及參數均未變動"};
        } catch (const Error&) {
            if (!hasEnded(site))
                return Refusal{cause + (QFile::exists(restoreNote(site)) ? ",下次啟動時將完成或取消這次還原"
                                                                         : ",資料及參數均未變動")};
        }
        site.reloadSettings();
        return {};
    }
    try {
        settleRestore(site, false);
    } catch (const Error& failure) {
        // The data stand. What is left once the restore has ended is for the next start to remove, without a word.
        if (!hasEnded(site))
            return Refusal{busy + "(" + failure.message() + ")," +
                           (QFile::exists(preparedSettings(site)) ? "資料已還原,參數檔將於下次啟動時換上"
                                                                  : "資料及參數均已還原,下次啟動時將完成這次還原")};
    }
    site.reloadSettings();
    return {};
}

void settleInterruptedRestore(Site& site)
{
    if (!QFile::exists(restoreNote(site)) && !QFile::exists(preparedSettings(site)) &&
        !QFile::exists(restoreLock(site)) && !QFile::exists(olderRenameNote(site)))
        return;
    HeldLockFile lock(restoreLock(site));
    if (!lock.take(0))
        return; // still running
    const Settled settled = settleRestore(site, true);
    if (settled == Settled::Nothing)
        return;
    site.reloadSettings();
    site.prompter().msgbox(settled == Settled::Finished ? "S上次的資料還原已完成,資料及參數均已還原"
                                                        : "S上次的資料還原未完成,資料及參數仍為還原前的");
}

QStringList filesInNeedOfRestore(const Site& site)
{
    if (const QStringList unreadable = unreadableDataFiles(site); !unreadable.isEmpty())
        return unreadable;
    const auto exists = [&](const Container* container) { return containerExists(site.db(), *container); };
    if (!exists(&mqContainer()) && std::ranges::any_of(site.db().ownContainers(), exists))
        return {site.location().url.isEmpty() ? containerFile(site.folder().data(), mqContainer())
                                              : mqContainer().name};
    return {};
}

ClubRows clubRows(const Reader& data)
{
    const auto count = [&](const Table& table) { return tableExists(data, table) ? data.count(from(table)) : 0; };
    return {.members = count(ctm), .payments = count(paycharge)};
}

namespace {

/// Brings back what a move to a server that did not happen took into the folder made for the files, and takes that
/// folder away. The note goes last, so that whatever stops this is taken up again by the next start.
void undoMove(const QString& data, const QString& aside)
{
    returnContainerFiles(data, aside, containers());
    // Only the copy of the settings: anything else in the folder stays there, and the folder with it.
    QFile::remove(WorkingFolder::settingsFileIn(aside));
    QDir().rmdir(aside);
    MoveNote::remove(data);
}

QString movedText(const QString& address, const QString& aside)
{
    return "S資料已改存於 " + address + ",原資料目錄中的資料檔已移至 " + shown(aside);
}

} // namespace

QString serverAddressFault(const QString& address)
{
    static const QRegularExpression scheme("^postgres(ql)?://[^\\s]+$");
    if (!scheme.match(address).hasMatch())
        return "--database takes a URL such as postgresql://user@server/club.";
    if (holdsPassword(address))
        return "The database URL is remembered, so it must not hold a password. Use ~/.pgpass or PGPASSWORD.";
    return {};
}

namespace {

/// The note is a file like any other: it is followed only where it names what a move of this program writes, a dated
/// folder of this site's own `bak` and a server's address. Whether that server answers does not matter here.
MoveNote checkedNote(const Site& site, const MoveNote& note)
{
    static const QRegularExpression dated("^\\d{8}_\\d{6}(_\\d+)?$");
    const QString data = site.folder().data();
    const QFileInfo target(note.target);
    if (!isSameFolder(target.path(), site.folder().backups()) || !dated.match(target.fileName()).hasMatch() ||
        (target.exists() && (!target.isDir() || target.isSymLink())))
        throw MoveNote::damagedNote(data, "其中的目錄 " + shown(note.target) + " 不是本系統 bak 中的日期目錄");
    if (!serverAddressFault(note.address).isEmpty())
        throw MoveNote::damagedNote(data, "其中的資料庫位址格式不符");
    return note;
}

} // namespace

void settleInterruptedMove(Site& site)
{
    const QString data = site.folder().data();
    const bool noted = MoveNote::of(data).has_value();
    if (!noted && MoveNote::leftovers(data).isEmpty())
        return;
    Database files(Location{.folder = data}, {});
    const auto alone = aloneWithData(site, files);
    if (alone.refused()) {
        if (!noted)
            return; // another workstation's move may be writing its note
        throw Error(alone.message().mid(1));
    }
    for (const QString& leftover : MoveNote::leftovers(data))
        QFile::remove(leftover);
    // Another workstation may have taken it up meanwhile.
    const std::optional<MoveNote> read = MoveNote::of(data);
    if (!read)
        return;
    const std::optional<MoveNote> note = checkedNote(site, *read);
    Settings& settings = site.settings();
    if (note->decided) {
        moveContainerFiles(data, note->target, containers());
        if (settings[setting::databaseUrl] != note->address) {
            settings.set(setting::databaseUrl, note->address);
            settings.save();
        }
        MoveNote::remove(data);
        site.prompter().msgbox(movedText(note->address, note->target));
        return;
    }
    // Settings that a first start saved while the move went on.
    if (settings[setting::databaseUrl] == note->address) {
        settings.set(setting::databaseUrl, "");
        settings.save();
    }
    undoMove(data, note->target);
    site.prompter().msgbox("S上次改用 " + note->address + " 未完成,資料仍存於原資料目錄");
}

FilesLeftBehind::FilesLeftBehind(Site& site, QString address)
    : site_(site), files_(site.location(), {}), address_(std::move(address))
{
}

Outcome<std::unique_ptr<FilesLeftBehind>> FilesLeftBehind::hold(Site& site, const QString& address)
{
    const Location location = site.location();
    if (!location.url.isEmpty() || !holdsContainerFiles(location.folder, containers()))
        return std::unique_ptr<FilesLeftBehind>();
    // Before anything is asked or made on the server: the files would not move.
    try {
        requirePlainContainerFiles(location.folder, containers());
    } catch (const Error& damage) {
        return Refusal{"W " + damage.message()};
    }
    site.closeDatabase();
    std::unique_ptr<FilesLeftBehind> left(new FilesLeftBehind(site, address));
    auto alone = aloneWithData(site, left->files_);
    if (alone.refused())
        return alone.refusal();
    left->alone_.emplace(std::move(*alone));

    left->aside_ = freeDatedFolder(site);
    try {
        // First, so that whatever stops the move from here on, the next start takes away what it made.
        MoveNote{.target = left->aside_, .address = address}.write(location.folder);
        left->noted_ = true;
        const Progress progress = left->beginWork();
        // Made before anything is switched, so that a `bak` that cannot be written changes nothing.
        makeFolder(site.folder().backups());
        // Where another process took the name since, the note names the next before it is made.
        const auto renoted = [&](const QString& other) {
            left->aside_ = other;
            MoveNote{.target = other, .address = address}.write(location.folder);
        };
        if (!takeDatedFolder(site, left->aside_, renoted))
            return left->notMoved(folderFailure(left->aside_));
        progress(1, 2);
        // The settings as they were before the move, which a restore of the folder would bring back.
        copySettingsFile(site, left->aside_);
        progress(2, 2);
    } catch (const Cancelled&) {
        return Refusal{};
    } catch (const Error& failure) {
        return left->notMoved(failure.message());
    }
    return left;
}

FilesLeftBehind::~FilesLeftBehind()
{
    if (putAside_ || !noted_)
        return;
    try {
        undoMove(files_.location().folder, aside_);
    } catch (const Error&) {
        // The note stays, and the next start brings the files back.
    }
}

ClubRows FilesLeftBehind::rows() const
{
    const QString folder = files_.location().folder;
    ContainerList present;
    for (const Container* container : containers()) {
        if (QFile::exists(containerFile(folder, *container)))
            present.push_back(container);
    }
    return clubRows(containerFilesIn(folder, present));
}

Verdict FilesLeftBehind::putAside(const std::function<void()>& switchOver)
{
    const QString data = files_.location().folder;
    MoveNote note{.target = aside_, .address = address_};
    bool moved = false;
    const Progress progress = beginWork();
    const auto total = qint64(containers().size()) + 2;
    try {
        // On a server nothing is linked, so each container's file here is one that the server has replaced.
        moveContainerFiles(data, aside_, containers(), Progress([&](qint64 done, qint64) { progress(done, total); }));
        moved = true;
        progress(total - 2, total);
        // From here on a stop is finished by the next start, which saves the address if it was not.
        note.decided = true;
        note.write(data);
        progress(total - 1, total);
        switchOver();
    } catch (const Error& failure) {
        if (note.decided) {
            note.decided = false;
            note.write(data);
        }
        returnContainerFiles(data, aside_, containers());
        if (dynamic_cast<const Cancelled*>(&failure))
            return Refusal{};
        const bool full = failure.message().contains(cause::diskFull);
        return moved ? notSwitched("無法儲存參數檔(" + failure.message() + ")",
                                   full ? "請釋出磁碟空間,再試一次" : "請確認參數檔可以寫入,再試一次")
                     : notMoved(failure.message());
    }
    putAside_ = true;
    try {
        progress(total, total);
    } catch (const Cancelled&) {
        // Too late: the move is done.
    }
    MoveNote::remove(data);
    return {};
}

Progress FilesLeftBehind::beginWork() const
{
    return site_.prompter().beginWork("資料檔移至 " + shown(aside_) + " 中,請稍後!");
}

QString FilesLeftBehind::movedMessage() const
{
    return movedText(address_, aside_);
}

Refusal FilesLeftBehind::notMoved(const QString& cause) const
{
    const QString mend = cause.contains("已有同名的檔案")
                             ? "請先移走或更名該檔案"
                             : "請確認 " + shown(QFileInfo(aside_).path()) + " 可以寫入且磁碟尚有空間";
    return notSwitched("無法將資料檔移至 " + shown(aside_) + "(" + cause + ")", mend + ",再試一次");
}

Refusal FilesLeftBehind::notSwitched(const QString& failure, const QString& mend) const
{
    return Refusal{"W" + failure + ",資料仍存於原資料目錄,未改用 " + address_ + "。" + mend};
}

Verdict linkSiblingDatabases(Site& site)
{
    QStringList ownCopies;
    for (const setting::Link& link : setting::links) {
        if (!site.settings()[link.on])
            continue;
        const Container& container = **std::ranges::find(containers(), link.container, &Container::name);
        if (const Verdict verdict = checkLink(site, link, container); verdict.refused())
            return verdict;
        if (const QString file = containerFile(site.folder().data(), container); QFile::exists(file))
            ownCopies << file;
    }
    if (ownCopies.isEmpty())
        return {};

    // The links may have been set since the data were opened.
    site.reopenDatabase();
    const auto alone = aloneWithData(site, site.db());
    if (alone.refused())
        return alone.refusal();
    const QString kept = makeDatedFolder(site);
    for (const QString& file : ownCopies)
        moveInto(kept, file);
    return {};
}

} // namespace kesta
