#include "platform/db/maintenance.h"

#include "platform/core/paths.h"
#include "platform/db/engine/building.h"
#include "platform/db/engine/connection.h"
#include "platform/db/sqlite/container_files.h"
#include "platform/db/sqlite/file_system.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/sqlite/table_file.h"

#include <QDir>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>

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

/// One table as the source holds it, and what of it is written: the columns that both have, in the shape of `table`.
struct TableCopy {
    const StoredTable* stored;
    const Table* table;
    Columns read;
    std::shared_ptr<const Shape> shape;
    /// The hidden columns of the table's kept copies, read with the rows as the source keeps them.
    QStringList copies;
};

TableCopy planCopy(const StoredTable& stored, const Table& table)
{
    Columns read;
    Columns written;
    for (const ColumnRef column : table.columns()) {
        if (const Column* found = stored.column(column->name())) {
            read.emplace_back(*found);
            written.push_back(column);
        }
    }
    return {&stored, &table, std::move(read), std::make_shared<const Shape>(&table, written)};
}

void readRows(const Reader& source, const TableCopy& copy, const std::function<void(Row)>& take)
{
    const Columns& written = copy.shape->columns();
    source.forEach(from(*copy.stored).select(copy.read), [&](const Row& row) {
        QList<Value> values;
        values.reserve(qsizetype(written.size()));
        for (int index = 0; const ColumnRef column : written)
            values.append(converted(row.value(index++), *column));
        take(Row(copy.shape, std::move(values), 0));
    });
}

void copyRows(const Reader& source, const StoredTable& stored, Transaction& tx, const Table& table)
{
    readRows(source, planCopy(stored, table), [&](const Row& row) { tx.insert(row); });
}

qint64 tableCount(const Containers& containers)
{
    qint64 count = 0;
    for (const Container* container : containers)
        count += qint64(container->tables.size());
    return count;
}

/// A backup holds what is stored, even where that is an older structure than the catalogue's.
void copyContainer(const Reader& source, const Container& container, Transaction& tx,
                   const std::function<void()>& tableDone)
{
    tx.connection()->makeRoomFor(container.name);
    for (const StoredTable& stored : storedTables(source, container.name)) {
        const Table* declared = container.table(stored.name());
        const bool current = declared && columnDifferences(*declared, stored, false).isEmpty();
        const Table& table = current ? *declared : stored;
        createTable(tx, table, [&] { copyRows(source, stored, tx, table); });
        tableDone();
    }
}

void copyToFiles(const Database& source, const Containers& containers, const QString& folder, const Progress& progress)
{
    Database files(Location{.folder = folder}, containers);
    Transaction tx(files);
    const qint64 total = tableCount(containers);
    qint64 done = 0;
    for (const Container* container : containers)
        copyContainer(source, *container, tx, [&] { progress(std::min(++done, total), total); });
    tx.commit();
}

/// Batches of rows, handed from the thread that reads them to the one that writes them. An empty batch ends a table.
template <class Batch>
class Handover {
public:
    /// Thrown at the reader once the writer has given up.
    struct Stopped {};

    void put(Batch batch)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || batches_.size() < batchesHeld; });
        if (stopped_)
            throw Stopped();
        batches_.push_back(std::move(batch));
        changed_.notify_all();
    }

    Batch take()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || !batches_.empty(); });
        if (batches_.empty())
            std::rethrow_exception(failure_);
        Batch batch = std::move(batches_.front());
        batches_.pop_front();
        changed_.notify_all();
        return batch;
    }

    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
        changed_.notify_all();
    }

    void stop()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    static constexpr size_t batchesHeld = 8;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> batches_;
    std::exception_ptr failure_;
    bool stopped_ = false;
};

using RowHandover = Handover<std::vector<Row>>;

