// A disk that fills up and a server that restarts in the middle of a save.

#include "bookings/rules/attendances.h"
#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "fees/charges/rules/charge_slips.h"
#include "fees/monthly/rules/monthly_runs.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/payment_entry.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/first_start.h"
#include "framework/library/numbering.h"
#include "frontdesk/rules/console.h"
#include "platform/db/maintenance.h"
#include "platform/db/typed_sql.h"
#include "schema/mq/attendance.h"
#include "schema/schema.h"
#include "support/money/module_checks.h"
#include "support/money/module_steps.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kesta {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::IsEmpty;

/// Every step of a save that an outage can cut short: a charge slip, and a payment of it with its voucher.
class Saves {
public:
    // Holds the desk by reference, so the desk must outlive this object. Both settings are turned
    // on before the first save.
    explicit Saves(Workstation& desk) : desk_(desk)
    {
        RandomCashier::furnish(desk.db);
        desk.site.settings().set(setting::cashBookModule, true);
        desk.site.settings().set(setting::paymentWritesVoucher, true);
    }

    /// Writes a charge slip of many lines into the transaction.
    void raiseCharge(Transaction& tx, int lines)
    {
        // Nothing is committed here; that is left to the caller. A fresh number is taken on each
        // call, so a step run again after a failed save writes a new slip and not the old one.
        Row header(charge);
        header[charge.tradeno] = *takeNumber(desk_.site, numbering::charge());
        header[charge.ctmno] = "R0";
        Rows rows(chargei);
        // The amounts differ from line to line, 100, 101 and so on: 20 lines come to 20 * 100 +
        // 190 = 2190.
        for (int line = 0; line < lines; ++line) {
            Row& row = rows.add();
            row[chargei.itemno] = "F0";
            row[chargei.exdate] = desk_.site.today();
            row[chargei.amount] = 100 + line;
            // Thirty characters of three bytes each in UTF-8, so 90 bytes a line, which make the
            // slip grow quickly towards a size limit.
            row[chargei.rem] = QString(30, u'費');
        }
        createChargeSlip(tx, header, rows);
    }

    /// Writes a payment of all that R0 owes into the transaction.
    void payAll(Transaction& tx)
    {
        Document slip = emptyPayment();
        slip.header[paycharge.datadate] = desk_.site.today();
        slip.header[paycharge.ctmno] = "R0";
        slip.header[paycharge.cashino] = *takeNumber(desk_.site, numbering::payment());
        bringOpenLines(desk_.db, slip);
        // The sum runs over the whole table, not over R0's lines alone, so it is what R0 owes only
        // while no other member has charges and nothing has been paid yet. It has to come before
        // allocpay, which shares this amount out over the lines brought in above.
        slip.header[paycharge.cashpay] = desk_.db.sum(chargei.amount);
        allocpay(desk_.db, slip.header[paycharge.cashpay], slip[paychai]);
        tidyLines(slip, paymentDetails(linePayingNothing()));
        // A refusal ends only this function. The caller goes on to its commit, with the test
        // already marked as failed.
        ASSERT_FALSE(savePlainPayment(tx, desk_.site, slip).refused());
    }

    /// Nothing of a save that failed is left, and the books add up.
    void expectUntouchedSince(const QStringList& before)
    {
        // Two separate checks: the comparison catches a change that still adds up, such as a whole
        // slip left behind, and the second catches books that do not add up.
        EXPECT_EQ(moneySnapshot(desk_.db), before);
        EXPECT_THAT(moneyFaults(desk_.db), IsEmpty());
    }

private:
    Workstation& desk_;
};

/// One save of each module that takes money, tickets, lessons or stock, each into the caller's transaction, where the
/// rules that open a transaction of their own nest theirs. Each call makes a new document, so a save that failed can be
/// made again.
class ModuleSaves {
public:
    using Result = RandomCashier::Result;
    // The tests call `run` twice, once in a transaction that must fail and once in one that must
    // be stored. The name only labels the failures of that save.
    struct Save {
        const char* name;
        std::function<void(Transaction&)> run;
    };

