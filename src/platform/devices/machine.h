#pragma once

// What the computer says about itself.

#include <QString>

namespace kesta {

struct SystemVersion {
    QString text; ///< "Windows 6.01" on Windows; elsewhere the system's own name for itself.
    bool workstation = true;
    bool is64Bit = false;
};

SystemVersion systemVersion();
/// Whether the user sits at another computer, connected by remote desktop.
bool isRemoteSession();
/// The name the user signed in to the computer with.
QString accountName();
/// The IPv4 address of the first network interface that is up; "" when there is none.
QString machineAddress();

} // namespace kesta
