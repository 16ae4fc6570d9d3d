#pragma once

// The worker that runs the desk's site programs, as the system sees it, for tests that look at it from outside.

#include <QFile>

#include <cstring>

#include <sys/types.h>
#include <unistd.h>

namespace kesta {

/// The worker, which is this process's child; 0 while there is none.
inline pid_t scriptWorker()
{
    QFile children(QString("/proc/self/task/%1/children").arg(getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile command("/proc/" + child.trimmed() + "/comm");
        if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith("kesta-script"))
            return pid_t(child.trimmed().toInt());
    }
    return 0;
}

/// A field of the worker's status in kB, such as "VmPeak:"; 0 while there is no worker.
inline long scriptWorkerStatus(const char* field)
{
    QFile status(QString("/proc/%1/status").arg(scriptWorker()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').front().toLong();
    }
    return 0;
}

} // namespace kesta
