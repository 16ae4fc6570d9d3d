// Several workstations at once, and workstations that die in the middle of a save.
//
// ./test runs these small. KESTA_FAULT_ROUNDS sets how often a saving process is killed, KESTA_FAULT_SEED the draw of
// the moments, KESTA_FAULT_STEPS how many steps each of the eight cashiers takes.

#include "faults/ledger.h"
#include "fees/charges/rules/charge_slips.h"
#include "fees/invoices/rules/invoice_run.h"
#include "framework/library/numbering.h"
#include "platform/core/paths.h"
#include "platform/db/child_process.h"
#include "platform/db/engine/connection.h"
#include "platform/db/lock.h"
#include "schema/schema.h"
#include "support/faults/file_call_faults.h"
#include "support/money/invoice_checks.h"
#include "support/money/module_checks.h"
#include "support/money/module_steps.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"

#include <QThread>

#include <sched.h>
#include <sys/mount.h>

namespace kesta {
namespace {

using testing::IsEmpty;

int configured(const char* variable, int otherwise)
{
    const int value = qEnvironmentVariableIntValue(variable);
    return value > 0 ? value : otherwise;
}

class Workstations : public SiteTest {
protected:
    Workstations()
    {
        ModuleSteps::furnish(db);
        addRow(company,
               {{company.titleno, "C1"}, {company.titlename, "康泰運動"}, {company.chkrpno, 1}, {company.recpform, 3}});
        addRow(recpseq, {{recpseq.tradeno, "I00001"},
                         {recpseq.titleno, "C1"},
                         {recpseq.brecpmoth, "11503"},
                         {recpseq.erecpmoth, "11504"},
                         {recpseq.rphead3, "AB"},
                         {recpseq.init3, "00000000"},
                         {recpseq.final3, "99999999"},
                         {recpseq.rphead2, "CD"},
                         {recpseq.init2, "00000000"},
                         {recpseq.final2, "99999999"}});
        site.closeDatabase();
    }

    QString logOf(int desk) const { return site.folder().temporary() + QString("/saves-%1.log").arg(desk); }

    /// Charges, pays, edits, deletes and now and then invoices at random, and does every other module's work that
    /// takes money, tickets, lessons or stock, with the log of the charge and payment slips it saved. Every sixteenth
    /// step it runs the invoices, and once in every sixteen it checks a booking in: drawn, a check-in comes about once
    /// in seventy steps, and the desks' walks, which turn with the others' timing, may all miss it. With
    /// `saysFirstStore` it says "stored" once its steps have stored a payment. Desks that work at once share
    /// `siteSeed`, which sets up the site's numbering. Returns the charge lines that the cashier typed amounts on.
    /// After each step it checks the invoice numbers, and it stops at the first fault that it finds, which it puts in
    /// `invoiceFault`.
    std::set<ChargeLineKey> work(int desk, quint32 seed, std::optional<quint32> siteSeed, int steps,
                                 const ChildProcess::Say& say, bool saysFirstStore = false,
                                 QString* invoiceFault = nullptr) const
    {
        Workstation own(siteFolder());
        own.prompter.onOtherMessage = [](const Message& message) { return message.defaultAnswer; };
        RandomCashier cashier(own.site, seed, siteSeed);
        SaveLog log(logOf(desk));
        log.follow(cashier, own.db);
        ModuleSteps modules(own.site);
        modules.join(cashier);
        say("working");
        const InvoiceCriteria invoices{.slipNumbers = {"", "~"}, .purchase = "I00001", .zeroRatedToo = true};
        const InvoiceOutput printer{.putOut = [](const std::vector<ReportJob>&) { return true; }};
        const auto checkInvoices = [&](const QString& after) {
            const QStringList faults = invoiceFaults(Transaction(own.db));
            if (!faults.empty() && invoiceFault)
                *invoiceFault = after + ": " + faults.join("; ");
            return faults.empty();
        };
        const qint64 paymentsBefore = own.db.count(from(paycharge));
        for (int step = 0; step < steps; ++step) {
            if (step % 16 == 15) {
                runInvoices(own.site, invoices, printer);
                if (!checkInvoices("invoice run"))
                    break;
                continue;
            }
            const auto [name, result] = step % 16 == 7 ? cashier.step("check in twice") : cashier.step();
            if (result != RandomCashier::Result::Idle)
                log.stepEnded(result == RandomCashier::Result::Stored);
            if (saysFirstStore && result == RandomCashier::Result::Stored &&
                own.db.count(from(paycharge)) > paymentsBefore) {
                say("stored");
                saysFirstStore = false;
            }
            if (!checkInvoices(name))
                break;
        }
        return cashier.typedOver;
    }

