#include "admin/rules/backup.h"
#include "app/running_program.h"
#include "fees/invoices/rules/purchase.h"
#include "framework/library/first_start.h"
#include "framework/library/numbering.h"
#include "framework/printing/site_reports.h"
#include "platform/core/file_lock.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/maintenance.h"
#include "platform/db/structure.h"
#include "platform/db/typed_sql.h"
#include "schema/schema.h"
#include "support/faults/file_call_faults.h"
#include "support/money/rewrite_checks.h"

#include <QDirIterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {

namespace {

/// What a name in the club's folder may stand for in place of a plain file of its own.
enum class Standing { Link, Pipe, SecondName };
constexpr Standing standings[] = {Standing::Link, Standing::Pipe, Standing::SecondName};

QString nameOf(Standing standing)
{
    return standing == Standing::Link ? "link" : standing == Standing::Pipe ? "pipe" : "second name";
}

/// Makes the path a link to the file, a pipe, or a second name of the file.
bool standIn(Standing standing, const QString& path, const QString& file)
{
    const QByteArray name = QFile::encodeName(path), target = QFile::encodeName(file);
    return (standing == Standing::Link   ? ::symlink(target.constData(), name.constData())
            : standing == Standing::Pipe ? ::mkfifo(name.constData(), 0600)
                                         : ::link(target.constData(), name.constData())) == 0;
}

} // namespace

class FirstStart : public EngineTest {
protected:
    TestLocation place{GetParam()};
    CommandLine line{.database = place.location().url};
    QString folder = place.folder() + "/新的 會館";
};
KESTA_ON_BOTH_ENGINES(FirstStart);

TEST_P(FirstStart, MakesASiteThatTheNextStartFindsAgain)
{
    {
        RunningProgram first(folder);
        ASSERT_TRUE(first.start(line));
        EXPECT_TRUE(isStructureCurrent(first.site));
        EXPECT_FALSE(first.entry({"精靈模組2", "課程精靈模組"}).isEnabled());
        Transaction tx(first.site.db());
        tx.insert(Row(ctm));
        tx.commit();
    }
    for (const char* made : {"sysinit.ovl", "bak", "jpg", "prg/stdrptexport.js", "rpt", "upd", "temp"})
        EXPECT_TRUE(QFile::exists(folder + "/" + made)) << made;
    EXPECT_FALSE(deliveredLayouts().empty());
    EXPECT_EQ(QDir(folder + "/rpt").entryList({"*.yaml"}).size(), deliveredLayouts().size());

    RunningProgram next(folder);
    ASSERT_TRUE(next.start());
    EXPECT_EQ(next.site.db().count(from(ctm)), 1);
    EXPECT_EQ(next.site.db().lookUp(busitype.busitypena, busitype.busitypeno == "1"), "按期申報");
    EXPECT_EQ(next.site.session().user, "單機作業");

    const Settings& made = next.site.settings();
    EXPECT_EQ(made[setting::programId].mid(2), programFamily);
    EXPECT_EQ(made[setting::dataVersion], programVersion);
    EXPECT_GT(QColor(made[setting::formColour]).lightness(), 230);
    // A prefix shares its place with the single account, which a '0' there would switch on.
    EXPECT_EQ(made[setting::checkOutNumbers.prefix], "O");
    EXPECT_FALSE(made[setting::singleAccount] || made[setting::loginRequired]);
    EXPECT_EQ(made[setting::homeCurrency], "");
    EXPECT_EQ(made[setting::photoFolder], "jpg\\");
    EXPECT_EQ(made.stored(setting::labelNameWidth), "20");
}

TEST_P(FirstStart, SettingsThatAreALinkAPipeOrASecondNameAreRefusedUntilTheyAreGone)
{
    ASSERT_TRUE(RunningProgram(folder).start(line));
    const QString settings = folder + "/sysinit.ovl", outside = folder + "-settings";
    for (const Standing standing : standings) {
        SCOPED_TRACE(nameOf(standing).toStdString());
        ASSERT_TRUE(QFile::rename(settings, outside));
        const QByteArray before = readFile(outside);
        ASSERT_TRUE(standIn(standing, settings, outside));
        QString failure;
        try {
            // The settings are read as the program's site is made.
            RunningProgram(folder).start();
        } catch (const Error& error) {
            failure = error.message();
        }
        EXPECT_THAT(failure.toStdString(),
                    testing::HasSubstr(("連結或特殊檔案 " + QDir::toNativeSeparators(settings)).toStdString()));
        EXPECT_EQ(readFile(outside), before);
        ASSERT_TRUE(QFile::remove(settings));
        ASSERT_TRUE(QFile::rename(outside, settings));
        RunningProgram next(folder);
        ASSERT_TRUE(next.start());
        EXPECT_EQ(next.site.location().url, place.location().url);
    }
}

TEST_P(FirstStart, OffersTheUpgradeForOlderDataWithoutSettings)
{
    {
        RunningProgram first(folder);
        ASSERT_TRUE(first.start(line));
        runSql(first.site.db(), "ALTER TABLE mq.usermark DROP COLUMN tel");
        QFile::remove(first.site.folder().settingsFile());
    }
    RunningProgram next(folder);
    next.prompter.expectMessage("請確認已先作備份", Answer::No);
    next.prompter.expectMessage("請重新確認後再執行本系統");
    EXPECT_FALSE(next.start(line));
}

namespace {

/// The database address that the folder's settings file holds, as the next start reads it.
QString savedUrlOf(const QString& folder)
{
    Settings saved(WorkingFolder::settingsFileIn(folder));
    saved.load();
    return saved[setting::databaseUrl];
}

/// What ends a start that was to move the folder to that address with a failure, for the program's exit status; "" if
/// nothing does.
QString failureOfMove(RunningProgram& moving, const QString& url)
{
    try {
        moving.start({.database = url});
        return {};
    } catch (const Error& failure) {
        return failure.message();
    }
}

} // namespace

/// A site that moves between its folder's files and servers, carrying its data over by a backup and a restore.
class Moves : public EngineTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(backup);
        RunningProgram first(folder);
        ASSERT_TRUE(first.start({.database = places.front()}));
        Transaction tx(first.site.db());
        Row member(ctm);
        member[ctm.ctmno] = "M00001";
        tx.insert(member);
        tx.commit();
        ASSERT_FALSE(backUp(first.site, {"data", backup}).refused());
    }

    bool holdsFiles(const QString& at) const { return holdsContainerFiles(at, containers()); }
    static qint64 members(const Reader& db) { return db.count(from(ctm)); }
    QString savedUrl() const { return savedUrlOf(folder); }

    TestLocation place{GetParam()};
    TestLocation server{Engine::Postgres};
    QString folder = place.folder() + "/會館";
    QString backup = place.folder() + "/備份";
    /// Files to a server and back; or a server to files, to another server and back to files.
    QStringList places = GetParam() == Engine::Sqlite
                             ? QStringList{"", server.location().url, ""}
                             : QStringList{place.location().url, "", server.location().url, ""};
};
KESTA_ON_BOTH_ENGINES(Moves);