/// Hands the rows of the tables, one table after the other, over to the writer.
void readTables(const Reader& source, const std::vector<TableCopy>& copies, RowHandover& handover)
{
    constexpr size_t rowsPerBatch = 500;
    try {
        for (const TableCopy& copy : copies) {
            std::vector<Row> batch;
            readRows(source, copy, [&](Row row) {
                batch.push_back(std::move(row));
                if (batch.size() == rowsPerBatch)
                    handover.put(std::exchange(batch, {}));
            });
            if (!batch.empty())
                handover.put(std::move(batch));
            handover.put({});
        }
    } catch (const RowHandover::Stopped&) {
    } catch (...) {
        handover.fail(std::current_exception());
    }
}

/// Whether the table's rows can be written from the server's COPY text: each column is written as the type that it
/// is read as.
bool goesByCopyText(const Reader& source, const TableCopy& copy)
{
    if (!source.connection()->hasCopyText())
        return false;
    const Columns& written = copy.shape->columns();
    for (size_t index = 0; index < written.size(); ++index) {
        if (copy.read[index]->type() != written[index]->type())
            return false;
    }
    return true;
}

using CopyHandover = Handover<CopiedRows>;

/// Hands the table's rows over to the writer as they come in the server's COPY text; `answered` is told as the first
/// line comes, which the server sends once it has begun the read.
void readCopyText(const Reader& source, const TableCopy& copy, const std::shared_ptr<const CopyLayout>& layout,
                  CopyHandover& handover, bool endsRead, const std::function<void()>& answered)
{
    // About half a megabyte of fields at a time, however wide the table.
    constexpr qsizetype fieldsPerBatch = 32 * 1024;
    const qsizetype rowsPerBatch =
        std::max<qsizetype>(1, fieldsPerBatch / qsizetype(layout->columns().size() + layout->keyed().size() +
                                                          size_t(layout->copies().size())));
    try {
        CopiedRows batch(layout);
        bool first = true;
        source.connection()->copyRows(
            *copy.stored, copy.read, copy.copies,
            [&](const char* line, int size) {
                if (std::exchange(first, false))
                    answered();
                batch.add(line, size);
                if (batch.count() == rowsPerBatch)
                    handover.put(std::exchange(batch, CopiedRows(layout)));
            },
            endsRead);
        if (!batch.isEmpty())
            handover.put(std::move(batch));
        handover.put({});
    } catch (const CopyHandover::Stopped&) {
    } catch (...) {
        handover.fail(std::current_exception());
    }
}

/// Writes the table into a file of its own from the server's COPY text, which is converted on a thread of its own;
/// with `endsRead`, the source's read transaction ends with the text. `answered` is told as its first line comes.
void writeByCopyText(const Reader& source, const Container& container, const TableCopy& copy, const QString& folder,
                     bool endsRead, const std::function<void()>& answered)
{
    const auto layout = std::make_shared<const CopyLayout>(*copy.table, copy.shape->columns(), copy.copies);
    CopyHandover handover;
    std::future<void> reading =
        std::async(std::launch::async, [&] { readCopyText(source, copy, layout, handover, endsRead, answered); });
    // The reader ends before anything that it uses does, however the writing ends.
    const std::shared_ptr<void> endReading(nullptr, [&](void*) {
        handover.stop();
        reading.wait();
    });
    TableFile file(folder, container.name, layout);
    for (CopiedRows batch = handover.take(); !batch.isEmpty(); batch = handover.take())
        file.insert(batch);
    file.finish();
}

/// One table of the source, copied into a file of its own in a folder of its own; the container's largest, its base,
/// straight into the folder where its container's file is made, which the other tables are then moved into.
struct TablePart {
    const Container* container;
    TableCopy copy;
    QString folder;
    qint64 size = 0;
    bool base = false;
};

/// What the threads of a backup from a server tell each other.
class Board {
public:
    Board(std::vector<TablePart> parts, int writers) : parts_(std::move(parts)), taking_(writers), unbegun_(writers - 1)
    {
    }

    const std::vector<TablePart>& parts() const { return parts_; }

    /// The next part for a writer to write, largest first; null once there is none or something failed. `last` tells
    /// the writer that it takes no other, so that its read can end with this one's rows: so it is where fewer parts
    /// are left than the other writers that go on taking them, which leaves the smallest to the others.
    const TablePart* nextToWrite(bool& last)
    {
        const std::lock_guard lock(mutex_);
        if (failure_ || next_ == parts_.size())
            return nullptr;
        const TablePart* part = &parts_[next_++];
        last = qsizetype(parts_.size() - next_) < taking_;
        taking_ -= last;
        return part;
    }

