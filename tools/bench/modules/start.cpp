#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "framework/library/menus.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace kesta {

namespace {

/// The menu bar as the floor's program takes it: each pad a list of its caption and its entries, with `null` where
/// a separator stands.
QJsonArray menuForFloor(const std::vector<MenuEntry>& entries, const QString& caption)
{
    QJsonArray list{caption};
    for (const MenuEntry& entry : entries) {
        if (list.size() > 1 && !entry.joined)
            list.append(QJsonValue::Null);
        list.append(entry.entries.empty() ? QJsonValue(entry.caption.trimmed())
                                          : QJsonValue(menuForFloor(entry.entries, entry.caption)));
    }
    return list;
}

/// Ours is the program that a clerk starts, built beside the benchmark, to its desktop painted; the floor is a program
/// that links only Qt and the engines' libraries. Both paint on Qt's offscreen platform.
double startProcess(const BenchContext& context, bool floor)
{
    const QDir programs = QFileInfo(context.program).dir();
    QString program = programs.filePath("kesta");
    QStringList arguments{"--folder", context.large.folder, "--end-when-painted"};
    if (floor) {
        QJsonArray pads;
        for (const MenuEntry& pad : mainMenu())
            pads.append(menuForFloor(pad.entries, pad.caption));
        program = programs.filePath("kesta-bench-window");
        arguments = QStringList{context.large.folder, QJsonDocument(pads).toJson(QJsonDocument::Compact)};
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The folder that the program remembers for the user's next start stays the user's own.
    static const QTemporaryDir configuration;
    environment.insert("XDG_CONFIG_HOME", configuration.path());
    process.setProcessEnvironment(environment);
    const double ms = timed([&] {
        process.start(program, arguments);
        if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            throw Error("The window was not painted: " + process.readAllStandardError());
    });
    // The largest of the processes that this one has started and seen end, each the case's or each the floor's.
    rusage started{};
    getrusage(RUSAGE_CHILDREN, &started);
    noteStartedPeak(started.ru_maxrss);
    return ms;
}

} // namespace

/// The start of the program, to its desktop painted.
BenchModule startBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"start", 5, [](Context& c) { return Repetition([&c](int) { return startProcess(c, false); }); },
                 [](Context& c) { return Repetition([&c](int) { return startProcess(c, true); }); }},
            },
    };
}

} // namespace kesta
