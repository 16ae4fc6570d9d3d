#pragma once

// Refuses one of the file calls that this process makes below a folder: the Nth of them that opens a file for writing,
// writes, syncs, renames, links, unlinks or makes a folder, whoever makes it (Qt, SQLite or our own code). The calls
// are caught in this program itself, ahead of the system's library; the others pass through untouched.

#include <QStringList>

namespace kesta {

class FileCallFaults {
public:
    enum class Refusal { NoSpace, InputOutput, Kill };

    /// Counts the calls below the folder from now on; the nth, from 1, fails with that error, or kills the process.
    /// Arm it in a process of its own to kill.
    static void arm(const QString& folder, int nth, Refusal how);
    /// As `arm`, but counting from the first call that names a path ending in `named`, that call itself being the 0th;
    /// for work whose number of calls before that varies from run to run.
    static void armAfter(const QString& folder, const QString& named, int nth, Refusal how);
    /// Stops counting; the number of calls counted.
    static int disarm();
    /// The path that each call counted since `arm` named, in turn; for a rename or a link, "from > to".
    static QStringList named();
    /// Whether the nth call came and was refused.
    static bool refused();
    /// Every how many calls an operation that makes that many is refused, in each way: some `runs` times spread over
    /// them all, or as KESTA_FILE_CALL_STRIDE says (1 for every call).
    static int strideFor(int calls, int runs = 10);
};

} // namespace kesta
