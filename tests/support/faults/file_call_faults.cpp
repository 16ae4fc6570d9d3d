/*
 * Stands in front of the C library's calls that write, sync, rename, link or remove files, open
 * them for writing, or make folders, so that a test can make a chosen one fail. While armed, a
 * wrapper checks whether its path or descriptor belongs to the armed folder; passes() then numbers
 * the call and refuses it if its turn has come, and otherwise the real function does the work.
 * Descriptors are noted at open and forgotten at close, since a write names no path. Environment
 * variables thin out or share out the numbers that a test tries.
 */
#include "support/faults/file_call_faults.h"

#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace kesta {
namespace {

struct State {
    // Set last by arm(), so that a call which sees it true also sees the folder, the number and
    // the way that were set before it.
    std::atomic<bool> armed = false;
    std::atomic<int> counted = 0;
    std::atomic<bool> refused = false;
    int nth = 0;
    FileCallFaults::Refusal how = FileCallFaults::Refusal::NoSpace;
    std::string folder;
    // Held for `descriptors`, `named` and `after`, which calls from several threads may touch at
    // once.
    std::mutex guard;
    /// The descriptors open for writing below the folder, with their paths.
    std::map<int, std::string> descriptors;
    /// What each counted call named, in turn.
    std::vector<std::string> named;
    /// Until a call names a path that ends so, no call is refused; then the one `nth` calls on from it is.
    std::string after;
};

State& state()
{
    // Made at first use, because a static object elsewhere may open a file before the statics of
    // this file would be ready.
    static State each;
    return each;
}

// Compares text only, and resolves neither links nor relative paths. With the folder "/tmp/a",
// both "/tmp/a" and "/tmp/a/x" match, but "/tmp/ab" does not. The folder must come without a slash
// at its end.
bool isBelow(const char* path)
{
    const std::string& folder = state().folder;
    return path && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
           (path[folder.size()] == '/' || path[folder.size()] == 0);
}

/// Counts a call that the test watches; false where it is the one to refuse, with errno set. It never returns for a
/// kill.
bool passes(const std::string& path)
{
    State& s = state();
    int number = 0;
    {
        const std::lock_guard lock(s.guard);
        s.named.push_back(path);
        // Numbers start at 1, so `nth` = 0 without a name to wait for refuses nothing and only
        // counts.
        number = s.counted.fetch_add(1) + 1;
        // With `nth` = 2 and the named path in call 5, `nth` becomes 7: call 5 passes and call 7
        // is refused. With `nth` = 0 the named call itself is refused.
        if (!s.after.empty() && path.ends_with(s.after)) {
            s.after.clear();
            s.nth += number;
        }
        if (!s.after.empty())
            return true;
    }
    // Equal for one number only, so the calls after the refused one go through again.
    if (number != s.nth)
        return true;
    s.refused = true;
    // SIGKILL cannot be caught: no destructor runs and no buffer is flushed, and the files stay as
    // the calls so far have left them.
    if (s.how == FileCallFaults::Refusal::Kill)
        ::kill(::getpid(), SIGKILL);
    // The wrapper returns -1 with this errno and leaves the real function uncalled, so a refused
    // call changes nothing on disk.
    errno = s.how == FileCallFaults::Refusal::NoSpace ? ENOSPC : EIO;
    return false;
}

bool watchesPath(const char* path)
{
    return state().armed && isBelow(path);
}

bool watchesDescriptor(int descriptor)
{
    State& s = state();
    if (!s.armed)
        return false;
    const std::lock_guard lock(s.guard);
    return s.descriptors.contains(descriptor);
}

// Returns a copy, since the entry may go as soon as the lock is released; empty if the descriptor
// was closed in the meantime.
std::string pathOf(int descriptor)
{
    const std::lock_guard lock(state().guard);
    const auto found = state().descriptors.find(descriptor);
    return found == state().descriptors.end() ? std::string() : found->second;
}

// Only what is opened while armed gets noted, so a file opened before arm() is not watched. The
// path stays the one it was opened by, even if the file is renamed later.
void opened(int descriptor, const char* path, int flags)
{
    State& s = state();
    if (descriptor < 0 || !s.armed || !isBelow(path) || !(flags & (O_WRONLY | O_RDWR | O_CREAT)))
        return;
    const std::lock_guard lock(s.guard);
    s.descriptors[descriptor] = path;
}

template <class Function>
Function real(const char* name)
{
    static_assert(sizeof(Function) == sizeof(void*));
    // RTLD_NEXT looks only in the libraries after this one, and so finds the C library's function,
    // not the wrapper of the same name, which would call itself for ever.
    void* found = ::dlsym(RTLD_NEXT, name);
    Function function;
    // Copies the bits, because C++ does not promise a cast from an object pointer to a function
    // pointer.
    std::memcpy(&function, &found, sizeof(found));
    return function;
}

bool opensForWriting(int flags)
{
    // O_RDONLY is 0, so a plain read gives false. O_CREAT counts even without write access, as it
    // can make a file.
    return flags & (O_WRONLY | O_RDWR | O_CREAT);
}

} // namespace

