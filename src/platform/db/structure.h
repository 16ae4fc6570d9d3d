#pragma once

// Creating containers and tables, and reading back what is stored.

#include "platform/db/database.h"

#include <deque>

namespace kesta {

/// Receives "Creating database...", "Creating table CTM...", "Creating view CTM_V..." and "Finished.".
using BuildStatus = std::function<void(const QString& text)>;

bool containerExists(const Reader& reader, const Container& container);
/// Those of the containers that exist, in their order; on a server in one round trip.
std::vector<const Container*> existingContainers(const Reader& reader, const std::vector<const Container*>& containers);
/// Those of the containers that hold no row in any table, in their order; on a server in two round trips.
std::vector<const Container*> emptyContainers(const Reader& reader, const std::vector<const Container*>& containers);
/// Creates the container empty. One that exists is replaced in one step, which needs everybody else out of the data.
/// A linked container is refused.
void createContainer(Database& database, const Container& container, const BuildStatus& status = {});

bool tableExists(const Reader& reader, const Table& table);
/// Creates the table if it is missing, or adds the columns that it lacks; its rows stay.
/// This is how a table outside the containers comes to be.
void ensureTable(Database& database, const Table& table);

/// A table as the engine holds it, whatever the catalogue says. It can be queried like any other.
class StoredTable : public Table {
public:
    StoredTable(QString container, QString name) : Table(std::move(container), std::move(name)) {}

    void addColumn(QString name, ColumnType type, int width, int decimals);

    /// Whether each index is unique, by its stored name.
    QHash<QString, bool> storedIndexes;
    /// The hidden columns that it holds, by their stored names.
    QStringList hiddenColumns;
    /// Roughly how many bytes its rows take, where its structure was read with its size; 0 otherwise.
    qint64 storedSize = 0;

private:
    std::deque<Column> ownColumns_;
};

/// In the order of their creation, without the hidden columns; none if the container does not exist.
std::deque<StoredTable> storedTables(const Reader& reader, const QString& container);
/// Those of each container, one deque each in the containers' order, added to `into`; on a server in one round trip.
void storedTablesOf(const Reader& reader, const QStringList& containers, std::deque<std::deque<StoredTable>>& into);

/// Has the database keep each kept copy of the tables whose two tables and hidden column it holds, and sets every copy
/// right; of all tables for null. What an engine keeps only for a connection, each connection makes as it opens.
void keepCopies(Transaction& tx, const Table* only = nullptr);
/// Readies the connection to write the tables, as its first write to each would. On SQLite that write makes the
/// connection's triggers that keep the copies of looked-up columns, a change of its structure after which the engine
/// prepares every statement that the connection keeps again; a desk that reads before it first writes readies the
/// tables it writes before it reads, so that its reads are prepared once.
void readyToWrite(Database& db, const std::vector<const Table*>& tables);

/// One sentence for each way in which the stored container departs from the catalogue; none if it matches.
/// A linked container need only have our tables and columns among its own.
QStringList structureDifferences(const Reader& reader, const Container& container);
/// The functions of ours that the server should keep and lacks, such as those of an older program's structure.
QStringList missingServerFunctions(const Reader& reader);

} // namespace kesta
