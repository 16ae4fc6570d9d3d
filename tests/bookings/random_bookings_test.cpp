/*
 * Runs 300 random steps in which attendances are added, edited and checked out among the cashier's
 * own steps, and checks the money tables and the attendances against their rules after every one.
 * The seed is fixed, so a failing step can be reached again.
 */
#include "schema/schema.h"
#include "support/money/every_payment_deleted.h"
#include "support/money/module_checks.h"
#include "support/money/module_steps.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

using testing::IsEmpty;
using Result = RandomCashier::Result;

class RandomBookings : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomBookings);

TEST_P(RandomBookings, AttendancesKeepTheirSlipsInLineWhilePaidAtTheCheckoutAndByEveryOtherPath)
{
    RandomCashier::furnish(db);
    RandomCashier cashier(site, 2031);
    AttendanceClerk clerk(site);
    // Wraps a member function of the clerk as a callable that takes only the random generator. It
    // holds the clerk by reference, so the clerk must outlive the steps.
    const auto as = [&clerk](Result (AttendanceClerk::*run)(QRandomGenerator&)) {
        return [&clerk, run](QRandomGenerator& random) { return (clerk.*run)(random); };
    };
    cashier.foreignSources = {"上課報到"};
    // The subselect covers the lines of every slip that an attendance names.
    cashier.foreignChargeLines = oneOf(chargei.tradeno, from(inclass).select({inclass.gtradeno}));
    cashier.extras = {{"add attendance", 4, as(&AttendanceClerk::add)},
                      {"edit attendance", 3, as(&AttendanceClerk::edit)},
                      {"check out attendance", 4, as(&AttendanceClerk::pay)}};
    std::set<std::pair<QString, Result>> met;
    for (int number = 1; number <= 300; ++number) {
        const auto [name, result] = cashier.step();
        met.emplace(name, result);
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        // Stops at the first step that leaves a fault; the trace gives its number and name.
        ASSERT_THAT(moneyFaults(db), IsEmpty());
        ASSERT_THAT(attendanceFaults(db), IsEmpty());
    }
    // Guards against an idle run: each of these outcomes must have occurred at least once.
    for (const auto& wanted :
         std::initializer_list<std::pair<QString, Result>>{{"add attendance", Result::Stored},
                                                           {"edit attendance", Result::Stored},
                                                           {"check out attendance", Result::Stored},
                                                           {"check out attendance", Result::Refused}})
        EXPECT_TRUE(met.contains(wanted)) << wanted.first.toStdString() << int(wanted.second);
}

} // namespace
} // namespace kesta