TEST_P(Moves, EveryMoveAsksBeforeItOpensAnythingAndLeavesNoFilesToBeOpenedLater)
{
    for (qsizetype move = 1; move < places.size(); ++move) {
        const QString& to = places[move];
        const bool leavesFiles = places[move - 1].isEmpty();
        {
            RunningProgram declined(folder);
            declined.addScreen("fmenu", Placement::Backdrop);
            declined.prompter.expectMessage("找不到資料庫", Answer::No);
            EXPECT_FALSE(declined.start({.database = to}));
            EXPECT_TRUE(declined.opened.isEmpty());
            EXPECT_EQ(savedUrl(), places[move - 1]) << move;
            EXPECT_EQ(holdsFiles(declined.site.folder().data()), leavesFiles) << move;
        }
        const QString kept = QDir(folder + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u',');
        RunningProgram moved(folder);
        moved.prompter.expectMessage("找不到資料庫", Answer::Yes);
        if (leavesFiles)
            moved.prompter.expectMessage("原資料目錄中的資料檔已移至");
        ASSERT_TRUE(moved.start({.database = to}));
        EXPECT_EQ(members(moved.site.db()), 0) << move;
        ASSERT_FALSE(restore(moved.site, {backup, "data"}).refused());
        EXPECT_EQ(members(moved.site.db()), 1) << move;
        EXPECT_EQ(holdsFiles(moved.site.folder().data()), to.isEmpty()) << move;
        if (!leavesFiles)
            continue;
        // The files of the day of the move wait in a dated folder, whole, for a restore.
        QStringList folders = QDir(folder + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& before : kept.split(u',', Qt::SkipEmptyParts))
            folders.removeOne(before);
        ASSERT_EQ(folders.size(), 2) << "the files put aside, and the restore's own safety copy";
        EXPECT_EQ(members(containerFilesIn(folder + "/bak/" + folders.front(), containers())), 1);
        EXPECT_TRUE(QFile::exists(folder + "/bak/" + folders.front() + "/sysinit.ovl"));
    }
}

TEST_P(Moves, PaidSlipsKeepTheirLinesIdentitiesAndRecordsOnEveryMoveAndArePaidBackToNothingAtTheEnd)
{
    QString carried = place.folder() + "/帳0";
    QStringList ledger;
    {
        RunningProgram first(folder);
        ASSERT_TRUE(first.start({.database = places.front()}));
        raiseChargeSlip(first.site, "C00001", "M00001", {{"A", 500}, {"B", 300}});
        raiseChargeSlip(first.site, "C00002", "M00001", {{"A", 200}});
        payOpenLines(first.site, "P00001", "M00001", 600);
        payOpenLines(first.site, "P00002", "M00001", 400);
        ledger = ledgerIdentities(first.site.db());
        QDir().mkpath(carried);
        ASSERT_FALSE(backUp(first.site, {"data", carried}).refused());
    }
    for (qsizetype move = 1; move < places.size(); ++move) {
        SCOPED_TRACE(move);
        RunningProgram moved(folder);
        moved.prompter.expectMessage("找不到資料庫", Answer::Yes);
        if (places[move - 1].isEmpty())
            moved.prompter.expectMessage("原資料目錄中的資料檔已移至");
        ASSERT_TRUE(moved.start({.database = places[move]}));
        ASSERT_FALSE(restore(moved.site, {carried, "data"}).refused());
        EXPECT_EQ(ledgerIdentities(moved.site.db()), ledger);
        if (move + 1 < places.size()) {
            carried = place.folder() + "/帳" + QString::number(move);
            QDir().mkpath(carried);
            ASSERT_FALSE(backUp(moved.site, {"data", carried}).refused());
        } else {
            EXPECT_THAT(everyPaymentEditedAndDeletedFaults(moved.site), testing::IsEmpty());
        }
    }
}

TEST(MovesFromFiles, TakeNoFileFromUnderAnotherWorkstation)
{
    const TestLocation files(Engine::Sqlite);
    const TestLocation server(Engine::Postgres);
    const QString folder = files.folder() + "/會館";
    ASSERT_TRUE(RunningProgram(folder).start());
    Workstation other(folder);
    other.site.db();
    RunningProgram moving(folder);
    EXPECT_TRUE(failureOfMove(moving, server.location().url).contains("使用中"));
    EXPECT_TRUE(QFile::exists(moving.site.folder().data() + "/mq.sqlite"));
    EXPECT_EQ(savedUrlOf(folder), "");
}

/// A club's folder whose data are files, with a member of its own, and a server to move it to.
struct ClubOnFiles {
    /// Without a member, the files are those of a new workstation.
    explicit ClubOnFiles(bool withMember = true)
    {
        RunningProgram first(folder);
        EXPECT_TRUE(first.start());
        if (withMember)
            addMember(first.site.db(), "M00001");
    }

