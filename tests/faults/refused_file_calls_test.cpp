// The settings save, the backup over an older backup and the restore, each with one of its file calls refused: for
// every call in turn, the disk full, the disk failing, or the process killed there. What must hold after each is
// known without the steps: every file is as it was or as the work leaves it, with nothing of the work's beside them
// once the next start has taken up what was stopped; that start opens the same club with every member, a new member
// gets a code of its own, and no success is told of work that is not all there.
//
// ./test refuses some ten calls of each operation in each way, spread over them all; KESTA_FILE_CALL_STRIDE=1 refuses
// each call in turn.

#include "admin/rules/backup.h"
#include "framework/library/numbering.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/maintenance.h"
#include "schema/schema.h"
#include "support/faults/file_call_faults.h"
#include "support/site/site_test.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QThread>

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

/// What a start finds in the folder once it has taken up what was stopped there, in one line; or what refused it.
std::string clubIn(const QString& folder)
{
    std::string club;
    ChildProcess child([&](const ChildProcess::Say& say) {
        Workstation desk(folder);
        // As the start does, before it opens anything; what it says of a restore that was stopped does not matter here.
        desk.prompter.onOtherMessage = [](const Message&) { return Answer::None; };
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
        QStringList left;
        for (QDirIterator each(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
             each.hasNext();) {
            const QString name = QFileInfo(each.next()).fileName();
            if (name.startsWith("kesta-aside") || name.startsWith("kesta-incoming") || name.endsWith("-journal") ||
                name.contains(".kesta-copy") || name.startsWith("sysinit.ovl.") || name.startsWith("kesta-restore") ||
                name.startsWith("kesta-move.") || name == "kesta-then")
                left << QDir(folder).relativeFilePath(each.filePath());
        }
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
        say(QString("members %1; backed up %2; settings %3; backed-up settings %4; left %5; new code %6")
                .arg(members.join(u','), backedUp.join(u','), settings(desk.site.folder().settingsFile()),
                     settings(WorkingFolder::settingsFileIn(bak)), left.join(u','), ownCode ? "own" : "taken")
                .toStdString());
    });
    club = child.hear();
    return club;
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
        Workstation desk(siteFolder());
        // A process that was killed leaves its connection on the server for a moment.
        QDeadlineTimer deadline(std::chrono::seconds(60));
        while (!Lock::tryAlone(desk.db) && !deadline.hasExpired())
            QThread::msleep(50);
        rebuildContainers(desk.db, {.source = serverData});
    }

    const QString serverData = siteFolder() + "-server";

    /// Runs the work on a fresh copy of the site for each refused call in turn, until it needs no more calls than
    /// that, and checks each copy as the next start finds it.
    void runEachRefused(const Operation& operation)
    {
        const QString original = siteFolder(), copy = original + "-copy";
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
        const int stride = FileCallFaults::strideFor(std::stoi(whole.hear()));
        whole.kill();
        const std::string done = clubIn(copy);
        ASSERT_NE(before, done) << operation.name << " changes nothing: " << told;
        int runs = 0;
        for (const Refusal how : {Refusal::NoSpace, Refusal::InputOutput, Refusal::Kill}) {
            for (int nth = 1 + int(how) * stride / 3;; nth += stride) {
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
                const auto club = [](const QStringList& of) { return of[0] + "; " + of[2]; };
                EXPECT_TRUE(club(parts) == club(wasBefore) || club(parts) == club(wasDone))
                    << qPrintable(club(parts)) << " is neither " << qPrintable(club(wasBefore)) << " nor "
                    << qPrintable(club(wasDone)) << "\n"
                    << outcome;
                if (outcome.find("未變動") != std::string::npos)
                    EXPECT_EQ(found, before) << outcome;
                if (operation.refusal && outcome.starts_with("failed refused "))
                    EXPECT_THAT(outcome, testing::StartsWith(std::string("failed refused ") + operation.refusal));
                // Success is told only of work that is all there.
                if (outcome.starts_with("told "))
                    EXPECT_EQ(found, done) << outcome;
                if (reached == "not reached")
                    break;
            }
        }
        RecordProperty(operation.name, runs);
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

TEST(RefusedFolder, NamesAFullDiskAsItsCause)
{
    const QTemporaryDir place;
    const QString folder = place.filePath("data");
    QString failure;
    FileCallFaults::arm(place.path(), 1, Refusal::NoSpace);
    try {
        makeFolder(folder);
    } catch (const Error& error) {
        failure = error.message();
    }
    FileCallFaults::disarm();
    EXPECT_EQ(failure, "無法建立資料夾 " + QDir::toNativeSeparators(folder) + "：磁碟空間不足");
}

} // namespace
} // namespace kesta
