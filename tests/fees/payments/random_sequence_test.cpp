#include "platform/db/child_process.h"
#include "support/money/every_payment_deleted.h"
#include "support/money/money_checks.h"
#include "support/money/random_cashier.h"
#include "support/site/site_test.h"

#include <deque>

namespace kesta {
namespace {

using testing::IsEmpty;

class RandomPayments : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomPayments);

/// What must hold after each step that did something: one that stored nothing changed nothing, and the books are sound,
/// nothing credited past what it charges as nobody meant it, and no take-back left a line past nothing.
class AfterEachStep {
public:
    explicit AfterEachStep(Database& db) : db_(db), before_(moneySnapshot(db)) {}

    void check(const RandomCashier& cashier, RandomCashier::Result result)
    {
        const QStringList after = moneySnapshot(db_);
        ASSERT_TRUE(result == RandomCashier::Result::Stored || after == before_) << [&] {
            // The rows that a step which stored nothing changed: those gone, then those new.
            QStringList changed;
            for (const QString& row : before_)
                if (!after.contains(row))
                    changed += "- " + row;
            for (const QString& row : after)
                if (!before_.contains(row))
                    changed += "+ " + row;
            return changed.join(u'\n').toStdString();
        }();
        ASSERT_THAT(moneyFaults(db_, &cashier.typedApart), IsEmpty());
        ASSERT_THAT(creditedPastFaults(db_, pastBefore_, cashier.typedOverInStep), IsEmpty());
        ASSERT_THAT(takenPastNothingFaults(db_, linesBefore_), IsEmpty());
        before_ = after;
        pastBefore_ = creditedPast(db_);
        linesBefore_ = recordedLines(db_);
    }

private:
    Database& db_;
    QStringList before_;
    std::map<ChargeLineKey, CreditedPast> pastBefore_;
    RecordedLines linesBefore_;
};

TEST_P(RandomPayments, NoDollarGoesMissing)
{
    using enum RandomCashier::Result;
    RandomCashier::furnish(db);
    RandomCashier cashier(site, 2026);
    cashier.registers = true;
    cashier.detachesPaidLines = true;
    cashier.changesDecimals = true;
    const std::unique_ptr<Workstation> other = otherWorkstation();
    cashier.otherDesk = &other->site;
    std::set<std::pair<QString, RandomCashier::Result>> met;
    AfterEachStep checks(db);
    // clang-format off
    const std::initializer_list<std::pair<QString, RandomCashier::Result>> wanted{
        {"save", Stored},          {"save", Refused},   {"batch", Stored},       {"batch", Refused},
        {"monthly", Stored},       {"scanned", Stored}, {"registration", Stored},
        {"registration", Refused}, {"console", Stored}, {"coarse till", Stored}, {"two desks", Stored},
        {"two desks", Refused},    {"decimals", Stored}, {"edit charge slip", Stored}, {"edit under charge", Stored},
        {"same payment at two desks", Stored}};
    // clang-format on
    const auto metAll = [&] { return std::ranges::all_of(wanted, [&](const auto& one) { return met.contains(one); }); };
    // 400 steps, and on until every path has been met, so that which paths a seed meets early does not hang on how
    // the books stand.
    for (int number = 1; number <= 400 || (!metAll() && number <= 1200); ++number) {
        const auto [name, result] = cashier.step();
        met.emplace(name, result);
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        if (number % 10 == 0)
            ASSERT_THAT(everyPaymentDeletedFaults(site), IsEmpty());
        if (result != Idle)
            ASSERT_NO_FATAL_FAILURE(checks.check(cashier, result));
    }
    for (const auto& one : wanted)
        EXPECT_TRUE(met.contains(one)) << one.first.toStdString() << int(one.second);
    EXPECT_GT(cashier.waitedForOtherDesk, 0) << "no save began while the other desk held the writer lock";

    Transaction tx(db);
    EXPECT_THAT(deleteEveryPayment(tx, site), IsEmpty());
    EXPECT_THAT(chargeLinesLeftFaults(tx), IsEmpty());
    EXPECT_THAT(moneyFaults(tx), IsEmpty());
    EXPECT_FALSE(tx.exists(from(cash)));
    EXPECT_FALSE(tx.exists(from(chargeb).where(chargeb.paymark != RefundState::Unpaid)));
}

using Met = std::set<std::pair<QString, RandomCashier::Result>>;

/// Rounds of four drawn steps and then the steps of the walk, each checked after it did something; `afterRound` is told
/// each round's number.
void walkAmongDrawnSteps(
    RandomCashier& cashier, AfterEachStep& checks, const QStringList& walk, int rounds, Met& met,
    const std::function<void(int)>& afterRound = [](int) {})
{
    for (int round = 1; round <= rounds; ++round) {
        QStringList names{"", "", "", ""};
        names += walk;
        for (const QString& name : names) {
            const auto [taken, result] = name.isEmpty() ? cashier.step() : cashier.step(name);
            met.emplace(taken, result);
            SCOPED_TRACE(QString("round %1: %2").arg(round).arg(taken).toStdString());
            if (result != RandomCashier::Result::Idle)
                ASSERT_NO_FATAL_FAILURE(checks.check(cashier, result));
        }
        ASSERT_NO_FATAL_FAILURE(afterRound(round));
    }
}

TEST_P(RandomPayments, NoTakeBackLeavesALinePastNothing)
{
    // The walk that found it: a payment line raised past what its key's lines hold, a spread over the slip that takes
    // that back off its last line, then edits and deletes of the first payment, between steps of every other kind.
    using enum RandomCashier::Result;
    RandomCashier::furnish(db);
    RandomCashier cashier(site, 73);
    cashier.detachesPaidLines = true;
    Met met;
    AfterEachStep checks(db);
    const QStringList walk{"raise past key", "spread past", "take back raised", "take back raised", "take back raised"};
    ASSERT_NO_FATAL_FAILURE(walkAmongDrawnSteps(cashier, checks, walk, 60, met));
    for (const auto& one :
         {std::pair{"spread past", Stored}, {"take back raised", Stored}, {"take back raised", Refused}})
        EXPECT_TRUE(met.contains(one)) << one.first << int(one.second);
    EXPECT_THAT(everyPaymentDeletedFaults(site), IsEmpty());
}

TEST_P(RandomPayments, APaymentEditedWhileItsLineTakesAnotherItemAndItsOwnAgainLosesNothing)
{
    // A paid line given the other fee item, the payments that name it edited, the line given its own item and due
    // date again, and the payments edited once more, between steps of every other kind, the decimals among them.
    using enum RandomCashier::Result;
    RandomCashier::furnish(db);
    RandomCashier cashier(site, 91);
    cashier.detachesPaidLines = true;
    cashier.changesDecimals = true;
    Met met;
    AfterEachStep checks(db);
    const QStringList walk{"item away", "edit under charge", "edit under charge", "item back", "edit under charge"};
    ASSERT_NO_FATAL_FAILURE(walkAmongDrawnSteps(cashier, checks, walk, 50, met, [&](int round) {
        if (round % 10 == 0)
            ASSERT_THAT(everyPaymentDeletedFaults(site), IsEmpty());
    }));
    for (const auto& one : {std::pair{"item away", Stored}, {"item back", Stored}, {"edit under charge", Stored}})
        EXPECT_TRUE(met.contains(one)) << one.first << int(one.second);
}

TEST_P(RandomPayments, TwoWorkstationsAtOnceLoseNothing)
{
    RandomCashier::furnish(db);
    site.closeDatabase();
    // Each desk keeps stale slips of its own, and meets the other's writes between reading and saving: its payments,
    // batch runs and registrations, which drop and re-key unpaid charge lines, and its edits of charge slips, which
    // give paid lines other keys and back, or the keys of other lines.
    std::deque<ChildProcess> desks;
    for (const quint32 seed : {11u, 12u}) {
        desks.emplace_back([&, seed](const ChildProcess::Say& say) {
            RandomCashier cashier(site, seed, 11);
            cashier.registers = true;
            cashier.detachesPaidLines = true;
            int stored = 0;
            for (int number = 1; number <= 300; ++number)
                stored += cashier.step().result == RandomCashier::Result::Stored;
            say(stored > 0 ? "done" : "stored nothing");
            QStringList typed;
            for (const ChargeLineKey& key : cashier.typedOver)
                typed += textOfKey(key);
            say(typed.join(u'\n').toStdString());
        });
    }
    std::set<ChargeLineKey> typed;
    for (ChildProcess& desk : desks) {
        EXPECT_EQ(desk.hear(), "done");
        for (const QString& key : QString::fromStdString(desk.hear()).split(u'\n', Qt::SkipEmptyParts))
            typed.insert(keyOfText(key));
    }

    site.reopenDatabase();
    EXPECT_THAT(moneyFaults(db), IsEmpty());
    EXPECT_THAT(creditedPastFaults(db, {}, typed), IsEmpty());
    EXPECT_TRUE(db.exists(from(paychai)));
    EXPECT_THAT(everyPaymentDeletedFaults(site), IsEmpty());
}

} // namespace
} // namespace kesta
