#include "platform/devices/machine.h"

#include "platform/core/text.h"
#include "platform/devices/device_module.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
// Needs the header above.
#include <versionhelpers.h>
#endif

namespace kesta {

SystemVersion systemVersion()
{
    const bool is64Bit = QSysInfo::currentCpuArchitecture().contains("64");
#ifdef Q_OS_WIN
    const auto version = QOperatingSystemVersion::current();
    return {QString("Windows %1.%2").arg(version.majorVersion()).arg(zeroFilled(version.minorVersion(), 2)),
            !IsWindowsServer(), is64Bit};
#else
    return {QSysInfo::prettyProductName(), true, is64Bit};
#endif
}

bool isRemoteSession()
{
#ifdef Q_OS_WIN
    return GetSystemMetrics(SM_REMOTESESSION) != 0;
#else
    return qEnvironmentVariableIsSet("XRDP_SESSION") || qEnvironmentVariableIsSet("SSH_CONNECTION");
#endif
}

QString accountName()
{
    QString name = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
#ifdef Q_OS_UNIX
    // A service or a shell started without a login has no such variable.
    if (name.isEmpty()) {
        if (const passwd* account = getpwuid(geteuid()))
            name = QString::fromLocal8Bit(account->pw_name);
    }
#endif
    return name;
}

QString machineAddress()
{
    return deviceModule().machineAddress();
}

} // namespace kesta