    static void addMember(Database& db, const QString& code)
    {
        Transaction tx(db);
        Row member(ctm);
        member[ctm.ctmno] = code;
        tx.insert(member);
        tx.commit();
    }
    QString savedUrl() const { return savedUrlOf(folder); }
    bool holdsFiles() const { return holdsContainerFiles(folder + "/data", containers()); }
    QStringList keptFolders() const { return QDir(folder + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    /// A plain start, as the next one on the folder: it opens the files and their member.
    void expectTheFilesOpen() const
    {
        RunningProgram next(folder);
        ASSERT_TRUE(next.start());
        EXPECT_EQ(next.site.location().url, "");
        EXPECT_EQ(next.site.db().lookUp(ctm.ctmno, ctm.ctmno != ""), "M00001");
    }

    const TestLocation files{Engine::Sqlite};
    const TestLocation server{Engine::Postgres};
    const QString folder = files.folder() + "/會館";
    const QString url = server.location().url;
};

TEST(MovesFromFiles, OntoAServerThatAStoppedMoveLeftHalfBuiltBuildItWholeBeforeTheFilesGo)
{
    const ClubOnFiles club;
    {
        // As a move killed while it built the server's tables leaves it: some containers, one of them without a table.
        Database server({.url = club.url}, containers());
        createContainer(server, mqContainer());
        createContainer(server, kdContainer());
        runSql(server, "DROP TABLE kd.ctm");
    }
    club.expectTheFilesOpen();
    RunningProgram moving(club.folder);
    // No question of an upgrade once the files are gone.
    moving.prompter.expectMessage("原資料目錄中的資料檔已移至");
    ASSERT_TRUE(moving.start({.database = club.url}));
    for (const Container* container : containers())
        EXPECT_THAT(structureDifferences(moving.site.db(), *container), testing::IsEmpty())
            << qPrintable(container->name);
    EXPECT_EQ(club.savedUrl(), club.url);
    EXPECT_FALSE(club.holdsFiles());
}

TEST(MovesFromFiles, OntoAClubAwaitingItsUpgradeAskFirstAndNoLeavesTheFiles)
{
    const ClubOnFiles club;
    {
        RunningProgram joined(club.files.folder() + "/分館");
        ASSERT_TRUE(joined.start({.database = club.url}));
        ClubOnFiles::addMember(joined.site.db(), "M09999");
        runSql(joined.site.db(), "ALTER TABLE mq.paycharge DROP COLUMN ticketsale");
    }
    RunningProgram moving(club.folder);
    moving.prompter.expectMessage("此資料夾已有自己的資料", Answer::Yes);
    moving.prompter.expectMessage("請確認已先作備份", Answer::No);
    moving.prompter.expectMessage("請重新確認後再執行本系統");
    EXPECT_FALSE(moving.start({.database = club.url}));
    EXPECT_EQ(club.savedUrl(), "");
    EXPECT_TRUE(club.holdsFiles());
    EXPECT_TRUE(club.keptFolders().isEmpty());
    club.expectTheFilesOpen();
}

TEST(MovesFromFiles, ThatCannotBePutAsideSwitchNothingFailAndGoOnceBakIsMended)
{
    const QDateTime moment(QDate(2026, 12, 30), QTime(19, 50, 29));
    for (const bool bakIsAFile : {false, true}) {
        SCOPED_TRACE(bakIsAFile);
        ClubOnFiles club;
        const QString bak = club.folder + "/bak";
        const QString aside = bak + "/20261230_195029";
        // Either a file where `bak` is to be, or a name that is taken, but by nothing that the files could go into, as
        // a folder that cannot be written is to anybody, the administrator too.
        const QString blocking = bakIsAFile ? bak : aside;
        if (bakIsAFile) {
            ASSERT_TRUE(QDir(bak).removeRecursively());
            writeFile(bak, {});
        } else {
            ASSERT_TRUE(QFile::link(club.folder + "/nowhere/at/all", aside));
        }
        {
            RunningProgram moving(club.folder);
            moving.site.clock().stopAt(moment);
            EXPECT_EQ(failureOfMove(moving, club.url),
                      "無法將資料檔移至 " + aside + "(" +
                          (bakIsAFile ? "無法建立資料夾 " + bak + "：已有同名的檔案" : QString("路徑有誤或沒有權限")) +
                          "),資料仍存於原資料目錄,未改用 " + club.url + "。" +
                          (bakIsAFile ? QString("請先移走或更名該檔案") : "請確認 " + bak + " 可以寫入且磁碟尚有空間") +
                          ",再試一次");
        }
        EXPECT_EQ(club.savedUrl(), "");
        EXPECT_TRUE(club.holdsFiles());
        EXPECT_FALSE(containerExists(Database(club.server.location(), containers()), mqContainer()));

        QFile::remove(blocking);
        EXPECT_TRUE(club.keptFolders().isEmpty());
        club.expectTheFilesOpen();
        RunningProgram moved(club.folder);
        moved.site.clock().stopAt(moment);
        moved.prompter.expectMessage("找不到資料庫", Answer::Yes);
        moved.prompter.expectMessage("原資料目錄中的資料檔已移至 " + aside);
        ASSERT_TRUE(moved.start({.database = club.url}));
        EXPECT_EQ(club.savedUrl(), club.url);
        EXPECT_FALSE(club.holdsFiles());
        EXPECT_EQ(containerFilesIn(aside, containers()).count(from(ctm)), 1);
        EXPECT_TRUE(QFile::exists(aside + "/sysinit.ovl"));
    }
}

TEST(MovesFromFiles, ThatStopHalfWayBringTheFilesBackAndLeaveAnEmptySiteToMoveOnto)
{
    ClubOnFiles club;
    const QDateTime moment(QDate(2026, 3, 16), QTime(10, 30));
    const QString aside = club.folder + "/bak/20260316_103000";
    {
        RunningProgram moving(club.folder);
        moving.site.clock().stopAt(moment);
        // While the question waits, something takes the name of the last of the files in the folder made for them.
        moving.prompter.onOtherMessage = [&](const Message& message) {
            EXPECT_TRUE(message.text.contains("找不到資料庫"));
            EXPECT_TRUE(QDir().mkpath(aside + "/co.sqlite/佔用"));
            return Answer::Yes;
        };
        const QString failure = failureOfMove(moving, club.url);
        EXPECT_TRUE(failure.startsWith("無法將資料檔移至 " + aside + "(無法更換檔案")) << qPrintable(failure);
        EXPECT_TRUE(failure.contains("資料仍存於原資料目錄,未改用 " + club.url + "。")) << qPrintable(failure);
    }
    EXPECT_EQ(club.savedUrl(), "");
    for (const Container* container : containers())
        EXPECT_TRUE(QFile::exists(containerFile(club.folder + "/data", *container))) << container->name.toStdString();
    EXPECT_EQ(QDir(aside).entryList(QDir::Files), QStringList());
    club.expectTheFilesOpen();
    EXPECT_FALSE(clubRows(Database(club.server.location(), containers())).any());

    QDir(aside).removeRecursively();
    RunningProgram moved(club.folder);
    moved.site.clock().stopAt(moment);
    moved.prompter.expectMessage("原資料目錄中的資料檔已移至 " + aside);
    ASSERT_TRUE(moved.start({.database = club.url}));
    EXPECT_EQ(club.savedUrl(), club.url);
    EXPECT_FALSE(club.holdsFiles());
    EXPECT_EQ(containerFilesIn(aside, containers()).count(from(ctm)), 1);
}

TEST(MovesFromFiles, AskFirstWhereBothTheFilesAndTheServerHoldAClub)
{
    // An empty site on the server, such as a move that could not put its files aside leaves, holds no club; nor do the
    // files of a new workstation that joins the server.
    for (const auto& [filesHoldAClub, serverHoldsAClub] : {std::pair{true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(QString("files %1, server %2").arg(filesHoldAClub).arg(serverHoldsAClub).toStdString());
        const bool asks = filesHoldAClub && serverHoldsAClub;
        ClubOnFiles club(filesHoldAClub);
        {
            RunningProgram joined(club.files.folder() + "/分館");
            ASSERT_TRUE(joined.start({.database = club.url}));
            if (serverHoldsAClub)
                ClubOnFiles::addMember(joined.site.db(), "M09999");
        }
        const auto move = [&](Answer answer) {
            RunningProgram moving(club.folder);
            moving.site.clock().stopAt(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
            if (asks)
                moving.prompter.expectMessage("此資料夾已有自己的資料(會員 1 筆、繳費單 0 筆),將移至 " + club.folder +
                                                  "/bak/20260316_103000 並改用 " + club.url +
                                                  " 的資料(會員 1 筆、繳費單 0 筆),是否繼續",
                                              answer);
            if (!asks || answer == Answer::Yes)
                moving.prompter.expectMessage("原資料目錄中的資料檔已移至");
            return moving.start({.database = club.url}) &&
                   moving.site.db().count(from(ctm)) == (serverHoldsAClub ? 1 : 0);
        };
        if (asks) {
            // No, which is the default, changes nothing.
            EXPECT_FALSE(move(Answer::None));
            EXPECT_EQ(club.savedUrl(), "");
            EXPECT_TRUE(club.holdsFiles());
            EXPECT_TRUE(club.keptFolders().isEmpty());
            club.expectTheFilesOpen();
        }
        EXPECT_TRUE(move(Answer::Yes));
        EXPECT_EQ(club.savedUrl(), club.url);
        EXPECT_FALSE(club.holdsFiles());
        EXPECT_EQ(club.keptFolders(), QStringList{"20260316_103000"});
    }
}

/// The club of a folder's files, with a number of each kind given, and the same club restored on the server, as the
/// move that backs up, switches and restores leaves it for the club's next workstation.
struct ClubOnBoth : ClubOnFiles {
    ClubOnBoth()
    {
        const QString backup = files.folder() + "/備份";
        QDir().mkpath(backup);
        {
            RunningProgram first(folder);
            EXPECT_TRUE(first.start());
            Site& site = first.site;
            for (const Numbering& kind : {numbering::member(), numbering::charge(), numbering::payment()})
                EXPECT_FALSE(takeNumber(site, kind).refused());
            Transaction tx(site.db());
            Row purchase(recpseq);
            purchase[recpseq.tradeno] = "I00001";
            purchase[recpseq.rphead3] = "AB";
            purchase[recpseq.init3] = "00000100";
            purchase[recpseq.final3] = "00000199";
            tx.insert(purchase);
            Row stored = readPurchase(tx, "I00001");
            EXPECT_FALSE(getrecp(tx, stored, Track::triplicate()).refused());
            tx.commit();
            numbersAfter = nextNumbers(site);
            EXPECT_FALSE(backUp(site, {"data", backup}).refused());
        }
        RunningProgram joined(files.folder() + "/分館");
        EXPECT_TRUE(joined.start({.database = url}));
        EXPECT_FALSE(restore(joined.site, {backup, "data"}).refused());
    }

    /// Member, charge slip, payment and invoice.
    static QStringList nextNumbers(const Site& site)
    {
        QStringList next;
        for (const Numbering& kind : {numbering::member(), numbering::charge(), numbering::payment()})
            next << peekNumber(site, kind);
        return next << peekInvoiceNumber(readPurchase(site.db(), "I00001"), Track::triplicate());
    }

    /// Another folder that holds what this one did before any move.
    QString copyOfFolder(const QString& name) const
    {
        const QString copy = files.folder() + "/" + name;
        QDir().mkpath(copy);
        for (QDirIterator each(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
             each.hasNext();) {
            const QString path = each.next();
            const QString target = copy + path.mid(folder.size());
            EXPECT_TRUE(each.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target))
                << qPrintable(path);
        }
        return copy;
    }

    /// A plain start on a folder that a move was killed in: the club is whole on one side, its files or the server,
    /// and goes on with the numbers after its own.
    void expectWholeOnOneSide(const QString& at, bool onServer) const
    {
        RunningProgram next(at);
        next.prompter.expectMessage(onServer ? "資料已改存於 " + url : "上次改用 " + url);
        ASSERT_TRUE(next.start());
        EXPECT_EQ(next.site.location().url, onServer ? url : "");
        EXPECT_EQ(next.site.db().count(from(ctm)), 1);
        EXPECT_EQ(nextNumbers(next.site), numbersAfter);
        const QStringList kept = QDir(at + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(holdsContainerFiles(at + "/data", containers()), !onServer);
        ASSERT_EQ(kept.size(), onServer ? 1 : 0) << qPrintable(kept.join(u' '));
        const QString files = onServer ? at + "/bak/" + kept.front() : at + "/data";
        EXPECT_EQ(soundContainersIn(files, containers()).size(), containers().size());
        EXPECT_EQ(containerFilesIn(files, containers()).count(from(ctm)), 1);
        if (onServer)
            EXPECT_EQ(savedUrlOf(files), "");
    }

    QStringList numbersAfter;
};

/// Moves the folder to the server with Yes to every question, and waits at that step of the move, once it has said so.
void moveAndStop(const QString& folder, const QString& url, int step, const ChildProcess::Say& say)
{
    RunningProgram moving(folder);
    int reached = 0;
    moving.prompter.onProgress = [&](qint64, qint64) {
        if (moving.prompter.statuses.last().startsWith("資料檔移至") && reached++ == step) {
            say("stopped");
            ::pause();
        }
    };
    moving.prompter.onOtherMessage = [](const Message&) { return Answer::Yes; };
    moving.start({.database = url});
    say("not stopped");
}

TEST(MovesFromFiles, KilledAtAnyStepLeaveTheClubWholeOnOneSideAndGiveNoNumberTwice)
{
    const ClubOnBoth club;
    // The dated folder made, the settings copied, each of the six files moved, the move decided and the address saved.
    constexpr int steps = 11;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const QString folder = club.copyOfFolder(QString("會館%1").arg(step));
        {
            ChildProcess child([&](const ChildProcess::Say& say) { moveAndStop(folder, club.url, step, say); });
            ASSERT_EQ(child.hear(), "stopped");
        }
        club.expectWholeOnOneSide(folder, step >= steps - 2);
    }
}

TEST(MovesFromFiles, WithAnyFileCallRefusedLeaveTheClubWholeOnOneSide)
{
    using Refusal = FileCallFaults::Refusal;
    const ClubOnBoth club;
    const auto move = [&](const QString& folder, int nth, Refusal how, const ChildProcess::Say& say) {
        RunningProgram moving(folder);
        moving.prompter.onOtherMessage = [](const Message&) { return Answer::Yes; };
        FileCallFaults::arm(folder, nth, how);
        std::string outcome;
        try {
            outcome = moving.start({.database = club.url}) ? "started" : "ended";
        } catch (const Error& failure) {
            outcome = "failed " + failure.message().toStdString();
        }
        const bool refused = FileCallFaults::refused();
        const int calls = FileCallFaults::disarm();
        const bool moved = std::ranges::any_of(moving.prompter.messages, [](const Message& message) {
            return message.text.contains("原資料目錄中的資料檔已移至");
        });
        for (const Message& message : moving.prompter.messages)
            outcome += "; said " + message.text.toStdString();
        say(outcome + (moved ? "; moved" : ""));
        say(refused ? "refused" : std::to_string(calls));
    };
    int calls = 0;
    {
        const QString folder = club.copyOfFolder("搬移");
        ChildProcess whole([&](const ChildProcess::Say& say) { move(folder, 0, Refusal::NoSpace, say); });
        ASSERT_THAT(whole.hear(), testing::AllOf(testing::StartsWith("started;"), testing::EndsWith("; moved")));
        calls = std::stoi(whole.hear());
    }
    const int stride = FileCallFaults::strideFor(calls);
    int runs = 0;
    for (const Refusal how : {Refusal::NoSpace, Refusal::InputOutput, Refusal::Kill}) {
        if (!FileCallFaults::triesWay(how))
            continue;
        const FileCallFaults::Slice slice = FileCallFaults::sliceOf(1 + int(how) * stride / 3, stride);
        for (int nth = slice.first; nth <= slice.last; nth += slice.step) {
            SCOPED_TRACE("refused at call " + std::to_string(nth) + " by " + std::to_string(int(how)));
            const QString folder = club.copyOfFolder(QString("搬移%1_%2").arg(int(how)).arg(nth));
            std::string outcome, reached;
            {
                ChildProcess child([&](const ChildProcess::Say& say) { move(folder, nth, how, say); });
                outcome = child.hear();
                reached = child.hear();
            }
            ++runs;
            if (FileCallFaults::sliced())
                std::cout << "move refused at call " << nth << " by " << int(how) << ": " << reached << ", " << outcome
                          << std::endl;
            // A refusal names its cause, a full disk or a failing one, in our words.
            if (how != Refusal::Kill && reached == "refused" && outcome.starts_with("failed "))
                EXPECT_THAT(outcome,
                            testing::HasSubstr(how == Refusal::NoSpace ? cause::diskFull : cause::diskFailing));
            RunningProgram next(folder);
            next.prompter.onOtherMessage = [](const Message&) { return Answer::None; };
            ASSERT_TRUE(next.start()) << outcome;
            const bool onServer = next.site.location().url == club.url;
            // A move told as done is done.
            if (outcome.ends_with("; moved"))
                EXPECT_TRUE(onServer) << outcome;
            // Nothing of the work stays once the next start has taken up what was stopped.
            EXPECT_THAT(leftoversIn(folder), testing::IsEmpty()) << outcome;
            EXPECT_EQ(next.site.db().count(from(ctm)), 1);
            EXPECT_EQ(ClubOnBoth::nextNumbers(next.site), club.numbersAfter);
            const QStringList kept = QDir(folder + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            EXPECT_EQ(holdsContainerFiles(folder + "/data", containers()), !onServer) << outcome;
            ASSERT_EQ(kept.size(), onServer ? 1 : 0) << qPrintable(kept.join(u' ')) << outcome;
            const QString files = onServer ? folder + "/bak/" + kept.front() : folder + "/data";
            EXPECT_EQ(soundContainersIn(files, containers()).size(), containers().size());
            QDir(folder).removeRecursively();
            // Killed, it says nothing; run to its end, the number of its calls.
            if (!reached.empty() && reached != "refused")
                break;
        }
    }
    RecordProperty("runs", runs);
    RecordProperty("calls", calls);
}

/// "url | data: 6 files, 1 member": the address that the folder's settings name, and the places in it that hold sound
/// container files.
QString whereTheClubIs(const QString& folder)
{
    QStringList places{savedUrlOf(folder)};
    QStringList folders{"data"};
    for (const QString& kept : QDir(folder + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << "bak/" + kept;
    for (const QString& place : folders) {
        const QString path = folder + "/" + place;
        if (const auto sound = soundContainersIn(path, containers()); !sound.empty())
            places << QString("%1: %2 files, %3 member")
                          .arg(place)
                          .arg(sound.size())
                          .arg(containerFilesIn(path, sound).count(from(ctm)));
    }
    return places.join(" | ");
}

TEST(MovesFromFiles, IntoABakOnAnotherFileSystemCopyTheFilesWholeThereAndBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give bak a file system of its own";
    const ClubOnBoth club;
    const QString bak = club.folder + "/bak";
    // The file system lasts as long as the process, in which the test goes on.
    ChildProcess mounted([&](const ChildProcess::Say& say) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(bak).constData(), "tmpfs", 0, "size=64m") != 0) {
            say(std::string("cannot mount: ") + std::strerror(errno));
            return;
        }
        {
            // Three of the files copied there and removed here, when the process is killed.
            ChildProcess moving([&](const ChildProcess::Say& tell) { moveAndStop(club.folder, club.url, 5, tell); });
            if (const std::string heard = moving.hear(); heard != "stopped")
                return say(heard);
        }
        const auto start = [&](const CommandLine& line) {
            RunningProgram next(club.folder);
            next.prompter.onOtherMessage = [](const Message&) { return Answer::Yes; };
            next.start(line);
            say(next.prompter.messages.back().text.toStdString());
            say(whereTheClubIs(club.folder).toStdString());
        };
        start({});
        start({.database = club.url});
    });
    const std::string url = club.url.toStdString();
    EXPECT_EQ(mounted.hear(), "上次改用 " + url + " 未完成,資料仍存於原資料目錄");
    EXPECT_EQ(mounted.hear(), " | data: 6 files, 1 member");
    const QString moved = QString::fromStdString(mounted.hear());
    EXPECT_TRUE(moved.startsWith("資料已改存於 " + club.url + ",原資料目錄中的資料檔已移至 " + bak))
        << qPrintable(moved);
    EXPECT_EQ(mounted.hear(), url + " | bak/" + moved.section(u'/', -1).toStdString() + ": 6 files, 1 member");
    EXPECT_EQ(mounted.hear(), "");
}

TEST(MovesFromFiles, KilledAtAQuestionLeaveNoFolderBehind)
{
    for (const bool serverHoldsAClub : {false, true}) {
        SCOPED_TRACE(serverHoldsAClub);
        const ClubOnFiles club;
        if (serverHoldsAClub) {
            RunningProgram joined(club.files.folder() + "/分館");
            ASSERT_TRUE(joined.start({.database = club.url}));
            ClubOnFiles::addMember(joined.site.db(), "M09999");
        }
        const QString question = serverHoldsAClub ? "此資料夾已有自己的資料" : "找不到資料庫";
        {
            ChildProcess child([&](const ChildProcess::Say& say) {
                RunningProgram moving(club.folder);
                moving.prompter.onOtherMessage = [&](const Message& message) {
                    if (message.text.contains(question)) {
                        say("asked");
                        ::pause();
                    }
                    return Answer::Yes;
                };
                moving.start({.database = club.url});
                say("not asked");
            });
            ASSERT_EQ(child.hear(), "asked");
        }
        RunningProgram next(club.folder);
        next.prompter.expectMessage("上次改用 " + club.url);
        ASSERT_TRUE(next.start());
        EXPECT_EQ(club.savedUrl(), "");
        EXPECT_EQ(club.keptFolders(), QStringList());
        EXPECT_EQ(next.site.db().lookUp(ctm.ctmno, ctm.ctmno != ""), "M00001");
    }
}

namespace {

enum class Step { Start, Backup, Restore, Move };

/// What a start on the club, and the step that follows it, tell: their messages and the failure that stopped them. A
/// backup goes from `data` to `bak/x`, and a restore back.
QString toldBy(const ClubOnFiles& club, Step step)
{
    QStringList told;
    {
        // The settings are read as the program's site is made.
        std::optional<RunningProgram> started;
        try {
            RunningProgram& program = started.emplace(club.folder);
            program.prompter.onOtherMessage = [&](const Message& message) {
                told << message.text;
                return Answer::No;
            };
            if (step == Step::Move) {
                program.start({.database = club.url});
            } else {
                program.start();
                if (step == Step::Backup)
                    told << backUp(program.site, {"data", "bak/x"}).message();
                if (step == Step::Restore)
                    told << restore(program.site, {"bak/x", "data"}).message();
            }
        } catch (const Error& failure) {
            told << failure.message();
        }
    }
    return told.join('\n');
}

} // namespace

/// Every entry of the club's files that is not a plain file of its own is refused wherever it is met, before anything
/// is read, written or offered through it; once it is gone, the club opens as before.
TEST(ClubFiles, ThatAreLinksPipesOrSecondNamesAreRefusedWhereverTheyAreMet)
{
    const ClubOnFiles club;
    const QString data = club.folder + "/data", bak = club.folder + "/bak", dated = bak + "/20260316_103000";
    const QString outside = club.files.folder() + "/outside";
    const QString undecidedMove = "../bak/20260316_103000\n" + club.url + "\nundecided\n";
    const struct {
        const char* name;
        Step step;
        /// Where the entry is made, and the file that it stands for: the club's own, taken from its place, or a new
        /// one of these contents.
        QString path, original;
        QByteArray contents = {};
        std::function<void()> before = {};
    } cases[] = {
        {"a data file", Step::Start, data + "/kd.sqlite", data + "/kd.sqlite"},
        {"the main data file", Step::Start, data + "/kesta.sqlite", data + "/kesta.sqlite"},
        {"a data file's journal", Step::Start, data + "/kd.sqlite-journal", "", "another file's journal"},
        {"the lock of the data", Step::Start, data + "/kesta.lock", data + "/kesta.lock"},
        {"the note of a move", Step::Start, data + "/kesta-move", "", undecidedMove.toUtf8()},
        {"a file that a move brings back",
         Step::Start,
         dated + "/kd.sqlite",
         data + "/kd.sqlite",
         {},
         [&] { writeFile(data + "/kesta-move", undecidedMove.toUtf8()); }},
        {"a file of the backup's target", Step::Backup, bak + "/x/kd.sqlite", bak + "/x/kd.sqlite"},
        {"a file of the backup restored", Step::Restore, bak + "/x/kd.sqlite", bak + "/x/kd.sqlite"},
        {"the settings of the backup's target", Step::Backup, bak + "/x/sysinit.ovl", bak + "/x/sysinit.ovl"},
        {"the settings of the backup restored", Step::Restore, bak + "/x/sysinit.ovl", bak + "/x/sysinit.ovl"},
        {"the settings of the backup restored, named in capitals", Step::Restore, bak + "/x/SYSINIT.OVL",
         bak + "/x/sysinit.ovl"},
        {"a data file's journal on the move", Step::Move, data + "/mq.sqlite-journal", "", "another file's journal"},
    };
    {
        RunningProgram first(club.folder);
        ASSERT_TRUE(first.start());
        makeFolder(bak + "/x");
        const Verdict backedUp = backUp(first.site, {"data", "bak/x"});
        ASSERT_FALSE(backedUp.refused()) << backedUp.message().toStdString();
    }
    for (const Standing standing : standings) {
        for (const auto& [name, step, path, original, contents, before] : cases) {
            SCOPED_TRACE(QString("%1 as a %2").arg(name, nameOf(standing)).toStdString());
            makeFolder(QFileInfo(path).path());
            if (original.isEmpty())
                writeFile(outside, contents);
            else
                ASSERT_TRUE(QFile::rename(original, outside));
            const QByteArray outsideBefore = readFile(outside);
            ASSERT_TRUE(standIn(standing, path, outside));
            if (before)
                before();

            const std::string told = toldBy(club, step).toStdString();
            EXPECT_THAT(told, testing::HasSubstr(("連結或特殊檔案 " + QDir::toNativeSeparators(path)).toStdString()));
            EXPECT_THAT(told, testing::Not(testing::HasSubstr("由備份還原")));
            if (standing == Standing::Link && path == data + "/kd.sqlite")
                EXPECT_THAT(told, testing::HasSubstr("連結其他系統"));
            EXPECT_EQ(readFile(outside), outsideBefore);

            ASSERT_TRUE(QFile::remove(path));
            QFile::remove(data + "/kesta-move");
            QDir(dated).removeRecursively();
            if (original.isEmpty())
                ASSERT_TRUE(QFile::remove(outside));
            else
                ASSERT_TRUE(QFile::rename(outside, original));
            club.expectTheFilesOpen();
            EXPECT_EQ(club.savedUrl(), "");
        }
    }
}

/// A folder where a data file, its journal or a backup's settings belong is refused as damage too, before anything is
/// moved: taken for lost or unreadable data, it had the start offer a restore over data that are whole and a restore
/// fail as though the disk did, and it stopped a backup halfway through putting its files in place, or let it end as
/// done beside what would have its copy refused.
TEST(ClubFiles, WhereAFolderStandsInTheirPlaceAreRefusedAndNoRestoreIsOffered)
{
    const ClubOnFiles club;
    const QString data = club.folder + "/data", bak = club.folder + "/bak", kept = club.files.folder() + "/kept";
    {
        RunningProgram first(club.folder);
        ASSERT_TRUE(first.start());
        makeFolder(bak + "/x");
        const Verdict backedUp = backUp(first.site, {"data", "bak/x"});
        ASSERT_FALSE(backedUp.refused()) << backedUp.message().toStdString();
    }
    const struct {
        const char* name;
        Step step;
        QString path;
    } cases[] = {
        {"a data file", Step::Start, data + "/kd.sqlite"},
        {"a data file's journal", Step::Start, data + "/kd.sqlite-journal"},
        {"the main data file's journal", Step::Start, data + "/kesta.sqlite-journal"},
        {"a file of the backup's target", Step::Backup, bak + "/x/kd.sqlite"},
        {"a journal in the backup's target", Step::Backup, bak + "/x/kd.sqlite-journal"},
        {"the settings of the backup's target", Step::Backup, bak + "/x/sysinit.ovl"},
        {"a file of the backup restored", Step::Restore, bak + "/x/kd.sqlite"},
    };
    const auto backup = [&] {
        QStringList files;
        for (const QString& file : QDir(bak + "/x").entryList(QDir::Files))
            files << file + " " + QString::number(qHash(readFile(bak + "/x/" + file)));
        return files;
    };
    const QStringList backupBefore = backup();
    for (const auto& [name, step, path] : cases) {
        SCOPED_TRACE(name);
        const bool taken = QFile::exists(path);
        if (taken)
            ASSERT_TRUE(QFile::rename(path, kept));
        makeFolder(path);
        const std::string told = toldBy(club, step).toStdString();
        EXPECT_THAT(told, testing::HasSubstr(("連結或特殊檔案 " + QDir::toNativeSeparators(path)).toStdString()));
        EXPECT_THAT(told, testing::Not(testing::HasSubstr("由備份還原")));

        ASSERT_TRUE(QDir(path).removeRecursively());
        if (taken)
            ASSERT_TRUE(QFile::rename(kept, path));
        EXPECT_EQ(backup(), backupBefore);
        club.expectTheFilesOpen();
    }
}

class StartUp : public ProgramTest {
protected:
    void addUser()
    {
        Transaction tx(site.db());
        Row user(usermark);
        user[usermark.logno] = "AMY";
        tx.insert(user);
        tx.commit();
    }
};

TEST_F(StartUp, AnAddressThatFailsIsNotRemembered)
{
    EXPECT_THROW(start({.database = "postgresql://desk@/club?host=/nowhere"}), Error);
    EXPECT_EQ(savedSettings()[setting::databaseUrl], "");
}

TEST_F(StartUp, AMoveNoteThatNamesAnythingButWhatAMoveWritesIsRefusedAndMovesNothing)
{
    site.closeDatabase();
    const QString data = site.folder().data(), note = data + "/kesta-move";
    const QString beside = site.folder().path() + "/x";
    makeFolder(beside);
    writeFile(containerFile(beside, mqContainer()), "another club's file");
    writeFile(beside + "/sysinit.ovl", "another club's settings");
    makeFolder(site.folder().backups() + "/other");
    const auto filesIn = [](const QString& folder) {
        QStringList files = QDir(folder).entryList(QDir::Files);
        // The start's own, which it makes to keep others out while it reads the note.
        files.removeAll("kesta.lock");
        files.removeAll("kesta.sqlite");
        files.removeAll("kesta-move");
        return files;
    };
    const QStringList dataFiles = filesIn(data), besideFiles = filesIn(beside);
    const struct {
        const char* text;
        const char* why;
    } notes[] = {
        {"../x\npostgresql://desk@server/club\ndecided\n", "目錄"},
        {"../x\npostgresql://desk@server/club\nundecided\n", "目錄"},
        {"../bak/other\npostgresql://desk@server/club\nundecided\n", "目錄"},
        {"../bak/20260316_103000\nmysql://desk@server/club\ndecided\n", "位址"},
        {"../bak/20260316_103000\npostgresql://desk:secret@server/club\ndecided\n", "位址"},
        {"../bak/20260316_103000\npostgresql://desk@server/club\nundeci", "不完整"},
        {"../bak/20260316_103000\npostgresql://desk@server/club\n", "不完整"},
    };
    for (const auto& [text, why] : notes) {
        SCOPED_TRACE(text);
        writeFile(note, text);
        QString failure;
        try {
            start();
        } catch (const Error& error) {
            failure = error.message();
        }
        EXPECT_THAT(failure.toStdString(), testing::HasSubstr("資料檔搬移的紀錄已損毀"));
        EXPECT_THAT(failure.toStdString(), testing::HasSubstr(why));
        EXPECT_TRUE(QFile::exists(note));
        EXPECT_EQ(filesIn(data), dataFiles);
        EXPECT_EQ(filesIn(beside), besideFiles);
        EXPECT_EQ(savedSettings()[setting::databaseUrl], "");
    }
}

/// Every entry below the folder, links not followed, with what each file holds and where each link leads.
QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    for (QDirIterator each(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
         each.hasNext();) {
        const QFileInfo entry(each.next());
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        entries << name + (entry.isSymLink() ? " -> " + entry.symLinkTarget()
                           : entry.isFile()  ? " " + QString::number(qHash(readFile(entry.filePath())))
                                             : QString("/"));
    }
    entries.sort();
    return entries;
}

TEST_F(StartUp, NothingIsMovedReplacedOrRemovedThroughALink)
{
    addUser();
    site.closeDatabase();
    const QString data = site.folder().data(), bak = site.folder().backups();
    const QString club = containerFile(data, kdContainer());
    const QString dated = bak + "/20260316_103000";
    const QString outside = siteFolder() + "-outside", kept = siteFolder() + "-kd.sqlite";
    const auto link = [](const QString& target, const QString& path) { ASSERT_TRUE(QFile::link(target, path)); };
    const struct {
        const char* name;
        std::function<void()> make;
        /// What the refusal names; "" where the link is only left alone.
        QString named;
    } cases[] = {
        {"an incoming folder of the data", [&] { link(outside, data + "/kesta-incoming"); }, data + "/kesta-incoming"},
        {"an incoming folder of bak", [&] { link(outside, bak + "/kesta-incoming"); }, bak + "/kesta-incoming"},
        {"a file in an incoming folder",
         [&] {
             makeFolder(data + "/kesta-incoming");
             link(outside + "/kd.sqlite", data + "/kesta-incoming/kd.sqlite");
         },
         data + "/kesta-incoming/kd.sqlite"},
        {"a folder of unfinished work", [&] { link(outside, data + "/kesta-aside-" + QString(32, u'0')); },
         data + "/kesta-aside-" + QString(32, u'0')},
        {"a folder in bak that holds unfinished work", [&] { link(outside, bak + "/elsewhere"); }, ""},
        {"a file in the dated folder of a move",
         [&] {
             makeFolder(dated);
             link(outside + "/kd.sqlite", dated + "/kd.sqlite");
             writeFile(data + "/kesta-move", "../bak/20260316_103000\npostgresql://desk@server/club\nundecided\n");
             // As the move left it: the club's own file went, and is not there to be compared.
             ASSERT_TRUE(QFile::rename(club, kept));
         },
         dated + "/kd.sqlite"},
    };
    for (const auto& [name, make, named] : cases) {
        SCOPED_TRACE(name);
        QDir(outside).removeRecursively();
        makeFolder(outside + "/kesta-incoming");
        writeFile(outside + "/kd.sqlite", "another club's file");
        writeFile(outside + "/kesta-incoming/kd.sqlite", "another club's file");
        writeFile(outside + "/sysinit.ovl", "another club's settings");
        makeFolder(bak);
        make();
        const QStringList outsideBefore = entriesBelow(outside), bakBefore = entriesBelow(bak);
        const bool clubThere = QFile::exists(club);
        const QByteArray clubBefore = clubThere ? readFile(club) : QByteArray();
        QStringList told;
        prompter.onOtherMessage = [&](const Message& message) {
            told << message.text;
            return Answer::None;
        };
        try {
            start();
        } catch (const Error& failure) {
            told << failure.message();
        }
        site.closeDatabase();
        EXPECT_EQ(entriesBelow(outside), outsideBefore);
        EXPECT_EQ(entriesBelow(bak), bakBefore);
        EXPECT_FALSE(QFileInfo(club).isSymLink());
        EXPECT_EQ(QFile::exists(club), clubThere);
        if (clubThere)
            EXPECT_EQ(readFile(club), clubBefore);
        if (named.isEmpty())
            EXPECT_THAT(told, testing::IsEmpty());
        else
            EXPECT_THAT(told.join('\n').toStdString(),
                        testing::HasSubstr(("連結或特殊檔案 " + QDir::toNativeSeparators(named)).toStdString()));
        for (const QString& made : {data + "/kesta-incoming", data + "/kesta-aside-" + QString(32, u'0'),
                                    data + "/kesta-move", bak + "/kesta-incoming", bak + "/elsewhere"}) {
            if (!QFile::remove(made))
                QDir(made).removeRecursively();
        }
        QDir(dated).removeRecursively();
        if (QFile::exists(kept))
            ASSERT_TRUE(QFile::rename(kept, club));
    }
    QDir(outside).removeRecursively();
}

TEST_F(StartUp, DataAndBakThatAreLinksToAnotherDiskWorkAsAnyOther)
{
    addUser();
    site.closeDatabase();
    const QString disk = siteFolder() + "-disk";
    makeFolder(disk);
    for (const QString& folder : {site.folder().data(), site.folder().backups()}) {
        const QString there = disk + "/" + QFileInfo(folder).fileName();
        makeFolder(folder);
        ASSERT_TRUE(QFile::rename(folder, there));
        ASSERT_TRUE(QFile::link(there, folder));
    }
    ASSERT_TRUE(start());
    ASSERT_FALSE(backUp(site, {"data", "bak"}).refused());
    {
        Transaction tx(site.db());
        tx.remove(usermark, {});
        tx.commit();
    }
    const Verdict restored = restore(site, {"bak", "data"});
    EXPECT_FALSE(restored.refused()) << restored.message().toStdString();
    EXPECT_EQ(site.db().lookUp(usermark.logno, usermark.logno != ""), "AMY");
    EXPECT_TRUE(QFileInfo(site.folder().data()).isSymLink());
    EXPECT_EQ(plainEntry(containerFile(disk + "/data", mqContainer())), Entry::File);
    site.closeDatabase();
    QDir(disk).removeRecursively();
}

TEST_F(StartUp, RemovesWhatKilledWritesLeftButNoLockThatIsHeld)
{
    site.closeDatabase();
    const QString note = site.folder().data() + "/kesta-move.Ab12Cd", lock = settings.path() + ".lock";
    writeFile(note, "../bak/20260316_103000\n");
    writeFile(lock, "");
    {
        // Held by a save on another workstation, which removes it itself.
        LockFile held(lock);
        ASSERT_TRUE(held.trySet(0, LockFile::Mode::Exclusive));
        ASSERT_TRUE(start());
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_FALSE(QFile::exists(note));
    }
    site.closeDatabase();
    writeFile(note, "");
    ASSERT_TRUE(start());
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_FALSE(QFile::exists(note));
}

TEST_F(StartUp, DataThatCannotBeOpenedLeadToTheRestore)
{
    site.closeDatabase();
    writeFile(site.folder().data() + "/kd.sqlite", QByteArray(4096, 'x'));
    prompter.expectMessage("kd.sqlite\n是否由備份還原", Answer::No);
    EXPECT_FALSE(start());
}

TEST_F(StartUp, LostDataAreNotReplacedInSilence)
{
    QDir(site.folder().data()).removeRecursively();
    settings.set(setting::loginRequired, true);
    prompter.expectMessage("找不到資料庫");
    EXPECT_FALSE(start());

    // The shared settings keep the login on: only the first user's set-up lets anybody in.
    prompter.expectMessage("找不到資料庫", Answer::Yes);
    prompter.expectMessage("沒有任何使用者");
    addDialog("firstuser", [](Site&) { return false; });
    EXPECT_FALSE(start());
    EXPECT_TRUE(isStructureCurrent(site));
    EXPECT_TRUE(savedSettings()[setting::loginRequired]);
    EXPECT_EQ(opened, QStringList{"firstuser"});
}

TEST_F(StartUp, RefusesTheSettingsOfAnotherProgram)
{
    settings.set(setting::programId, "QXDORVAN060");
    prompter.expectMessage("版本不符,無法使用");
    EXPECT_FALSE(start());
}

TEST_F(StartUp, StoresTheNewVersionOnlyAfterAnUpdate)
{
    settings.set(setting::dataVersion, "05.00.0001");
    settings.save();
    for (const bool updated : {false, true}) {
        registry = {};
        addDialog("autondx", [=](Site&) { return updated; });
        prompter.expectMessage("請確認已先作備份", Answer::Yes);
        prompter.expectMessage(updated ? "版本已更新為06.00.0208" : "請重新確認後再執行本系統");
        EXPECT_EQ(start(), updated);
        EXPECT_EQ(savedSettings()[setting::dataVersion], updated ? programVersion : "05.00.0001");
    }
    settings.set(setting::dataVersion, "");
    settings.set(setting::skipVersionCheck, true);
    EXPECT_TRUE(start());
}

TEST_F(StartUp, DataLackingATableOfThisVersionAreOfferedTheUpgrade)
{
    settings.set(setting::dataVersion, programVersion);
    settings.save();
    runSql(site.db(), "DROP TABLE co.sclassoi");
    prompter.expectMessage("請確認已先作備份", Answer::No);
    prompter.expectMessage("請重新確認後再執行本系統");
    EXPECT_FALSE(start());
}

TEST_F(StartUp, ALoginGivenUpOpensNothing)
{
    settings.set(setting::loginRequired, true);
    addUser();
    addDialog("getpass", [](Site&) { return false; });
    addScreen("fmenu", Placement::Backdrop);
    EXPECT_FALSE(start());
    EXPECT_EQ(opened, QStringList{"getpass"});
    EXPECT_TRUE(window->menuBar()->actions().empty());
}

TEST_F(StartUp, AFrontDeskUserLandsOnTheCheckInScreen)
{
    settings.set(setting::loginRequired, true);
    settings.set(setting::companyTitle, "青 山 會 館");
    addUser();
    addDialog("getpass", [](Site& site) { return site.session().frontDesk = true; });
    addScreen("fmenu", Placement::Backdrop);
    addScreen("checkinout");
    EXPECT_TRUE(start());
    EXPECT_EQ(opened, (QStringList{"getpass", "fmenu", "checkinout 08-13"}));
    EXPECT_TRUE(window->windowTitle().endsWith(" 公司名稱:青山會館   軟體版本:V06.00.0208"));
}

TEST_F(StartUp, ForcesSomeSettingsAndShowsTheStatusBarIfAsked)
{
    settings.set(setting::phrasePick, '0');
    settings.set(setting::statusBar, true);
    writeFile(site.folder().resolve("VIPID.KEY"), {});
    EXPECT_TRUE(start());
    EXPECT_EQ(settings[setting::phrasePick], '1');
    EXPECT_TRUE(settings[setting::customPictures]);
    EXPECT_TRUE(window->statusBar()->isVisible());
}

TEST_F(StartUp, TheMarkerRunsTheSupportConsoleOnce)
{
    settings.set(setting::loginRequired, true);
    writeFile(site.folder().resolve("SYSINIT.EXE"), {});
    addDialog("qxtool", [](Site&) { return false; });
    EXPECT_FALSE(start());
    EXPECT_EQ(opened, QStringList{"qxtool"});
    EXPECT_FALSE(site.folder().hasMarker(marker::supportConsole));
}

TEST(SupportedSystems, AreJudgedByTheirVersionText)
{
    EXPECT_FALSE(isSupportedSystem("Windows 6.03"));
    for (const char* version : {"Windows 6.02", "Windows 10.00", "Xubuntu 24.04"})
        EXPECT_TRUE(isSupportedSystem(version)) << version;
}

} // namespace kesta
