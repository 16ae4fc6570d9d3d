#include "platform/core/modules.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kesta {

QFunctionPointer moduleEntry(const QString& module, const char* entry)
{
    QStringList folders{KESTA_MODULE_FOLDER};
    if (QCoreApplication::instance())
        folders.prepend(QCoreApplication::applicationDirPath());
    QString cause;
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(module));
        if (const QFunctionPointer found = library.resolve(entry))
            return found;
        cause = library.errorString();
    }
    throw Error("無法載入模組 " + module + "：" + cause);
}

} // namespace kesta
