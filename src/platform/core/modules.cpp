#include "platform/core/modules.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace kesta {

namespace {

/// The folder of the running program, links resolved: a link to it elsewhere finds the same modules.
QString ownFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).path();
}

} // namespace

QStringList programFolders()
{
    const QDir own(ownFolder());
    return {QDir::cleanPath(own.filePath(KESTA_PRIVATE_FOLDER)), own.path()};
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
    // The system's text names what the module lacks, or what it needs that is missing.
    throw Error("無法載入模組 " + module + "：" + withSystemText("程式安裝不完整", cause));
}

} // namespace kesta
