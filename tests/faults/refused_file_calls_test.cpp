// The settings save, the backup over an older backup, the restore and the upgrade, each with one of its file calls
// refused: for every call in turn, the disk full, the disk failing, or the process killed there. What must hold after
// each is known without the steps: every file is as it was or as the work leaves it, with nothing of the work's
// beside them once the next start has taken up what was stopped; that start opens the same club with every member, a
// new member gets a code of its own, and no success is told of work that is not all there.
//
// ./test refuses each call in turn of an operation on files that makes few, and otherwise some ten calls of it in each
// way, spread over them all; KESTA_FILE_CALL_STRIDE=1 refuses each call in turn, and KESTA_FILE_CALL_SLICE,
// KESTA_FILE_CALL_FROM, KESTA_FILE_CALL_TO and KESTA_FILE_CALL_WAYS share those calls out among processes
// (docs/architecture.md).

#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "admin/rules/safety_copy.h"
#include "framework/library/first_start.h"
#include "framework/library/numbering.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/maintenance.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/file_system.h"
#include "platform/db/typed_sql.h"
#include "schema/schema.h"
#include "support/faults/file_call_faults.h"
#include "support/site/site_test.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QThread>
#include <QUuid>

namespace kesta {
namespace {

using Refusal = FileCallFaults::Refusal;

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    const std::string command =
        "cp -a '" + QFile::encodeName(from).toStdString() + "' '" + QFile::encodeName(to).toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

/// A workstation on the folder, started once the server has ended the session of one that was killed there.
std::unique_ptr<Workstation> startAfterKill(const QString& folder)
{
    std::unique_ptr<Workstation> desk;
    openAfterKill([&] { desk = std::make_unique<Workstation>(folder); });
    return desk;
}

/// Every entry below the folder by its path from there, a folder's with a slash after it.
QString entriesIn(const QString& folder)
{
    QStringList entries;
    for (QDirIterator each(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
         each.hasNext();) {
        const QFileInfo entry(each.next());
        // The engine's own note of a write to several files at once, which it may leave where it was killed; it
        // is no part of the data.
        if (entry.fileName().contains(".sqlite-mj"))
            continue;
        entries << QDir(folder).relativeFilePath(entry.filePath()) + (entry.isDir() ? "/" : "");
    }
    entries.sort();
    return entries.join(u',');
}

/// Every value of the data, and on a server every table there and the marks of restores, which no container holds.
/// The marks' table stays once a restore has made it, empty.
QString dataOf(Database& db)
{
    QString all = contentsOf(db);
    if (db.location().url.isEmpty())
        return all;
    const QString tables = "SELECT table_schema || '.' || table_name FROM information_schema.tables "
                           "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1";
    for (const QList<Value>& row : runSql(db, tables).rows) {
        const QString table = row[0].toString();
        if (!table.endsWith(".restores")) {
            all += u'\n' + table;
            continue;
        }
        for (const QList<Value>& mark : runSql(db, "SELECT token FROM " + table + " ORDER BY token").rows)
            all += "\nmark " + mark[0].toString();
    }
    return all;
}

/// What a start finds in the folder once it has taken up what was stopped there, in one line; or what refused it. What
/// it said of a restore that was stopped goes to `said`.
std::string clubIn(const QString& folder, QStringList* said = nullptr)
{
    std::string club;
    ChildProcess child([&](const ChildProcess::Say& say) {
        const auto started = startAfterKill(folder);
        Workstation& desk = *started;
        desk.prompter.onOtherMessage = [&](const Message& message) {
            say("said " + message.text.toStdString());
            return Answer::None;
        };
        // As the start does, before it opens anything.
        desk.site.settings().removeLeftovers();
        removeUnfinishedWork(desk.site.folder().backups());
        removeUnfinishedWork(desk.site.folder().data());
        settleInterruptedRestore(desk.site);
        QStringList members;
        for (const Row& row : desk.db.rows(from(ctm).orderBy({ctm.ctmno})))
            members << row[ctm.ctmno];
        const QString bak = desk.site.folder().backups();
        QStringList backedUp;
        if (QFile::exists(containerFile(bak, kdContainer()))) {
            for (const Row& row : containerFilesIn(bak, {&kdContainer()}).rows(from(ctm).orderBy({ctm.ctmno})))
                backedUp << row[ctm.ctmno];
        }
        const QStringList left = leftoversIn(folder);
        const auto settings = [](const QString& file) {
            return QFile::exists(file) ? QString::number(qHash(readFile(file))) : QString("none");
        };
        // A new member's code is one that no member has. Not kept, so that the folder is found as it was.
        bool ownCode = false;
        {
            Transaction tx(desk.db);
            const QString code = *takeNumber(tx, desk.site, numbering::member());
            Row member(ctm);
            member[ctm.ctmno] = code;
            member[ctm.ctmname] = "新會員";
            tx.insert(member);
            ownCode = !members.contains(code);
        }
        // A start with nothing to upgrade asks nothing.
        const bool current = isStructureCurrent(desk.site);
        say(QString("members %1; backed up %2; settings %3; backed-up settings %4; left %5; new code %6; structure %7; "
                    "data %8; entries %9")
                .arg(members.join(u','), backedUp.join(u','), settings(desk.site.folder().settingsFile()),
                     settings(WorkingFolder::settingsFileIn(bak)), left.join(u','), ownCode ? "own" : "taken",
                     current ? "current" : "to upgrade", QString::number(qHash(dataOf(desk.db))), entriesIn(folder))
                .toStdString());
    });
    for (club = child.hear(); club.starts_with("said "); club = child.hear()) {
        if (said)
            *said << QString::fromStdString(club.substr(5));
    }
    return club;
}

/// The repair of a start in the folder, with its nth file call refused, none for 0: what it said, each as it said it,
/// and then, unless it was killed, the number of its file calls.
QStringList repairIn(const QString& folder, int nth, Refusal how)
{
    ChildProcess child([&](const ChildProcess::Say& say) {
        const auto started = startAfterKill(folder);
        Workstation& desk = *started;
        desk.prompter.onOtherMessage = [&](const Message& message) {
            say("said " + message.text.toStdString());
            return Answer::None;
        };
        FileCallFaults::arm(folder, nth, how);
        try {
            desk.site.settings().removeLeftovers();
            removeUnfinishedWork(desk.site.folder().backups());
            removeUnfinishedWork(desk.site.folder().data());
            settleInterruptedRestore(desk.site);
        } catch (const Error& failure) {
            say("failed " + failure.message().toStdString());
        }
        say("calls " + std::to_string(FileCallFaults::disarm()));
    });
    QStringList heard;
    for (std::string line = child.hear(); !line.empty(); line = child.hear())
        heard << QString::fromStdString(line);
    return heard;
}

struct Operation {
    const char* name;
    /// What the work tells its user, or the failure that it throws.
    std::function<QString(Workstation&)> run;
    /// What each of its refusals begins with, before the cause; any text where null.
    const char* refusal = nullptr;
};

class RefusedFileCalls : public SiteTest {
protected:
    RefusedFileCalls()
    {
        for (int number = 1; number <= 3; ++number)
            addRow(ctm, {{ctm.ctmno, QString("M%1").arg(number, 5, 10, QChar(u'0'))}, {ctm.ctmname, "舊會員"}});
        // The older backup, of fewer members and other settings than the data have now.
        EXPECT_FALSE(backUp(site, {"data", "bak"}).refused());
        const QString code = *takeNumber(site, numbering::member());
        addRow(ctm, {{ctm.ctmno, code}, {ctm.ctmname, "新會員"}});
        site.settings().set(setting::companyTitle, "現在的抬頭");
        site.settings().save();
        // Every copy of the folder shares the server's data, which are set back from this copy before each run.
        if (GetParam() == Engine::Postgres)
            backUpContainers(db, serverData);
        site.closeDatabase();
    }

    ~RefusedFileCalls() override { QDir(serverData).removeRecursively(); }

    /// The server's data as they were before the work; the files are set back by a copy of the folder.
    void setServerBack() const
    {
        if (GetParam() != Engine::Postgres)
            return;
        // A process that was killed leaves its connection on the server for a moment.
        const auto started = startAfterKill(siteFolder());
        Workstation& desk = *started;
        QDeadlineTimer deadline(std::chrono::seconds(60));
        while (!Lock::tryAlone(desk.db) && !deadline.hasExpired())
            QThread::msleep(50);
        rebuildContainers(desk.db, {.source = serverData});
    }

    const QString serverData = siteFolder() + "-server";
    static constexpr int everyCallUpTo = 150;

    /// Runs the work on a fresh copy of the site for each refused call in turn, until it needs no more calls than
    /// that, and checks each copy as the next start finds it.
    void runEachRefused(const Operation& operation)
    {
        const QString original = siteFolder(), copy = original + "-copy";
        // As each run finds the server's data, which their rebuild does not keep to the byte.
        setServerBack();
        const std::string before = clubIn(original);
        copyFolder(original, copy);
        std::string told;
        ChildProcess whole([&](const ChildProcess::Say& say) {
            Workstation desk(copy);
            FileCallFaults::arm(copy, std::numeric_limits<int>::max(), Refusal::NoSpace);
            const QString said = operation.run(desk);
            const int calls = FileCallFaults::disarm();
            say(said.toStdString());
            say(std::to_string(calls));
        });
        told = whole.hear();
        // On files every call in turn where the work makes few enough for that to take seconds; else, and on a server,
        // whose data are set back before each run, some ten calls spread over them all.
        const int calls = std::stoi(whole.hear());
        const int stride =
            FileCallFaults::strideFor(calls, GetParam() == Engine::Sqlite && calls <= everyCallUpTo ? calls : 10);
        whole.kill();
        const std::string done = clubIn(copy);
        ASSERT_NE(before, done) << operation.name << " changes nothing: " << told;
        int runs = 0;
        for (const Refusal how : {Refusal::NoSpace, Refusal::InputOutput, Refusal::Kill}) {
            if (!FileCallFaults::triesWay(how))
                continue;
            const FileCallFaults::Slice slice = FileCallFaults::sliceOf(1 + int(how) * stride / 3, stride);
            for (int nth = slice.first; nth <= slice.last; nth += slice.step) {
                SCOPED_TRACE(std::string(operation.name) + " refused at call " + std::to_string(nth) + " by " +
                             std::to_string(int(how)));
                copyFolder(original, copy);
                setServerBack();
                std::string outcome, reached;
                {
                    ChildProcess child([&](const ChildProcess::Say& say) {
                        Workstation desk(copy);
                        FileCallFaults::arm(copy, nth, how);
                        QString said;
                        try {
                            said = "told " + operation.run(desk);
                        } catch (const Error& failure) {
                            said = "failed " + failure.message();
                        }
                        const bool refused = FileCallFaults::refused();
                        FileCallFaults::disarm();
                        say(said.toStdString());
                        say(refused ? "refused" : "not reached");
                    });
                    outcome = child.hear();
                    reached = child.hear();
                }
                ++runs;
                if (FileCallFaults::sliced())
                    std::cout << operation.name << " refused at call " << nth << " by " << int(how) << ": " << reached
                              << ", " << outcome << std::endl;
                const std::string found = clubIn(copy);
                const QStringList parts = QString::fromStdString(found).split("; ");
                const QStringList wasBefore = QString::fromStdString(before).split("; ");
                const QStringList wasDone = QString::fromStdString(done).split("; ");
                ASSERT_EQ(parts.size(), wasBefore.size()) << found;
                for (qsizetype part = 0; part < parts.size(); ++part)
                    EXPECT_TRUE(parts[part] == wasBefore[part] || parts[part] == wasDone[part])
                        << qPrintable(parts[part]) << " is neither " << qPrintable(wasBefore[part]) << " nor "
                        << qPrintable(wasDone[part]) << "\n"
                        << outcome;
                // The data and the settings go together.
                const auto club = [](const QStringList& of) { return of[0] + "; " + of[2] + "; " + of[7]; };
                EXPECT_TRUE(club(parts) == club(wasBefore) || club(parts) == club(wasDone))
                    << qPrintable(club(parts)) << " is neither " << qPrintable(club(wasBefore)) << " nor "
                    << qPrintable(club(wasDone)) << "\n"
                    << outcome;
                // Unchanged but for the copy of the data that a restore keeps in a dated folder of `bak` first.
                if (outcome.find("未變動") != std::string::npos)
                    EXPECT_EQ(parts.mid(0, parts.size() - 1), wasBefore.mid(0, wasBefore.size() - 1)) << outcome;
                if (operation.refusal && outcome.starts_with("failed refused "))
                    EXPECT_THAT(outcome, testing::StartsWith(std::string("failed refused ") + operation.refusal));
                // A refusal names its cause, a full disk or a failing one, in our words.
                if (how != Refusal::Kill && reached == "refused" &&
                    (outcome.starts_with("failed ") || outcome.starts_with("told refused ")))
                    EXPECT_THAT(outcome,
                                testing::HasSubstr(how == Refusal::NoSpace ? cause::diskFull : cause::diskFailing));
                // Success is told only of work that is all there.
                if (outcome.starts_with("told "))
                    EXPECT_EQ(found, done) << outcome;
                if (reached == "not reached")
                    break;
            }
        }
        RecordProperty(operation.name, runs);
        RecordProperty(std::string(operation.name) + " calls", calls);
    }

    /// What each file call of the restore named, run whole on a fresh copy of the site in the folder.
    QStringList restoreCalls(const QString& folder)
    {
        copyFolder(siteFolder(), folder);
        setServerBack();
        ChildProcess whole([&](const ChildProcess::Say& say) {
            Workstation desk(folder);
            FileCallFaults::arm(folder, std::numeric_limits<int>::max(), Refusal::NoSpace);
            const Verdict verdict = restore(desk.site, {"bak", "data"});
            const QStringList calls = FileCallFaults::named();
            FileCallFaults::disarm();
            say(verdict.refused() ? "refused " + verdict.message().toStdString() : calls.join(u'\n').toStdString());
        });
        return QString::fromStdString(whole.hear()).split(u'\n');
    }

    /// A fresh copy of the site in the folder, whose restore is killed at its nth file call, or the nth after the first
    /// that renames or links a file to `after` in the folder, or with `named` the first that names it in any way; false
    /// where it ends before that.
    bool restoreKilledAt(const QString& folder, int nth, const QString& after = {}, bool named = false)
    {
        copyFolder(siteFolder(), folder);
        setServerBack();
        ChildProcess child([&](const ChildProcess::Say& say) {
            Workstation desk(folder);
            if (after.isEmpty())
                FileCallFaults::arm(folder, nth, Refusal::Kill);
            else
                FileCallFaults::armAfter(folder, (named ? "" : "> ") + folder + after, nth, Refusal::Kill);
            std::ignore = restore(desk.site, {"bak", "data"});
            FileCallFaults::disarm();
            say("ended");
        });
        return child.hear() != "ended";
    }
};

KESTA_ON_BOTH_ENGINES(RefusedFileCalls);

TEST_P(RefusedFileCalls, LeaveTheSettingsSaveWholeOrUndone)
{
    runEachRefused({"settings save", [](Workstation& desk) {
                        Settings settings(desk.site.folder().settingsFile());
                        settings.load();
                        settings.set(setting::companyTitle, "新的抬頭");
                        settings.save();
                        return QString("saved");
                    }});
}

TEST_P(RefusedFileCalls, LeaveTheBackupOverAnOlderOneWholeOrUndone)
{
    runEachRefused({"backup", [](Workstation& desk) {
                        const Verdict verdict = backUp(desk.site, {"data", "bak"});
                        return verdict.refused() ? "refused " + verdict.message() : QString("backed up");
                    }});
}

TEST_P(RefusedFileCalls, LeaveTheRestoreWholeOrUndone)
{
    runEachRefused({"restore",
                    [](Workstation& desk) {
                        const Verdict verdict = restore(desk.site, {"bak", "data"});
                        if (verdict.refused())
                            throw Error("refused " + verdict.message());
                        return QString("restored");
                    },
                    "W bak資料被暫用，請確定其他人都退出系統("});
}

TEST_P(RefusedFileCalls, LeaveTheUpgradeWholeOrUndone)
{
    // Data of an earlier version, which lack an index; on a server each run sets the data back with every index.
    {
        Workstation desk(siteFolder());
        runSql(desk.db, "DROP INDEX co.ccitem_by_registration");
        ASSERT_FALSE(isStructureCurrent(desk.site));
    }
    runEachRefused({"upgrade", [](Workstation& desk) {
                        const Verdict verdict = updateStructure(desk.site, {.keepsData = true});
                        if (verdict.refused())
                            throw Error("refused " + verdict.message());
                        return QString("upgraded");
                    }});
}

/// A restore killed at any of its file calls, whose repair at the next start is itself refused or killed at any of its
/// own: the start after that finds the data and the settings both as before or both restored, nothing of the restore
/// left, and what was said of it true and said once.
TEST_P(RefusedFileCalls, TakeUpAStoppedRestoreWholeOrUndoneWhereverItsRepairStops)
{
    const QString original = siteFolder(), stopped = original + "-stopped", copy = original + "-copy";
    const std::string before = clubIn(original);
    const QStringList named = restoreCalls(copy);
    const std::string done = clubIn(copy);
    ASSERT_NE(before, done);
    // Counted from the call that puts the prepared settings beside the settings, just before the data's commit, since
    // the number of calls before it varies on a server. From there on every call but the writes of pages into the
    // data's files and journals, which go at a stride as the calls before it do.
    const QString prepared = "/sysinit.ovl.restored";
    const auto preparing =
        std::ranges::find_if(named, [&](const QString& path) { return path.endsWith("> " + copy + prepared); });
    ASSERT_NE(preparing, named.end()) << named.join(u'\n').toStdString();
    const QStringList fromPreparing(preparing, named.end());
    const auto isPages = [](const QString& path) {
        return !path.contains(" > ") && (path.endsWith(".sqlite") || path.endsWith("-journal"));
    };
    // Before it, a start has nothing to decide, as the restore's own test shows, so a few stops do there; and those
    // around the first call that names the dated folder where the data are kept first, which must never be left
    // there empty or part written.
    std::vector<std::pair<int, QString>> stops;
    const int building = int(preparing - named.begin());
    for (int nth = 1; nth <= building; nth += FileCallFaults::strideFor(building, 3))
        stops.emplace_back(nth, QString());
    static const QRegularExpression datedFolder("/bak/\\d{8}_\\d{6}$");
    const auto dating = std::ranges::find_if(named, [&](const QString& path) {
        const QRegularExpressionMatch match = datedFolder.match(path);
        return match.hasMatch() && path.endsWith(copy + match.captured());
    });
    ASSERT_NE(dating, named.end()) << named.join(u'\n').toStdString();
    const QString dated = datedFolder.match(*dating).captured();
    for (int nth = 0; nth <= 2; ++nth)
        stops.emplace_back(nth, dated);
    const int stride = FileCallFaults::strideFor(int(named.size()));
    for (int nth = 0, pages = 0; nth < int(fromPreparing.size()); ++nth) {
        if (!isPages(fromPreparing[nth]) || pages++ % stride == 0)
            stops.emplace_back(nth, prepared);
    }

    const auto club = [](const std::string& line) {
        const QStringList parts = QString::fromStdString(line).split("; ");
        return parts.size() < 8 ? QString::fromStdString(line) : parts[0] + "; " + parts[2] + "; " + parts[7];
    };
    // All but the folder's entries, which may hold the copy of the data that the restore kept first, whole, beside
    // the data as before.
    const auto all = [](const std::string& line) {
        QStringList parts = QString::fromStdString(line).split("; ");
        parts.removeLast();
        return parts.join("; ");
    };
    const auto entries = [](const std::string& line) { return QString::fromStdString(line).split("; ").last(); };
    const auto check = [&](const QStringList& said, const std::string& found) {
        EXPECT_TRUE(all(found) == all(before) || all(found) == all(done))
            << found << "\n is neither\n " << before << "\n nor\n " << done;
        EXPECT_TRUE(entries(found) == entries(before) || entries(found) == entries(done))
            << qPrintable(entries(found)) << "\n are neither\n " << qPrintable(entries(before)) << "\n nor\n "
            << qPrintable(entries(done));
        const QStringList told = said.filter("上次的資料還原");
        EXPECT_LE(told.size(), 1) << told.join(u'\n').toStdString();
        for (const QString& message : told) {
            if (message == "上次的資料還原已完成,資料及參數均已還原")
                EXPECT_EQ(club(found), club(done)) << found;
            else if (message == "上次的資料還原未完成,資料及參數仍為還原前的")
                EXPECT_EQ(club(found), club(before)) << found;
            else
                ADD_FAILURE() << message.toStdString();
        }
    };
    const auto saidIn = [](const QStringList& heard) {
        QStringList said;
        for (const QString& line : heard) {
            if (line.startsWith("said "))
                said << line.mid(5);
        }
        return said;
    };
    int runs = 0;
    for (const auto& [nth, after] : stops) {
        SCOPED_TRACE("restore killed at call " + std::to_string(nth) +
                     (after.isEmpty() ? "" : " after the one naming " + after.toStdString()));
        const auto stopRestore = [&] { return restoreKilledAt(stopped, nth, after, after == dated); };
        // Before the preparing the calls are counted from the start, which a server's restore reaches in fewer some
        // times.
        if (!stopRestore()) {
            if (after != prepared)
                continue;
            break;
        }
        // Its repair whole, which gives the number of its calls, then refused at some of them.
        copyFolder(stopped, copy);
        const QStringList whole = repairIn(copy, 0, Refusal::Kill);
        ASSERT_TRUE(!whole.isEmpty() && whole.back().startsWith("calls ")) << whole.join(u'\n').toStdString();
        QStringList said = saidIn(whole);
        check(said, clubIn(copy, &said));
        ++runs;
        // On a server each try stops the restore anew, so fewer are tried there.
        const int repairCalls = whole.back().mid(6).toInt();
        const int repairStride = FileCallFaults::strideFor(repairCalls, GetParam() == Engine::Postgres ? 1 : 2);
        const int firstTried = 1 + (repairStride - 1) / 2;
        for (int mth = firstTried; mth <= repairCalls; mth += repairStride) {
            for (const Refusal how : {Refusal::Kill, Refusal::NoSpace}) {
                // A refused call lets the start go on and report it: tried once a stop on files, unless every call is.
                if (how == Refusal::NoSpace && repairStride > 1 &&
                    (mth != firstTried || GetParam() == Engine::Postgres))
                    continue;
                SCOPED_TRACE("its repair refused at call " + std::to_string(mth) + " by " + std::to_string(int(how)));
                // The server's data are as the stopped restore left them only until a repair has run. A stop counted
                // from the start may be passed by on a server, whose restore reaches it in fewer calls some times.
                if (GetParam() == Engine::Postgres && !stopRestore()) {
                    ASSERT_NE(after, prepared);
                    continue;
                }
                copyFolder(stopped, copy);
                said = saidIn(repairIn(copy, mth, how));
                check(said, clubIn(copy, &said));
                ++runs;
            }
        }
    }
    RecordProperty("runs", runs);
}

/// A restore killed once its data stand is finished, its settings with it, by a desk that reaches the club by another
/// path: the folder renamed, or a link to it.
TEST_P(RefusedFileCalls, FinishARestoreStoppedOnceItsDataStandThroughAnotherPathToTheClub)
{
    const QString original = siteFolder(), copy = original + "-copy", elsewhere = original + "-elsewhere";
    const QStringList named = restoreCalls(copy);
    const std::string done = clubIn(copy);
    // The call after the one from which the data stand: the rename of the new files' folder, or on a server the note's,
    // which comes just before the commit.
    const QString standing = GetParam() == Engine::Sqlite ? "/data/kesta-incoming" : "/kesta-restore";
    ASSERT_TRUE(std::ranges::any_of(named, [&](const QString& path) { return path.endsWith("> " + copy + standing); }))
        << named.join(u'\n').toStdString();
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "renamed");
        ASSERT_TRUE(restoreKilledAt(copy, 1, standing));
        QFile::remove(elsewhere);
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(linked ? QFile::link(copy, elsewhere) : QDir().rename(copy, elsewhere));
        QStringList said;
        const std::string found = clubIn(elsewhere, &said);
        EXPECT_EQ(said, QStringList{"上次的資料還原已完成,資料及參數均已還原"});
        if (!linked)
            ASSERT_TRUE(QDir().rename(elsewhere, copy));
        EXPECT_EQ(found, done);
    }
    QFile::remove(elsewhere);
}

/// A call of the program's own refused by a full disk or a failing one names it in our words, not the system's.
TEST(RefusedFileCall, NamesAFullOrFailingDiskAsItsCause)
{
    const QTemporaryDir place;
    writeFile(place.filePath("ready"), "kept");
    const std::pair<const char*, std::function<void(const QString&)>> works[] = {
        {"無法建立資料夾", [](const QString& path) { makeFolder(path); }},
        {"無法寫入檔案", [](const QString& path) { writeFile(path, "new"); }},
        {"無法更換檔案", [&](const QString& path) { moveOver(place.filePath("ready"), path); }},
    };
    for (const auto& [how, cause] :
         {std::pair{Refusal::NoSpace, cause::diskFull}, {Refusal::InputOutput, cause::diskFailing}}) {
        for (const auto& [action, work] : works) {
            SCOPED_TRACE(std::string(action) + ", " + cause);
            const QString path = place.filePath("new");
            QString failure;
            FileCallFaults::arm(place.path(), 1, how);
            try {
                work(path);
            } catch (const Error& error) {
                failure = error.message();
            }
            FileCallFaults::disarm();
            EXPECT_EQ(failure, QString("%1 %2：%3").arg(action, QDir::toNativeSeparators(path), cause));
        }
    }
}

/// What the work failed with; "" where it did not.
QString failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& failure) {
        return failure.message();
    }
    return {};
}

