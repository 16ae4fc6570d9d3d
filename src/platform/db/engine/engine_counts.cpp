/*
 * Keeps four counters for the whole process, which any thread may raise or read without a lock.
 * Nothing sets them back, so a caller compares two readings.
 */
#include "platform/db/engine/engine_counts.h"

#include <atomic>

namespace kesta {

namespace {

std::atomic<qint64> statementsRun{0};
std::atomic<qint64> roundTripsMade{0};
std::atomic<qint64> fileStatementsRun{0};
std::atomic<qint64> keptPrepared{0};

} // namespace

EngineCounts engineCounts()
{
    // The four loads are separate, so a reading taken while other threads count may mix slightly
    // different moments.
    return {statementsRun.load(std::memory_order_relaxed), roundTripsMade.load(std::memory_order_relaxed),
            fileStatementsRun.load(std::memory_order_relaxed), keptPrepared.load(std::memory_order_relaxed)};
}

void countStatements(qint64 statements)
{
    statementsRun.fetch_add(statements, std::memory_order_relaxed);
}

void countFileStatements(qint64 statements)
{
    countStatements(statements);
    fileStatementsRun.fetch_add(statements, std::memory_order_relaxed);
}

void countRoundTrip()
{
    roundTripsMade.fetch_add(1, std::memory_order_relaxed);
}

void countKeptPrepared()
{
    keptPrepared.fetch_add(1, std::memory_order_relaxed);
}

} // namespace kesta
