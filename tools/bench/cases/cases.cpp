#include "bench/cases/cases.h"

#include <QFile>

#include <algorithm>

namespace kesta {

namespace {

/// What the started processes needed at most.
long startedPeakKib = 0;

} // namespace

void noteStartedPeak(long kib)
{
    startedPeakKib = std::max(startedPeakKib, kib);
}

long peakMemoryKib()
{
    // Unlike the peak that the kernel counts for the process, this one begins anew at each program's start.
    QFile status("/proc/self/status");
    long own = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                own = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return std::max(own, startedPeakKib);
}

} // namespace kesta
