#include "bench/bare/bare.h"

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/engine/connection.h"
#include "platform/db/engine/dialect.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "schema/schema.h"

#include <QDir>
#include <QStringEncoder>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <map>

namespace kesta {

namespace {

void putOnDisk(const QString& path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (file < 0 || ::fsync(file) != 0)
        throw Error("Cannot sync " + path);
    ::close(file);
}

/// The site's function that gives a text its stored sort key, as the server's is, for the triggers that call it.
void sortKeyOf(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0])));
    if (isAscii(text))
        return;
    const QByteArray key = storedSortKey(text).toUtf8();
    sqlite3_result_text64(context, key.constData(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

/// A row's values as the engines take them, in UTF-8 and each ended by a zero, written into one buffer that is kept
/// from one row to the next, so that a row of values costs no allocation.
class Utf8Values {
public:
    void take(const QStringList& values)
    {
        qsizetype room = 0;
        for (const QString& value : values)
            room += encoder_.requiredSpace(value.size()) + 1;
        if (buffer_.size() < room)
            buffer_.resize(room);
        starts_.clear();
        sizes_.clear();
        char* at = buffer_.data();
        for (const QString& value : values) {
            char* const start = at;
            at = encoder_.appendToBuffer(at, value);
            starts_.push_back(start);
            sizes_.push_back(int(at - start));
            *at++ = '\0';
        }
    }

    int size() const { return int(starts_.size()); }
    const char* const* values() const { return starts_.data(); }
    const char* value(int index) const { return starts_[std::size_t(index)]; }
    int sizeOf(int index) const { return sizes_[std::size_t(index)]; }

private:
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray buffer_;
    std::vector<const char*> starts_;
    std::vector<int> sizes_;
};

class BareSqlite : public Bare {
public:
    BareSqlite(const QString& folder, bool atomic, Copies copies) : folder_(folder), handle_(nullptr, sqlite3_close)
    {
        // Only with a file of its own can the connection commit to several attached files at once.
        const QString main = "kesta.sqlite";
        // Set as the program sets them: no count of the memory (a lock at each allocation; refused, and so harmless,
        // once the library is in use), a connection kept to one thread, and each file's cache as large.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3* handle = nullptr;
        sqlite3_open_v2(atomic ? QDir(folder).filePath(main).toUtf8().constData() : ":memory:", &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        handle_.reset(handle);
        for (const QString& file : QDir(folder).entryList({"*.sqlite"}, QDir::Files)) {
            const QString schema = file.chopped(7);
            if (!atomic || file != main)
                run(QString("ATTACH '%1' AS %2").arg(QDir(folder).filePath(file), schema));
            run(QString("PRAGMA %1.cache_size = -%2").arg(atomic && file == main ? "main" : schema).arg(cacheKib));
        }
        sqlite3_create_function(handle, "sort_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sortKeyOf, nullptr,
                                nullptr);
        if (copies == Copies::keptFromStart)
            keepCopies();
    }

    /// The triggers that keep the slips' copies of their members' names belong to the site's structure, as they do on
    /// a server, where bare inserts fire them too; SQLite keeps them with each connection, so this one makes them.
    void keepCopies()
    {
        std::map<const Table*, std::vector<Keeping>> byLooked;
        for (const Container* container : containers())
            for (const Table* table : container->tables)
                for (const KeptCopy& copy : table->keptCopies())
                    byLooked[copy.source->table()].push_back({table, &copy});
        for (const auto& [looked, copies] : byLooked)
            for (const QString& statement : dialect_.keepingOf(*looked, copies))
                run(statement);
    }

    // As the program's connection makes them at its first insert into the table: the triggers on inserts into it of
    // the copies that follow its rows or that it keeps, each where it is not made yet.
    void keepCopiesOnInsert(const Table& written) override
    {
        std::map<const Table*, std::vector<Keeping>> byLooked;
        for (const Container* container : containers())
            for (const Table* table : container->tables)
                for (const KeptCopy& copy : table->keptCopies())
                    if (table == &written || copy.source->table() == &written)
                        byLooked[copy.source->table()].push_back({table, &copy});
        for (const auto& [looked, copies] : byLooked)
            for (const QString& statement :
                 dialect_.keepingOn(written, SqliteDialect::Writes::Inserted, *looked, copies))
                run(statement);
    }

    QString withCopies(const QString& insert, const Table& table) const override
    {
        const qsizetype opened = insert.indexOf(u'('), values = insert.indexOf(") VALUES (");
        const QStringList columns = insert.mid(opened + 1, values - opened - 1).split(", ");
        QString named, copied;
        for (const KeptCopy& copy : table.keptCopies()) {
            // The parameter that gives the row's code, numbered again.
            const qsizetype code = columns.indexOf(copy.key->name());
            if (code < 0)
                throw Error(insert + " gives no " + copy.key->name());
            named += ", " + copy.column();
            copied += ", " + dialect_.copyOfWrittenCode(table, copy, '?' + QString::number(code + 1));
        }
        return insert.left(values) + named + ") VALUES (" + insert.mid(values + 10).chopped(1) + copied + u')';
    }

    void run(const QString& statement) override
    {
        char* error = nullptr;
        countFileStatements(1);
        if (sqlite3_exec(handle_.get(), statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = error;
            sqlite3_free(error);
            throw Error(statement + ": " + text);
        }
    }

    void beginWriting() override { run("BEGIN"); }

    std::vector<QStringList> query(const QString& statement, const QStringList& parameters) override
    {
        sqlite3_stmt* prepared = kept(statement);
        bind(prepared, parameters);
        countFileStatements(1);
        std::vector<QStringList> rows;
        const int columns = sqlite3_column_count(prepared);
        while (step(prepared)) {
            QStringList& row = rows.emplace_back();
            for (int column = 0; column < columns; ++column)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, column)));
        }
        sqlite3_reset(prepared);
        return rows;
    }

    void insert(const QString& statement, const std::vector<QStringList>& rows) override
    {
        sqlite3_stmt* prepared = kept(statement);
        countFileStatements(qint64(rows.size()));
        for (const QStringList& row : rows) {
            bind(prepared, row);
            step(prepared);
            sqlite3_reset(prepared);
        }
    }

    std::vector<std::vector<QStringList>> together(const std::vector<Step>& steps, Around around) override
    {
        if (around == Around::beginning)
            beginWriting();
        std::vector<std::vector<QStringList>> answers(steps.size());
        for (size_t step = 0; step < steps.size(); ++step) {
            for (const QStringList& row : steps[step].rows) {
                std::vector<QStringList> read = query(steps[step].statement, row);
                std::move(read.begin(), read.end(), std::back_inserter(answers[step]));
            }
        }
        if (around == Around::committing)
            run("COMMIT");
        return answers;
    }

    /// A backup is only worth its copy if what it copied was whole: each file is checked by the engine's quick check
    /// on a connection of its own, side by side with each other and with the copy, as the program checks them.
    void copyAllTo(const QString& folder) override
    {
        const QStringList files = QDir(folder_).entryList({"*.sqlite"}, QDir::Files);
        std::vector<std::future<void>> checks;
        for (const QString& file : files)
            checks.push_back(
                std::async(std::launch::async, [path = QDir(folder_).filePath(file)] { checkWhole(path); }));
        for (const QString& file : files) {
            const QString copy = folder + '/' + file;
            if (!QFile::copy(QDir(folder_).filePath(file), copy))
                throw Error("Cannot copy " + file);
            putOnDisk(copy);
        }
        for (std::future<void>& check : checks)
            check.get();
    }

    static void checkWhole(const QString& path)
    {
        sqlite3* opened = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(opened, sqlite3_close);
        QString verdict;
        const auto take = [](void* answer, int, char** values, char**) {
            *static_cast<QString*>(answer) = values[0];
            return 0;
        };
        const QByteArray statement = QString("PRAGMA cache_size = -%1; PRAGMA quick_check(1)").arg(cacheKib).toUtf8();
        if (sqlite3_exec(opened, statement.constData(), take, &verdict, nullptr) != SQLITE_OK || verdict != "ok")
            throw Error("Damaged " + path + ": " + verdict);
    }

    std::optional<Step> idsAhead(const std::vector<std::pair<QString, int>>&) const override { return std::nullopt; }
    QString withRowId(const QString& insert) const override { return insert; }

    QString sortKey(const QString& column) const override { return QString("coalesce(%1__key, %1)").arg(column); }
    QString keyOf(const QString& alias, const Column& column) const override
    {
        // A column without a key column has no index; without its affinity, it meets a key by the key's index.
        const QString named = alias + '.' + column.name();
        return dialect_.hasKeyColumn(column) ? sortKey(named) : '+' + named;
    }
    QString rowId() const override { return "rowid"; }
    QString emptyDate() const override { return "''"; }
    QString contains(const QString& column) const override { return column + " GLOB ?"; }
    QString containsParameter(const QString& part) const override { return '*' + part + '*'; }
    QString holds(const QString& column) const override { return "instr(" + column + ", ?) > 0"; }

private:
    using Prepared = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    /// Prepared once and kept for the next repetitions, as the program keeps its statements.
    sqlite3_stmt* kept(const QString& statement)
    {
        if (const auto found = kept_.find(statement); found != kept_.end())
            return found->second.get();
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(handle_.get(), statement.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK)
            throw Error(statement + ": " + sqlite3_errmsg(handle_.get()));
        countKeptPrepared();
        return kept_.emplace(statement, Prepared(prepared, sqlite3_finalize)).first->second.get();
    }

    /// The texts stay in the buffer until the statement is reset, before the next row is taken.
    void bind(sqlite3_stmt* prepared, const QStringList& values)
    {
        bound_.take(values);
        for (int index = 0; index < bound_.size(); ++index)
            sqlite3_bind_text(prepared, index + 1, bound_.value(index), bound_.sizeOf(index), SQLITE_STATIC);
    }

    bool step(sqlite3_stmt* prepared)
    {
        const int result = sqlite3_step(prepared);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw Error(sqlite3_errmsg(handle_.get()));
        return result == SQLITE_ROW;
    }

    /// As much as the program's connections keep of each file.
    static constexpr int cacheKib = 16 * 1024;

    /// Of the site's structure, whose every table is stored with its hidden columns.
    const SqliteDialect dialect_{[](const Table&, const QString&) { return true; },
                                 [](const QString&) { return false; }};
    QString folder_;
    Utf8Values bound_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
    /// Finalised before the connection closes.
    std::map<QString, Prepared> kept_;
};

class BarePostgres : public Bare {
public:
    explicit BarePostgres(const QString& url) : connection_(PQconnectdb(url.toUtf8().constData()), PQfinish)
    {
        if (PQstatus(connection_.get()) != CONNECTION_OK)
            throw Error(PQerrorMessage(connection_.get()));
    }

    void run(const QString& statement) override
    {
        countAnswer(1);
        check(PQexec(connection_.get(), statement.toUtf8().constData()));
    }

    void beginWriting() override
    {
        countAnswer(2);
        const Result taken = check(PQexec(
            connection_.get(),
            QString("BEGIN; SELECT pg_try_advisory_xact_lock(%1)").arg(Connection::engineSlot).toUtf8().constData()));
        if (QByteArray(PQgetvalue(taken.get(), 0, 0)) != "t")
            throw Error("Another workstation is writing");
    }

    std::vector<QStringList> query(const QString& statement, const QStringList& parameters) override
    {
        sent_.take(parameters);
        PGconn* connection = connection_.get();
        if (!PQenterPipelineMode(connection))
            throw Error(PQerrorMessage(connection));
        const bool preparing = !kept_.contains(statement);
        const QByteArray name = kept(statement);
        if (!PQsendQueryPrepared(connection, name.constData(), sent_.size(), sent_.values(), nullptr, nullptr, 0) ||
            !PQpipelineSync(connection))
            throw Error(PQerrorMessage(connection));
        countAnswer(1);
        if (preparing)
            takePrepared(statement);
        const Result result(PQgetResult(connection), PQclear);
        const bool answered =
            PQresultStatus(result.get()) == PGRES_TUPLES_OK || PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        const QString failure = QString::fromUtf8(PQresultErrorMessage(result.get()));
        PQclear(PQgetResult(connection)); // the null that ends the answer
        endPipeline();
        if (!answered)
            throw Error(statement + ": " + failure);
        std::vector<QStringList> rows(PQntuples(result.get()));
        for (int row = 0; row < int(rows.size()); ++row) {
            for (int column = 0; column < PQnfields(result.get()); ++column)
                rows[row] << QString::fromUtf8(PQgetvalue(result.get(), row, column));
        }
        return rows;
    }

    /// Sent in a pipeline, as the program sends its writes, with an answer awaited only at the end of each batch.
    void insert(const QString& statement, const std::vector<QStringList>& rows) override
    {
        PGconn* connection = connection_.get();
        // A batch's answers must fit the socket's buffers while the statements are still being sent.
        constexpr size_t batch = 500;
        for (size_t first = 0; first < rows.size(); first += batch) {
            if (!PQenterPipelineMode(connection))
                throw Error(PQerrorMessage(connection));
            const bool preparing = !kept_.contains(statement);
            const QByteArray name = kept(statement);
            const size_t end = std::min(rows.size(), first + batch);
            for (size_t row = first; row < end; ++row) {
                sent_.take(rows[row]);
                if (!PQsendQueryPrepared(connection, name.constData(), sent_.size(), sent_.values(), nullptr, nullptr,
                                         0))
                    throw Error(PQerrorMessage(connection));
            }
            if (!PQpipelineSync(connection))
                throw Error(PQerrorMessage(connection));
            countAnswer(qint64(end - first));
            if (preparing)
                takePrepared(statement);
            QString failure;
            for (size_t row = first; row < end; ++row) {
                const Result answer(PQgetResult(connection), PQclear);
                const auto status = PQresultStatus(answer.get());
                if (status != PGRES_COMMAND_OK && failure.isEmpty())
                    failure = QString::fromUtf8(PQresultErrorMessage(answer.get()));
                PQclear(PQgetResult(connection)); // the null that ends each answer
            }
            endPipeline();
            if (!failure.isEmpty())
                throw Error(statement + ": " + failure);
        }
    }

    std::vector<std::vector<QStringList>> together(const std::vector<Step>& steps, Around around) override
    {
        PGconn* connection = connection_.get();
        if (!PQenterPipelineMode(connection))
            throw Error(PQerrorMessage(connection));
        // Each answer that the pipeline will give, in the order sent: a statement's preparing, or a run of a step,
        // `plain` for the beginning and the commit and `lock` for the writer lock.
        constexpr int plain = -1, lock = -2;
        struct Awaited {
            QString preparing;
            int step = plain;
        };
        std::vector<Awaited> awaited;
        const auto send = [&](const QString& statement, const QStringList& row, int step) {
            const bool preparing = !kept_.contains(statement);
            const QByteArray name = kept(statement);
            if (preparing)
                awaited.push_back({statement});
            sent_.take(row);
            if (!PQsendQueryPrepared(connection, name.constData(), sent_.size(), sent_.values(), nullptr, nullptr, 0))
                throw Error(PQerrorMessage(connection));
            awaited.push_back({QString(), step});
        };
        const auto sendPlain = [&](const char* statement) {
            if (!PQsendQueryParams(connection, statement, 0, nullptr, nullptr, nullptr, nullptr, 0))
                throw Error(PQerrorMessage(connection));
            awaited.push_back({});
        };
        if (around == Around::beginning) {
            sendPlain("BEGIN");
            send(QString("SELECT pg_try_advisory_xact_lock(%1)").arg(Connection::engineSlot), {}, lock);
        }
        for (size_t step = 0; step < steps.size(); ++step)
            for (const QStringList& row : steps[step].rows)
                send(steps[step].statement, row, int(step));
        if (around == Around::committing)
            sendPlain("COMMIT");
        if (!PQpipelineSync(connection))
            throw Error(PQerrorMessage(connection));
        countAnswer(std::ranges::count_if(awaited, [](const Awaited& one) { return one.preparing.isNull(); }));
        std::vector<std::vector<QStringList>> answers(steps.size());
        QString failure;
        bool locked = around != Around::beginning;
        for (const Awaited& one : awaited) {
            const Result answer(PQgetResult(connection), PQclear);
            const auto status = PQresultStatus(answer.get());
            PQclear(PQgetResult(connection)); // the null that ends each answer
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                if (!one.preparing.isNull())
                    kept_.remove(one.preparing);
                if (failure.isEmpty())
                    failure = (one.step >= 0 ? steps[size_t(one.step)].statement + ": " : QString()) +
                              QString::fromUtf8(PQresultErrorMessage(answer.get()));
                continue;
            }
            if (one.step == lock)
                locked = QByteArray(PQgetvalue(answer.get(), 0, 0)) == "t";
            if (one.step < 0 || !one.preparing.isNull())
                continue;
            for (int row = 0; row < PQntuples(answer.get()); ++row) {
                QStringList& read = answers[size_t(one.step)].emplace_back();
                for (int column = 0; column < PQnfields(answer.get()); ++column)
                    read << QString::fromUtf8(PQgetvalue(answer.get(), row, column));
            }
        }
        endPipeline();
        if (!failure.isEmpty())
            throw Error(failure);
        if (!locked)
            throw Error("Another workstation is writing");
        return answers;
    }

    void copyAllTo(const QString& folder) override
    {
        // One moment of all tables, begun with the read of the structure as it is stored, the tables' columns with
        // their types and their indexes, in one round trip: a backup holds its tables as they are stored, an older
        // structure too, and all of them as they stood at one moment.
        constexpr auto ours = "pg_class t JOIN pg_namespace s ON s.oid = t.relnamespace AND t.relkind = 'r' AND "
                              "s.nspname NOT IN ('pg_catalog', 'information_schema', 'public')";
        const auto structure = together(
            {{"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"},
             {QString("SELECT s.nspname || '.' || t.relname, c.attname, format_type(c.atttypid, c.atttypmod) FROM %1 "
                      "JOIN pg_attribute c ON c.attrelid = t.oid WHERE c.attnum > 0 AND NOT c.attisdropped "
                      "ORDER BY t.oid, c.attnum")
                  .arg(ours)},
             {QString("SELECT s.nspname || '.' || t.relname, n.relname, i.indisunique FROM %1 JOIN pg_index i ON "
                      "i.indrelid = t.oid JOIN pg_class n ON n.oid = i.indexrelid WHERE NOT i.indisprimary")
                  .arg(ours)}},
            Around::inside);
        QStringList tables, described;
        for (int part = 1; part <= 2; ++part) {
            for (const QStringList& row : structure[part]) {
                if (part == 1 && (tables.isEmpty() || tables.back() != row[0]))
                    tables << row[0];
                described << row.join(u'\t');
            }
        }
        const QString structurePath = folder + "/structure";
        QFile structureFile(structurePath);
        if (!structureFile.open(QIODevice::WriteOnly) || structureFile.write(described.join(u'\n').toUtf8()) < 0)
            throw Error("Cannot write " + structurePath);
        structureFile.close();
        putOnDisk(structurePath);
        for (qsizetype at = 0; at < tables.size(); ++at) {
            const QString path = folder + '/' + tables[at];
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw Error("Cannot write " + path);
            // The moment ends with the last table's rows, in their round trip.
            const bool last = at + 1 == tables.size();
            countAnswer(last ? 2 : 1);
            const QString statement = "COPY " + tables[at] + " TO STDOUT" + (last ? "; COMMIT" : "");
            check(PQexec(connection_.get(), statement.toUtf8().constData()));
            char* buffer = nullptr;
            for (int size; (size = PQgetCopyData(connection_.get(), &buffer, 0)) > 0; PQfreemem(buffer))
                file.write(buffer, size);
            while (PGresult* result = PQgetResult(connection_.get()))
                check(result);
            file.close();
            putOnDisk(path);
        }
    }

    std::optional<Step> idsAhead(const std::vector<std::pair<QString, int>>& wanted) const override
    {
        QStringList tables;
        for (std::size_t place = 0; place < wanted.size(); ++place)
            tables << QString("(%1, '%2', %3)").arg(place).arg(wanted[place].first).arg(wanted[place].second);
        return Step{"SELECT n.place, nextval(pg_get_serial_sequence(n.name, 'row_id')) FROM (VALUES " +
                    tables.join(", ") + ") n(place, name, wanted), generate_series(1, n.wanted) ORDER BY 1, 2"};
    }

    QString withRowId(const QString& insert) const override
    {
        const qsizetype values = insert.indexOf(") VALUES (");
        return insert.left(values) + ", row_id) OVERRIDING SYSTEM VALUE VALUES (" + insert.mid(values + 10).chopped(1) +
               ", ?)";
    }

    QString sortKey(const QString& column) const override
    {
        return QString("(CASE WHEN octet_length(%1) = length(%1) THEN %1::text ELSE kesta.sort_key(%1) END)")
            .arg(column);
    }
    QString keyOf(const QString& alias, const Column& column) const override
    {
        return sortKey(alias + '.' + column.name());
    }
    QString rowId() const override { return "row_id"; }
    QString emptyDate() const override { return "DATE '-infinity'"; }
    QString contains(const QString& column) const override { return column + " LIKE ?"; }
    QString containsParameter(const QString& part) const override { return '%' + part + '%'; }
    QString holds(const QString& column) const override { return "strpos(" + column + ", ?) > 0"; }

private:
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

    /// Statements sent together, and the one wait for their answers.
    static void countAnswer(qint64 statements)
    {
        countStatements(statements);
        countRoundTrip();
    }

    /// The name of the statement, prepared once and kept for the next repetitions, as the program keeps its own. In
    /// the pipeline under way, a statement not yet kept is prepared ahead of its first use, in the same round trip, as
    /// the program prepares its own; its answer is taken by takePrepared.
    QByteArray kept(const QString& statement)
    {
        if (const auto found = kept_.find(statement); found != kept_.end())
            return found.value();
        const QByteArray name = "bare" + QByteArray::number(kept_.size() + 1);
        if (!PQsendPrepare(connection_.get(), name.constData(), numbered(statement).toUtf8().constData(), 0, nullptr))
            throw Error(PQerrorMessage(connection_.get()));
        kept_.insert(statement, name);
        countKeptPrepared();
        return name;
    }

    /// The answer to the statement's preparing, sent ahead of its first use.
    void takePrepared(const QString& statement)
    {
        const Result prepared(PQgetResult(connection_.get()), PQclear);
        const bool done = PQresultStatus(prepared.get()) == PGRES_COMMAND_OK;
        const QString failure = QString::fromUtf8(PQresultErrorMessage(prepared.get()));
        PQclear(PQgetResult(connection_.get())); // the null that ends the answer
        if (!done) {
            kept_.remove(statement);
            endPipeline();
            throw Error(statement + ": " + failure);
        }
    }

    /// Passes over what is left of the pipeline's answers up to its end, and leaves it.
    void endPipeline()
    {
        PGconn* connection = connection_.get();
        for (;;) {
            const Result rest(PQgetResult(connection), PQclear);
            if (PQresultStatus(rest.get()) == PGRES_PIPELINE_SYNC)
                break;
            if (!rest && PQstatus(connection) != CONNECTION_OK)
                throw Error(PQerrorMessage(connection));
        }
        PQexitPipelineMode(connection);
    }

    Result check(PGresult* raw)
    {
        Result result(raw, PQclear);
        const auto status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_OUT)
            throw Error(PQerrorMessage(connection_.get()));
        return result;
    }

    static QString numbered(const QString& statement)
    {
        QString text;
        for (int number = 0; const QChar letter : statement)
            text += letter == u'?' ? '$' + QString::number(++number) : QString(letter);
        return text;
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_;
    QHash<QString, QByteArray> kept_;
    /// The values of the statement being sent, which libpq has copied into its buffer once it is sent.
    Utf8Values sent_;
};

} // namespace