    explicit ModuleSaves(Workstation& desk) : desk_(desk), modules_(desk.site)
    {
        ModuleSteps::furnish(desk.db);
        RandomCashier cashier(desk.site, 1); // the cash book's settings
        Transaction tx(desk.db);
        Row header(charge);
        header[charge.tradeno] = *takeNumber(desk.site, numbering::charge());
        header[charge.ctmno] = "R1";
        Rows lines(chargei);
        // These give payAtConsole two open lines of R1 to tick, 300 + 500 = 800. Its failed
        // attempt must leave them open, or the second attempt would find nothing to pay.
        for (const int amount : {300, 500}) {
            Row& line = lines.add();
            line[chargei.itemno] = "F0";
            line[chargei.exdate] = desk.site.today();
            line[chargei.amount] = amount;
        }
        createChargeSlip(tx, header, lines);
        // What runMonthly charges. The month and day flags must be those of the same `today` that
        // it passes, for instance mset(3) and dset(16) on 16 March, and R2 and F1 must lie within
        // its ranges R0 to R9 and F0 to F9. Otherwise the run yields no numbers and counts as
        // refused.
        Row setting(payset);
        setting[payset.ctmno] = "R2";
        setting[payset.itemno] = "F1";
        setting[payset.amount] = 700;
        setting[payset.mset(desk.site.today().month())] = 1;
        setting[payset.dset(desk.site.today().day())] = 1;
        tx.insert(setting);
        tx.commit();
        // Lent and attended already, for the saves that follow up on them.
        expectStored(modules_.rentals.rent(random_));
        expectStored(modules_.attendances.add(random_));
    }

    std::vector<Save> all()
    {
        // Idle and Refused become an exception, so that a test cannot commit and pass over a step
        // that did nothing. The text contains none of the messages that the tests look for, so a
        // step that ends this way fails the test.
        const auto stored = [](Result result) {
            if (result != Result::Stored)
                throw Error("the save was not made");
        };
        // The functions keep a pointer to this object, which must outlive the list. The tests run
        // them in this order on one desk, and each save is committed before the next begins, so
        // later ones work on data that earlier ones left.
        return {
            {"registration", [this](Transaction& tx) { registerInClass(tx); }},
            {"attendance", [=, this](Transaction&) { stored(modules_.attendances.add(random_)); }},
            {"attendance checkout", [=, this](Transaction&) { stored(checkOut()); }},
            {"roll call", [=, this](Transaction&) { stored(modules_.rollCalls.take(random_)); }},
            {"ticket sale", [=, this](Transaction&) { stored(modules_.tickets.sell(random_)); }},
            {"ticket sale at the desk", [=, this](Transaction&) { stored(modules_.tickets.sellAtDesk(random_)); }},
            {"console payment", [=, this](Transaction&) { stored(payAtConsole()); }},
            {"monthly run", [=, this](Transaction&) { stored(runMonthly()); }},
            {"rental", [=, this](Transaction&) { stored(modules_.rentals.rent(random_)); }},
            {"return", [=, this](Transaction&) { stored(modules_.rentals.takeBack(random_)); }},
        };
    }

    /// Nothing of the documents, nor of the money, has changed since, and all adds up.
    void expectUntouchedSince(const QStringList& before, const char* save)
    {
        EXPECT_EQ(snapshot(), before) << save;
        EXPECT_THAT(moneyFaults(desk_.db) + moduleFaults(desk_.db), IsEmpty()) << save;
    }
    QStringList snapshot() { return moneySnapshot(desk_.db) + moduleSnapshot(desk_.db); }

private:
    // ASSERT_EQ contains a return statement that a constructor cannot hold, hence a function of
    // its own. After a failure the constructor still goes on.
    static void expectStored(Result result) { ASSERT_EQ(result, Result::Stored); }

