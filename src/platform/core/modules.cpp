#include "platform/core/modules.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kesta {

QStringList programFolders()
{
    QStringList folders{KESTA_MODULE_FOLDER};
    if (QCoreApplication::instance())
        folders.prepend(QCoreApplication::applicationDirPath());
    return folders;
}

QFunctionPointer moduleEntry(const QString& module, const char* entry)
{
    QString cause;
    for (const QString& folder : programFolders()) {
        QLibrary library(QDir(folder).filePath(module));
        if (const QFunctionPointer found = library.resolve(entry))
            return found;
        cause = library.errorString();
    }
    throw Error("無法載入模組 " + module + "：" + cause);
}

} // namespace kesta
