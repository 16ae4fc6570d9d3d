#pragma once

#include "bench/site/bench_site.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kesta {

/// What the cases work on.
struct BenchContext {
    BenchSites& sites;
    SitePlace small, large;
    /// The benchmark program itself, which a case may start again to time a process of its own.
    QString program;
};

/// One measured thing: each call does the work once and gives the milliseconds that it took, leaving out what only
/// prepares or tidies up.
using Repetition = std::function<double(int repetition)>;

struct BenchCase {
    QString name;
    int runs;
    /// Each is called once, and gives the repetition to call `runs` times. The floor is the least that the
    /// libraries need for the same work; a case that has none yet is empty there.
    std::function<Repetition(BenchContext&)> ours, floor;
    /// The same screen on the small site, which shows how the case's cost grows with the site; empty for none.
    std::function<Repetition(BenchContext&)> growth = {};
    /// How many kinds of work the repetitions take by turns, the first kind at the first; each part's figure is then
    /// the sum of each kind's median, so that the case and its floor are compared kind by kind.
    int kinds = 1;
    /// Each repetition's work is undone by the next one's, as a member let in is let out: an odd number of
    /// repetitions is made even, so that the part leaves the site as it found it and the next part, the floor after
    /// the case or the next turn, takes the same work at the same repetitions.
    bool inPairs = false;
};

/// Every module's cases, in the registry's order.
const std::vector<BenchCase>& benchCases();
/// The cases handle fewer members than they would on a site of 100,000.
void sizeCasesFor(int small, int members);

/// A process that the start case started needed that much memory at its peak.
void noteStartedPeak(long kib);
/// The peak memory of this process, or of a process that it started for the start case, whichever is larger.
long peakMemoryKib();

} // namespace kesta