    void written(const TablePart& part)
    {
        const std::lock_guard lock(mutex_);
        written_[part.container].push_back(&part);
        changed_.notify_all();
    }

    /// The next written part of the container, waiting for it; null once something failed.
    const TablePart* nextWritten(const Container& container)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failure_ || !written_[&container].empty(); });
        if (failure_)
            return nullptr;
        const TablePart* part = written_[&container].front();
        written_[&container].pop_front();
        return part;
    }

    /// That a writer other than the one that shares its snapshot has begun its read, the snapshot taken, or that it
    /// takes no part and begins none.
    void begun()
    {
        const std::lock_guard lock(mutex_);
        --unbegun_;
        changed_.notify_all();
    }

    /// Waits until the other writers have all begun their reads, after which the shared snapshot may end; false once
    /// something failed.
    bool othersBegun()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return failure_ || unbegun_ == 0; });
        return !failure_;
    }

    void tableDone() { ++done_; }
    qint64 done() const { return done_; }

    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::move(failure);
        changed_.notify_all();
    }

    void throwFailure()
    {
        const std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::vector<TablePart> parts_;
    /// The writers that may take another part.
    qsizetype taking_;
    /// The writers that import the shared snapshot and have not yet begun their reads with it.
    int unbegun_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    std::map<const Container*, std::deque<const TablePart*>> written_;
    std::exception_ptr failure_;
    std::atomic<qint64> done_ = 0;
};

/// Writes parts until there are no more, reading them in the reader's read transaction. Reading and converting the
/// rows goes on beside their writing, on a thread of its own. The read's beginning goes with the first part's rows,
/// and its end with the last part's. `shares` marks the read whose snapshot the other writers take: it ends only once
/// they have all begun theirs, each of which tells the board so as its first part's first answer comes.
void writeParts(const Database& reader, Board& board, bool shares)
{
    std::atomic<bool> told = shares;
    const std::function<void()> tell = [&] {
        if (!told.exchange(true))
            board.begun();
    };
    try {
        bool last = false;
        for (const TablePart* part = nullptr; !last && (part = board.nextToWrite(last));) {
            if (shares && last && !board.othersBegun())
                return;
            makeFolder(part->folder);
            if (goesByCopyText(reader, part->copy)) {
                writeByCopyText(reader, *part->container, part->copy, part->folder, last, tell);
                tell();
                board.written(*part);
                continue;
            }
            RowHandover handover;
            std::future<void> reading =
                std::async(std::launch::async, [&] { readTables(reader, {part->copy}, handover); });
            // The reader ends before anything that it uses does, however the writing ends.
            const std::shared_ptr<void> endReading(nullptr, [&](void*) {
                handover.stop();
                reading.wait();
            });
            {
                Database file(Location{.folder = part->folder}, {part->container});
                Transaction tx(file);
                tx.connection()->makeRoomFor(part->container->name);
                createTable(tx, *part->copy.table, [&] {
                    for (std::vector<Row> batch = handover.take(); !batch.empty(); batch = handover.take()) {
                        for (const Row& row : batch)
                            tx.insert(row);
                    }
                });
                tx.commit();
            }
            tell();
            board.written(*part);
        }
        tell();
    } catch (...) {
        board.fail(std::current_exception());
    }
}

/// A writer on a connection of its own, whose read sees the data of the moment that the source shared under that name.
void writePartsSharing(const Database& source, const QString& snapshot, Board& board)
{
    try {
        const Database reader(source.connection()->helperReading(snapshot));
        const ReadSnapshot sameMoment(*reader.connection());
        writeParts(reader, board, false);
    } catch (...) {
        board.fail(std::current_exception());
    }
}

