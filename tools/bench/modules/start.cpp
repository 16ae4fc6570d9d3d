#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "framework/library/menus.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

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

/// Ours is this program painting the desktop; the floor is a program that links only Qt and the engines' libraries.
double startProcess(const BenchContext& context, bool floor)
{
    QStringList arguments{"--paint-window", context.large.folder};
    QString program = context.program;
    if (floor) {
        QJsonArray pads;
        for (const MenuEntry& pad : mainMenu())
            pads.append(menuForFloor(pad.entries, pad.caption));
        program = QFileInfo(context.program).dir().filePath("kesta-bench-window");
        arguments = QStringList{context.large.folder, QJsonDocument(pads).toJson(QJsonDocument::Compact)};
    }
    QProcess process;
    const double ms = timed([&] {
        process.start(program, arguments);
        if (!process.waitForFinished(120'000) || process.exitCode() != 0)
            throw Error("The window was not painted: " + process.readAllStandardError());
    });
    noteStartedPeak(process.readAllStandardOutput().trimmed().toLong());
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