/// A save on files refused by a full disk or a failing one at any of its file calls names that disk, whichever file the
/// call was for: a data file, its journal, or the journal that ties together the journals of one save over several
/// files; and so does the first save after the club is opened, whose data files the disk may not open for writing.
TEST(RefusedDataFiles, NameTheDiskAtEveryCallOfASave)
{
    TestSite club;
    int saves = 0;
    const auto save = [&] {
        ++saves;
        Transaction tx(club.site.db());
        Row member(ctm);
        member[ctm.ctmno] = QString("M%1").arg(saves, 5, 10, QChar(u'0'));
        tx.insert(member);
        Row month(rphead);
        month[rphead.monthno] = QString::number(11500 + saves);
        tx.insert(month);
        tx.commit();
    };
    save();
    const QString data = club.site.folder().data();
    for (const auto& [how, cause] :
         {std::pair{Refusal::NoSpace, cause::diskFull}, {Refusal::InputOutput, cause::diskFailing}}) {
        for (const bool opening : {false, true}) {
            SCOPED_TRACE(std::string(opening ? "opened and saved, " : "saved, ") + cause);
            const auto work = [&] {
                if (opening)
                    club.site.reopenDatabase();
                save();
            };
            FileCallFaults::arm(data, std::numeric_limits<int>::max(), how);
            work();
            const int calls = FileCallFaults::disarm();
            int named = 0;
            for (int nth = 1; nth <= calls; ++nth) {
                FileCallFaults::arm(data, nth, how);
                const QString failure = failureOf(work);
                const bool refused = FileCallFaults::refused();
                FileCallFaults::disarm();
                if (!refused || failure.isEmpty())
                    continue;
                EXPECT_THAT(failure.toStdString(), testing::HasSubstr(cause)) << "call " << nth << " of " << calls;
                ++named;
            }
            EXPECT_GT(named, calls / 2);
        }
    }
}

