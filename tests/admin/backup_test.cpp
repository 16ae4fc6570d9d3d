/*
 * Exercises backup, restore, structure upgrade and typed maintenance on real sites and compares
 * what comes out with what went in. The fixture fills the tables with two sample rows and keeps
 * their printed contents in `before`; a test then changes, damages or interrupts the data and
 * compares contentsOf() with that text again. Fixture tests run for SQLite and for Postgres and
 * branch on GetParam() where files and a server differ, while the last two tests run once. Work is
 * started either by direct calls such as restore() or by a clerk who presses the screens' buttons,
 * and killed runs take place in a child process. A test that changes data on purpose must renew
 * `before` first, as changeData() does.
 */
#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "admin/rules/login.h"
#include "admin/rules/safety_copy.h"
#include "admin/screens/maintenance_screens.h"
#include "framework/library/first_start.h"
#include "framework/library/menus.h"
#include "framework/library/passwords.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/engine/dialect.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

#include <QRandomGenerator>

#include <latch>
#include <thread>

namespace kesta {
namespace {

// A fragment of the question that comes after okbtn. It stands outside the fixture because the
// damaged-data test, which has no fixture, answers the same question.
constexpr auto othersHaveLeft = "其他人員已離開";

// The number also serves as a day of January, so it has to stay between 1 and 31. For 2 the
// results are the text itself, 2 or 2.5, 2026-01-02 and false, by the kind of column.
Value sampleFor(const Column& column, const QString& text, int number)
{
    if (column.isText())
        return text;
    // A column with decimals gets 2.5 and one without gets 2, so a fraction lost on the way
    // through a backup shows. The text built here is a plain number, hence the parse result is
    // taken without a check.
    if (column.isNumber())
        return *Decimal::parse(QString::number(number) + (column.decimals() > 0 ? ".5" : ""));
    // What is left after text, numbers and dates is a flag: true for 1, false for 2.
    return column.type() == ColumnType::Date ? Value(Date(2026, 1, number)) : Value(number == 1);
}

/// Two rows in every table, against the order of their keys, one of them of a text that the server's copy text
/// escapes and whose sort key holds characters beyond the first plane.
void fillEveryTable(Database& db)
{
    Transaction tx(db);
    // The tables come from the schema's own lists, so a table added there is filled and compared
    // without a change here.
    for (const Container* container : containers())
        for (const Table* table : container->tables)
            for (const auto& [text, number] : {std::pair("堃\\𠀋", 2), {"A", 1}}) {
                Row row(*table);
                // The two rows differ in whatever kind of column is set, so they do not collide on
                // a key, whichever columns it is made of.
                for (const ColumnRef column : table->columns())
                    row.set(*column, sampleFor(*column, text, number));
                tx.insert(row);
            }
    // A restore hashes clear passwords, so the data hold none.
    tx.update(usermark, {{usermark.logid, hashPassword("pw")}}, Condition());
    // An empty Condition() sets no limit, so both sample rows change. Restores and upgrades leave
    // this column empty, as the password test below checks, so sample text left here would make
    // the contents differ after a restore.
    tx.update(useritem, {{useritem.logid, ""}}, Condition());
    tx.commit();
}

// Gives a test a filled site, the text of its contents and a clerk at the maintenance screens. One
// comparison of two texts thus covers the tables as a whole.
class DataSafety : public SiteTest {
protected:
    DataSafety()
    {
        // Has to come before contentsOf(), since the text taken next is the measure for the whole
        // test.
        fillEveryTable(db);
        before = contentsOf(db);
    }

    // Opens a screen under its own menu cell. The upgrade test calls clerk.open() without one and
    // then finds 執行維護 hidden and 暫存目錄 locked, so the two ways are not interchangeable.
    Clerk& open(const QString& id) { return clerk.open(id, {.cell = cellOfScreen(id)}); }
    // Expects the screen to be open already and stops before the closing message, which the caller
    // acknowledges in the same chain and so tests.
    Clerk& confirm() { return clerk.press("okbtn").answer(othersHaveLeft, Answer::Yes); }
    // The pair is source first, target second, as names within the site's folder. A failed ASSERT
    // leaves this helper alone and the calling test goes on.
    void backUpNow() { ASSERT_FALSE(backUp(site, {"data", "bak"}).refused()); }
    // Afterwards `before` stands for the data with the new row. A test that still needs what the
    // backup holds must copy `before` ahead of this call.
    void changeData()
    {
        addRow(ctm, {{ctm.ctmno, "M99999"}});
        before = contentsOf(db);
    }
    // Reads the copy that work on the data sets aside. The test clock stands at 2026-03-16
    // 10:30:00, which gives the folder's name; later copies of the same second carry a suffix such
    // as _3.
    QString datedCopy(const QString& suffix = {})
    {
        return contentsOf(containerFilesIn(bak + "/20260316_103000" + suffix, containers()));
    }