    /// Whatever must hold between two transactions, however many workstations wrote before.
    void expectSoundBooks(const QStringList& logs)
    {
        const Transaction tx(db);
        EXPECT_THAT(moneyFaults(tx), IsEmpty());
        EXPECT_THAT(moduleFaults(tx), IsEmpty());
        EXPECT_THAT(unaccountedSlips(tx, logs), IsEmpty());
        EXPECT_THAT(invoiceFaults(tx), IsEmpty());
        // The register keeps the numbers of deleted slips too.
        std::map<QString, QString> issued;
        for (const Row& invoice : tx.rows(from(id_recp)))
            EXPECT_TRUE(issued.emplace(invoice[id_recp.recpno], invoice[id_recp.tradeno]).second)
                << qPrintable(invoice[id_recp.recpno]);
        for (const Row& slip : tx.rows(from(paycharge).where(!isEmpty(paycharge.recpno))))
            EXPECT_EQ(issued[slip[paycharge.recpno]], slip[paycharge.cashino]);
    }
};
KESTA_ON_BOTH_ENGINES(Workstations);

TEST_P(Workstations, EightAtOnceLoseNoReportedSaveAndKeepTheMoneyRules)
{
    constexpr int desks = 8;
    // The desks number as a site that keeps the numbering that it was set up with, so that every kind of work, which
    // typed charge numbers would refuse at the desks, is done at once by several of them.
    constexpr quint32 siteSeed = 2026;
    const int steps = configured("KESTA_FAULT_STEPS", 40);
    std::deque<ChildProcess> children;
    QStringList logs;
    for (int desk = 0; desk < desks; ++desk) {
        logs << logOf(desk);
        children.emplace_back([&, desk](const ChildProcess::Say& say) {
            QStringList typed;
            QString invoiceFault;
            for (const ChargeLineKey& key : work(desk, 100 + desk, siteSeed, steps, say, false, &invoiceFault))
                typed += textOfKey(key);
            say(typed.join(u'\n').toStdString());
            say(invoiceFault.toStdString());
        });
    }
    for (ChildProcess& child : children)
        ASSERT_EQ(child.hear(), "working");
    std::set<ChargeLineKey> typed;
    for (ChildProcess& child : children) {
        for (const QString& key : QString::fromStdString(child.hear()).split(u'\n', Qt::SkipEmptyParts))
            typed.insert(keyOfText(key));
        EXPECT_EQ(child.hear(), "") << "an invoice fault";
        EXPECT_EQ(child.hear(), "");
    }

    site.reopenDatabase();
    expectSoundBooks(logs);
    EXPECT_THAT(creditedPastFaults(db, {}, typed), IsEmpty());
    EXPECT_GT(db.count(from(paycharge)), desks) << "the desks hardly worked";
    EXPECT_GT(db.count(from(id_recp)), 0) << "nothing was invoiced";
    EXPECT_GT(db.count(from(boclass).where(!isEmpty(boclass.intradeno))), 0) << "no booking was checked in";
}

TEST_P(Workstations, ASaveCutOffAtAnyMomentIsWholeOrAbsentAndTheNextStartWorks)
{
    const int rounds = configured("KESTA_FAULT_ROUNDS", 12);
    QRandomGenerator random(configured("KESTA_FAULT_SEED", 7));
    QStringList logs;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        logs << logOf(round);
        {
            ChildProcess child(
                [&](const ChildProcess::Say& say) { work(round, 1000 + round, std::nullopt, 1'000'000, say, true); });
            ASSERT_EQ(child.hear(), "working");
            // The moment is counted from the cashier's first payment, so that a loaded machine, which slows the start
            // and every step after it, still leaves the cashier a payment of its own before the cut.
            ASSERT_EQ(child.hear(), "stored");
            QThread::usleep(random.bounded(20'000, 400'000));
            child.kill();
        }
        // The next start, in a process of its own like a workstation started again.
        const QString found = site.folder().temporary() + QString("/found-%1.log").arg(round);
        ChildProcess restart([&](const ChildProcess::Say& say) {
            Workstation again(siteFolder());
            Transaction tx(again.db);
            SaveLog(found).noteUntold(tx, logs);
            say(moneyFaults(tx).join(u'\n').toStdString());
            say(moduleFaults(tx).join(u'\n').toStdString());
            say(unaccountedSlips(tx, logs).join(u'\n').toStdString());
            say(invoiceFaults(tx).join(u'\n').toStdString());
        });
        for (int check = 0; check < 4; ++check)
            ASSERT_EQ(restart.hear(), "") << check;
        logs << found;
    }
    site.reopenDatabase();
    expectSoundBooks(logs);
    EXPECT_GT(db.count(from(paycharge)), rounds / 2) << "the cashiers hardly worked";
}

/// A charge slip whose save was cut off gives its number and row id back, and a batch run cut off in its turn, before
/// it told its slips, may take them again: the check of saves takes such a slip for the run's, and only there.
TEST_P(Workstations, ASlipThatACutOffBatchRunLeftUntoldIsTakenForTheRunsOwnOnlyThere)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "a server gives no row id twice";
    site.reopenDatabase();
    RandomCashier cashier(site, 1);
    const auto newSlip = [&](Transaction& tx, const QString& number, const QString& member, int amount) {
        Row header(charge), line(chargei);
        header[charge.tradeno] = number;
        header[charge.ctmno] = member;
        line[chargei.itemno] = "F1";
        line[chargei.exdate] = site.today();
        line[chargei.amount] = amount;
        Rows lines(chargei);
        lines.add(line);
        return createChargeSlip(tx, header, lines);
    };
    const struct {
        const char* step;
        bool batch;
        bool ended;
        bool accounted;
    } cases[] = {
        {"a batch run killed before it told its slips", true, false, true},
        {"a batch run that ended without telling them", true, true, false},
        {"a step that is no batch run, killed", false, false, false},
    };
    int count = 0;
    for (const auto& [step, batch, ended, accounted] : cases) {
        SCOPED_TRACE(step);
        const QString number = QString("C9%1").arg(++count, 4, 10, QChar(u'0'));
        const auto logNamed = [&](const QString& name) {
            return site.folder().temporary() + QString("/untold-%1-%2.log").arg(count).arg(name);
        };
        QStringList logs{logNamed("cut")};
        {
            SaveLog log(logs.back());
            log.follow(cashier, db);
            Transaction tx(db);
            cashier.beforeCommit(tx, newSlip(tx, number, "R3", 560), false);
        } // killed before the commit
        const auto nextStart = [&](const QString& found) {
            SaveLog(found).noteUntold(db, logs);
            const QStringList faults = unaccountedSlips(db, logs);
            logs << found;
            return faults;
        };
        ASSERT_THAT(nextStart(logNamed("found-cut")), IsEmpty());

        logs << logNamed("run");
        std::optional<qint64> rowId;
        {
            SaveLog log(logs.back());
            log.follow(cashier, db);
            if (batch)
                cashier.beforeBatch();
            Transaction tx(db);
            rowId = newSlip(tx, number, "R0", 654).id();
            tx.commit();
            if (ended)
                log.stepEnded(true);
        }
        ASSERT_EQ(rowId, db.find(charge.tradeno, number)->id()) << "the row id was not given again";
        EXPECT_EQ(nextStart(logNamed("found-run")).isEmpty(), accounted);
        if (!accounted)
            continue;

        // What the next start wrote down holds the slip from then on, against a later save of it that is cut off.
        logs << logNamed("later");
        {
            SaveLog log(logs.back());
            log.follow(cashier, db);
            Transaction tx(db);
            Row slip = *tx.find(charge.tradeno, number);
            slip[charge.ctmno] = "R1";
            tx.save(slip);
            cashier.beforeCommit(tx, slip, false);
        }
        EXPECT_THAT(nextStart(logNamed("found-later")), IsEmpty());
    }
}

