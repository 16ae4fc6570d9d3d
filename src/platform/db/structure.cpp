/*
 * Reads back which tables, columns and indexes the engine holds, compares them with the declared
 * ones, and creates or completes what is absent. The dialect supplies the SQL and the connection
 * runs it; rows come back through visit callbacks that fill deques of StoredTable. Those deques
 * feed the comparisons, the test for empty containers and the choice of copies that can be kept. A
 * container is built aside in a transaction of its own and put in place, and only then are the
 * kept copies set up, since their tables may lie in different containers.
 */
#include "platform/db/structure.h"

#include "platform/db/engine/building.h"
#include "platform/db/engine/connection.h"

#include <ranges>
#include <set>

namespace kesta {

namespace {

// Decides by name alone, so a column that ends in one of these suffixes is kept out of the stored
// table's ordinary columns, whoever made it.
bool isHidden(const QString& column)
{
    return column == rowIdColumn || column.endsWith(keyColumnSuffix) || column.endsWith(copyColumnSuffix);
}

QStringList indexDifferences(const Table& declared, const StoredTable& stored)
{
    QStringList differences;
    // A working copy from which each expected index is taken as it is met, so that what is left at
    // the end is what nobody declared.
    QHash<QString, bool> left = stored.storedIndexes;
    for (const Index& index : declared.indexes()) {
        const QString name = storedIndexName(declared, index);
        // An index stored under the right name but with the wrong uniqueness is reported as
        // lacking. It has been taken out by then, so it is not reported a second time as surplus.
        if (!left.contains(name) || left.take(name) != index.unique)
            differences << QString("缺少索引 %1").arg(name);
    }
    // A kept copy needs two things in the stored table: its hidden column and an index of its own.
    // Either can be absent without the other, so each gets its own sentence.
    for (const KeptCopy& copy : declared.keptCopies()) {
        const QString name = storedCopyName(declared, copy);
        if (!stored.hiddenColumns.contains(copy.column()))
            differences << QString("缺少欄位 %1.%2").arg(declared.name(), copy.column());
        // The stored flag says whether the index is unique, and a copy's index must not be: a true
        // value counts as a difference just as an absent index does.
        if (!left.contains(name) || left.take(name))
            differences << QString("缺少索引 %1").arg(name);
    }
    for (const QString& name : left.keys())
        differences << QString("多出索引 %1").arg(name);
    return differences;
}

} // namespace

void StoredTable::addColumn(QString name, ColumnType type, int width, int decimals)
{
    // The column is given the address of this table, so a stored table has to stay where it was
    // made. Deques allow that: appending to one leaves the elements it already has in place, for
    // tables and columns alike.
    ownColumns_.emplace_back(this, std::move(name), type, width, decimals);
}

namespace {

/// A stored column of the container's tables, its table, name and declared type from the field `first` on, in the
/// order of their creation, and with `sized` its table's size after them.
void takeStoredColumn(std::deque<StoredTable>& tables, const QString& container, const Fields& fields, int first,
                      bool sized = false)
{
    // A new table begins when the name differs from that of the last one, so the rows of one table
    // must arrive together. Rows A.x, A.y, B.z give A with two columns and B with one; in the
    // order A.x, B.z, A.y there would be two tables A.
    if (tables.empty() || tables.back().name() != fields.text(first)) {
        tables.emplace_back(container, fields.text(first));
        // The size is repeated on the table's rows and read from the first of them only. With
        // `first` at 1 it is field 4, after the place, table, name and type.
        if (sized)
            tables.back().storedSize = fields.integer(first + 3);
    }
    const QString name = fields.text(first + 1);
    const DeclaredType declared = parseDeclaredType(fields.text(first + 2));
    // Hidden columns are kept by name only, apart from the others, so that a comparison with the
    // declared columns does not report them as surplus.
    if (!isHidden(name))
        tables.back().addColumn(name, declared.type, declared.width, declared.decimals);
    else
        tables.back().hiddenColumns << name;
}

/// A stored index, its table, name and whether it is unique from the field `first` on.
void takeStoredIndex(std::deque<StoredTable>& tables, const Fields& fields, int first)
{
    // The table is sought by its exact name among those that the columns have produced. An index
    // whose table is not there is passed over.
    if (const auto table = std::ranges::find(tables, fields.text(first), &Table::name); table != tables.end())
        table->storedIndexes.insert(fields.text(first + 1), fields.flag(first + 2));
}

// Shared by the plain and the sized reading. It appends one deque for each container, also for one
// that the connection does not reach, so callers can match the results to their containers by
// position.
void readStoredTables(const Reader& reader, const QStringList& containers, std::deque<std::deque<StoredTable>>& into,
                      bool sized)
{
    Connection& connection = *reader.connection();
    const Dialect& dialect = connection.dialect();
    std::vector<Sql> statements;
    std::vector<Connection::Visit> visits;
    QStringList reached;
    std::vector<std::deque<StoredTable>*> tablesOf;
    for (const QString& container : containers) {
        std::deque<StoredTable>& tables = into.emplace_back();
        if (connection.reaches(container)) {
            reached << container;
            // Appending further deques to `into` does not move this one, so the pointer stays good
            // while the loop goes on.
            tablesOf.push_back(&tables);
        }
    }
    // The columns are taken before the indexes, which find their tables among them: where the engine can, those of
    // every container in one statement, and their indexes in another.
    const std::optional<Sql> columns =
        reached.size() > 1 || (sized && !reached.isEmpty()) ? dialect.storedColumnsOf(reached, sized) : std::nullopt;
    // Without a joint statement for the columns the indexes are not asked for jointly either. Both
    // must be there, or the reading falls back to two statements for each container, which read no
    // size.
    const std::optional<Sql> indexes = columns ? dialect.storedIndexesOf(reached) : std::nullopt;
    if (columns && indexes) {
        statements.push_back(*columns);
        visits.emplace_back([&](const Fields& fields) {
            // Field 0 counts within `reached`, not within `containers`. If B of A, B and C is not
            // reached, place 1 means C, and tablesOf[1] points to the third deque.
            const auto place = qsizetype(fields.integer(0));
            takeStoredColumn(*tablesOf[place], reached[place], fields, 1, sized);
        });
        statements.push_back(*indexes);
        visits.emplace_back([&](const Fields& fields) { takeStoredIndex(*tablesOf[fields.integer(0)], fields, 1); });
    } else {
        for (qsizetype place = 0; place < reached.size(); ++place) {
            std::deque<StoredTable>& tables = *tablesOf[place];
            const QString container = reached[place];
            statements.push_back(dialect.storedColumns(container));
            // The name is captured by value because it ends with this turn of the loop, while the
            // visit runs later. The deque is captured by reference, as it belongs to `into`.
            visits.emplace_back(
                [&tables, container](const Fields& fields) { takeStoredColumn(tables, container, fields, 0); });
            statements.push_back(dialect.storedIndexes(container));
            visits.emplace_back([&tables](const Fields& fields) { takeStoredIndex(tables, fields, 0); });
        }
    }
    // If no container is reached there is nothing to send, and the deques just added stay empty.
    if (!statements.empty())
        connection.selectTogether(statements, visits);
}

} // namespace

void storedTablesOf(const Reader& reader, const QStringList& containers, std::deque<std::deque<StoredTable>>& into)
{
    readStoredTables(reader, containers, into, false);
}

// Asks for the joint statement even for a single container, since only that one carries the sizes.
// Where the dialect has none, the tables are still read and their storedSize stays 0.
void sizedStoredTablesOf(const Reader& reader, const QStringList& containers, std::deque<std::deque<StoredTable>>& into)
{
    readStoredTables(reader, containers, into, true);
}

std::deque<StoredTable> storedTables(const Reader& reader, const QString& container)
{
    std::deque<std::deque<StoredTable>> tables;
    storedTablesOf(reader, {container}, tables);
    // Moving the deque hands over its elements where they lie, so the columns still refer to the
    // tables that hold them. `front` is there even for a container that is not reached.
    return std::move(tables.front());
}

// The result points into `tables` and is good only as long as that deque lives. Case is ignored,
// unlike in the search for an index's table.
const StoredTable* findStored(const std::deque<StoredTable>& tables, const QString& name)
{
    const auto found = std::ranges::find_if(
        tables, [&](const Table& table) { return table.name().compare(name, Qt::CaseInsensitive) == 0; });
    return found == tables.end() ? nullptr : &*found;
}

// A container that can be reached but has no table counts as not existing.
bool containerExists(const Reader& reader, const Container& container)
{
    Connection& connection = *reader.connection();
    if (!connection.reaches(container.name))
        return false;
    bool hasTable = false;
    connection.select(connection.dialect().anyTable(container.name), [&](const Fields&) { hasTable = true; });
    return hasTable;
}

std::vector<const Container*> existingContainers(const Reader& reader, const std::vector<const Container*>& containers)
{
    Connection& connection = *reader.connection();
    std::vector<Sql> statements;
    std::vector<Connection::Visit> visits;
    std::vector<const Container*> reached;
    std::set<const Container*> found;
    for (const Container* container : containers) {
        if (!connection.reaches(container->name))
            continue;
        reached.push_back(container);
        statements.push_back(connection.dialect().anyTable(container->name));
        // The visit runs only if the statement returns a row, so being visited at all is the
        // answer. The container is captured by value, as the loop variable changes before the
        // statements are run.
        visits.emplace_back([&found, container](const Fields&) { found.insert(container); });
    }
    if (!statements.empty())
        connection.selectTogether(statements, visits);
    std::vector<const Container*> existing;
    // Goes through the caller's list again, because the set is ordered by address and would lose
    // the order that was asked for.
    for (const Container* container : containers) {
        if (found.contains(container))
            existing.push_back(container);
    }
    return existing;
}

std::vector<const Container*> emptyContainers(const Reader& reader, const std::vector<const Container*>& containers)
{
    Connection& connection = *reader.connection();
    QStringList names;
    for (const Container* container : containers)
        names << container->name;
    std::deque<std::deque<StoredTable>> stored;
    storedTablesOf(reader, names, stored);
    // Begins with false for each container, so one that does not exist or has no tables ends up
    // among the empty ones.
    std::vector<bool> holds(containers.size(), false);
    // Where asking costs no round trip, the tables are asked one by one, and the first that has a
    // row ends the search in its container.
    if (!reader.answersOverTheWire()) {
        for (size_t at = 0; at < containers.size(); ++at)
            holds[at] = std::ranges::any_of(stored[at], [&](const Table& table) { return reader.exists(from(table)); });
    } else {
        // A statement a container, which asks each of its tables for a row.
        std::vector<Sql> statements;
        std::vector<Connection::Visit> visits;
        for (size_t at = 0; at < containers.size(); ++at) {
            QStringList asked;
            for (const StoredTable& table : stored[at])
                asked << QString("EXISTS (SELECT 1 FROM %1)").arg(connection.dialect().nameOf(table));
            if (asked.isEmpty())
                continue;
            // Two tables A and B give SELECT EXISTS (SELECT 1 FROM A) OR EXISTS (SELECT 1 FROM B):
            // one row with one flag, whatever the number of tables. Without tables the text would
            // be no valid statement, hence the check before it.
            statements.push_back({"SELECT " + asked.join(" OR ")});
            visits.emplace_back([&holds, at](const Fields& fields) { holds[at] = fields.flag(0); });
        }
        if (!statements.empty())
            connection.selectTogether(statements, visits);
    }
    std::vector<const Container*> empty;
    for (size_t at = 0; at < containers.size(); ++at) {
        if (!holds[at])
            empty.push_back(containers[at]);
    }
    return empty;
}

bool tableExists(const Reader& reader, const Table& table)
{
    // The temporary deque lives until the pointer has been turned into a bool, so nothing points
    // into it afterwards.
    return findStored(storedTables(reader, table.container()), table.name());
}

// With `mayHaveMore` only absent columns count: differing types and surplus columns are accepted.
// Linked containers and `ensureTable` ask in this way.
QStringList columnDifferences(const Table& declared, const StoredTable& stored, bool mayHaveMore)
{
    // Names are compared regardless of case; each start compares every column of every table.
    const auto byName = [](const Table& table) {
        QHash<QString, const Column*> columns;
        columns.reserve(qsizetype(table.columns().size()));
        // Inserting replaces an earlier entry, so going backwards lets the first of several
        // columns win whose names differ only in case.
        for (const ColumnRef column : std::views::reverse(table.columns()))
            columns.insert(column->name().toLower(), column.get());
        return columns;
    };
    const QHash<QString, const Column*> storedColumns = byName(stored), declaredColumns = byName(declared);
    QStringList differences;
    for (const ColumnRef column : declared.columns()) {
        const Column* found = storedColumns.value(column->name().toLower());
        if (!found)
            differences << QString("缺少欄位 %1").arg(column->fullName());
        else if (!mayHaveMore && declaredTypeOf(*found) != declaredTypeOf(*column))
            differences << QString("欄位 %1 應為 %2,實為 %3")
                               .arg(column->fullName(), declaredTypeOf(*column), declaredTypeOf(*found));
    }
    for (const ColumnRef column : stored.columns()) {
        if (!mayHaveMore && !declaredColumns.contains(column->name().toLower()))
            differences << QString("多出欄位 %1").arg(column->fullName());
    }
    return differences;
}

namespace {

/// Whether the engine keeps, word for word, the statements that would make the container's tables as they are
/// declared, and no others: then nothing differs, without the columns being read and compared. Each start asks.
bool keepsDeclaredStatements(const Reader& reader, const Container& container)
{
    // False does not mean that something differs, only that the caller has to read the structure
    // and compare it piece by piece.
    Connection& connection = *reader.connection();
    const auto ask = connection.dialect().keptDefinitions(container.name);
    if (!ask || !connection.reaches(container.name))
        return false;
    QSet<QString> kept;
    connection.select(*ask, [&](const Fields& fields) { kept.insert(fields.text(0)); });
    qsizetype declared = 0;
    for (const Table* table : container.tables) {
        for (const QString& statement : connection.dialect().keptDefinitionOf(*table)) {
            if (!kept.contains(statement))
                return false;
            ++declared;
        }
    }
    // Every declared statement was found by now, so equal counts mean that no others are kept.
    // With 3 declared and 4 kept the answer is false. The check for an empty set keeps a container
    // with nothing stored from passing when it declares no tables.
    return !kept.isEmpty() && declared == kept.size();
}

/// The triggers that keep copies and are missing from the container's tables, where the engine keeps triggers with
/// the data.
QStringList triggerDifferences(const Reader& reader, const Container& container)
{
    Connection& connection = *reader.connection();
    const auto ask = connection.dialect().storedTriggers(container.name);
    if (!ask)
        return {};
    QSet<std::pair<QString, QString>> stored;
    connection.select(*ask, [&](const Fields& fields) { stored.insert({fields.text(0), fields.text(1)}); });
    QStringList differences;
    const auto expect = [&](const Table& on, const QString& name) {
        if (!stored.contains({on.name(), name}))
            differences << QString("缺少觸發程序 %1.%2").arg(on.name(), name);
    };
    // Goes through the tables of all containers, because a copy kept in another container may have
    // its source here, and then the source's table here needs a trigger.
    for (const Container* each : connection.containers()) {
        for (const Table* table : each->tables) {
            for (const KeptCopy& copy : table->keptCopies()) {
                // A copy involves two triggers: one on the table that holds it, named after the
                // copy, and one on the looked-up table, named after that table alone. Each is
                // expected only if its table belongs to the container being examined.
                if (table->container() == container.name)
                    expect(*table, storedCopyName(*table, copy));
                if (copy.source->table()->container() == container.name)
                    expect(*copy.source->table(), storedKeepingName(*copy.source->table()));
            }
        }
    }
    return differences;
}

} // namespace

void readyToWrite(Database& db, const std::vector<const Table*>& tables)
{
    for (const Table* table : tables)
        db.connection()->readyToWrite(*table);
}

void keepCopies(Transaction& tx, const Table* only)
{
    Connection& connection = *tx.connection();
    // The stored tables of each container are read once and kept here. `find` returns pointers
    // into these deques, which stay good because a map does not move its entries when others are
    // added.
    std::map<QString, std::deque<StoredTable>> stored;
    const auto find = [&](const Table& table) {
        auto known = stored.find(table.container());
        if (known == stored.end())
            known = stored.emplace(table.container(), storedTables(tx, table.container())).first;
        return findStored(known->second, table.name());
    };
    // What keeps the copies of one looked-up table's columns is made for all of them at once.
    std::map<const Table*, std::vector<Keeping>> byLooked;
    for (const Container* container : connection.containers()) {
        for (const Table* table : container->tables) {
            for (const KeptCopy& copy : table->keptCopies()) {
                const StoredTable* keeper = find(*table);
                const StoredTable* looked = find(*copy.source->table());
                if (!looked)
                    continue;
                // The entry is made before the copy is tested, so a stored looked-up table is
                // passed to `keepingOf` even if none of its copies can be kept, then with an empty
                // list.
                std::vector<Keeping>& kept = byLooked[copy.source->table()];
                // A copy can be kept only where all its parts are stored: the hidden column in its
                // own table, and both the key and the source column in the looked-up one.
                // Otherwise it is left out without an error.
                if (keeper && keeper->hiddenColumns.contains(copy.column()) && looked->column(copy.sourceKey->name()) &&
                    looked->column(copy.source->name()))
                    kept.push_back({table, &copy});
            }
        }
    }
    for (const auto& [looked, copies] : byLooked) {
        connection.changeStructure(connection.dialect().keepingOf(*looked, copies));
        for (const Keeping& kept : copies) {
            // `only` limits the refilling, not what was made just before: that serves all copies
            // of the looked-up table together, so it is made from the full list whichever table
            // was asked for.
            if (!only || only == kept.table)
                connection.write(*kept.table, connection.dialect().refillOf(*kept.table, *kept.copy));
        }
    }
}

QStringList structureDifferences(const Reader& reader, const Container& container)
{
    const bool linked = reader.connection()->isLinked(container.name);
    // A linked container may have more than is declared, so a word for word match is not tried for
    // it.
    if (!linked && keepsDeclaredStatements(reader, container))
        return {};
    const std::deque<StoredTable> stored = storedTables(reader, container.name);
    if (stored.empty())
        return {QString("缺少資料庫 %1").arg(container.name)};
    QStringList differences;
    for (const Table* table : container.tables) {
        const StoredTable* found = findStored(stored, table->name());
        if (!found) {
            differences << QString("缺少資料表 %1").arg(table->name());
            continue;
        }
        // For a linked container this accepts further columns and other types; its indexes,
        // triggers and surplus tables are not looked at.
        differences << columnDifferences(*table, *found, linked);
        if (!linked)
            differences << indexDifferences(*table, *found);
    }
    // Triggers are asked for only once tables, columns and indexes agree, so a container with
    // other differences does not list its triggers as well.
    if (!linked && differences.isEmpty())
        differences << triggerDifferences(reader, container);
    for (const StoredTable& table : stored) {
        if (!linked && !container.table(table.name()))
            differences << QString("多出資料表 %1").arg(table.name());
    }
    return differences;
}

QStringList missingServerFunctions(const Reader& reader)
{
    Connection& connection = *reader.connection();
    const auto ask = connection.dialect().missingFunctions();
    QStringList missing;
    // An engine whose dialect has no such question yields an empty list.
    if (ask)
        connection.select(*ask, [&](const Fields& fields) { missing << fields.text(0); });
    return missing;
}

void createTable(Transaction& tx, const Table& table, const std::function<void()>& fill)
{
    Connection& connection = *tx.connection();
    // The first statement must be the one that makes the table itself, as `fill` needs the table
    // but not what follows. Without `fill` all statements are run in one go.
    QStringList statements = connection.dialect().definitionOf(table);
    if (fill) {
        // An index is built far faster over rows that are there than row by row: it follows the table.
        connection.changeStructure({statements.takeFirst()});
        fill();
    }
    connection.changeStructure(statements);
}

void buildContainer(Transaction& tx, const Container& container, const BuildStatus& status)
{
    const auto show = [&](const QString& text) {
        // The status callback may be left out, and calling an empty std::function throws.
        if (status)
            status(text);
    };
    show("Creating database...");
    // Comes before the first table, which needs the container's place to be there.
    tx.connection()->makeRoomFor(container.name);
    for (const Table* table : container.tables) {
        show(QString("Creating table %1...").arg(table->name().toUpper()));
        createTable(tx, *table);
    }
    // Views live in the catalogue, so that they are always the running program's. Making one is proving that it opens.
    for (const View* view : container.views) {
        show(QString("Creating view %1...").arg(view->name.toUpper()));
        tx.rows(view->query());
    }
    show("Finished.");
}

// The data is held alone for as long as the returned lock lives, so the caller has to keep it.
// Throws if the lock is not to be had.
Lock requireAlone(Database& database)
{
    auto lock = Lock::tryAlone(database);
    if (!lock)
        throw Error("資料庫使用中,請確認其他使用者都已離開系統");
    return std::move(*lock);
}

void createContainer(Database& database, const Container& container, const BuildStatus& status)
{
    if (database.connection()->isLinked(container.name))
        throw Error(QString("資料庫 %1 連結至其他系統,不能在這裡建立").arg(container.name));
    // Only a container that already has a table needs everybody else out. The lock is held to the
    // end of the function, so it also covers the setting up of the copies below.
    const auto alone = containerExists(database, container) ? std::optional(requireAlone(database)) : std::nullopt;
    database.connection()->replace({&container}, [&](Database& aside) {
        Transaction tx(aside);
        buildContainer(tx, container, status);
        // Committed within the callback, so that the container is complete before `replace` goes
        // on with it.
        tx.commit();
    });
    // Its tables may keep copies from another container's, or be looked up by another's.
    Transaction tx(database);
    // Called for all tables rather than the new ones alone, since copies in other containers may
    // take their values from a table that was just replaced by an empty one.
    keepCopies(tx);
    tx.commit();
}

void ensureTable(Database& database, const Table& table)
{
    const auto isComplete = [&](const StoredTable* stored) {
        return stored && columnDifferences(table, *stored, true).isEmpty();
    };
    // In the usual case the table is complete, and this look ends the matter without a write
    // transaction.
    if (isComplete(findStored(storedTables(database, table.container()), table.name())))
        return;

    // Another workstation may be doing the same, so look again under the writer lock.
    Transaction tx(database);
    Connection& connection = *tx.connection();
    connection.makeRoomFor(table.container());
    const std::deque<StoredTable> tables = storedTables(tx, table.container());
    if (const StoredTable* stored = findStored(tables, table.name())) {
        const Dialect& dialect = connection.dialect();
        for (const ColumnRef column : table.columns()) {
            // Tested against what was read inside the transaction, so a column that another
            // workstation added in the meantime is not added twice. Columns stored with another
            // type are left as they are.
            if (!stored->column(column->name()))
                connection.changeStructure(
                    {"ALTER TABLE " + dialect.nameOf(table) + " ADD COLUMN " + dialect.definitionOf(*column)});
        }
    } else {
        createTable(tx, table);
    }
    tx.commit();
}

} // namespace kesta
