/*
 * Gives report tests their shared tools: YAML and rows go straight to a paginated Report under one
 * fixed setting, and damaged input can be made and fed in without log noise.
 */
#pragma once

#include "platform/report/paginate.h"
#include "support/main/printers.h"
#include "support/main/sample_report.h"

#include <gmock/gmock.h>

namespace kesta {

inline Report reportOf(const QString& yaml, const Rows& rows, const Variables& variables = {})
{
    // The date is a constant, so a layout that prints _xtoday gives the same report on any day.
    const ReportSetting setting{.variables = {{"_xtitle", "青山俱樂部"}, {"_xtoday", Date(2026, 3, 16)}},
                                .dateStyle = DateStyle::YearMonthDay,
                                .priceDecimals = 2};
    return paginate(readLayout(yaml.toUtf8(), "test.yaml"), {"test", rows, variables}, setting);
}

MATCHER_P(Holds, part, "")
{
    return arg.contains(QString(part));
}

/// Silences, while the result lives, what Qt has to say about garbage.
inline auto quietLog()
{
    // The handler serves the whole process. A caller has to keep the returned guard in a variable,
    // or the old handler is back at once.
    const auto before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return qScopeGuard([before] { qInstallMessageHandler(before); });
}

/// Changes, drops or repeats a few bytes.
inline QByteArray mutated(QByteArray bytes, QRandomGenerator& random)
{
    const QByteArray likely = "0019-.,: \n[]{}\"&*x";
    for (int change = random.bounded(1, 4); change > 0; --change) {
        const int at = random.bounded(int(bytes.size()));
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes[at] = likely[random.bounded(int(likely.size()))];
            break;
        case 2:
            bytes.remove(at, random.bounded(1, 12));
            break;
        default:
            // Repeats one to three bytes in place: "abc" with two taken at 1 becomes "abcbc".
            bytes.insert(at, bytes.mid(at, random.bounded(1, 4)));
        }
    }
    return bytes;
}

} // namespace kesta