/// Desks that reach one club by other paths to its folder: a link to it, a path through a folder beside it and back,
/// one through a link to the folder that holds it, one with a slash at its end, and the same folder mounted at a
/// second place.
class OtherPaths : public SiteTest {
protected:
    OtherPaths()
    {
        addRow(ctm, {{ctm.ctmno, "M00001"}, {ctm.ctmname, "王小明"}});
        QDir().mkpath(siteFolder() + "-beside");
        EXPECT_TRUE(QFile::link(siteFolder(), siteFolder() + "-link"));
        EXPECT_TRUE(QFile::link(QFileInfo(siteFolder()).path(), siteFolder() + "-beside/up"));
    }

    ~OtherPaths() override
    {
        QFile::remove(siteFolder() + "-link");
        QDir(siteFolder() + "-beside").removeRecursively();
        QDir(siteFolder() + "-mounted").removeRecursively();
    }

    enum class Way { Link, Back, LinkedParent, TrailingSlash, Mounted };
    static constexpr Way ways[] = {Way::Link, Way::Back, Way::LinkedParent, Way::TrailingSlash, Way::Mounted};

    /// The folder by that way; a mount is seen only by a child that `reach`es it.
    QString pathBy(Way way) const
    {
        const QString name = QFileInfo(siteFolder()).fileName();
        switch (way) {
        case Way::Link:
            return siteFolder() + "-link";
        case Way::Back:
            return siteFolder() + "-beside/../" + name;
        case Way::LinkedParent:
            return siteFolder() + "-beside/up/" + name;
        case Way::TrailingSlash:
            return siteFolder() + "/";
        case Way::Mounted:
            return siteFolder() + "-mounted";
        }
        return {};
    }