/// A folder refused as the work makes it is named with the cause, a full disk or a failing one; refused after a
/// lock was taken beside it, or with the process killed there, nothing of it stays.
TEST(RefusedFolder, IsNamedWithItsCauseAndLeavesNothing)
{
    for (const auto& [how, cause] :
         {std::pair{Refusal::NoSpace, cause::diskFull}, {Refusal::InputOutput, cause::diskFailing}}) {
        SCOPED_TRACE(cause);
        TestSite club;
        const QString bak = club.site.folder().backups();
        // Its maker looks whether another took the name before it tells why, and keeps the system's word meanwhile.
        FileCallFaults::armAfter(club.siteFolder(), "/20260316_103000", 0, how);
        EXPECT_EQ(failureOf([&] { makeDatedFolder(club.site); }),
                  QString("無法建立資料夾 %1/20260316_103000：%2").arg(bak, cause));
        FileCallFaults::disarm();
        // The new files' folder, made just after the lock that marks it as being written.
        FileCallFaults::armAfter(bak, ".lock", 1, how);
        const QString refused = failureOf([&] { IncomingFiles incoming(bak); });
        FileCallFaults::disarm();
        EXPECT_TRUE(refused.startsWith("無法建立資料夾 ") && refused.endsWith(cause)) << refused.toStdString();
        EXPECT_EQ(entriesIn(bak), "");
    }
    // A lock left by a process killed before it made the folder of its new files goes at the next start, and the
    // dated folder that it was for with it.
    TestSite club;
    const QString dated = makeDatedFolder(club.site);
    writeFile(dated + "/kesta-aside-" + QUuid::createUuid().toString(QUuid::Id128) + ".lock", {});
    removeUnfinishedWork(club.site.folder().backups());
    EXPECT_EQ(entriesIn(club.site.folder().backups()), "");
}

