#include "bench/cases/cases.h"
#include "bench/cases/desk.h"
#include "support/console_prompter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <sched.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

using namespace kesta;

namespace {

struct Options {
    QString folder, database, prefix;
    int members = 0, small = 0, runs = 0;
};

const BenchCase& caseNamed(const QString& name)
{
    const auto& cases = benchCases();
    const auto found = std::ranges::find(cases, name, &BenchCase::name);
    if (found == cases.end())
        throw Error("No case " + name);
    return *found;
}

/// The parts of a case, each run in a process of its own.
enum class Part { Ours, Floor, Growth };

const QStringList partNames{"ours", "floor", "growth"};

const std::function<Repetition(BenchContext&)>& partOf(const BenchCase& measured, Part part)
{
    return part == Part::Ours ? measured.ours : part == Part::Floor ? measured.floor : measured.growth;
}

/// Runs one part of a case in this process, and prints its median and the peak memory.
int runPart(const Options& options, const QString& name, Part part)
{
    BenchSites sites(options.folder, options.database, options.prefix);
    BenchContext context{sites, sites.small(options.small), sites.large(options.small, options.members),
                         QCoreApplication::applicationFilePath()};
    sizeCasesFor(options.small, options.members);
    const BenchCase& measured = caseNamed(name);
    if (!partOf(measured, part))
        throw Error(name + " has no part " + partNames[int(part)]);
    const Repetition repetition = partOf(measured, part)(context);
    const int asked = options.runs > 0 ? options.runs : measured.runs;
    const int runs = measured.inPairs && asked % 2 != 0 ? asked + 1 : asked;
    if (runs != asked)
        std::fprintf(stderr, "%s, %s: %d repetitions, in pairs\n", qUtf8Printable(name),
                     qUtf8Printable(partNames[int(part)]), runs);
    const int kinds = std::clamp(measured.kinds, 1, runs);
    std::vector<std::vector<double>> times(std::size_t(kinds), std::vector<double>{});
    for (int run = 0; run < runs; ++run) {
        pastFirstRepetition = run > 0;
        times[std::size_t(run % kinds)].push_back(repetition(run));
    }
    pastFirstRepetition = false;
    if (testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        throw Error("The screens did not answer as expected");
    double figure = 0;
    QStringList medians;
    for (std::vector<double>& kind : times) {
        std::ranges::sort(kind);
        figure += kind[kind.size() / 2];
        medians << QString::number(kind[kind.size() / 2], 'f', 3);
    }
    if (kinds > 1)
        std::fprintf(stderr, "%s, %s: each kind's median %s ms\n", qUtf8Printable(name),
                     qUtf8Printable(partNames[int(part)]), qUtf8Printable(medians.join(", ")));
    // The first repetition prepares the statements and fills the caches; the others show what each takes from then on.
    // On a server the statements are the server's: those of files written beside its data, as a backup's files, are
    // the work of writing them, which a floor that writes its files otherwise does not count, and are given apart.
    const bool served = !options.database.isEmpty();
    const auto ofSite = [served](const EngineCounts& counts) {
        return counts.statements - (served ? counts.fileStatements : 0);
    };
    // A statement made ready past the first repetition was made ready before and lost, or is written anew each time.
    const QString pastFirst = runs > 1 ? QString(", %1 and %2 past the first, with %3 made ready")
                                             .arg(double(ofSite(countedPastFirst)) / (runs - 1), 0, 'f', 1)
                                             .arg(double(countedPastFirst.roundTrips) / (runs - 1), 0, 'f', 1)
                                             .arg(double(countedPastFirst.keptPrepared) / (runs - 1), 0, 'f', 1)
                                       : QString();
    const QString onFiles =
        served && countedWhileTimed.fileStatements > 0
            ? QString("; besides, %1 statements a repetition on files, %2 past the first")
                  .arg(double(countedWhileTimed.fileStatements) / runs, 0, 'f', 1)
                  .arg(runs > 1 ? double(countedPastFirst.fileStatements) / (runs - 1) : 0.0, 0, 'f', 1)
            : QString();
    std::fprintf(stderr, "%s, %s: %.1f statements and %.1f round trips a repetition%s%s\n", qUtf8Printable(name),
                 qUtf8Printable(partNames[int(part)]), double(ofSite(countedWhileTimed)) / runs,
                 double(countedWhileTimed.roundTrips) / runs, qUtf8Printable(pastFirst), qUtf8Printable(onFiles));
    if (!storedRows.isEmpty())
        std::fprintf(stderr, "%s, %s: stored %s a repetition\n", qUtf8Printable(name),
                     qUtf8Printable(partNames[int(part)]), qUtf8Printable(storedRows));
    std::printf("%.3f\t%ld\t%s\n", figure, peakMemoryKib() / 1024, qUtf8Printable(storedRows));
    return 0;
}

/// Said of a part's process that did not end well: one that never ran, or was killed, has printed nothing of its own.
QString howItEnded(const QProcess& process)
{
    if (process.error() == QProcess::FailedToStart)
        return "its process did not start (" + process.errorString() + ")";
    if (process.exitStatus() == QProcess::CrashExit)
        return "its process was ended by signal " + QString::number(process.exitCode());
    return "its process ended with " + QString::number(process.exitCode());
}

struct PartResult {
    double ms;
    long mib;
    /// What its repetitions stored, where the case notes it (`noteStoredRows`).
    QString stored;
};

/// Nothing where the case has no such part.
std::optional<PartResult> measure(const Options& options, const BenchCase& measured, Part part)
{
    if (!partOf(measured, part))
        return std::nullopt;
    const QString& name = measured.name;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {"--folder", options.folder, "--database", options.database, "--prefix", options.prefix, "--members",
                   QString::number(options.members), "--small", QString::number(options.small), "--runs",
                   QString::number(options.runs), "--part", partNames[int(part)], name});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(name + " failed: " + howItEnded(process));
    const QStringList fields = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\t');
    return PartResult{fields.value(0).toDouble(), fields.value(1).toLong(), fields.value(2)};
}

struct Measured {
    std::array<std::optional<PartResult>, 3> parts;
    /// The least and the most of the case against its floor, turn by turn.
    std::optional<std::pair<double, double>> spread;
};

/// The least step of the clock that times the repetitions, in milliseconds: a monotonic clock reads to well under a
/// microsecond, where a floor of a few hundredths of a millisecond is still many of its steps.
double clockReach()
{
    static const double reach = [] {
        QElapsedTimer timer;
        timer.start();
        qint64 least = std::numeric_limits<qint64>::max();
        for (int step = 0; step < 1000; ++step) {
            const qint64 from = timer.nsecsElapsed();
            qint64 to = from;
            while (to == from)
                to = timer.nsecsElapsed();
            least = std::min(least, to - from);
        }
        return double(least) / 1e6;
    }();
    return reach;
}

/// One part against another, the other taken as the clock's reach at the least.
double against(double ms, double other)
{
    return ms / std::max(other, clockReach());
}

/// Each turn's case against the same turn's floor; nothing where there was only one turn.
std::optional<std::pair<double, double>> ratioSpread(const std::vector<PartResult>& ours,
                                                     const std::vector<PartResult>& floor)
{
    if (ours.size() < 2 || floor.size() != ours.size())
        return std::nullopt;
    std::vector<double> ratios;
    for (std::size_t turn = 0; turn < ours.size(); ++turn)
        ratios.push_back(against(ours[turn].ms, floor[turn].ms));
    return std::pair{std::ranges::min(ratios), std::ranges::max(ratios)};
}

/// Below this many milliseconds a case's parts are measured by turns.
constexpr double shortCase = 100;

/// Each part of a case in a process of its own; a short case's parts again by turns, as often as `turns` says (a long
/// case's too with `longByTurns`), and
/// each part's figure the least of its processes' and the peak of their memory: the machine's pace drifts from one
/// process to the next by more than a short case differs from its floor, up to twice as slow for the same work and
/// never faster, so that the quickest process of each part is the nearest to what that part costs.
Measured measureByTurns(const Options& options, const BenchCase& measured, int turns, bool longByTurns)
{
    std::array<std::vector<PartResult>, 3> taken;
    for (int turn = 0; turn < turns; ++turn) {
        for (const Part part : {Part::Ours, Part::Floor, Part::Growth}) {
            if (const auto result = measure(options, measured, part))
                taken[int(part)].push_back(*result);
        }
        // A floor is the same work: what it leaves stored must be what the case leaves.
        const QString& ours = taken[int(Part::Ours)].back().stored;
        if (!taken[int(Part::Floor)].empty() && ours != taken[int(Part::Floor)].back().stored)
            throw Error(measured.name + " stored " + ours + ", its floor " + taken[int(Part::Floor)].back().stored);
        // A case is short where its first turn or its floor's is: a short case that something held up past the bound
        // in its first process still gets its turns.
        const auto isLong = [&](Part part) {
            return taken[int(part)].empty() || taken[int(part)].front().ms >= shortCase;
        };
        if (turn == 0 && !longByTurns && isLong(Part::Ours) && isLong(Part::Floor))
            break;
    }
    std::array<std::optional<PartResult>, 3> results;
    for (int part = 0; part < 3; ++part) {
        std::vector<PartResult>& each = taken[part];
        if (each.empty())
            continue;
        if (each.size() > 1) {
            QStringList figures;
            for (const PartResult& one : each)
                figures << QString::number(one.ms, 'f', 3);
            std::fprintf(stderr, "%s, %s: each turn %s ms\n", qUtf8Printable(measured.name),
                         qUtf8Printable(partNames[part]), qUtf8Printable(figures.join(", ")));
        }
        results[part] = PartResult{std::ranges::min(each, {}, &PartResult::ms).ms,
                                   std::ranges::max(each, {}, &PartResult::mib).mib, each.front().stored};
    }
    return {results, ratioSpread(taken[int(Part::Ours)], taken[int(Part::Floor)])};
}

/// The processes started from here on inherit the cores.
void keepToCores(const QString& list)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (const QString& part : list.split(',')) {
        const QStringList ends = part.split('-');
        bool firstRead = false, lastRead = false;
        const int first = ends.value(0).toInt(&firstRead), last = ends.value(ends.size() - 1).toInt(&lastRead);
        if (ends.size() > 2 || !firstRead || !lastRead || first < 0 || last < first || last >= CPU_SETSIZE)
            throw Error("No such cores: " + list);
        for (int core = first; core <= last; ++core)
            CPU_SET(core, &cores);
    }
    if (sched_setaffinity(0, sizeof(cores), &cores) != 0)
        throw Error("The cores " + list + " cannot be had");
}

