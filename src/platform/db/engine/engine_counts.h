#pragma once

#include <QtGlobal>

namespace kesta {

/// What this process has asked of its engines so far: each statement run, and on a server each time it waited for an
/// answer. A measurement takes the difference over the work it times.
struct EngineCounts {
    qint64 statements = 0;
    qint64 roundTrips = 0;
    /// Of the statements, those run on files: on a site whose data a server holds, those of the files written beside
    /// them, as a backup's.
    qint64 fileStatements = 0;
    /// Statements made ready to be kept and run again: once each, unless the engine's list of them was full.
    qint64 keptPrepared = 0;

    EngineCounts operator-(const EngineCounts& before) const
    {
        return {statements - before.statements, roundTrips - before.roundTrips, fileStatements - before.fileStatements,
                keptPrepared - before.keptPrepared};
    }
};

EngineCounts engineCounts();

/// Told by the sessions, and by anything else that speaks to an engine's library itself.
void countStatements(qint64 statements);
/// Statements run on files, counted among the statements too.
void countFileStatements(qint64 statements);
void countRoundTrip();
void countKeptPrepared();

} // namespace kesta