/// What a writer killed in a folder made for its files left there goes with that folder at the next start, wherever a
/// start before it was itself killed as it took them away.
TEST(StoppedWork, GoesWithItsFolderWhereverTheStartThatTakesItAwayIsKilled)
{
    TestSite club;
    const QString bak = club.site.folder().backups();
    const auto leaveStoppedWork = [&] {
        QDir(bak).removeRecursively();
        const QString aside = makeDatedFolder(club.site) + "/kesta-aside-" + QUuid::createUuid().toString(QUuid::Id128);
        makeFolder(aside);
        writeFile(aside + "/mq.part", "pages");
        writeFile(aside + ".lock", {});
    };
    const auto takeAwayKilledAt = [&](int nth) {
        ChildProcess child([&](const ChildProcess::Say& say) {
            FileCallFaults::arm(bak, nth, Refusal::Kill);
            removeUnfinishedWork(bak);
            say(std::to_string(FileCallFaults::disarm()));
        });
        return child.hear();
    };
    leaveStoppedWork();
    const int calls = std::stoi(takeAwayKilledAt(std::numeric_limits<int>::max()));
    ASSERT_EQ(entriesIn(bak), "");
    for (int nth = 1; nth <= calls; ++nth) {
        leaveStoppedWork();
        EXPECT_EQ(takeAwayKilledAt(nth), "") << nth;
        removeUnfinishedWork(bak);
        EXPECT_EQ(entriesIn(bak), "") << "killed at call " << nth << " of " << calls;
    }
}

} // namespace
} // namespace kesta
