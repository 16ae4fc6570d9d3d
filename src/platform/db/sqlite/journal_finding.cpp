#include "platform/db/sqlite/journal_finding.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace kesta {

namespace {

constexpr auto name = "kesta-journals";

struct Folders {
    std::mutex guard;
    /// Where the databases that this process opened lie, each once.
    std::vector<std::string> opened;
    /// The paths that files were opened under in place of the names that the journals gave: SQLite keeps a file's
    /// name for as long as the file is open.
    std::deque<std::string> kept;
};

Folders& folders()
{
    static Folders each;
    return each;
}

/// SQLite's own, found once: finding it takes a lock that every connection shares.
sqlite3_vfs* underlying = nullptr;

sqlite3_vfs* own()
{
    return underlying;
}

#ifndef _WIN32
/// SQLite's own call that opens a file, which ours wraps.
int (*systemOpen)(const char*, int, int) = nullptr;
#endif
thread_local int refusedWriting = 0;

#ifndef _WIN32
int openNoting(const char* path, int flags, int mode)
{
    const int descriptor = systemOpen(path, flags, mode);
    if (descriptor < 0 && (flags & O_ACCMODE) != O_RDONLY)
        refusedWriting = errno;
    return descriptor;
}
#endif

std::string_view folderOf(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

/// A journal's or super-journal's file name: "-journal" at its end, or "-mj" and hexadecimal digits.
bool namesAJournal(std::string_view fileName)
{
    if (fileName.ends_with("-journal"))
        return true;
    const size_t mark = fileName.rfind("-mj");
    return mark != std::string_view::npos && mark + 3 < fileName.size() &&
           std::all_of(fileName.begin() + long(mark + 3), fileName.end(),
                       [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)); });
}

bool exists(const char* path)
{
    int found = 0;
    return own()->xAccess(own(), path, SQLITE_ACCESS_EXISTS, &found) == SQLITE_OK && found;
}

/// Where the journal that the path names is found, if not there: the same name in a folder of ours. Empty where it is
/// there, is found nowhere else or is no journal.
std::string foundElsewhere(const char* path)
{
    if (!path)
        return {};
    const std::string_view named(path), folder = folderOf(named);
    if (folder.empty())
        return {};
    const std::string_view fileName = named.substr(folder.size() + 1);
    if (!namesAJournal(fileName))
        return {};
    std::vector<std::string> candidates;
    {
        Folders& each = folders();
        const std::lock_guard lock(each.guard);
        if (std::ranges::find(each.opened, folder) != each.opened.end())
            return {};
        for (const std::string& opened : each.opened)
            candidates.push_back(opened + '/' + std::string(fileName));
    }
    if (exists(path))
        return {};
    for (const std::string& candidate : candidates) {
        if (exists(candidate.c_str()))
            return candidate;
    }
    return {};
}

int openFile(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* file, int flags, int* given)
{
    if ((flags & SQLITE_OPEN_MAIN_DB) && path) {
        const std::string folder(folderOf(path));
        Folders& each = folders();
        const std::lock_guard lock(each.guard);
        if (!folder.empty() && std::ranges::find(each.opened, folder) == each.opened.end())
            each.opened.push_back(folder);
    } else if ((flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL)) && !(flags & SQLITE_OPEN_CREATE)) {
        if (std::string found = foundElsewhere(path); !found.empty()) {
            Folders& each = folders();
            const std::lock_guard lock(each.guard);
            path = each.kept.emplace_back(std::move(found)).c_str();
        }
    }
    refusedWriting = 0;
    int opened = 0;
    const int code = own()->xOpen(own(), path, file, flags, &opened);
    // A file that the disk has no room to write, or that a failing disk would not open for writing, is not taken for
    // one that may only be read: it cannot be opened.
    if (code == SQLITE_OK && (flags & SQLITE_OPEN_READWRITE) && (opened & SQLITE_OPEN_READONLY) &&
        (isOutOfSpace(refusedWriting) || isDiskFailing(refusedWriting))) {
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    if (given)
        *given = opened;
    return code;
}

int deleteFile(sqlite3_vfs*, const char* path, int syncFolder)
{
    const std::string found = foundElsewhere(path);
    return own()->xDelete(own(), found.empty() ? path : found.c_str(), syncFolder);
}

int access(sqlite3_vfs*, const char* path, int flags, int* result)
{
    const int code = own()->xAccess(own(), path, flags, result);
    if (code == SQLITE_OK && flags == SQLITE_ACCESS_EXISTS && !*result && !foundElsewhere(path).empty())
        *result = 1;
    return code;
}

} // namespace

const char* journalFindingFileSystem()
{
    static const bool registered = [] {
        underlying = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs finding = *underlying;
        finding.zName = name;
        finding.pNext = nullptr;
        finding.xOpen = openFile;
        finding.xDelete = deleteFile;
        finding.xAccess = access;
#ifndef _WIN32
        if (underlying->iVersion >= 3) {
            systemOpen =
                reinterpret_cast<int (*)(const char*, int, int)>(underlying->xGetSystemCall(underlying, "open"));
            if (systemOpen)
                underlying->xSetSystemCall(underlying, "open", reinterpret_cast<sqlite3_syscall_ptr>(openNoting));
        }
#endif
        return sqlite3_vfs_register(&finding, 0) == SQLITE_OK;
    }();
    return registered ? name : nullptr;
}

bool isOutOfSpace(int systemCode)
{
    return systemCode == ENOSPC || systemCode == EDQUOT || systemCode == EFBIG;
}

bool isDiskFailing(int systemCode)
{
    return systemCode == EIO;
}

int takeRefusedWriting()
{
    return std::exchange(refusedWriting, 0);
}

} // namespace kesta