void FileCallFaults::arm(const QString& folder, int nth, Refusal how)
{
    State& s = state();
    // The bytes that Qt passes to the system for this name, as isBelow() compares bytes.
    s.folder = QFile::encodeName(folder).toStdString();
    s.nth = nth;
    s.how = how;
    s.counted = 0;
    s.refused = false;
    {
        const std::lock_guard lock(s.guard);
        s.named.clear();
        s.after.clear();
    }
    s.armed = true;
}

void FileCallFaults::armAfter(const QString& folder, const QString& named, int nth, Refusal how)
{
    // Must come first, as arm() clears `after`.
    arm(folder, nth, how);
    const std::lock_guard lock(state().guard);
    state().after = QFile::encodeName(named).toStdString();
}

// Returns how many calls were counted, which tells a test how far `nth` can go in later runs. The
// count, the names and refused() keep their values until the next arm().
int FileCallFaults::disarm()
{
    State& s = state();
    s.armed = false;
    const std::lock_guard lock(s.guard);
    s.descriptors.clear();
    return s.counted;
}

QStringList FileCallFaults::named()
{
    const std::lock_guard lock(state().guard);
    QStringList paths;
    for (const std::string& path : state().named)
        paths << QFile::decodeName(path.c_str());
    return paths;
}

bool FileCallFaults::refused()
{
    return state().refused;
}

int FileCallFaults::strideFor(int calls, int runs)
{
    const int value = qEnvironmentVariableIntValue("KESTA_FILE_CALL_STRIDE");
    // 1000 calls in 50 runs give a stride of 20; 30 calls in 50 runs give 1, not 0. `runs` must
    // not be 0 unless the variable sets the stride.
    return value > 0 ? value : std::max(1, calls / runs);
}

FileCallFaults::Slice FileCallFaults::sliceOf(int first, int stride)
{
    int part = 1, parts = 1;
    if (const QByteArray slice = qgetenv("KESTA_FILE_CALL_SLICE"); !slice.isEmpty()) {
        const QList<QByteArray> numbers = slice.split('/');
        bool read = numbers.size() == 2;
        if (read)
            part = numbers[0].toInt(&read);
        if (read)
            parts = numbers[1].toInt(&read);
        // Stops the whole process, so that a mistyped slice is not taken for a full run.
        if (!read || parts < 1 || part < 1 || part > parts)
            qFatal("KESTA_FILE_CALL_SLICE takes the part and the number of parts, as 3/12, not %s", slice.constData());
    }
    const int to = qEnvironmentVariableIntValue("KESTA_FILE_CALL_TO");
    // Part 3 of 12, with `first` 1 and `stride` 5, starts at 1 + 2 * 5 = 11 and goes on by 60: 11,
    // 71, 131. The twelve parts together take each number of the full series once.
    Slice taken{first + (part - 1) * stride, parts * stride, to > 0 ? to : std::numeric_limits<int>::max()};
    // Rounds up to the next number of the same series, so that the parts still do not overlap.
    // From 100, with 11 and a step of 60: (89 + 59) / 60 = 2 steps, which gives 131.
    if (const int from = qEnvironmentVariableIntValue("KESTA_FILE_CALL_FROM"); from > taken.first)
        taken.first += (from - taken.first + taken.step - 1) / taken.step * taken.step;
    return taken;
}

bool FileCallFaults::triesWay(Refusal how)
{
    const QByteArray ways = qgetenv("KESTA_FILE_CALL_WAYS");
    if (ways.isEmpty())
        return true;
    // Indexed by the value of `how`, so the words must stand in the order of Refusal.
    static const char* const names[] = {"full", "failing", "kill"};
    for (const QByteArray& way : ways.split(',')) {
        // Checks each word, not just the one asked for, so that a misspelt way stops the run
        // instead of being left out unnoticed.
        if (std::ranges::find_if(names, [&](const char* name) { return way == name; }) == std::end(names))
            qFatal("KESTA_FILE_CALL_WAYS takes full, failing and kill, not %s", way.constData());
    }
    return ways.split(',').contains(names[int(how)]);
}

bool FileCallFaults::sliced()
{
    // Asks only whether a variable is set, whatever it holds. The stride and the ways do not count
    // as slicing.
    return qEnvironmentVariableIsSet("KESTA_FILE_CALL_SLICE") || qEnvironmentVariableIsSet("KESTA_FILE_CALL_FROM") ||
           qEnvironmentVariableIsSet("KESTA_FILE_CALL_TO");
}

} // namespace kesta

using kesta::opened;
using kesta::passes;
using kesta::pathOf;
using kesta::real;
using kesta::watchesDescriptor;
using kesta::watchesPath;

