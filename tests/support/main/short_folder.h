#pragma once

#include <QTemporaryDir>

namespace kesta {

/// A scratch folder for a setting that holds a path of at most `length` characters, as a clerk types it: in the
/// temporary folder where a path there fits, else in /tmp, since a deep temporary folder would not fit at all.
inline QTemporaryDir shortScratchFolder(qsizetype length)
{
    QTemporaryDir folder;
    if (folder.isValid() && folder.path().size() <= length)
        return folder;
    return QTemporaryDir("/tmp/kesta-XXXXXX");
}

} // namespace kesta