    void registerInClass(Transaction& tx)
    {
        Document registration = readDocument(desk_.db, Row(classreg), registrationDetails());
        Row& header = registration.header;
        header[classreg.regidno] = *takeNumber(desk_.site, numbering::registration());
        header[classreg.ctmno] = "R3";
        header[classreg.sclassno] = RollCallClerk::classNumber;
        Row& tuition = registration[critems].add();
        tuition[critems.itemno] = "F0";
        tuition[critems.amount] = 1200;
        tuition[critems.exdate] = desk_.site.today();
        giveIdentity(header, tuition);
        Row& fee = registration[critemo].add();
        fee[critemo.itemno] = "F1";
        fee[critemo.tnum] = 1;
        fee[critemo.othprice] = 600;
        fee[critemo.exdate] = desk_.site.today();
        spreadSundryFee(fee, SundryBox::Each, 2);
        giveIdentity(header, fee);
        // Asks for two instalments, one month apart, the first today. They are built from the
        // finished fee line, so its number, price and date must be set before this.
        const auto instalments = sundryInstalments(fee,
                                                   {.kind = DateSeries::Kind::Sundry,
                                                    .by = DateSeries::By::Count,
                                                    .months = true,
                                                    .interval = 1,
                                                    .count = 2,
                                                    .start = desk_.site.today()},
                                                   fee[critemo.itemno], fee[critemo.othprice]);
        for (const Row& instalment : *instalments)
            registration[critemo2].add(instalment);
        tidyLines(registration, registrationDetails());
        completeRegistration(registration, 2);
        RegistrationSave how{.today = desk_.site.today(), .decimals = 2, .transfers = true};
        // Taken only once the lines are tidied and completed, because the numbers are worked out
        // from the registration as it is about to be stored.
        how.chargeNumbers = *takeChargeNumbers(desk_.site, registration);
        if (storeRegistration(tx, registration, std::nullopt, how).refused())
            throw Error("the registration was refused");
    }

    Result checkOut()
    {
        Row tenders(paycharge);
        tenders[paycharge.cashpay] = 10'000;
        // Takes the first attendance that has a gtradeno. Without one the result is Idle, which
        // the caller treats as a failure. A checkout that was rolled back leaves its attendance to
        // be found again by the second attempt.
        const auto attendance = desk_.db.first(from(inclass).where(!isEmpty(inclass.gtradeno)));
        if (!attendance)
            return Result::Idle;
        return payAttendance(desk_.site, (*attendance)[inclass.tradeno], tenders).refused() ? Result::Refused
                                                                                            : Result::Stored;
    }

    Result payAtConsole()
    {
        // The member is shown first, then the payment is begun, and the open lines are ticked
        // before confirming.
        Console console(desk_.site);
        console.show("R1");
        console.enterPayment();
        for (int line = 0; line < console.openLines.size(); ++line)
            console.tick(line, true);
        return console.confirm().refused() ? Result::Refused : Result::Stored;
    }

    Result runMonthly()
    {
        const Date today = desk_.site.today();
        const auto numbers = chargeMonthly(desk_.site, {.members = {"R0", "R9"},
                                                        .items = {"F0", "F9"},
                                                        .skipStopped = false,
                                                        .month = today.month(),
                                                        .day = today.day()});
        // A run that was accepted but produced no charge counts as refused too, since it would
        // have tested nothing. The list is looked at only if the run was not refused.
        return numbers.refused() || numbers->isEmpty() ? Result::Refused : Result::Stored;
    }

    Workstation& desk_;
    ModuleSteps modules_;
    // A fixed seed gives the same choices in each run of the test. The generator moves on with
    // each draw, so the second attempt at a save need not choose what the first did.
    QRandomGenerator random_{5};
};

