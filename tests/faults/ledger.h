#pragma once

// What each workstation reported saving, kept where a killed process cannot take it back, and checked against what
// the data hold afterwards.

#include "platform/db/database.h"

#include <QStringList>

namespace kesta {

class RandomCashier;

/// One workstation's account of its saves, appended to a file line by line as they happen.
class SaveLog {
public:
    explicit SaveLog(const QString& path);
    SaveLog(const SaveLog&) = delete;
    ~SaveLog();

    /// Writes down each slip that the cashier is about to commit, and whether its step then reported it stored; that a
    /// batch run begins, whose slips are read from the database once it is over.
    void follow(RandomCashier& cashier, const Reader& db);
    /// Call after each step: the slips written down since the last call are stored, or they are not.
    void stepEnded(bool stored);
    /// Writes down as stored the slips that a batch run may have left untold. A workstation that is killed after a
    /// batch run's commit and before it wrote the run's slips down leaves such slips, and a later save of one that is
    /// cut off in its turn may have left it as the batch run did. The logs are of workstations that were killed one
    /// after another, each before the next began, and each was followed by a start that found its saves whole or
    /// absent.
    void noteUntold(const Reader& db, const QStringList& logPaths);

private:
    void write(const QByteArray& line);

    int descriptor_;
    /// When the step under way began, at the latest.
    qint64 stepBegan_;
};

/// The charge or payment slip of that header as it stands: its number, member and amounts and those of its lines,
/// leaving out what paying and invoicing change later. Empty if the slip is not there.
QString slipState(const Reader& db, const Row& header);

/// One text for each slip whose stored state is none that the logs allow: a reported save must be there unless a save
/// or delete that surely came after it replaced it, and one that was under way when its process died is there whole
/// or not at all.
QStringList unaccountedSlips(const Reader& db, const QStringList& logPaths);

} // namespace kesta
