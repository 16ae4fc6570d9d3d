#include "platform/db/maintenance.h"

#include "platform/core/paths.h"
#include "platform/db/engine/building.h"
#include "platform/db/engine/connection.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/sqlite_connection.h"

#include <QDir>

#include <future>

namespace kesta {

namespace {

using Containers = Connection::Containers;

/// For a column whose type changed from one version to the next.
Value converted(const Value& value, const Column& column)
{
    if (column.isText())
        return value.toString();
    if (column.isNumber())
        return value.toNumber();
    if (column.type() == ColumnType::Date)
        return value.toDate();
    return value.is<QString>() ? value == Value("T") || !value.toNumber().isZero() : !value.isEmpty();
}

void copyRows(const Reader& source, const StoredTable& stored, Transaction& tx, const Table& table)
{
    Columns read;
    Columns written;
    for (const ColumnRef column : table.columns()) {
        if (const Column* found = stored.column(column->name())) {
            read.emplace_back(*found);
            written.push_back(column);
        }
    }
    const auto shape = std::make_shared<const Shape>(&table, written);
    source.forEach(from(stored).select(read), [&](const Row& row) {
        QList<Value> values;
        values.reserve(qsizetype(written.size()));
        for (int index = 0; const ColumnRef column : written)
            values.append(converted(row.value(index++), *column));
        tx.insert(Row(shape, std::move(values), 0));
    });
}

qint64 tableCount(const Containers& containers)
{
    qint64 count = 0;
    for (const Container* container : containers)
        count += qint64(container->tables.size());
    return count;
}

/// A backup holds what is stored, even where that is an older structure than the catalogue's.
void copyToFiles(const Database& source, const Containers& containers, const QString& folder, const Progress& progress)
{
    Database files(Location{.folder = folder}, containers);
    Transaction tx(files);
    const qint64 total = tableCount(containers);
    qint64 done = 0;
    for (const Container* container : containers) {
        tx.connection()->makeRoomFor(container->name);
        for (const StoredTable& stored : storedTables(source, container->name)) {
            const Table* declared = container->table(stored.name());
            const bool current = declared && columnDifferences(*declared, stored, false).isEmpty();
            const Table& table = current ? *declared : stored;
            createTable(tx, table, [&] { copyRows(source, stored, tx, table); });
            progress(std::min(++done, total), total);
        }
    }
    tx.commit();
}

void refill(Transaction& tx, const Containers& containers, const Rebuild& rebuild)
{
    const Database source(sqliteReader(rebuild.source, containers));
    const qint64 total = tableCount(containers);
    qint64 done = 0;
    for (const Container* container : containers) {
        const std::deque<StoredTable> tables = storedTables(source, container->name);
        for (const Table* table : container->tables) {
            if (const StoredTable* stored = findStored(tables, table->name()))
                copyRows(source, *stored, tx, *table);
            rebuild.progress(++done, total);
        }
    }
}

void requireNoTransaction(const Database& database)
{
    if (database.connection()->inTransaction())
        throw Error("交易進行中,無法維護資料庫");
}

} // namespace

QString containerFile(const QString& folder, const Container& container)
{
    return containerPath(folder, container.name);
}

void removeUnfinishedWork(const QString& folder)
{
    IncomingFiles::removeAbandoned(folder);
    for (const QFileInfo& inside : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (IncomingFiles::removeAbandoned(inside.filePath()))
            QDir().rmdir(inside.filePath()); // only if nothing else is there
    }
}

void backUpContainers(const Database& database, const QString& folder, const Progress& progress,
                      const std::function<void()>& meanwhile)
{
    requireNoTransaction(database);
    const Location& location = database.location();
    const auto isTarget = [&](const QString& data) { return isSameFolder(data, folder); };
    if (location.url.isEmpty() && (isTarget(location.folder) || std::ranges::any_of(location.linked, isTarget)))
        throw Error(QString("備份不能存放在資料目錄 %1").arg(QDir::toNativeSeparators(folder)));

    IncomingFiles incoming(folder);
    // Its end waits for the work, whatever happens to the copy.
    std::future<void> alongside;
    if (meanwhile)
        alongside = std::async(std::launch::async, meanwhile);
    {
        const ReadSnapshot snapshot(*database.connection());
        Containers containers = database.ownContainers();
        std::erase_if(containers, [&](const Container* container) { return !containerExists(database, *container); });
        if (!database.connection()->copyFiles(containers, incoming.folder(), progress))
            copyToFiles(database, containers, incoming.folder(), progress);
    }
    if (alongside.valid())
        alongside.get();
    incoming.putInPlace();
}

std::vector<const Container*> soundContainersIn(const QString& folder, const std::vector<const Container*>& containers)
{
    // Each file is read whole, so they are checked side by side, each on a connection of its own.
    std::vector<std::future<bool>> checks;
    for (const Container* container : containers) {
        checks.push_back(std::async(std::launch::async, [&folder, container] {
            const Database file(sqliteReader(folder, {container}));
            if (!containerExists(file, *container))
                return false;
            checkFile(*file.connection(), *container);
            return true;
        }));
    }
    Containers sound;
    for (size_t index = 0; index < containers.size(); ++index) {
        if (checks[index].get())
            sound.push_back(containers[index]);
    }
    return sound;
}

Database containerFilesIn(const QString& folder, const std::vector<const Container*>& containers)
{
    return Database(sqliteReader(folder, containers));
}

bool isDataFolder(const QString& folder)
{
    return QFile::exists(lockPath(folder));
}

QStringList unreadableFilesIn(const QString& folder, const std::vector<const Container*>& containers)
{
    const Container main{QFileInfo(mainPath(folder)).baseName()};
    Containers all = containers;
    all.push_back(&main);
    QStringList unreadable;
    for (const Container* container : all) {
        try {
            containerExists(containerFilesIn(folder, {container}), *container);
        } catch (const Error&) {
            unreadable << containerFile(folder, *container);
        }
    }
    return unreadable;
}

void rebuildContainers(Database& database, const Rebuild& rebuild)
{
    requireNoTransaction(database);
    const Lock alone = requireAlone(database);
    const Containers containers = rebuild.containers.empty() ? database.ownContainers() : rebuild.containers;
    if (!rebuild.source.isEmpty() && soundContainersIn(rebuild.source, containers).empty())
        throw Error(QString("目錄 %1 中沒有資料庫").arg(QDir::toNativeSeparators(rebuild.source)));

    database.connection()->replace(containers, [&](Database& aside) {
        Transaction tx(aside);
        for (const Container* container : containers)
            buildContainer(tx, *container, rebuild.status);
        if (!rebuild.source.isEmpty())
            refill(tx, containers, rebuild);
        if (rebuild.finish)
            rebuild.finish(tx);
        tx.commit();
    });
}

void reindex(Database& database, const Table& table)
{
    if (database.connection()->isLinked(table.container()))
        return;
    Transaction tx(database);
    tx.connection()->reindex(table);
    tx.commit();
}

void compact(Database& database, const Container& container)
{
    requireNoTransaction(database);
    if (!database.connection()->isLinked(container.name))
        database.connection()->compact(container);
}

} // namespace kesta