/// The largest file this process may write: a disk that is full for it alone.
class FileSizeLimit {
public:
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead, as it would on a full disk. The limit is on
    // the size of each file and not on a total: at 12288 bytes, a write beyond that offset fails
    // even in a file that is already longer.
    explicit FileSizeLimit(qint64 bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the reverse order: the signal stays ignored until the old limit is back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit before_{};
    void (*handler_)(int);
};

TEST(FullDisk, ASaveThatFindsNoRoomIsNamedLeavesNothingAndTheNextOneWorks)
{
    TestSite desk;
    Saves saves(desk);
    // The limit below is measured from this one file but holds for each file that the process
    // writes. The 100 bytes added to its size are less than the smallest SQLite page of 512, so
    // this file cannot grow by a page.
    const QString file = containerFile(desk.site.folder().path() + "/data", *containers().front());
    ASSERT_TRUE(QFile::exists(file)) << qPrintable(file);

    QString failure;
    {
        // A few bytes left, as on a full disk.
        const FileSizeLimit full(QFileInfo(file).size() + 100);
        // The first slips may still fit in the free pages of the file.
        for (int lines = 10; failure.isEmpty() && lines < 5000; lines *= 2) {
            // Taken anew in each round, because slips that still fitted have been committed and
            // changed the books. The rounds write 10, 20, 40 and so on up to 2560 lines. If even
            // those fit, `failure` stays empty and the check after the loop fails.
            const QStringList before = moneySnapshot(desk.db);
            try {
                // Declared inside the try block, so that it is destroyed, and with it the
                // unfinished save, before the handler reads the books.
                Transaction tx(desk.db);
                saves.raiseCharge(tx, lines);
                tx.commit();
            } catch (const WriteError& error) {
                failure = error.message();
                // The limit is still in force here, so the books are also shown to be readable
                // while the disk is full.
                saves.expectUntouchedSince(before);
            }
        }
    }
    EXPECT_THAT(failure.toStdString(), HasSubstr("磁碟空間不足"));

    Transaction tx(desk.db);
    saves.raiseCharge(tx, 500);
    saves.payAll(tx);
    tx.commit();
    EXPECT_THAT(moneyFaults(desk.db), IsEmpty());
    // This covers the slips that fitted during the loop as well as the last one, since payAll
    // brings in what is still open from them too.
    EXPECT_EQ(desk.db.sum(chargei.payamo), desk.db.sum(chargei.amount));
}

TEST(FullDisk, EachModulesSaveThatFindsNoRoomLeavesNothingAndTheNextOneWorks)
{
    TestSite desk;
    ModuleSaves saves(desk);
    for (const auto& [name, run] : saves.all()) {
        SCOPED_TRACE(name);
        const QStringList before = saves.snapshot();
        QString failure;
        try {
            // Room for a few pages of the journal, and none in the data file.
            const FileSizeLimit full(3 * 4096);
            Transaction tx(desk.db);
            run(tx);
            tx.commit();
        } catch (const Error& error) {
            failure = error.message();
        }
        saves.expectUntouchedSince(before, name);
        // Told as a failure of the disk, or, where a desk's rule told its own clerk, as a transaction that stored
        // nothing.
        EXPECT_THAT(failure.toStdString(), AnyOf(HasSubstr("磁碟"), HasSubstr("資料未存入")));

        Transaction tx(desk.db);
        run(tx);
        tx.commit();
        // Without this, a save that quietly wrote nothing would pass, because the books would
        // still add up.
        EXPECT_NE(saves.snapshot(), before);
        EXPECT_THAT(moneyFaults(desk.db) + moduleFaults(desk.db), IsEmpty());
    }
}

/// A server of this test's own, which it may restart without disturbing the others.
class OwnServer {
public:
    // Not under the temporary folder, which may be closed to the server's user or too deep for a socket's name.
    OwnServer() : folder_("/tmp/kesta-restart.XXXXXX")
    {
        if (::geteuid() == 0) { // its programs refuse to run as root
            const passwd* owner = ::getpwnam("postgres");
            if (!owner || ::chown(qPrintable(folder_.path()), owner->pw_uid, owner->pw_gid) != 0)
                throw Error("the server cannot be given to the user postgres");
            // Arguments for setpriv, which changes the user and then starts the program named
            // after them. For any other user the list stays empty and `run` starts the program
            // directly.
            user_ = {"--reuid=postgres", "--regid=postgres", "--clear-groups"};
        }
        // The relative names `data` and `log` are resolved in the temporary folder, which `run`
        // makes the working directory.
        run("initdb",
            {"-D", "data", "-U", "kesta", "--auth=trust", "--encoding=UTF8", "--locale=C.UTF-8", "--no-sync"});
        run("pg_ctl", {"start", "-w", "-D", "data", "-l", "log", "-o", options()});
    }
    OwnServer(const OwnServer&) = delete;
    ~OwnServer()
    {
        // An exception that left a destructor would end the whole test program, so a failed stop
        // is only reported. The immediate mode skips the orderly shutdown, which is enough for
        // data that are deleted with the folder right afterwards.
        try {
            run("pg_ctl", {"stop", "-D", "data", "-m", "immediate"});
        } catch (const Error& error) {
            qWarning("%s", error.what());
        }
    }

