#include "platform/devices/device_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kesta {

const DeviceModule& deviceModule()
{
    static const DeviceModule* const loaded = [] {
        QStringList folders{KESTA_MODULE_FOLDER};
        if (QCoreApplication::instance())
            folders.prepend(QCoreApplication::applicationDirPath());
        QString cause;
        for (const QString& folder : folders) {
            // Never unloaded: what it made may outlive any owner.
            QLibrary library(QDir(folder).filePath("kesta-devices"));
            using Entry = const DeviceModule* (*)();
            if (const auto entry = reinterpret_cast<Entry>(library.resolve(deviceModuleEntry)))
                return entry();
            cause = library.errorString();
        }
        throw Error("無法載入裝置模組 kesta-devices：" + cause);
    }();
    return *loaded;
}

} // namespace kesta
