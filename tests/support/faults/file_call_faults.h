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

    /// Of the calls that a stride picks from the first on, those that this process tries: the first of them and how
    /// far apart they are.
    struct Slice {
        int first;
        int step;
        /// The last call to try, where the work makes that many.
        int last;
    };
    /// Every call that the stride picks, unless KESTA_FILE_CALL_SLICE, KESTA_FILE_CALL_FROM or KESTA_FILE_CALL_TO
    /// narrows them: "3/12" takes the 3rd of every 12 of them, so that twelve processes share the work, and a number
    /// in either of the others starts or ends at that call, so that a run stopped on its way goes on from where it got
    /// and a stretch of the calls can be tried alone.
    static Slice sliceOf(int first, int stride);
    /// Whether any of those is set; a run of a slice then tells each call that it tries as it goes.
    static bool sliced();
    /// Whether calls are refused in that way: in each, unless KESTA_FILE_CALL_WAYS names those to try, of "full"
    /// (the disk full), "failing" (the disk failing) and "kill", as "full,kill".
    static bool triesWay(Refusal how);
};

} // namespace kesta
