#pragma once

#include "platform/core/paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace kesta {

/// A file for a C library that insists on opening files by itself. Going through one keeps the user's file from being
/// half written, and its name, which may hold any character, away from the library.
class ScratchFile {
public:
    explicit ScratchFile(const QString& name) : path_(folder_.filePath(name))
    {
        if (!folder_.isValid())
            throw Error("無法建立暫存檔：" + causeOfText(folder_.errorString(), FileAccess::Writing));
    }

    QByteArray nativePath() const { return QFile::encodeName(path_); }
    QByteArray read() const { return readFile(path_); }
    void write(const QByteArray& contents) const { writeFile(path_, contents); }
    /// Without holding the file's bytes.
    void copy(const QString& from) const { copyFile(from, path_); }

private:
    QTemporaryDir folder_;
    QString path_;
};

} // namespace kesta
