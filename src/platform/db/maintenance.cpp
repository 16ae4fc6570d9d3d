#include "platform/db/maintenance.h"

#include "platform/core/paths.h"
#include "platform/db/copy_text.h"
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

/// Hands the table's rows over to the writer in batches, and then an empty batch.
void readTable(const Reader& source, const TableCopy& copy, RowHandover& handover)
{
    constexpr size_t rowsPerBatch = 500;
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

/// Hands the table's rows over to the writer, converted as its text comes.
void convertCopyText(CopyText& text, const std::shared_ptr<const CopyLayout>& layout, CopyHandover& handover)
{
    // About half a megabyte of fields at a time, however wide the table.
    constexpr qsizetype fieldsPerBatch = 32 * 1024;
    const qsizetype rowsPerBatch =
        std::max<qsizetype>(1, fieldsPerBatch / qsizetype(layout->columns().size() + layout->keyed().size() +
                                                          size_t(layout->copies().size())));
    try {
        CopiedRows batch(layout);
        for (std::string piece = text.take(); !piece.empty(); piece = text.take()) {
            // A line ends with its newline, the only one in it: one in a value is written as an escape.
            for (size_t line = 0; line < piece.size();) {
                const size_t end = std::min(piece.find('\n', line), piece.size() - 1) + 1;
                batch.add(piece.data() + line, qsizetype(end - line));
                line = end;
                if (batch.count() == rowsPerBatch)
                    handover.put(std::exchange(batch, CopiedRows(layout)));
            }
        }
        if (!batch.isEmpty())
            handover.put(std::move(batch));
        handover.put({});
    } catch (const CopyHandover::Stopped&) {
    } catch (...) {
        handover.fail(std::current_exception());
    }
}

/// Writes the table into a file of its own from the server's COPY text, which is converted on a thread of its own.
void writeByCopyText(CopyText& text, const Container& container, const TableCopy& copy, const QString& folder)
{
    const auto layout = std::make_shared<const CopyLayout>(*copy.table, copy.shape->columns(), copy.copies);
    CopyHandover handover;
    std::future<void> converting = std::async(std::launch::async, [&] { convertCopyText(text, layout, handover); });
    // The conversion ends before anything that it uses does, however the writing ends.
    const std::shared_ptr<void> endConverting(nullptr, [&](void*) {
        handover.stop();
        text.stop();
        converting.wait();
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
    bool byText = false;
    /// On its way from the reader to the writer: its text, or the rows of a table whose columns are converted.
    std::shared_ptr<CopyText> text;
    std::shared_ptr<RowHandover> rows;
};

/// What the threads of a backup from a server tell each other.
class Board {
public:
    explicit Board(std::vector<TablePart> parts) : parts_(std::move(parts))
    {
        for (TablePart& part : parts_) {
            if (part.byText)
                part.text = std::make_shared<CopyText>(held_, mostHeld);
            else
                part.rows = std::make_shared<RowHandover>();
        }
    }

    const std::vector<TablePart>& parts() const { return parts_; }

    /// The next part for a writer to write, largest first, in the order in which the reader reads them; null once
    /// there is none or something failed.
    const TablePart* nextToWrite()
    {
        const std::lock_guard lock(mutex_);
        if (failure_ || next_ == parts_.size())
            return nullptr;
        return &parts_[next_++];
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

    void tableDone() { ++done_; }
    qint64 done() const { return done_; }

    /// Stops every thread where it waits, the reader and the writers at their next part.
    void fail(std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(mutex_);
            if (failure_)
                return;
            failure_ = std::move(failure);
            changed_.notify_all();
        }
        for (const TablePart& part : parts_) {
            if (part.text) {
                part.text->fail(failure_);
            } else {
                part.rows->fail(failure_);
                part.rows->stop();
            }
        }
    }

    void throwFailure()
    {
        const std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    /// The most text that the parts hold in memory all together: past it the reader puts what comes into their
    /// temporary files, so that it never waits for the writers, and a large table's text, read faster than it is
    /// written, does not fill the memory.
    static constexpr qint64 mostHeld = qint64(16) << 20;

    // Before the parts, which count their text in it as they go.
    std::atomic<qint64> held_ = 0;
    std::vector<TablePart> parts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    std::map<const Container*, std::deque<const TablePart*>> written_;
    std::exception_ptr failure_;
    std::atomic<qint64> done_ = 0;
};

/// Reads the parts one after the other in the reader's read transaction, and hands each over to its writer as it
/// comes. The read's beginning goes with the structure's, and its end with the last part's rows.
void readParts(const Database& reader, Board& board)
{
    // The text is handed over in pieces of many lines, so that a writer is not woken for each row.
    constexpr size_t pieceSize = 256 * 1024;
    try {
        const std::vector<TablePart>& parts = board.parts();
        for (size_t place = 0; place < parts.size(); ++place) {
            const TablePart& part = parts[place];
            if (!part.text) {
                readTable(reader, part.copy, *part.rows);
                continue;
            }
            std::string piece;
            piece.reserve(pieceSize);
            reader.connection()->copyRows(
                *part.copy.stored, part.copy.read, part.copy.copies,
                [&](const char* line, int size) {
                    if (piece.size() + size_t(size) > pieceSize && !piece.empty()) {
                        part.text->put(std::exchange(piece, {}));
                        piece.reserve(pieceSize);
                    }
                    piece.append(line, size_t(size));
                },
                place + 1 == parts.size());
            if (!piece.empty())
                part.text->put(std::move(piece));
            part.text->end();
        }
    } catch (const CopyText::Stopped&) {
    } catch (const RowHandover::Stopped&) {
    } catch (...) {
        board.fail(std::current_exception());
    }
}

/// Writes parts until there are no more, each as the reader hands it over.
void writeParts(Board& board)
{
    try {
        while (const TablePart* part = board.nextToWrite()) {
            makeFolder(part->folder);
            if (part->text) {
                writeByCopyText(*part->text, *part->container, part->copy, part->folder);
                board.written(*part);
                continue;
            }
            {
                Database file(Location{.folder = part->folder}, {part->container});
                Transaction tx(file);
                tx.connection()->makeRoomFor(part->container->name);
                createTable(tx, *part->copy.table, [&] {
                    for (std::vector<Row> batch = part->rows->take(); !batch.empty(); batch = part->rows->take()) {
                        for (const Row& row : batch)
                            tx.insert(row);
                    }
                });
                tx.commit();
            }
            board.written(*part);
        }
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
/// again, of those of the containers that exist. False if the source has no COPY text to give.
bool copyToFilesSideBySide(const Database& source, const Containers& own, const QString& folder,
                           const Progress& progress)
{
    // A writer for each core that the program may run on, up to six: each keeps a core busy converting and writing
    // its rows, so that more writers than cores only take turns on them, each with its own cache, and the largest
    // table, written first, waits the longer for its share.
    const int writers = std::clamp(QThread::idealThreadCount(), 1, 6);
    if (!source.connection()->hasCopyText())
        return false;
    // One connection reads every table, in one read transaction, which is the one moment of them all: the server sends
    // the text faster than it is converted and written, so the writers share out the tables as it comes. It is a
    // helper, so that its read ends with its last table's rows and the source's connection waits for no end of a read
    // of its own.
    const Database reader(source.connection()->helperReading());
    const ReadSnapshot read(*reader.connection());
    // With each table's size, so that the largest go first.
    std::deque<std::deque<StoredTable>> stored;
    QStringList names;
    for (const Container* container : own)
        names << container->name;
    sizedStoredTablesOf(reader, names, stored);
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
            parts.push_back({.container = container,
                             .copy = copy,
                             .folder = own + "/" + QString::number(parts.size()),
                             .size = table.storedSize,
                             .byText = goesByCopyText(reader, copy)});
        }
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
        if (!part.byText || !std::ranges::all_of(copy.table->keptCopies(), keeps)) {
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
    Board board(std::move(parts));
    std::vector<std::future<void>> work;
    work.push_back(std::async(std::launch::async, [&] { readParts(reader, board); }));
    for (int writer = 0; writer < writers; ++writer)
        work.push_back(std::async(std::launch::async, [&] { writeParts(board); }));
    for (const Container* container : containers)
        work.push_back(std::async(std::launch::async, [&, container] { assemble(*container, folder, board); }));
    // Every thread ends before a failure is thrown, and the reader's read before its connection.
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
        IncomingFiles::removeAbandonedWithFolder(inside.filePath());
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

QString makeFolderWhole(const QString& parent, const std::function<void(const QString&)>& fill,
                        const std::function<QString()>& freePath)
{
    IncomingFiles aside(parent);
    fill(aside.folder());
    for (QString path = freePath();; path = freePath()) {
        if (aside.nameFolder(path))
            return path;
    }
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

namespace {

/// Each file of the containers in the folder, and each journal, as `check` takes it.
void checkContainerFiles(const QString& folder, const std::vector<const Container*>& containers,
                         Entry (*check)(const QString&))
{
    for (const Container* container : containers) {
        const QString file = containerFile(folder, *container);
        for (const QString& path : {file, file + "-journal"})
            check(path);
    }
}

} // namespace

void requirePlainContainerFiles(const QString& folder, const std::vector<const Container*>& containers)
{
    checkContainerFiles(folder, containers, plainFileEntry);
}

void moveContainerFiles(const QString& folder, const QString& target, const std::vector<const Container*>& containers,
                        const Progress& progress)
{
    // Nothing is moved through a link. A folder in the way stops the move of that file with its own cause, and the
    // caller brings back those moved before it.
    checkContainerFiles(folder, containers, plainEntry);
    checkContainerFiles(target, containers, plainEntry);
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
    removeFile(notePath(folder));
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
