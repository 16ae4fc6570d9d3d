/*
 * Expands one macro list twice, to declare each module's function and then to call it, so that a
 * module is registered by a single line. The modules are built once, on first use; the ordered
 * steps and the flat list of cases are both drawn from that store.
 */
#include "bench/modules/bench_module.h"

#include "platform/core/error.h"

#include <algorithm>

namespace kesta {

// Each module's part, from its own file beside this one: a line for each, in the order in which they run.
// clang-format off
#define KESTA_BENCH_MODULES(module) \
    module(startBench) \
    module(masterDataBench) \
    module(memberBench) \
    module(chargeBench) \
    module(paymentBench) \
    module(cashBookBench) \
    module(requisitionBench) \
    module(rentalBench) \
    module(crmBench) \
    module(attendanceBench) \
    module(courseBench) \
    module(monthlyBench) \
    module(frontDeskBench) \
    module(ticketBench) \
    module(bookingBench) \
    module(controlsBench) \
    module(siteProgramBench) \
    module(adminBench)
// clang-format on

#define KESTA_DECLARE(part) BenchModule part();
KESTA_BENCH_MODULES(KESTA_DECLARE)

const std::vector<BenchModule>& benchModules()
{
#define KESTA_MAKE(part) part(),
    static const std::vector<BenchModule> modules{KESTA_BENCH_MODULES(KESTA_MAKE)};
    return modules;
}

// Picks the first waiting step whose `after` names are all placed, then scans again from the
// front, so list order decides between ready steps. The pointers stay valid because the modules
// are static and const.
std::vector<const SiteStep*> siteSteps()
{
    std::vector<const SiteStep*> waiting, ordered;
    for (const BenchModule& module : benchModules()) {
        for (const SiteStep& step : module.steps)
            waiting.push_back(&step);
    }
    const auto made = [&](const QString& name) {
        return std::ranges::find(ordered, name, &SiteStep::name) != ordered.end();
    };
    while (!waiting.empty()) {
        // An empty `after` is ready at once; "payments" is passed over until "charges" is in
        // `ordered`.
        const auto ready =
            std::ranges::find_if(waiting, [&](const SiteStep* step) { return std::ranges::all_of(step->after, made); });
        // Reached on a cycle or a name that no step bears.
        if (ready == waiting.end())
            throw Error("The site's step " + waiting.front()->name + " waits for a step that is not made");
        ordered.push_back(*ready);
        waiting.erase(ready);
    }
    return ordered;
}

const std::vector<BenchCase>& benchCases()
{
    // Copied in module order, on the first call only.
    static const std::vector<BenchCase> cases = [] {
        std::vector<BenchCase> all;
        for (const BenchModule& module : benchModules())
            all.insert(all.end(), module.cases.begin(), module.cases.end());
        return all;
    }();
    return cases;
}

} // namespace kesta