/// Builds the container's file out of its parts as they are written, in a folder of its own where no other writer
/// waits for its lock, and moves it beside the others once it is complete. The file begins as its base's, which is
/// written there without waiting for the disk, and the others' tables are moved into it as they come; it is put on the
/// disk once it is whole.
void assemble(const Container& container, const QString& folder, Board& board)
{
    try {
        const QString own = QDir(folder).filePath(container.name + ".part");
        const auto parts = std::ranges::count(board.parts(), &container, &TablePart::container);
        std::vector<const TablePart*> waiting;
        for (qint64 written = 0; written < parts; ++written) {
            const TablePart* part = board.nextWritten(container);
            if (!part)
                return;
            if (part->base) {
                board.tableDone();
                break;
            }
            waiting.push_back(part);
        }
        {
            Database file(Location{.folder = own}, {&container});
            {
                Transaction tx(file);
                tx.connection()->makeRoomFor(container.name);
                tx.commit();
            }
            const auto take = [&](const TablePart& part) {
                file.connection()->takeTablesFrom(containerFile(part.folder, container), {part.copy.table});
                QDir(part.folder).removeRecursively();
                board.tableDone();
            };
            for (const TablePart* part : waiting)
                take(*part);
            for (auto taken = qint64(waiting.size()) + 1; taken < parts; ++taken) {
                const TablePart* part = board.nextWritten(container);
                if (!part)
                    return;
                take(*part);
            }
        }
        const QString written = containerFile(own, container), target = containerFile(folder, container);
        {
            QFile whole(written);
            if (!whole.open(QIODevice::ReadWrite))
                throw fileError("無法寫入檔案", written, failureOf(whole));
            putOnDisk(whole, written);
        }
        if (QFile moved(written); !moved.rename(target))
            throw fileError("無法搬移檔案", written, failureOf(moved));
        QDir(own).removeRecursively();
    } catch (...) {
        board.fail(std::current_exception());
    }
}