    // The host is a folder, which the client library takes as the place of the server's socket; it
    // must be the one given with -k in `options`.
    QString url() const { return "postgresql://kesta@/postgres?host=" + folder_.path(); }
    // The fast mode cuts off open sessions and rolls back their transactions, while the smart mode
    // would wait for the test's own connection to close. With -w the call returns once the server
    // accepts connections again, so the next save finds it running.
    void restart() { run("pg_ctl", {"restart", "-w", "-D", "data", "-m", "fast", "-o", options()}); }

private:
    // An empty listen_addresses turns TCP off, leaving only the socket in this folder, so several
    // such servers can run side by side without competing for a port. Without fsync a crash of the
    // machine could lose data, but a restart of the server does not.
    QString options() const { return "-k " + folder_.path() + " -c listen_addresses= -c fsync=off"; }

    void run(const QString& program, const QStringList& arguments) const
    {
        QStringList folders = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Compared as numbers so that the newest version comes last: as text, "9" would sort after
        // "16". A name that is not a whole number counts as 0 and comes first.
        std::ranges::sort(folders, [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        if (folders.isEmpty())
            throw Error("PostgreSQL is not installed");
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        const QString path = "/usr/lib/postgresql/" + folders.back() + "/bin/" + program;
        if (user_.isEmpty())
            process.start(path, arguments);
        else
            process.start("setpriv", user_ + QStringList{path} + arguments);
        // False after sixty seconds, and also if the program could not be started at all.
        if (!process.waitForFinished(60'000) || process.exitCode() != 0)
            throw Error(program + ": " + QString::fromLocal8Bit(process.readAllStandardError()));
    }

    QTemporaryDir folder_;
    QStringList user_;
};

class ServerRestart : public testing::Test {
protected:
    ServerRestart()
    {
        {
            // Lives only in this block, so the connection that builds the tables is closed before
            // the workstation opens its own.
            Database database({.url = server.url()}, containers());
            rebuildContainers(database, {});
        }
        Settings settings(WorkingFolder::settingsFileIn(folder.path()));
        applyInitialSettings(settings);
        settings.set(setting::databaseUrl, server.url());
        // The workstation is given only the folder, so the file with the server's address must be
        // written before `desk` is made.
        settings.save();
        WorkingFolder(folder.path(), settings).makeFolders();
        desk.emplace(folder.path());
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // desk lets go of its connection and folder before the folder is removed and the server
    // stopped. The desk is optional because it can be made only once the constructor has prepared
    // the folder.
    OwnServer server;
    QTemporaryDir folder;
    std::optional<Workstation> desk;
};

TEST_F(ServerRestart, DuringASaveIsNamedLeavesNothingAndTheNextSaveWorks)
{
    Database& db = desk->db;
    Saves saves(*desk);
    // The order counts: the payment needs the charge that the first step has committed by then.
    const std::function<void(Transaction&)> steps[] = {[&](Transaction& tx) { saves.raiseCharge(tx, 20); },
                                                       [&](Transaction& tx) { saves.payAll(tx); }};
    for (const auto& step : steps) {
        const QStringList before = moneySnapshot(db);
        QString failure;
        try {
            Transaction tx(db);
            step(tx);
            // The step has written its rows but not committed them, so the commit is the first to
            // meet the broken connection.
            server.restart();
            tx.commit();
        } catch (const WriteError& error) {
            failure = error.message();
        }
        EXPECT_THAT(failure.toStdString(), HasSubstr("與資料庫伺服器的連線中斷"));
        saves.expectUntouchedSince(before);

        // The same Database object is used on purpose: it has to connect again by itself after the
        // restart.
        Transaction tx(db);
        step(tx);
        tx.commit();
        EXPECT_NE(moneySnapshot(db), before);
        EXPECT_THAT(moneyFaults(db), IsEmpty());
    }
    // The charge was raised twice, but only the second attempt was stored. Had the first left its
    // lines, there would be 40, and a payment that was only partly stored would give fewer than
    // 20.
    EXPECT_EQ(db.count(from(chargei).where(chargei.payamo == chargei.amount)), 20);
}

TEST_F(ServerRestart, DuringEachModulesSaveLeavesNothingAndTheNextSaveWorks)
{
    Database& db = desk->db;
    ModuleSaves saves(*desk);
    for (const auto& [name, run] : saves.all()) {
        SCOPED_TRACE(name);
        const QStringList before = saves.snapshot();
        QString failure;
        try {
            Transaction tx(db);
            run(tx);
            server.restart();
            tx.commit();
        } catch (const WriteError& error) {
            failure = error.message();
        }
        EXPECT_THAT(failure.toStdString(), HasSubstr("與資料庫伺服器的連線中斷"));
        saves.expectUntouchedSince(before, name);

        Transaction tx(db);
        run(tx);
        tx.commit();
        EXPECT_NE(saves.snapshot(), before);
        EXPECT_THAT(moneyFaults(db) + moduleFaults(db), IsEmpty());
    }
}

/// A backup from the server of a site with enough visits for it to take a while.
class BackupFromServer : public ServerRestart {
protected:
    BackupFromServer()
    {
        // Each memo has 40 characters, 120 bytes in UTF-8, so the memos alone come to 24,000,000
        // bytes. That is far above the limit of 1 MiB that the test of a full disk sets.
        runSql(desk->db, "INSERT INTO mq.mindata (ctmno, mmemo) "
                         "SELECT 'M' || g, repeat('來訪', 20) FROM generate_series(1, 200000) g");
    }

    /// Whatever the folder holds, and the folders in it.
    QStringList leftInTarget() const
    {
        QStringList left;
        for (QDirIterator each(target.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
             each.hasNext();)
            left << each.next();
        return left;
    }

    void expectWholeBackup()
    {
        const std::vector<const Container*> own = desk->db.ownContainers();
        // One sound file is expected for each container of the desk. The count of rows then shows
        // that the visits were copied to the end and not merely into a file that opens.
        EXPECT_EQ(soundContainersIn(target.path(), own).size(), own.size());
        EXPECT_EQ(containerFilesIn(target.path(), own).count(from(mindata)), 200000);
    }

    QTemporaryDir target;
};

TEST_F(BackupFromServer, CutOffByARestartLeavesNoFileAndTheNextOneIsWhole)
{
    QString failure;
    try {
        // The restart is made from a callback of the backup itself, so it falls within the work
        // without any timing. If the callback were not called, `failure` would stay empty and the
        // next check would fail.
        backUpContainers(desk->db, target.path(), {}, [&] { server.restart(); });
    } catch (const Error& error) {
        failure = error.message();
    }
    EXPECT_THAT(failure.toStdString(), HasSubstr("連線"));
    EXPECT_THAT(leftInTarget(), IsEmpty());
    backUpContainers(desk->db, target.path());
    expectWholeBackup();
}

TEST_F(BackupFromServer, ThatFindsNoRoomLeavesNoFileAndTheNextOneIsWhole)
{
    QString failure;
    try {
        // 1,048,576 bytes for each file that this process writes. The server is a process of its
        // own that was started earlier, so it is not limited. The limit ends with the try block,
        // before the folder is looked at and the second backup is made.
        const FileSizeLimit full(1 << 20);
        backUpContainers(desk->db, target.path());
    } catch (const Error& error) {
        failure = error.message();
    }
    EXPECT_THAT(failure.toStdString(), HasSubstr("磁碟空間不足"));
    EXPECT_THAT(leftInTarget(), IsEmpty());
    backUpContainers(desk->db, target.path());
    expectWholeBackup();
}

} // namespace
} // namespace kesta