namespace {

using OpenCall = int (*)(const char*, int, ...);
using OpenAtCall = int (*)(int, const char*, int, ...);

mode_t modeOf(int flags, va_list arguments)
{
    // The caller passes a mode only with these flags, and reading one that was not passed is
    // undefined. O_TMPFILE consists of several bits, one of them O_DIRECTORY, so all of them are
    // compared.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

int openWatched(const char* name, const char* path, int flags, mode_t mode)
{
    // Refused before the real call, so that no file is made or cut to nothing.
    if (watchesPath(path) && kesta::opensForWriting(flags) && !passes(path))
        return -1;
    static const auto call = real<OpenCall>(name);
    const int descriptor = call(path, flags, mode);
    opened(descriptor, path, flags);
    return descriptor;
}

int openAtWatched(const char* name, int folder, const char* path, int flags, mode_t mode)
{
    // The descriptor `folder` plays no part in the match: only the text of the path does.
    if (watchesPath(path) && kesta::opensForWriting(flags) && !passes(path))
        return -1;
    static const auto call = real<OpenAtCall>(name);
    const int descriptor = call(folder, path, flags, mode);
    opened(descriptor, path, flags);
    return descriptor;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched("open", path, flags, mode);
}

// Code built for 64-bit file offsets may call the names that end in 64, so both kinds are
// replaced.
int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openWatched("open64", path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtWatched("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtWatched("openat64", folder, path, flags, mode);
}

int close(int descriptor)
{
    if (kesta::state().armed) {
        const std::lock_guard lock(kesta::state().guard);
        // Forgotten before the real close: afterwards another thread could be given the same
        // number, and its new entry would be erased. Closing is neither counted nor refused.
        kesta::state().descriptors.erase(descriptor);
    }
    static const auto call = real<int (*)(int)>("close");
    return call(descriptor);
}

ssize_t write(int descriptor, const void* buffer, size_t size)
{
    // A refusal writes no byte at all; a write cut short is not imitated.
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    return call(descriptor, buffer, size);
}

ssize_t pwrite(int descriptor, const void* buffer, size_t size, off_t offset)
{
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return call(descriptor, buffer, size, offset);
}

ssize_t pwrite64(int descriptor, const void* buffer, size_t size, off64_t offset)
{
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return call(descriptor, buffer, size, offset);
}

ssize_t writev(int descriptor, const iovec* parts, int count)
{
    // Counts once, however many parts it writes.
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<ssize_t (*)(int, const iovec*, int)>("writev");
    return call(descriptor, parts, count);
}

int fsync(int descriptor)
{
    // A folder opened read-only to be synced was never noted, so its sync is not counted.
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<int (*)(int)>("fsync");
    return call(descriptor);
}

int fdatasync(int descriptor)
{
    if (watchesDescriptor(descriptor) && !passes(pathOf(descriptor)))
        return -1;
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(descriptor);
}

int rename(const char* from, const char* to)
{
    // One end below the folder is enough, and the call counts once. It is named as "a.tmp > a.db",
    // so armAfter() with "a.db" matches the name that is moved to.
    if ((watchesPath(from) || watchesPath(to)) && !passes(std::string(from) + " > " + to))
        return -1;
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    return call(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    if ((watchesPath(from) || watchesPath(to)) && !passes(std::string(from) + " > " + to))
        return -1;
    static const auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    return call(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if ((watchesPath(from) || watchesPath(to)) && !passes(std::string(from) + " > " + to))
        return -1;
    static const auto call = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to)
{
    if ((watchesPath(from) || watchesPath(to)) && !passes(std::string(from) + " > " + to))
        return -1;
    static const auto call = real<int (*)(const char*, const char*)>("link");
    return call(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    if ((watchesPath(from) || watchesPath(to)) && !passes(std::string(from) + " > " + to))
        return -1;
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path)
{
    if (watchesPath(path) && !passes(path))
        return -1;
    static const auto call = real<int (*)(const char*)>("unlink");
    return call(path);
}

int unlinkat(int folder, const char* path, int flags)
{
    // Counts alike whether the flags ask for a file or a folder to be removed.
    if (watchesPath(path) && !passes(path))
        return -1;
    static const auto call = real<int (*)(int, const char*, int)>("unlinkat");
    return call(folder, path, flags);
}

int mkdir(const char* path, mode_t mode)
{
    if (watchesPath(path) && !passes(path))
        return -1;
    static const auto call = real<int (*)(const char*, mode_t)>("mkdir");
    return call(path, mode);
}

int rmdir(const char* path)
{
    // The armed folder counts as below itself, so its own removal can be refused too.
    if (watchesPath(path) && !passes(path))
        return -1;
    static const auto call = real<int (*)(const char*)>("rmdir");
    return call(path);
}

} // extern "C"
