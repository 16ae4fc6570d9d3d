#pragma once

// A save that spans several files leaves, until it is finished, a journal beside each file and a super-journal beside
// the main file; the journals name the super-journal, and it names them, by the path through which the saving desk
// reached the folder. A desk killed in the middle of such a save leaves it for the next to undo, but SQLite undoes it
// only where that named super-journal is found: a desk that reaches the same folder by another path (a second mount
// of it, or a shared folder that each workstation maps under a name of its own) finds none there, takes the journals
// for those of a finished save, throws them away and keeps half the save.

namespace kesta {

/// SQLite's own file system, but a journal or super-journal named by a folder that this process has opened no database
/// in, and not found there, is looked for under the same name in the folders that it has opened databases in.
/// Registered on the first call; for `sqlite3_open_v2`, whose attached files use it too.
const char* journalFindingFileSystem();

/// Whether that error number of the system's is a full disk, a quota reached or the limit on a file's size.
bool isOutOfSpace(int systemCode);

/// Whether that error number of the system's is a disk that could not read or write what it was asked to.
bool isDiskFailing(int systemCode);

/// The system's error number for the file that the last open of this thread through that file system was to write and
/// could not, 0 where there was none since it was last asked. SQLite tries such a file again for reading alone and
/// keeps the error number of that try, which finds no journal that it was to make. A file that the disk has no room to
/// write, or that a failing disk refused for writing, is not opened at all.
int takeRefusedWriting();

} // namespace kesta
