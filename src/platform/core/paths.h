#pragma once

#include "platform/core/error.h"

#include <QByteArray>
#include <QString>

class QFile;
class QFileDevice;

namespace kesta {

/// A typed or stored path, with '\' or '/', as a clean absolute path; a relative one starts from `base`.
QString resolvePath(const QString& base, const QString& path);
/// The form in which a path is stored: relative to `base` when it lies inside it, else absolute.
QString storedPath(const QString& base, const QString& path);
/// Whether `path` is `folder` or lies below it, with links and ".." resolved.
bool isInside(const QString& folder, const QString& path);
bool isSameFolder(const QString& a, const QString& b);
/// The path of the file of that name in any case, or "" if the folder has none.
QString findFile(const QString& folder, const QString& name);

/// The wording of every failure of a file: what could not be done, to which file, and why.
Error fileError(const QString& action, const QString& path, const QString& cause);

// These throw an Error that names the file and the cause.
/// Opens the file to be read, without waiting on it: a pipe, a device or anything else but a plain file, which a read
/// may wait on for ever, is refused. Links are followed.
void openToRead(QFile& file, const QString& path);
QByteArray readFile(const QString& path);
/// Replaces the file in one step, once every byte is on the disk: a failure leaves the old contents and no other file.
void writeFile(const QString& path, const QByteArray& contents);
/// Copies the file in the same way.
void copyFile(const QString& source, const QString& target);
/// Removes the file, or the link, if there is one.
void removeFile(const QString& path);
/// Puts what was written to the open file at the path on the disk.
void putOnDisk(QFileDevice& file, const QString& path);
/// Writes the bytes to the open file; false, with the file's error set, where the disk takes them only in part.
bool writeAll(QFileDevice& file, QByteArrayView bytes);
/// Whether a refused file call was to read or to write: the same refusal means otherwise to the clerk for each (a
/// missing file to read, a missing folder to write into).
enum class FileAccess { Reading, Writing };
/// The cause of a failure by the operating system's code for it (errno), in the program's words. A code that the
/// program has no words for is told as the system's failure, with the system's own text after that.
QString causeOfCode(int code, FileAccess access);
/// The same, of a failure that is given only as the system's text for its code.
QString causeOfText(const QString& said, FileAccess access);
/// Why the file's last operation failed, where it has just failed.
QString failureOf(const QFileDevice& file, FileAccess access = FileAccess::Writing);
/// The cause of the operating system's last failure, for a failure that only it can name.
QString lastSystemFailure(FileAccess access = FileAccess::Writing);
/// Puts the folder's list of names on the disk.
void syncFolder(const QString& path);
void makeFolder(const QString& path);
/// Why no folder could be made at the path: the cause that makeFolder names.
QString folderFailure(const QString& path);

/// What a path names, its last step not followed where it is a link.
enum class Entry { None, File, Folder };
/// Of a path inside the folders whose files the program opens, moves, replaces or deletes. A link there, anything but a
/// plain file or folder, or a file that has another name too (a hard link), is damage, for whatever is done through it
/// happens to another file as well: that throws an Error that names it.
Entry plainEntry(const QString& path);
/// As `plainEntry`, of a name that only a file may have, such as a data file or its journal: a folder there is damage
/// too.
Entry plainFileEntry(const QString& path);

} // namespace kesta