QString shown(const std::optional<PartResult>& result)
{
    // A case of a few milliseconds differs from its floor in the second decimal.
    return result ? QString::number(result->ms, 'f', result->ms < 10 ? 2 : 1) : "-";
}

} // namespace

int main(int argc, char** argv)
{
    return runTool(argc, argv, [] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            "Times the main road of a large club, and the least that the libraries need for the same work.\n"
            "Prints a line for each case: its name, the median milliseconds of its repetitions (of a short case, the\n"
            "least of its turns), those of its floor and those of the same screen on the small site, a dash where the\n"
            "case has no such part; then the case against its floor, with the least and most of its turns.");
        parser.addHelpOption();
        parser.addOptions({{"database", "A PostgreSQL URL; without it the sites keep their data in files.", "URL"},
                           {"folder", "Where the sites are made, or found from an earlier run.", "DIR",
                            QDir::tempPath() + "/kesta-bench"},
                           {"prefix",
                            "How the sites' databases on the server begin; another folder on the same server needs "
                            "another prefix, or it makes its sites anew over those of the first.",
                            "NAME", "kesta_bench_"},
                           {"members", "How many members the large site has.", "N", "100000"},
                           {"small", "How many members the small site has.", "N", "1000"},
                           {"runs", "How often each case is repeated; 0 for its own number.", "N", "0"},
                           {"turns",
                            "How often a case of less than 100 ms and its floor are measured by turns, each in a "
                            "process of its own.",
                            "N", "3"},
                           {"cores",
                            "Runs the benchmark and every process that it starts on these cores alone, as 8-12 or "
                            "8,10,12; a server of the same machine belongs on them too, started so.",
                            "LIST"},
                           {"part", "Runs only that part of one case here: ours, floor or growth.", "PART"},
                           {"list", "Prints the cases' names, one a line, and does nothing else."}});
        parser.addPositionalArgument("CASE", "Only these cases.", "[CASE...]");
        parser.process(QCoreApplication::arguments());
        const Options options{parser.value("folder"),        parser.value("database"),
                              parser.value("prefix"),        parser.value("members").toInt(),
                              parser.value("small").toInt(), parser.value("runs").toInt()};
        if (options.members < options.small || options.small < 1)
            parser.showHelp(2);
        if (parser.isSet("list")) {
            for (const BenchCase& each : benchCases())
                std::printf("%s\n", qUtf8Printable(each.name));
            return 0;
        }
        if (parser.isSet("cores"))
            keepToCores(parser.value("cores"));
        QStringList names = parser.positionalArguments();
        if (parser.isSet("part")) {
            const auto part = partNames.indexOf(parser.value("part"));
            if (part < 0)
                parser.showHelp(2);
            return runPart(options, names.value(0), Part(part));
        }

        BenchSites sites(options.folder, options.database, options.prefix);
        sites.large(options.small, options.members);
        std::fprintf(stderr, "The clock reads to %.3f microseconds\n", clockReach() * 1000);
        if (names.isEmpty()) {
            for (const BenchCase& each : benchCases())
                names << each.name;
        }
        for (const QString& name : names) {
            const BenchCase& measured = caseNamed(name);
            const auto [parts, spread] =
                measureByTurns(options, measured, std::max(1, parser.value("turns").toInt()), parser.isSet("turns"));
            const auto& [ours, floor, growth] = parts;
            const QString ratio = floor ? QString::number(against(ours->ms, floor->ms), 'f', 2) : "-";
            const QString ofTurns =
                spread ? QString(" (%1 to %2)").arg(spread->first, 0, 'f', 2).arg(spread->second, 0, 'f', 2) : "";
            std::printf("%s\t%s\t%s\t%s\t%s\n", qUtf8Printable(name), qUtf8Printable(shown(ours)),
                        qUtf8Printable(shown(floor)), qUtf8Printable(shown(growth)), qUtf8Printable(ratio + ofTurns));
            std::fflush(stdout);
            QStringList ratios;
            if (floor)
                ratios << QString("%1 times its floor%2").arg(ratio, ofTurns);
            if (growth)
                ratios << QString("%1 times the small site").arg(against(ours->ms, growth->ms), 0, 'f', 2);
            std::fprintf(stderr, "%s: %s, at most %ld MiB\n", qUtf8Printable(name), qUtf8Printable(ratios.join(", ")),
                         ours->mib);
        }
        return 0;
    });
}
