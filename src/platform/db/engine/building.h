#pragma once

// The steps that creating, restoring and backing up have in common.

#include "platform/db/engine/connection.h"
#include "platform/db/lock.h"
#include "platform/db/structure.h"

namespace kesta {

/// Creates the container's tables where it has none yet.
void buildContainer(Transaction& tx, const Container& container, const BuildStatus& status);
/// `fill` adds the rows once the table is there, before its indexes are.
void createTable(Transaction& tx, const Table& table, const std::function<void()>& fill = {});

/// One sentence for each way in which the stored table departs from the declared one.
QStringList columnDifferences(const Table& declared, const StoredTable& stored, bool mayHaveMore);
const StoredTable* findStored(const std::deque<StoredTable>& tables, const QString& name);
/// As `storedTablesOf`, each table with its `storedSize` where the engine gives it with the structure.
void sizedStoredTablesOf(const Reader& reader, const QStringList& containers,
                         std::deque<std::deque<StoredTable>>& into);

/// Throws if another workstation has the data open.
Lock requireAlone(Database& database);

} // namespace kesta