QStringList Bare::takeNumbers(const QString& counter, const QString& slips, int count, Around around)
{
    if (around == Around::committing)
        throw Error("The new numbers are checked before the commit");
    const QString read = "SELECT " + counter + " FROM mq.mqseqno LIMIT 1";
    const auto stored = around == Around::beginning ? together({{read}}, around).front() : query(read);
    // The counter holds the first character of the numbers and the last one's five digits.
    const QString last = stored.empty() ? QString() : stored[0].value(0);
    const QString prefix = last.left(1).trimmed();
    const int serial = last.mid(1, 5).toInt();
    QStringList numbers;
    for (int next = 1; next <= count; ++next)
        numbers << prefix + zeroFilled(serial + next, 5);
    const Step set{"UPDATE mq.mqseqno SET " + counter + " = ?", {{last.left(1) + zeroFilled(serial + count, 5)}}};
    const Step check{"SELECT 1 FROM " + slips + " WHERE " + sortKey("tradeno") + " BETWEEN ? AND ? LIMIT 1",
                     {{numbers.front(), numbers.back()}}};
    std::vector<QStringList> taken;
    if (around == Around::beginning) {
        taken = together({set, check}).back();
    } else {
        insert(set.statement, set.rows);
        taken = query(check.statement, check.rows.front());
    }
    if (!taken.empty())
        throw Error("The new numbers are taken");
    return numbers;
}

std::unique_ptr<Bare> Bare::open(const SitePlace& place, bool atomic, Copies copies)
{
    if (place.url.isEmpty())
        return std::make_unique<BareSqlite>(place.folder + "/data", atomic, copies);
    return std::make_unique<BarePostgres>(place.url);
}

} // namespace kesta
