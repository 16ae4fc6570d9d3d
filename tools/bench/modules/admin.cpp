/*
 * Times a backup of the whole site made by the program against a plain copy made through `Bare`,
 * each repetition into its own numbered folder, created before the clock starts.
 */
#include "bench/modules/bench_module.h"

#include "admin/rules/backup.h"
#include "bench/cases/desk.h"

#include <QDir>

namespace kesta {

namespace {

double backUpSite(const SitePlace& place, int repetition)
{
    Workstation desk(place.folder);
    const QString target = place.folder + "/bak/bench" + QString::number(repetition);
    QDir().mkpath(target);
    return timed([&] {
        // A refused backup throws, so its time never counts as a result.
        if (const Verdict verdict = backUp(desk.site, {desk.site.folder().data(), target}); verdict.refused())
            throw Error(verdict.message());
    });
}

double bareBackUp(const SitePlace& place, int repetition)
{
    // The `bare` prefix keeps this copy apart from the program's `bench` folder of the same
    // repetition.
    const QString target = place.folder + "/bak/bare" + QString::number(repetition);
    QDir().mkpath(target);
    const auto bare = Bare::open(place);
    return timed([&] { bare->copyAllTo(target); });
}

} // namespace

/// The backup of the whole site.
BenchModule adminBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"backup", 3, [](Context& c) { return onTheSiteIfServed(c, backUpSite); },
                 [](Context& c) { return onTheSiteIfServed(c, bareBackUp); }},
            },
    };
}

} // namespace kesta