/// From a server, whose rows cost more to convert and write than to fetch, the tables are written side by side, each
/// into a file of its own, and each container's file is then made of its tables' files without reading their rows
/// again, of those of the containers that exist. False if the source cannot share what it sees with other connections.
bool copyToFilesSideBySide(const Database& source, const Containers& own, const QString& folder,
                           const Progress& progress)
{
    // A writer for each core that the program may run on, up to six: each keeps a core busy converting and writing
    // its rows, so that more writers than cores only take turns on them, each with its own cache, and the largest
    // table, written first, waits the longer for its share.
    const int writers = std::clamp(QThread::idealThreadCount(), 1, 6);
    if (source.connection()->snapshotSharing().text.isEmpty())
        return false;
    // The first writer reads the structure and shares its snapshot with the others, so that its read ends with its
    // last part's rows as theirs do, and the source's connection waits for no end of a read of its own.
    const Database firstWriter(source.connection()->helperReading({}));
    Connection& connection = *firstWriter.connection();
    const ReadSnapshot read(connection);
    // The snapshot and the sizes of the declared tables are asked in one statement, with the structure in its round
    // trip.
    QString snapshot;
    std::vector<const Table*> declaredTables;
    for (const Container* container : own)
        declaredTables.insert(declaredTables.end(), container->tables.begin(), container->tables.end());
    std::vector<qint64> declaredSizes;
    std::vector<Sql> alongside{connection.snapshotSharing(declaredTables)};
    std::vector<Connection::Visit> visits{[&](const Fields& fields) {
        snapshot = fields.text(0);
        if (!declaredTables.empty())
            declaredSizes.push_back(fields.integer(1));
    }};
    std::deque<std::deque<StoredTable>> stored;
    QStringList names;
    for (const Container* container : own)
        names << container->name;
    storedTablesOf(firstWriter, names, stored, std::move(alongside), std::move(visits));
    if (snapshot.isEmpty())
        return false;
    // A container exists where it has a table.
    Containers containers;
    std::vector<TablePart> parts;
    std::set<const Table*> current;
    for (size_t at = 0; at < own.size(); ++at) {
        const Container* container = own[at];
        if (!stored[at].empty())
            containers.push_back(container);
        const QString own = QDir(folder).filePath(container->name + ".part");
        for (const StoredTable& table : stored[at]) {
            const Table* declared = container->table(table.name());
            if (declared && columnDifferences(*declared, table, false).isEmpty())
                current.insert(declared);
            const TableCopy copy = planCopy(table, current.contains(declared) ? *declared : table);
            parts.push_back({container, copy, own + "/" + QString::number(parts.size())});
        }
    }
    QHash<QString, qint64> sizeByName;
    if (declaredSizes.size() == declaredTables.size()) {
        for (size_t index = 0; index < declaredTables.size(); ++index)
            sizeByName.insert(connection.dialect().nameOf(*declaredTables[index]), declaredSizes[index]);
    }
    // A stored table that the program does not declare is asked about on its own.
    std::vector<TablePart*> unsized;
    std::vector<const Table*> others;
    for (TablePart& part : parts) {
        if (const auto known = sizeByName.constFind(connection.dialect().nameOf(*part.copy.table));
            known != sizeByName.cend()) {
            part.size = *known;
            continue;
        }
        unsized.push_back(&part);
        others.push_back(part.copy.table);
    }
    if (!others.empty()) {
        const std::vector<qint64> sizes = connection.storedSizes(others);
        for (size_t index = 0; index < unsized.size(); ++index)
            unsized[index]->size = sizes[index];
    }
    // The server keeps the copies as the files do, so where it keeps each of a table's copies over a table of the
    // same structure, they come with the rows. The others are set right once the files are whole.
    std::vector<const Table*> unfilled;
    for (TablePart& part : parts) {
        TableCopy& copy = part.copy;
        const auto keeps = [&](const KeptCopy& kept) {
            return current.contains(copy.table) && current.contains(kept.source->table()) &&
                   copy.stored->hiddenColumns.contains(kept.column());
        };
        if (copy.table->keptCopies().empty())
            continue;
        if (!goesByCopyText(firstWriter, copy) || !std::ranges::all_of(copy.table->keptCopies(), keeps)) {
            unfilled.push_back(copy.table);
            continue;
        }
        for (const KeptCopy& kept : copy.table->keptCopies())
            copy.copies << kept.column();
    }
    std::ranges::stable_sort(parts, std::greater(), &TablePart::size);
    // The largest of each container's tables, written first of them, needs no moving.
    std::set<const Container*> based;
    for (TablePart& part : parts) {
        if (based.insert(part.container).second) {
            part.base = true;
            part.folder = QDir(folder).filePath(part.container->name + ".part");
        }
    }
    const auto total = qint64(parts.size());
    Board board(std::move(parts), writers);
    std::vector<std::future<void>> work;
    work.push_back(std::async(std::launch::async, [&] { writeParts(firstWriter, board, true); }));
    for (int writer = 1; writer < writers; ++writer)
        work.push_back(std::async(std::launch::async, [&] { writePartsSharing(source, snapshot, board); }));
    for (const Container* container : containers)
        work.push_back(std::async(std::launch::async, [&, container] { assemble(*container, folder, board); }));
    // Every thread ends before a failure is thrown, and the first writer's read before its connection.
    try {
        for (std::future<void>& each : work) {
            while (each.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
                progress(std::min(board.done(), total), total);
        }
    } catch (...) {
        board.fail(std::current_exception());
        throw;
    }
    board.throwFailure();
    if (!unfilled.empty()) {
        // Each table was written into a file of its own, beside none of the tables whose names its copies hold.
        Database files(Location{.folder = folder}, containers);
        Transaction tx(files);
        for (const Table* table : unfilled)
            keepCopies(tx, table);
        tx.commit();
    }
    progress(total, total);
    return true;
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
    IncomingFiles::finishMoving(folder);
    IncomingFiles::removeAbandoned(folder);
    for (const QFileInfo& inside : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Nothing is moved or removed through a link, whatever its folder holds.
        if (inside.isSymLink())
            continue;
        IncomingFiles::finishMoving(inside.filePath());
        if (IncomingFiles::removeAbandoned(inside.filePath()))
            QDir().rmdir(inside.filePath()); // only if nothing else is there
    }
}

void backUpContainers(const Database& database, const QString& folder, const Progress& progress,
                      const std::function<void()>& meanwhile, const QStringList& beside)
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
        // Side by side, which only a server does, the structure read shows which containers exist.
        if (!copyToFilesSideBySide(database, database.ownContainers(), incoming.folder(), progress)) {
            const Containers containers = existingContainers(database, database.ownContainers());
            if (!database.connection()->copyFiles(containers, incoming.folder(), progress))
                copyToFiles(database, containers, incoming.folder(), progress);
        }
    }
    if (alongside.valid())
        alongside.get();
    for (const QString& file : beside) {
        if (plainEntry(file) == Entry::File)
            copyFile(file, QDir(incoming.folder()).filePath(QFileInfo(file).fileName()));
    }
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