    const QString bak = site.folder().backups();
    // What the database is expected to hold at the moment, not necessarily what it held at the
    // start of the test.
    QString before;
    Clerk clerk{*this, {addMaintenanceScreens}};
};
// Supplies the engine that GetParam() returns. The TEST_P tests below get their runs from here.
KESTA_ON_BOTH_ENGINES(DataSafety);

TEST_P(DataSafety, BackUpChangeRestoreGivesEveryTableAndTheSettingsBack)
{
    // A foreign file in the backup folder, which has to outlive both the backup and the restore.
    writeFile(bak + "/letter.txt", "stays");
    open("pbackup");
    confirm().acknowledge("資料庫備份完成").press("quitbtn");
    // Saved now, because changeData() renews `before` and the restore has to give back the older
    // state.
    const QString backedUp = before;
    changeData();
    // Changed after the backup, so that the restore has a setting to put back as well as rows.
    site.settings().set(setting::companyTitle, "改過的抬頭");
    site.settings().save();

    bool ended = false;
    // Set before the restore starts, or the request to exit would find no handler of this test.
    clerk.workspace().onExitRequested = [&] { ended = true; };
    open("preduce");
    confirm().acknowledge("資料庫還原成功");
    // Lets pending events run, so that an exit request queued by the restore arrives before it is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_EQ(contentsOf(db), backedUp);
    // A new Workstation reads the settings from disk; those in `site` would show just what this
    // process has in memory.
    EXPECT_EQ(Workstation(siteFolder()).site.company().title, "");
    EXPECT_EQ(datedCopy(), before) << "a restore can be undone";
    EXPECT_EQ(readFile(bak + "/letter.txt"), "stays");
}

TEST_P(DataSafety, ARestoreMovesASiteToTheOtherEngineAndBack)
{
    backUpNow();
    // The engine opposite to the one under test, so the two runs cover both directions of the
    // move.
    TestSite other(GetParam() == Engine::Sqlite ? Engine::Postgres : Engine::Sqlite);
    // The restored settings come from a site on another engine, yet this site has to keep its own
    // address; otherwise its next start would open the wrong database.
    const QString address = other.site.location().url;
    ASSERT_FALSE(restore(other.site, {bak, "data"}).refused());
    EXPECT_EQ(contentsOf(other.db), before);
    EXPECT_EQ(Workstation(other.siteFolder()).site.location().url, address);

    other.addRow(ctm, {{ctm.ctmno, "M77777"}});
    ASSERT_FALSE(backUp(other.site, {"data", "bak"}).refused());
    // Without its settings file the backup holds data alone, and the way back has to work from
    // that. The trailing backslash in the target below must not matter either.
    QFile::remove(other.siteFolder() + "/bak/sysinit.ovl");
    ASSERT_FALSE(restore(site, {other.siteFolder() + "/bak", "data\\"}).refused());
    EXPECT_EQ(contentsOf(db), contentsOf(other.db));
}

/// Every value that the backup's files store with the copies that the tables keep, table by table in stored order.
QString storedValuesIn(const QString& backup)
{
    // Goes past contentsOf() with raw SQL, so that values a normal read would not show, such as
    // the kept copies, are compared too.
    Database files = containerFilesIn(backup, containers());
    QString all;
    for (const Container* container : containers())
        for (const Table* table : container->tables) {
            // Under names of their own, since an answer leaves the hidden columns out.
            QString copies;
            // Builds text such as ", x AS kept1, y AS kept2" for a table with two copies, and
            // nothing for a table without them.
            for (int number = 0; const KeptCopy& copy : table->keptCopies())
                copies += QString(", %1 AS kept%2").arg(copy.column()).arg(++number);
            // Ordered by row id instead of key, so two backups also have to agree on the order in
            // which their rows were written.
            const SqlResult stored = runSql(files, QString("SELECT *%1 FROM %2.\"%3\" ORDER BY %4")
                                                       .arg(copies, container->name, table->name(), rowIdColumn));
            // The table and column names go into the text as well, so a difference in structure
            // shows even where the values agree.
            all += u'\n' + table->name() + u':' + stored.columns.join(u',');
            for (const QList<Value>& row : stored.rows)
                for (const Value& value : row)
                    all += u'|' + value.toString();
        }
    return all;
}

TEST_P(DataSafety, ABackupIsTheSameFilesOnEitherEngine)
{
    backUpNow();
    // This second site is on SQLite in both runs. The Postgres run therefore compares a backup
    // written from a server with one written from files.
    TestSite files(Engine::Sqlite);
    ASSERT_FALSE(restore(files.site, {bak, "data"}).refused());
    ASSERT_FALSE(backUp(files.site, {"data", "bak"}).refused());
    // Two backups whose copies were both left empty would compare as equal, so the copies are
    // first checked to be filled.
    Database backup = containerFilesIn(bak, containers());
    for (const Container* container : containers())
        for (const Table* table : container->tables)
            for (const KeptCopy& copy : table->keptCopies())
                EXPECT_EQ(runSql(backup, QString("SELECT count(*) FROM %1.\"%2\" WHERE %3 = ''")
                                             .arg(container->name, table->name(), copy.column()))
                              .rows[0][0],
                          0)
                    << "copies left empty in " << qPrintable(table->name());
    EXPECT_EQ(storedValuesIn(bak), storedValuesIn(files.site.folder().backups()));
}

TEST_P(DataSafety, ARestoreFromAnythingButAWholeBackupChangesNothing)
{
    // The screen is opened once. It stays open after a refusal, and later confirm() calls press
    // the same button again.
    open("preduce");
    // No backup has been made at this point, so the folder has nothing to restore from.
    confirm().acknowledge("不是完整的備份");
    backUpNow();
    changeData();
    site.settings().set(setting::companyTitle, "改過的抬頭");
    site.settings().save();
    {
        // Holds the data in use until the end of this block; were it to live longer, the later
        // attempts would meet this refusal instead of their own.
        const auto other = otherWorkstation();
        confirm().acknowledge("資料被暫用");
    }
    writeFile(bak + "/sysinit.ovl", "{");
    confirm().acknowledge("參數檔已損毀");
    const QString file = containerFile(bak, coContainer());
    // Cuts 5000 bytes off the end, which leaves the start of the file intact but its content
    // incomplete.
    writeFile(file, readFile(file).chopped(5000));
    confirm().acknowledge("損毀");
    // An empty file is told as a missing container. The settings file is still broken here, so
    // this check comes ahead of that one.
    writeFile(file, "");
    confirm().acknowledge("缺少資料庫 CO");
    EXPECT_EQ(contentsOf(db), before);
    EXPECT_EQ(Workstation(siteFolder()).site.company().title, "改過的抬頭");
}

TEST_P(DataSafety, ARestoreBringsNothingInThroughALink)
{
    backUpNow();
    changeData();
    const QString outside = siteFolder() + "-outside";
    makeFolder(outside);
    // Covers what a restore reads, a container's file and the settings, and on SQLite also a data
    // file that it would replace. On a server there is no such data file.
    QStringList links{containerFile(bak, kdContainer()), bak + "/sysinit.ovl"};
    if (GetParam() == Engine::Sqlite)
        links << containerFile(site.folder().data(), kdContainer());
    open("preduce");
    for (const QString& file : links) {
        SCOPED_TRACE(file.toStdString());
        // What it leads to is whole: only the link is wrong.
        const QString away = outside + "/" + QFileInfo(file).fileName();
        // The real file moves out of the site's folder and a link takes its name, so reading
        // through the link would still succeed.
        ASSERT_TRUE(QFile::rename(file, away));
        ASSERT_TRUE(QFile::link(away, file));
        confirm().acknowledge("連結或特殊檔案 " + QDir::toNativeSeparators(file));
        // Removes the link itself, not the file behind it. This has to come before the rename,
        // since QFile::rename does not replace an existing file.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(away, file));
        EXPECT_EQ(contentsOf(db), before);
    }
}

TEST_P(DataSafety, TheStartAfterARestoreStoppedBeforeItsDataStoodKeepsTheDataAndTheSettingsAsBefore)
{
    backUpNow();
    changeData();
    const QString settings = site.settings().path();
    const QByteArray own = readFile(settings);
    // As a restore that was killed just before its commit or its rename leaves the working folder.
    writeFile(settings + ".restored", readFile(bak + "/sysinit.ovl"));
    // The note carries the restore's token. No rebuild in this database bears the mark a3c2, so
    // the start takes the data as not restored and drops the waiting settings.
    writeFile(siteFolder() + "/kesta-restore", "a3c2\n");
    // Announced before the call, because the message appears while settleInterruptedRestore()
    // runs.
    expectMessage("上次的資料還原未完成,資料及參數仍為還原前的");
    settleInterruptedRestore(site);
    EXPECT_EQ(readFile(settings), own);
    EXPECT_FALSE(QFile::exists(settings + ".restored"));
    EXPECT_FALSE(QFile::exists(siteFolder() + "/kesta-restore"));
    EXPECT_EQ(contentsOf(db), before);
    // What a restore wrote before its note is never a decision.
    writeFile(settings + ".restored", readFile(bak + "/sysinit.ovl"));
    // There is no note this time, so no message is expected either: the waiting settings file is
    // simply cleared away.
    settleInterruptedRestore(site);
    EXPECT_EQ(readFile(settings), own);
    EXPECT_FALSE(QFile::exists(settings + ".restored"));
}

TEST_P(DataSafety, TheStartFinishesARestoreThatThePreviousVersionStoppedOnceItsDataStood)
{
    backUpNow();
    const QString backedUp = before;
    changeData();
    const QString settings = site.settings().path(), data = site.folder().data();
    const QByteArray restored = readFile(bak + "/sysinit.ovl");
    // As the previous version left a restore killed once its data stood, its note with the token alone; on files the
    // rename that follows the data names the club's folder by another path, that of the desk that restored.
    writeFile(settings + ".restored", restored);
    writeFile(siteFolder() + "/kesta-restore", "a3c2\n");
    if (GetParam() == Engine::Sqlite) {
        // Closed so that the incoming files are laid beside data that nobody has open, and the
        // next opening finds them.
        site.closeDatabase();
        makeFolder(data + "/kesta-incoming");
        for (const Container* container : containers())
            copyFile(containerFile(bak, *container), containerFile(data + "/kesta-incoming", *container));
        // The first path is what to rename and the second its new name. Neither leads to this
        // test's folder, so the settings must be found by the site's own path.
        writeFile(data + "/kesta-incoming/kesta-then", "/mnt/club/sysinit.ovl.restored\n/mnt/club/sysinit.ovl\n");
    } else {
        // On a server no folder waits beside the data; the mark kept in the database matches the
        // note's token and tells that the data stand.
        rebuildContainers(db, {.source = bak, .mark = "a3c2"});
    }
    expectMessage("上次的資料還原已完成,資料及參數均已還原");
    settleInterruptedRestore(site);
    EXPECT_EQ(readFile(settings), restored);
    // QFileInfo::exists() answers for folders as well as files, which this list mixes.
    for (const QString& left :
         {settings + ".restored", siteFolder() + "/kesta-restore", data + "/kesta-then", data + "/kesta-incoming"})
        EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    if (GetParam() == Engine::Sqlite)
        EXPECT_EQ(contentsOf(db), backedUp);
}

TEST_P(DataSafety, TheStartFinishesARestoreStoppedAfterItsDataCommitWithTheStepsThatFollowIt)
{
    backUpNow();
    changeData();
    const QString settings = site.settings().path();
    const QByteArray restored = readFile(bak + "/sysinit.ovl");
    // As a restore killed between its data's commit and the step after it leaves them: without what keeps the copies
    // of the members' names on a server.
    rebuildContainers(db, {.source = bak, .mark = "a3c2"});
    if (GetParam() == Engine::Postgres) {
        // Makes the structure out of date on purpose. The check after it proves that there is
        // something for the start to mend.
        runSql(db, R"(DROP TRIGGER "ctm_copies" ON "kd"."ctm")");
        ASSERT_FALSE(isStructureCurrent(site));
    }
    writeFile(settings + ".restored", restored);
    // The second line sets this note apart from one with the token alone, as used in the test
    // above.
    writeFile(siteFolder() + "/kesta-restore", "a3c2\nrestoring\n");
    expectMessage("上次的資料還原已完成,資料及參數均已還原");
    settleInterruptedRestore(site);
    EXPECT_TRUE(isStructureCurrent(site)) << "no upgrade is offered";
    EXPECT_EQ(readFile(settings), restored);
    // Once the restore is settled its mark has to go too, or a later note with the same token
    // would match it.
    EXPECT_FALSE(holdsRebuildMark(db, "a3c2"));
    EXPECT_FALSE(QFile::exists(siteFolder() + "/kesta-restore"));
}

/// Changes the backup's file of the container by a statement, as another program might have written it.
void alterBackup(const QString& backup, const Container& container, const QString& statement)
{
    // For the folder bak this is scratch beside it. Working on a copy keeps whatever an open
    // database writes next to its file out of the backup.
    const QString scratch = backup + "/../scratch";
    makeFolder(scratch);
    copyFile(containerFile(backup, container), containerFile(scratch, container));
    {
        // Lives in its own block so that the file is closed before it is copied back. It opens one
        // container, so a statement can reach tables such as kd.ctm by that container's name
        // alone.
        Database file(Location{.folder = scratch}, {&container});
        runSql(file, statement);
    }
    copyFile(containerFile(scratch, container), containerFile(backup, container));
    QDir(scratch).removeRecursively();
}

TEST_P(DataSafety, ARestoreTakesOnlyABackupThatItCanRestoreWhole)
{
    backUpNow();
    const QString whole = siteFolder() + "/whole";
    makeFolder(whole);
    for (const QString& name : QDir(bak).entryList(QDir::Files))
        copyFile(bak + u'/' + name, whole + u'/' + name);
    changeData();
    // Builds the backup anew from the untouched copy, gives it a version and a change, and returns
    // the refusal's text or "restored". Cases therefore do not inherit damage from the ones before
    // them.
    const auto restoreFrom = [&](const QString& version, const Container& container, const QString& statement) {
        QDir(bak).removeRecursively();
        makeFolder(bak);
        for (const QString& name : QDir(whole).entryList(QDir::Files))
            copyFile(whole + u'/' + name, bak + u'/' + name);
        // "none" stands for a backup without a settings file, which cannot tell its version.
        if (version == "none") {
            QFile::remove(bak + "/sysinit.ovl");
        } else {
            Settings copy(bak + "/sysinit.ovl");
            // Loaded before the version is set, so that saving keeps the other settings.
            copy.load();
            copy.set(setting::dataVersion, version);
            copy.save();
        }
        if (!statement.isEmpty())
            alterBackup(bak, container, statement);
        const Verdict verdict = restore(site, {"bak", "data"});
        return verdict.refused() ? verdict.message() : QString("restored");
    };
    // A missing table is refused whether or not the version is known. A missing ticketsale is
    // refused from 06.00.0206 on but accepted for 06.00.0205 further down. A newer version, an
    // unknown column and an unknown table are refused as well.
    const struct {
        const char* version;
        const Container& container;
        const char* statement;
        const char* outcome;
    } cases[] = {
        {programVersion, kdContainer(), "DROP TABLE kd.ctm", "缺少 kd.ctm,"},
        {"none", kdContainer(), "DROP TABLE kd.ctm", "缺少 kd.ctm,"},
        {"06.00.0206", mqContainer(), "ALTER TABLE mq.paycharge DROP COLUMN ticketsale",
         "缺少 mq.paycharge.ticketsale,"},
        {"06.00.0299", kdContainer(), "", "較新版本 06.00.0299"},
        {programVersion, mqContainer(), "ALTER TABLE mq.paycharge ADD COLUMN later TEXT NOT NULL DEFAULT ''",
         "沒有的 mq.paycharge.later"},
        {programVersion, coContainer(), "CREATE TABLE co.later (a TEXT)", "沒有的 co.later"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.outcome);
        EXPECT_THAT(restoreFrom(each.version, each.container, each.statement).toStdString(),
                    testing::HasSubstr(each.outcome));
        EXPECT_EQ(contentsOf(db), before);
    }
    // The backup still holds the unknown table of the last case, yet the answer has to name the
    // journal, so that check comes first.
    writeFile(containerFile(bak, kdContainer()) + "-journal", "left by a write");
    const Verdict journal = restore(site, {"bak", "data"});
    EXPECT_THAT(
        journal.message().toStdString(),
        testing::HasSubstr("日誌檔 " +
                           QDir::toNativeSeparators(containerFile(bak, kdContainer()) + "-journal").toStdString()));
    EXPECT_EQ(contentsOf(db), before);

    // A backup of a version before the column, or one that does not say which, is restored, and the column then starts
    // empty.
    for (const char* version : {"06.00.0205", "none"}) {
        SCOPED_TRACE(version);
        // 06.00.0205 lies just before the first version that must have the column, so its absence
        // is no damage here.
        EXPECT_EQ(restoreFrom(version, mqContainer(), "ALTER TABLE mq.paycharge DROP COLUMN ticketsale"), "restored");
        EXPECT_TRUE(db.exists(from(ctm)));
        // M99999 was added after the backup, so its absence proves that the rows came from there.
        EXPECT_FALSE(db.exists(from(ctm).where(ctm.ctmno == "M99999")));
        EXPECT_EQ(db.count(from(paycharge)), 2);
        // The column dropped from the backup is back in the restored table, as the schema wants
        // it.
        EXPECT_THAT(structureDifferences(db, mqContainer()), testing::IsEmpty());
    }
}

TEST_P(DataSafety, NoMistypedFolderCostsDataOrABackup)
{
    backUpNow();
    const TestSite neighbour;
    // Source, target and a part of the expected refusal. Paths are judged by where they lead:
    // bak/../data is the data folder itself, and a neighbouring site's folders are refused like
    // our own.
    const std::pair<FolderPair, const char*> backups[] = {
        {{"data", " "}, "不可為空白"},
        {{"none", "bak"}, "來源目錄不存在"},
        {{"data", "none"}, "存放目錄不存在"},
        {{"data", "bak/../data"}, "不可存放"},
        {{"data", "."}, "不可存放"},
        {{"bak", "data"}, "不可存放"},
        {{"bak", "bak"}, "不可存放"},
        {{"rpt", "bak"}, "不是完整的備份"},
        {{"data", neighbour.site.folder().data()}, "不可存放"},
        {{"data", neighbour.siteFolder()}, "不可存放"},
    };
    for (const auto& [folders, refusal] : backups)
        EXPECT_TRUE(backUp(site, folders).message().contains(refusal)) << qPrintable(folders.target);
    for (const FolderPair& folders : {FolderPair{"data", "bak"},
                                      {"data", "data"},
                                      {"bak", "bak"},
                                      {"bak", "."},
                                      {"bak", neighbour.site.folder().data()}})
        EXPECT_TRUE(restore(site, folders).refused()) << qPrintable(folders.target);
    // A target other than the live data is allowed: the files land in the archives folder, and the
    // site's own data stay as they are.
    ASSERT_FALSE(restore(site, {"bak", "upd"}).refused());
    EXPECT_EQ(contentsOf(containerFilesIn(site.folder().archives(), containers())), before);
    EXPECT_EQ(contentsOf(db), before);

    // The data are lost, and the backup bar lies right above the restore bar.
    rebuildContainers(db, {});
    open("pbackup");
    // The tables are empty now, so a backup would replace the good copy with nothing. After a No,
    // and after the upgrade that follows, the backup must still hold the old rows.
    confirm().answer("確定要覆蓋該備份", Answer::No).press("quitbtn");
    open("autondx").press("結構更新").acknowledge("資料結構更新完成");
    EXPECT_EQ(contentsOf(containerFilesIn(bak, containers())), before);
}

TEST_P(DataSafety, ABackupARestoreOrAnUpgradeKilledHalfWayLeavesTheDataAndTheBackup)
{
    backUpNow();
    const QString backedUp = before;
    changeData();
    enum class Work { BackUp, Restore, Upgrade };
    for (const Work work : {Work::BackUp, Work::Restore, Work::Upgrade}) {
        // Closed before the child starts, so that this process has no connection open while the
        // other one works and is killed.
        db.close();
        ChildProcess child([&](const ChildProcess::Say& say) {
            Workstation desk(siteFolder());
            // An upgrade that keeps data is stopped in the same stage as a restore, while rows are
            // being put back.
            const char* stage = work == Work::BackUp ? "備份中" : "回覆中";
            const auto stopHalfWay = [&](qint64 done, qint64 total) {
                // With a total of 100 this first holds at 51. The status is checked too, since the
                // work may report progress in other stages first.
                if (done * 2 > total && desk.prompter.statuses.last().contains(stage)) {
                    say("half-way");
                    ::pause();
                }
            };
            desk.prompter.onProgress = stopHalfWay;
            const Verdict verdict = work == Work::BackUp ? backUp(desk.site, {"data", "bak"})
                                    : work == Work::Restore
                                        ? restore(desk.site, {"bak", "data"})
                                        : updateStructure(desk.site, {.keepsData = true}, Progress(stopHalfWay));
            // Sent if the work ends without having been stopped; hear() below then fails with the
            // reason at hand.
            say(verdict.message().toStdString());
        });
        ASSERT_EQ(child.hear(), "half-way");
        child.kill();
        reopenAfterKill(db);
        // `before` is not renewed between the passes, since a killed run must leave the data as
        // they were.
        EXPECT_EQ(contentsOf(db), before);
        if (work == Work::BackUp)
            EXPECT_EQ(contentsOf(containerFilesIn(bak, containers())), backedUp);
    }
}

TEST_P(DataSafety, WhatARestoreKilledAtAnyMomentLeftIsGoneWithTheNextRestore)
{
    backUpNow();
    const QString backedUp = before;
    const auto unfinished = [&] {
        QStringList found;
        // Looks into the dated folders for kesta-aside-* entries, hidden ones included, which an
        // unfinished restore may leave there.
        for (const QFileInfo& dated : QDir(bak).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            found << QDir(dated.filePath()).entryList({"kesta-aside-*"}, QDir::AllEntries | QDir::Hidden);
        return found;
    };
    // The fixed seed gives the same stopping points in each run, so a failure can be repeated.
    QRandomGenerator random(11);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The restore that ends a round takes M99999 away again, so the next round can add the
        // same key.
        changeData();
        const int percent = random.bounded(1, 100);
        db.close();
        {
            ChildProcess child([&](const ChildProcess::Say& say) {
                Workstation desk(siteFolder());
                desk.prompter.onProgress = [&](qint64 done, qint64 total) {
                    // For 40 percent of 200 this stops at 80. The stage does not matter here,
                    // unlike in the test above.
                    if (done * 100 >= total * percent) {
                        say("stopped");
                        ::pause();
                    }
                };
                say(restore(desk.site, {"bak", "data"}).message().toStdString());
            });
            ASSERT_EQ(child.hear(), "stopped");
            child.kill();
        }
        reopenAfterKill(db);
        ASSERT_FALSE(restore(site, {"bak", "data"}).refused());
        EXPECT_THAT(unfinished(), testing::IsEmpty());
        EXPECT_EQ(contentsOf(db), backedUp);
    }
}

TEST_P(DataSafety, NoClearPasswordOutlivesAnUpgradeOrARestore)
{
    const QString id = db.lookUp(usermark.logno, Condition());
    addRow(useritem, {{useritem.logno, id}, {useritem.funno, "01-01"}, {useritem.usright, "1111111111"}});
    for (const bool restoring : {false, true}) {
        SCOPED_TRACE(restoring);
        Transaction clear(db);
        // Set again in both passes, because the upgrade of the first pass has turned the passwords
        // into hashes.
        clear.update(usermark, {{usermark.logid, "pw"}}, Condition());
        clear.update(useritem, {{useritem.logid, "pw"}}, Condition());
        clear.commit();
        // The backup is taken while the passwords are clear, so a restore from it has to hash them
        // as it brings them in.
        backUpNow();
        const Verdict done = restoring ? restore(site, {"bak", "data"}) : updateStructure(site, {.keepsData = true});
        ASSERT_FALSE(done.refused()) << qPrintable(done.message());
        for (const Row& user : db.rows(from(usermark)))
            EXPECT_TRUE(passwordMatches(user[usermark.logid], "pw")) << qPrintable(user[usermark.logid]);
        EXPECT_FALSE(db.exists(from(useritem).where(!isEmpty(useritem.logid))));
        // The user still logs in with the old password, so the hash was made from it and not from
        // something else.
        EXPECT_FALSE(logIn(site, id, "pw").refused());
    }
}

TEST_P(DataSafety, TheUpgradeAtStartKeepsEveryRowAndOffersNothingElse)
{
    // Data of an earlier version: without the roll-call lines' index of their registration, and with a column since
    // dropped.
    runSql(db, "DROP INDEX co.ccitem_by_registration");
    EXPECT_THAT(structureDifferences(db, coContainer()), testing::ElementsAre("缺少索引 ccitem_by_registration"));
    EXPECT_FALSE(isStructureCurrent(site)) << "the start offers the upgrade";
    // Added after the checks above, so that their list holds the index alone.
    runSql(db, "ALTER TABLE kd.ctm ADD COLUMN retired integer");
    {
        // Keeps the data in use for this block; the upgrade has to be refused and the screen's
        // result must stay false.
        const auto other = otherWorkstation();
        clerk.open("autondx").press("結構更新").acknowledge("資料庫:MQ使用中");
        EXPECT_FALSE(clerk.result());
    }
    clerk.open("autondx");
    EXPECT_FALSE(clerk.isShown("執行維護"));
    EXPECT_FALSE(clerk.isUsable("暫存目錄"));
    clerk.press("結構更新").acknowledge("資料結構更新完成");
    EXPECT_TRUE(clerk.result());
    EXPECT_TRUE(isStructureCurrent(site));
    EXPECT_EQ(contentsOf(db), before);
    EXPECT_EQ(datedCopy(), before);
    // No backup was made in this test, so the upgrade itself has written one here besides the
    // dated copy.
    EXPECT_EQ(contentsOf(containerFilesIn(bak, containers())), before);
}

TEST_P(DataSafety, AnUpgradeNumbersLoosePhrasesAfterTheSharedOnes)
{
    // The group's own count may lag behind its phrases or run ahead of them.
    for (const auto& [count, numbered, highest] : {std::tuple(0, "舊4乙5甲6", 6), {7, "舊4乙8甲9", 9}}) {
        {
            Transaction tx(db);
            tx.remove(phrase, {});
            tx.remove(phmst, {});
            tx.commit();
        }
        // With a count of 0 the shared group has no row at all, and the upgrade has to create it.
        if (count > 0)
            addRow(phmst, {{phmst.phmstno, "共用片語"}, {phmst.imaxno, count}});
        // Loose phrases are numbered after the higher of the group's count and its highest number:
        // 舊 at 4 without a count gives 5 and 6, a count of 7 gives 8 and 9. The number 9 that 乙
        // brings along is not kept.
        addRow(phrase, {{phrase.phrasename, "乙"}, {phrase.pkno, 9}});
        addRow(phrase, {{phrase.phrasename, "舊"}, {phrase.phmstno, "共用片語"}, {phrase.pkno, 4}});
        addRow(phrase, {{phrase.phrasename, "甲"}});
        open("autondx").type("暫存目錄", "bak\\").press("結構更新").acknowledge("資料結構更新完成");
        QString shared;
        for (const Row& row : db.rows(from(phrase).where(phrase.phmstno == "共用片語")))
            shared += row[phrase.phrasename] + row[phrase.pkno].toString();
        EXPECT_EQ(shared, numbered);
        EXPECT_EQ(db.lookUp(phmst.imaxno, phmst.phmstno == "共用片語"), highest);
    }
}

TEST_P(DataSafety, WhatDiscardsDataAsksFirstKeepsACopyAndLocksNobodyOut)
{
    open("autondx").type("暫存目錄", "BAK").press("結構更新").acknowledge("沒有資料庫");
    clerk.type("暫存目錄", " ").press("結構更新").acknowledge("不可為空白");
    clerk.type("暫存目錄", "SMP").press("結構更新").acknowledge("沒有資料庫").press("quitbtn");
    {
        const auto other = otherWorkstation();
        open("autondx").type("暫存目錄", "ZAP").press("執行維護").answer("清除所有", Answer::Yes).acknowledge("使用中");
    }
    EXPECT_EQ(contentsOf(db), before);
    // Both words empty the tables, though by different buttons, so both have to ask, set a copy
    // aside and be reversible.
    for (const auto& [text, button] : {std::pair("ZAP", "執行維護"), {"NEW", "結構更新"}}) {
        // The emptied tables hold no user. With the login still required nobody could get in, so
        // the work has to switch this setting off.
        site.settings().set(setting::loginRequired, true);
        site.settings().save();
        open("autondx").type("暫存目錄", text).press(button).answer("清除所有", Answer::No);
        EXPECT_EQ(contentsOf(db), before);
        clerk.press(button).answer("清除所有", Answer::Yes).acknowledge("完成");
        EXPECT_EQ(contentsOf(db), "");
        EXPECT_FALSE(Workstation(siteFolder()).site.settings()[setting::loginRequired]);

        // Brings the data back from the copy that the first pass set aside, which also shows that
        // such a copy serves as a backup.
        open("autondx").type("暫存目錄", "..\\bak\\20260316_103000").press("結構更新");
        clerk.answer("取代目前所有的資料", Answer::Yes).acknowledge("資料結構更新完成");
        EXPECT_EQ(contentsOf(db), before);
    }
    // The first copy holds what ZAP discarded, the second the empty tables that the return
    // replaced, and this third one what NEW discarded.
    EXPECT_EQ(datedCopy("_3"), before);

    // A backup in which nobody could log in.
    Transaction tx(db);
    tx.remove(usermark, {});
    tx.commit();
    site.settings().set(setting::loginRequired, true);
    site.settings().save();
    backUpNow();
    ASSERT_FALSE(restore(site, {"bak", "data"}).refused());
    EXPECT_FALSE(Workstation(siteFolder()).site.settings()[setting::loginRequired]);
}

TEST_P(DataSafety, TheMaintenanceBoxRunsTypedStatements)
{
    const auto maintain = [&](const QString& text) -> Clerk& { return clerk.type("暫存目錄", text).press("執行維護"); };
    // With nothing typed the button rebuilds indexes and must leave the rows alone.
    open("autondx").press("執行維護").acknowledge("資料索引完成");
    EXPECT_EQ(contentsOf(db), before);
    open("autondx");
    maintain("@select ctmno from ctm where ctmno = 'A'").acknowledge("A\n共 1 筆");
    // A counts 1 and the wide characters 2 each: A and four of them make 9, a fifth would make 11,
    // so the text ends after 中.
    maintain("@select cut_to_width('A台北市中正區', 10) from ctm where ctmno = 'A'").acknowledge("A台北市中\n共 1 筆");
    maintain("@delete from nowhere").acknowledge("不存在");
    maintain("@delete from charge").acknowledge("異動 2 筆");
    // The two deleted rows of charge are still in this copy, so it was taken before the statement
    // changed anything.
    EXPECT_EQ(datedCopy(), before);
    maintain("@Quit").acknowledge("結束資料維護");
    maintain("#ctm@delete from ctm").acknowledge("指令未執行");
    // The word before the first @ counts in capitals, while #ctm above ran nothing. A second @, as
    // in a@b, belongs to the statement.
    maintain("#CTM@update ctm set ctmname = 'a@b'").acknowledge("資料索引完成");
    EXPECT_EQ(db.count(from(ctm).where(ctm.ctmname == "a@b")), 2);
}

TEST_P(DataSafety, LinkingTestsTheSiblingsDataAndKeepsOurOwn)
{
    TestSite sibling;
    sibling.addRow(ctm, {{ctm.ctmno, "S1"}});
    const QString ownFile = containerFile(site.folder().data(), kdContainer());
    // Changes the settings in memory and presses the button; they are saved further down, once the
    // link stands.
    const auto linkTo = [&](const QString& folder) -> Clerk& {
        site.settings().set(setting::stockLinked, true);
        site.settings().set(setting::stockFolder, folder);
        return clerk.press("連結");
    };
    open("delst");
    if (GetParam() == Engine::Postgres) {
        // On a server the link is refused by name, and the rest of the test, which works on files,
        // does not apply.
        linkTo("upd").acknowledge("PostgreSQL");
        return;
    }
    // Neither an empty folder name nor our own data folder can be the sibling's.
    linkTo("").acknowledge("指定資料庫 KD");
    linkTo("data").acknowledge("指定資料庫 KD");
    linkTo("upd").acknowledge("沒有資料庫 KD");
    const QString siblingFile = containerFile(site.folder().archives(), kdContainer());
    runSql(sibling.db, "ALTER TABLE kd.ctm DROP COLUMN debtday");
    QFile::copy(containerFile(sibling.site.folder().data(), kdContainer()), siblingFile);
    linkTo("upd").acknowledge("結構不符");
    ASSERT_TRUE(QFile::exists(ownFile));
    runSql(sibling.db, "ALTER TABLE kd.ctm ADD COLUMN debtday integer");
    // QFile::copy does not replace an existing file, so the one with the wrong structure has to go
    // first.
    QFile::remove(siblingFile);
    QFile::copy(containerFile(sibling.site.folder().data(), kdContainer()), siblingFile);
    makeFolder(siteFolder() + "/before");
    ASSERT_FALSE(backUp(site, {"data", "before"}).refused());
    linkTo("upd").acknowledge("資料連結完成");
    EXPECT_FALSE(QFile::exists(ownFile));
    // Our own file has left the data folder, but its two rows were set aside in the dated copy
    // first.
    EXPECT_EQ(containerFilesIn(bak + "/20260316_103000", containers()).count(from(ctm)), 2);

    // From now on the sibling's database is neither backed up, restored nor emptied, and a backup from before the link
    // does not undo it.
    site.settings().save();
    ASSERT_FALSE(restore(site, {"before", "data"}).refused());
    EXPECT_TRUE(Workstation(siteFolder()).site.settings()[setting::stockLinked]);
    backUpNow();
    addRow(ctm, {{ctm.ctmno, "S2"}});
    ASSERT_FALSE(restore(site, {"bak", "data"}).refused());
    ASSERT_FALSE(maintainData(site, {.emptiesTables = true}).refused());
    ASSERT_FALSE(updateStructure(site, {}).refused());
    // These are the sibling's S1 and S2. Had the restore, the emptying or the rebuild reached the
    // linked database, one of them would be missing.
    EXPECT_EQ(db.count(from(ctm)), 2);
    EXPECT_FALSE(QFile::exists(ownFile) || QFile::exists(containerFile(bak, kdContainer())));
}

TEST(DamagedData, AreNeverBackedUpAndCanBeRestoredThoughTheyDoNotOpen)
{
    TestSite desk;
    Site& site = desk.site;
    fillEveryTable(site.db());
    const QString before = contentsOf(site.db());
    ASSERT_FALSE(backUp(site, {"data", "bak"}).refused());
    const QString file = containerFile(site.folder().data(), mqContainer());
    const QByteArray sound = readFile(file);

    site.closeDatabase();
    // Replaces the last 8192 bytes and keeps the length. The start of the file stays intact, so
    // the damage shows while the content is read.
    writeFile(file, sound.chopped(8192) + QByteArray(8192, 'x'));
    EXPECT_THROW(std::ignore = backUp(site, {"data", "bak"}), Error);
    EXPECT_THROW(std::ignore = updateStructure(site, {.keepsData = true}), Error);

    site.closeDatabase();
    // An SQLite file begins with a header of 100 bytes; with that overwritten it is no longer
    // recognised as a database.
    const QByteArray headless = QByteArray(100, 'x') + sound.mid(100);
    writeFile(file, headless);
    writeFile(site.folder().data() + "/kesta.sqlite", headless);
    EXPECT_THAT(filesInNeedOfRestore(site), testing::Contains(file));
    Clerk clerk(desk, {addMaintenanceScreens});
    clerk.open("preduce").press("okbtn").answer(othersHaveLeft, Answer::Yes).acknowledge("資料庫還原成功");
    EXPECT_EQ(contentsOf(site.db()), before);
    // The damaged file is set aside byte for byte, so whatever could still be read from it is not
    // lost by the restore.
    EXPECT_EQ(readFile(containerFile(site.folder().backups() + "/20260316_103000", mqContainer())), headless);
}

TEST(DatedFolders, TakenAtOnceInTheSameSecondAreTwo)
{
    TestSite desk;
    const Site& site = desk.site;
    // Two takers at once, again and again in the one second that the clock stands at: each finds the same name free.
    std::set<QString> taken;
    for (int round = 0; round < 40; ++round) {
        // Holds both threads until the second one arrives, so that they look for a free name at
        // nearly the same moment.
        std::latch start(2);
        QString folders[2];
        std::thread others([&] {
            start.arrive_and_wait();
            folders[1] = makeDatedFolder(site);
        });
        start.arrive_and_wait();
        folders[0] = makeDatedFolder(site);
        // Has to come before folders[1] is read, and before the ASSERT, which could leave the test
        // while the thread is still joinable.
        others.join();
        ASSERT_NE(folders[0], folders[1]) << round;
        for (const QString& folder : folders) {
            EXPECT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);
            // The insert fails for a name given out in an earlier round. After 40 rounds the set
            // holds 80 different folders.
            EXPECT_TRUE(taken.insert(folder).second) << qPrintable(folder);
        }
    }
    // A name found free and taken since, as a move notes it first: the next is made, and told before it is.
    const QString found = freeDatedFolder(site);
    makeFolder(found);
    QStringList told;
    const auto made = takeDatedFolder(site, found, [&](const QString& other) { told << other; });
    ASSERT_TRUE(made.has_value());
    // The callback heard a single name, the one finally made; the name already taken is not told
    // again.
    EXPECT_EQ(told, QStringList{*made});
    EXPECT_NE(*made, found);
    EXPECT_TRUE(QFileInfo(*made).isDir());
}

} // namespace
} // namespace kesta
