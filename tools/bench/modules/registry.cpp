#include "bench/modules/bench_module.h"

#include "platform/core/error.h"

#include <algorithm>

namespace kesta {

// Each module's part is in its own file beside this one.
BenchModule startBench(), masterDataBench(), memberBench(), chargeBench(), paymentBench(), cashBookBench(),
    requisitionBench(), rentalBench(), crmBench(), attendanceBench(), courseBench(), monthlyBench(), frontDeskBench(),
    ticketBench(), bookingBench(), controlsBench(), adminBench();

const std::vector<BenchModule>& benchModules()
{
    static const std::vector<BenchModule> modules{
        startBench(),       masterDataBench(), memberBench(),  chargeBench(),     paymentBench(), cashBookBench(),
        requisitionBench(), rentalBench(),     crmBench(),     attendanceBench(), courseBench(),  monthlyBench(),
        frontDeskBench(),   ticketBench(),     bookingBench(), controlsBench(),   adminBench(),
    };
    return modules;
}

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
        const auto ready =
            std::ranges::find_if(waiting, [&](const SiteStep* step) { return std::ranges::all_of(step->after, made); });
        if (ready == waiting.end())
            throw Error("The site's step " + waiting.front()->name + " waits for a step that is not made");
        ordered.push_back(*ready);
        waiting.erase(ready);
    }
    return ordered;
}

const std::vector<BenchCase>& benchCases()
{
    static const std::vector<BenchCase> cases = [] {
        std::vector<BenchCase> all;
        for (const BenchModule& module : benchModules())
            all.insert(all.end(), module.cases.begin(), module.cases.end());
        return all;
    }();
    return cases;
}

} // namespace kesta