bool holdsContainerFiles(const QString& folder, const std::vector<const Container*>& containers)
{
    return std::ranges::any_of(
        containers, [&](const Container* container) { return QFile::exists(containerFile(folder, *container)); });
}

void requirePlainContainerFiles(const QString& folder, const std::vector<const Container*>& containers)
{
    for (const Container* container : containers) {
        const QString file = containerFile(folder, *container);
        for (const QString& path : {file, file + "-journal"})
            plainEntry(path);
    }
}

void moveContainerFiles(const QString& folder, const QString& target, const std::vector<const Container*>& containers,
                        const Progress& progress)
{
    requirePlainContainerFiles(folder, containers);
    requirePlainContainerFiles(target, containers);
    qint64 done = 0;
    for (const Container* container : containers) {
        progress(done++, qint64(containers.size()));
        // A journal left by a write that was cut short belongs to its file, which is not whole without it.
        const QString file = containerFile(folder, *container);
        for (const QString& path : {file, file + "-journal"})
            moveFile(path, QDir(target).filePath(QFileInfo(path).fileName()));
    }
    syncFolder(target);
    syncFolder(folder);
}

void returnContainerFiles(const QString& folder, const QString& target, const std::vector<const Container*>& containers)
{
    moveContainerFiles(target, folder, containers);
}

namespace {

constexpr auto noteName = "kesta-move";
constexpr auto decidedMark = "decided";
constexpr auto undecidedMark = "undecided";

QString notePath(const QString& folder)
{
    return QDir(folder).filePath(noteName);
}

} // namespace

std::optional<MoveNote> MoveNote::of(const QString& folder)
{
    if (plainEntry(notePath(folder)) == Entry::None)
        return std::nullopt;
    // Written whole with its last line's end, so a note without it was cut short, and its mark is not to be trusted.
    const QString text = QString::fromUtf8(readFile(notePath(folder)));
    const QStringList lines = text.split(u'\n');
    const bool whole = lines.size() == 4 && lines[3].isEmpty() && !lines[0].isEmpty() &&
                       (lines[2] == decidedMark || lines[2] == undecidedMark) && !text.contains(u'\r') &&
                       !text.contains(QChar(0));
    if (!whole)
        throw damagedNote(folder, "內容不完整或格式不符");
    // The target is kept relative to the folder, which may have been moved with it.
    return MoveNote{.target = QDir::cleanPath(QDir(folder).absoluteFilePath(lines[0])),
                    .address = lines[1],
                    .decided = lines[2] == decidedMark};
}

Error MoveNote::damagedNote(const QString& folder, const QString& cause)
{
    return fileError("資料檔搬移的紀錄已損毀,未搬移任何檔案,請系統管理員檢查", notePath(folder), cause);
}

void MoveNote::write(const QString& folder) const
{
    const QString lines = QDir(folder).relativeFilePath(target) + u'\n' + address + u'\n' +
                          (decided ? decidedMark : undecidedMark) + u'\n';
    writeFile(notePath(folder), lines.toUtf8());
    syncFolder(folder);
}

void MoveNote::remove(const QString& folder)
{
    if (QFile note(notePath(folder)); note.exists() && !note.remove())
        throw fileError("無法刪除檔案", note.fileName(), note.errorString());
    syncFolder(folder);
}