    /// In the child, before it opens anything: the second place mounted in a namespace of the child's own, so that
    /// nothing of it outlives the child; false where this machine lets no process mount.
    static bool reach(const QString& folder, Way way, const QString& path)
    {
        if (way != Way::Mounted)
            return true;
        QDir().mkpath(path);
        return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(path).constData(), nullptr,
                       MS_BIND | MS_REC, nullptr) == 0;
    }
};
KESTA_ON_BOTH_ENGINES(OtherPaths);

TEST_P(OtherPaths, AreOneClubWithOneWriterOneSetOfLocksAndOneNumbering)
{
    const Row member = db.rows(from(ctm))[0];
    for (const Way way : ways) {
        const QString path = pathBy(way);
        SCOPED_TRACE(path.toStdString());
        // What a desk on the other path finds while this one holds what it holds.
        const auto probe = [&](const std::function<std::string(Workstation&)>& look) {
            ChildProcess other([&](const ChildProcess::Say& say) {
                if (!reach(siteFolder(), way, path))
                    return say("cannot mount");
                try {
                    Workstation desk(path);
                    desk.db.setWaitHandler([](int waited) { return waited < 300; });
                    say(look(desk));
                } catch (const Cancelled&) {
                    say("gave up waiting");
                } catch (const Error& error) {
                    say(error.message().toStdString());
                }
            });
            return other.hear();
        };
        if (probe([](Workstation&) { return "open"; }) == "cannot mount") {
            ASSERT_EQ(way, Way::Mounted);
            continue;
        }
        {
            const auto held = Lock::tryAlone(db);
            ASSERT_TRUE(held);
            EXPECT_EQ(probe([](Workstation&) { return "open"; }), cause::underMaintenance);
        }
        {
            const Lock held = Lock::onRecord(db, member);
            EXPECT_EQ(probe([&](Workstation& desk) {
                          return std::string(Lock::tryOnRecord(desk.db, member) ? "record free" : "record held") +
                                 (Lock::tryOnTable(desk.db, ctm) ? ", table free" : ", table held") +
                                 (Lock::tryAlone(desk.db) ? ", alone" : "");
                      }),
                      "record held, table held");
        }
        {
            Transaction writing(db);
            writing.insert(Row(ctm));
            EXPECT_EQ(probe([](Workstation& desk) {
                          Transaction tx(desk.db);
                          return std::string("wrote beside another writer");
                      }),
                      "gave up waiting");
        }
        // Both desks number new members at once.
        constexpr int each = 25;
        const auto number = [&](Workstation& desk) {
            for (int count = 0; count < each; ++count) {
                Transaction tx(desk.db);
                Row added(ctm);
                added[ctm.ctmno] = *takeNumber(tx, desk.site, numbering::member());
                added[ctm.ctmname] = "新會員";
                tx.insert(added);
                tx.commit();
            }
            return std::string("numbered");
        };
        const qint64 before = db.count(from(ctm));
        ChildProcess other([&](const ChildProcess::Say& say) {
            if (!reach(siteFolder(), way, path))
                return;
            Workstation desk(path);
            say(number(desk));
        });
        number(*this);
        EXPECT_EQ(other.hear(), "numbered");
        QSet<QString> codes;
        for (const Row& row : db.rows(from(ctm)))
            codes << row[ctm.ctmno];
        EXPECT_EQ(db.count(from(ctm)), before + 2 * each);
        EXPECT_EQ(codes.size(), db.count(from(ctm))) << "a number given twice";
    }
}

