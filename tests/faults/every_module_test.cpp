// One seeded random sequence over every module that takes money, tickets, lessons or stock.
//
// ./test runs it small. KESTA_SEQUENCE_SEEDS sets how many seeds it runs on each engine, KESTA_SEQUENCE_STEPS how many
// steps each seed takes.

#include "platform/db/child_process.h"
#include "schema/schema.h"
#include "support/money/every_document_deleted.h"
#include "support/money/module_checks.h"
#include "support/money/module_steps.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"

#include <deque>

namespace kesta {
namespace {

using Result = RandomCashier::Result;

int configured(const char* variable, int otherwise)
{
    const int value = qEnvironmentVariableIntValue(variable);
    return value > 0 ? value : otherwise;
}

/// What one seed met: the first fault, if any, and the steps that stored something.
struct SeedRun {
    QString fault;
    QStringList stored;
};

/// How often every payment is deleted, in a transaction that is then undone, to see each charge line back at nothing,
/// and then every other document, to see the site as it began.
constexpr int stepsBetweenDeletes = 10;

constexpr const char* waitedForPayment = "a payment's save waited for the other desk";
constexpr const char* waitedForCollection = "a collection's save waited for the other desk";
constexpr const char* waitedForVisit = "a visit waited for the other desk";

/// What must hold between any two transactions holds after each delete too.
QStringList soundAfterDelete(const Reader& db, const QString& deleted)
{
    QStringList faults = moneyFaults(db) + moduleFaults(db);
    for (QString& fault : faults)
        fault.prepend("once " + deleted + " is deleted: ");
    return faults;
}

/// Runs one seed on a site of its own, checking everything after each step, and at its end.
SeedRun runSeed(Engine engine, quint32 seed, int steps)
{
    TestSite desk(engine);
    Database& db = desk.db;
    ModuleSteps::furnish(db);
    RandomCashier cashier(desk.site, seed);
    ModuleSteps modules(desk.site);
    modules.join(cashier);
    cashier.detachesPaidLines = true;
    cashier.changesDecimals = true;
    // A second desk holds the writer lock as saves begin here, and meanwhile saves the same payments, collects the
    // same tickets and scans the same members.
    const std::unique_ptr<Workstation> other = desk.otherWorkstation();
    cashier.otherDesk = &other->site;
    modules.tickets.otherDesk = &other->site;
    modules.visits.otherDesk = &other->site;
    SeedRun run;
    const QStringList start = siteAsLeft(db);
    QStringList before = moneySnapshot(db);
    std::map<ChargeLineKey, CreditedPast> pastBefore;
    RecordedLines linesBefore;
    RentalLineWatch rentals;
    // Which stored payment is saved again unchanged after each step, drawn apart from the steps.
    QRandomGenerator resaving(seed);
    for (int number = 1; number <= steps; ++number) {
        const auto [name, result] = cashier.step();
        rentals.look(db);
        QStringList faults;
        if (result != Result::Idle) {
            if (result == Result::Stored && !run.stored.contains(name))
                run.stored << name;
            const QStringList after = moneySnapshot(db);
            faults = moneyFaults(db, &cashier.typedApart) + moduleFaults(db) +
                     creditedPastFaults(db, pastBefore, cashier.typedOverInStep) +
                     takenPastNothingFaults(db, linesBefore);
            if (const Rows payments = db.rows(from(paycharge)); !payments.empty())
                faults += resavedUnchangedFaults(desk.site, payments[resaving.bounded(int(payments.size()))]);
            if (result != Result::Stored && after != before)
                faults.prepend("a step that stored nothing changed the books");
            before = after;
            pastBefore = creditedPast(db);
            linesBefore = recordedLines(db);
        }
        // Whether a save here met the other desk's lock, told with the steps that stored.
        if (cashier.waitedForOtherDesk > 0 && !run.stored.contains(waitedForPayment))
            run.stored << waitedForPayment;
        if (modules.tickets.waitedForOtherDesk > 0 && !run.stored.contains(waitedForCollection))
            run.stored << waitedForCollection;
        if (modules.visits.waitedForOtherDesk > 0 && !run.stored.contains(waitedForVisit))
            run.stored << waitedForVisit;
        if (faults.empty() && number % stepsBetweenDeletes == 0 && number != steps)
            faults = everyDocumentDeletedFaults(desk.site, rentals, start);
        // At the end, the books and the modules are sound after every single delete, the newest first and then
        // the oldest first.
        for (const DeleteOrder order : {DeleteOrder::NewestFirst, DeleteOrder::OldestFirst}) {
            if (faults.empty() && number == steps)
                faults = everyDocumentDeletedFaults(desk.site, rentals, start, order, soundAfterDelete);
        }
        if (!faults.empty()) {
            run.fault = QString("seed %1, step %2 (%3): %4").arg(seed).arg(number).arg(name, faults.join("; "));
            break;
        }
    }
    return run;
}

class EveryModule : public EngineTest {};
KESTA_ON_BOTH_ENGINES(EveryModule);

TEST_P(EveryModule, NoDollarTicketLessonOrItemGoesAstrayAfterAnyStep)
{
    // Small runs take three seeds, so that whether every module's saves are reached does not hang on one seed's draws.
    const int seeds = configured("KESTA_SEQUENCE_SEEDS", 3);
    const int steps = configured("KESTA_SEQUENCE_STEPS", 400);
    // Seeds run side by side, each in a process and on a site of its own.
    constexpr int atOnce = 6;
    std::set<QString> stored;
    for (int first = 0; first < seeds; first += atOnce) {
        std::deque<ChildProcess> runs;
        for (int seed = first; seed < std::min(seeds, first + atOnce); ++seed) {
            runs.emplace_back([&, seed](const ChildProcess::Say& say) {
                const SeedRun run = runSeed(GetParam(), configured("KESTA_SEQUENCE_FIRST", 3000) + seed, steps);
                say(run.fault.toStdString());
                say(run.stored.join(u'\n').toStdString());
                say("ended");
            });
        }
        for (ChildProcess& run : runs) {
            EXPECT_EQ(run.hear(), "");
            for (const QString& name : QString::fromStdString(run.hear()).split(u'\n'))
                stored.insert(name);
            EXPECT_EQ(run.hear(), "ended") << "a seed's process died";
        }
    }
    // Each module's saves were reached, not only refused; a seed run again alone need not reach them all.
    if (seeds < 3)
        return;
    for (const char* wanted : {"registration",
                               "console",
                               "console sale",
                               "monthly",
                               "scanned",
                               "batch",
                               "pay tickets",
                               "sell at the desk",
                               "check out attendance",
                               "check in twice",
                               "roll call",
                               "rent",
                               "return",
                               "take back on the board",
                               "pick goods",
                               "edit charge slip",
                               "edit under charge",
                               "decimals",
                               "same payment at two desks",
                               waitedForPayment,
                               waitedForCollection})
        EXPECT_TRUE(stored.contains(wanted)) << wanted;
}

} // namespace
} // namespace kesta