QStringList MoveNote::leftovers(const QString& folder)
{
    // The note is written beside it under a name of six letters more, and renamed.
    QStringList found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QString(noteName) + ".??????"}, QDir::Files | QDir::Hidden))
        found << dir.filePath(name);
    return found;
}

QStringList unreadableFilesIn(const QString& folder, const std::vector<const Container*>& containers)
{
    const Container main{QFileInfo(mainPath(folder)).baseName()};
    Containers all = containers;
    all.push_back(&main);
    QStringList unreadable;
    for (const Container* container : all) {
        // A file that is not plain is no damage for a restore to mend: opening it is refused, and says why, until the
        // administrator has seen to it.
        try {
            requirePlainContainerFiles(folder, {container});
        } catch (const Error&) {
            continue;
        }
        try {
            containerExists(containerFilesIn(folder, {container}), *container);
        } catch (const Error&) {
            unreadable << containerFile(folder, *container);
        }
    }
    return unreadable;
}

namespace {

constexpr auto markTableName = "restores";

/// Where rebuilds keep their marks; in a container's file, it stands and goes with the file.
struct MarkTable : Table {
    explicit MarkTable(const QString& container) : Table(container, markTableName) {}
    TextColumn token{this, "token", 40};
};

std::vector<std::unique_ptr<MarkTable>> markTables(const Reader& data, const Containers& containers)
{
    std::vector<std::unique_ptr<MarkTable>> tables;
    if (!data.connection()->location().url.isEmpty()) {
        tables.push_back(std::make_unique<MarkTable>(QString()));
        return tables;
    }
    for (const Container* container : containers) {
        if (data.connection()->reaches(container->name))
            tables.push_back(std::make_unique<MarkTable>(container->name));
    }
    return tables;
}

void writeMark(Transaction& tx, const Containers& containers, const QString& mark)
{
    for (const auto& table : markTables(tx, containers)) {
        if (!tableExists(tx, *table)) {
            tx.connection()->makeRoomFor(table->container());
            createTable(tx, *table);
        }
        Row row(*table);
        row[table->token] = mark;
        tx.insert(row);
    }
}

} // namespace

bool keepsRebuildMarks(const Table& table)
{
    return table.name().compare(markTableName, Qt::CaseInsensitive) == 0;
}

bool holdsRebuildMark(const Database& data, const QString& mark)
{
    return std::ranges::any_of(markTables(data, data.ownContainers()), [&](const auto& table) {
        return tableExists(data, *table) && data.exists(from(*table).where(table->token == mark));
    });
}

void removeRebuildMarks(Database& data, const QString& mark)
{
    std::vector<std::unique_ptr<MarkTable>> tables = markTables(data, data.ownContainers());
    std::erase_if(tables, [&](const auto& table) { return !tableExists(data, *table); });
    if (tables.empty())
        return;
    Transaction tx(data);
    for (const auto& table : tables) {
        if (table->container().isEmpty())
            tx.remove(*table, table->token == mark);
        else
            tx.connection()->changeStructure({"DROP TABLE " + tx.connection()->dialect().nameOf(*table)});
    }
    tx.commit();
}

void finishRebuild(Database& database)
{
    // Over all the data, since a copy may look up a table that was not rebuilt, and the backup may hold copies
    // that were not kept (from a server, or by an older structure).
    Transaction tx(database);
    keepCopies(tx);
    tx.commit();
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
        if (!rebuild.mark.isEmpty())
            writeMark(tx, containers, rebuild.mark);
        tx.commit();
    });
    finishRebuild(database);
}

void reindex(Database& database, const Table& table)
{
    if (database.connection()->isLinked(table.container()))
        return;
    Transaction tx(database);
    tx.connection()->reindex(table);
    // Rows that another program wrote got no copy.
    if (!table.keptCopies().empty())
        keepCopies(tx, &table);
    tx.commit();
}

void compact(Database& database, const Container& container)
{
    requireNoTransaction(database);
    if (!database.connection()->isLinked(container.name))
        database.connection()->compact(container);
}

} // namespace kesta