/// A save that spans the files, killed at each of its file calls in turn by a desk on another path to the club, is
/// whole or absent for a desk on this one: the journals that it left name their super-journal by the other path.
TEST_P(OtherPaths, ASaveKilledAtAnyFileCallThroughAnotherPathIsWholeOrAbsentThroughThisOne)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "a server's saves make no file calls";
    using Refusal = FileCallFaults::Refusal;
    site.closeDatabase();
    for (const Way way : ways) {
        const QString path = pathBy(way);
        SCOPED_TRACE(path.toStdString());
        // The member and its charge in one save, the nth file call of whose commit kills it; the number of calls
        // where none does.
        const auto save = [&](int nth) {
            ChildProcess other([&](const ChildProcess::Say& say) {
                if (!reach(siteFolder(), way, path))
                    return say("cannot mount");
                // The engine names the files by the path that the link or the steps back lead to.
                FileCallFaults::arm(QFileInfo(path).canonicalFilePath(), nth, Refusal::Kill);
                Workstation desk(path);
                Transaction tx(desk.db);
                const QString code = QString("K%1").arg(tx.count(from(ctm)), 5, 10, QChar(u'0'));
                Row member(ctm), slip(charge);
                member[ctm.ctmno] = code;
                member[ctm.ctmname] = "新會員";
                slip[charge.tradeno] = slip[charge.ctmno] = code;
                tx.insert(member);
                tx.insert(slip);
                tx.commit();
                say(std::to_string(FileCallFaults::disarm()));
            });
            return other.hear();
        };
        const std::string whole = save(std::numeric_limits<int>::max());
        if (whole == "cannot mount") {
            ASSERT_EQ(way, Way::Mounted);
            continue;
        }
        const int calls = std::stoi(whole);
        ASSERT_GT(calls, 3);
        for (int nth = 1; nth <= calls; ++nth) {
            SCOPED_TRACE("killed at call " + std::to_string(nth));
            save(nth);
            site.reopenDatabase();
            const Transaction tx(db);
            for (const Row& member : tx.rows(from(ctm).where(startsWith(ctm.ctmno, "K"))))
                EXPECT_TRUE(tx.exists(from(charge).where(charge.ctmno == member[ctm.ctmno])))
                    << qPrintable(member[ctm.ctmno]) << " stands without its charge";
            for (const Row& slip : tx.rows(from(charge)))
                EXPECT_TRUE(tx.exists(from(ctm).where(ctm.ctmno == slip[charge.ctmno])))
                    << qPrintable(slip[charge.ctmno]) << "'s charge stands without its member";
            site.closeDatabase();
        }
    }
}

} // namespace
} // namespace kesta
