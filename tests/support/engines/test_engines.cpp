/*
 * Gives a test a throwaway place for its data on SQLite or PostgreSQL without building the tables
 * anew each time. For SQLite, files built once for a list of containers are copied into the test's
 * folder. For PostgreSQL, a whole database is taken from a pool, or made if none is idle, then
 * emptied and put back when the place is destroyed, or dropped if its structure has changed. Both
 * stores go by the list of container pointers, so another order is another entry.
 */
#include "support/engines/test_engines.h"

#include "platform/core/paths.h"
#include "platform/db/maintenance.h"

#include <QDir>
#include <QUuid>

#include <libpq-fe.h>

namespace kesta {

using Containers = std::vector<const Container*>;

namespace {

QString serverUrl()
{
    const QString url = qEnvironmentVariable("KESTA_TEST_POSTGRES");
    if (url.isEmpty())
        throw Error("KESTA_TEST_POSTGRES must hold the URL of a PostgreSQL server; ./test starts one");
    return url;
}

/// A connection that is no workstation, so that it keeps nobody from being alone.
class Caretaker {
public:
    explicit Caretaker(const QString& url) : handle_(PQconnectdb(url.toUtf8().constData()), PQfinish)
    {
        // PQconnectdb hands back a handle even if it could not connect, so a failed connection
        // shows here, as this statement's error.
        run("SET client_min_messages = error");
    }

    /// The first field of the last statement's answer.
    QString run(const QString& sql)
    {
        const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(handle_.get(), sql.toUtf8().constData()),
                                                                    PQclear);
        if (const auto status = PQresultStatus(result.get()); status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw Error(QString::fromUtf8(PQerrorMessage(handle_.get())));
        return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0)) : QString();
    }

private:
    std::unique_ptr<PGconn, void (*)(PGconn*)> handle_;
};

void build(const Location& location, const Containers& containers)
{
    if (containers.empty())
        return;
    // Closed again on return, before the files are copied or the structure is summed.
    Database database(location, containers);
    rebuildContainers(database, {});
}

void copyBuiltFiles(const QString& folder, const Containers& containers)
{
    static std::map<Containers, QTemporaryDir> built;
    // Makes a temporary folder only for a list not seen before.
    const auto [model, isNew] = built.try_emplace(containers);
    if (isNew)
        build({.folder = model->second.path()}, containers);
    makeFolder(folder);
    for (const Container* container : containers)
        QFile::copy(containerFile(model->second.path(), *container), containerFile(folder, *container));
}

} // namespace

/// Making a database with all tables takes a second and emptying one a few milliseconds, so it serves test after test
/// until one of them changes its structure.
class TestServerDatabase {
public:
    explicit TestServerDatabase(Containers containers)
        : containers_(std::move(containers)), server_(serverUrl()),
          name_("kesta_test_" + QUuid::createUuid().toString(QUuid::Id128))
    {
        // PostgreSQL lets a new database differ in encoding from its template only with template0.
        // The name has 11 + 32 = 43 characters, under the limit of 63.
        Caretaker(server_).run("CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
        build({.url = url()}, containers_);
        caretaker_.emplace(url());
        structure_ = structure();
    }

    ~TestServerDatabase()
    {
        // A database cannot be dropped over a connection to itself; FORCE ends the sessions that
        // others still have in it.
        caretaker_.reset();
        try {
            Caretaker(server_).run("DROP DATABASE " + name_ + " WITH (FORCE)");
        } catch (const Error& error) {
            qWarning("%s", error.what());
        }
    }

    static std::unique_ptr<TestServerDatabase> take(const Containers& containers)
    {
        // Taking the entry out of the pool keeps it to one test; two places open at once with the
        // same containers get two databases.
        auto node = idle().extract(containers);
        return node ? std::move(node.mapped()) : std::make_unique<TestServerDatabase>(containers);
    }

    static void giveBack(std::unique_ptr<TestServerDatabase> database)
    {
        // One that fails this is dropped as the pointer goes out of scope.
        if (database->tryToEmpty())
            idle().emplace(database->containers_, std::move(database));
    }

    QString url() const { return server_ + (server_.contains(u'?') ? "&" : "?") + "dbname=" + name_; }

private:
    static std::multimap<Containers, std::unique_ptr<TestServerDatabase>>& idle()
    {
        static std::multimap<Containers, std::unique_ptr<TestServerDatabase>> databases;
        return databases;
    }

    /// Changes with every change to a catalogue row.
    QString structure()
    {
        QStringList sums;
        // xmin is the transaction that wrote a row. Two rows from transaction 700 sum to 1400;
        // altering one in transaction 750 makes that 1450.
        for (const char* catalogue : {"namespace", "class", "attribute", "trigger", "constraint", "rewrite"})
            sums << QString("(SELECT sum(xmin::text::bigint) FROM pg_%1)").arg(catalogue);
        return caretaker_->run("SELECT concat_ws(' ', " + sums.join(", ") + ")");
    }

    // Sessions with advisory locks are ended first, with up to five seconds' wait for each.
    // Dropped tables take their catalogue rows along, so that those a test added to the schema no
    // longer count in the sums. A sequence set back to 1 and not yet called has no last value, so
    // the next round passes over its table.
    bool tryToEmpty()
    {
        try {
            // Only a table whose sequence has moved can hold rows.
            caretaker_->run(R"(DO $$ DECLARE t record; BEGIN
                PERFORM pg_terminate_backend(pid, 5000) FROM pg_locks WHERE locktype = 'advisory'
                    AND database = (SELECT oid FROM pg_database WHERE datname = current_database());
                FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'kesta' LOOP
                    EXECUTE format('DROP TABLE kesta.%I', t.tablename);
                END LOOP;
                FOR t IN SELECT seqrelid, refobjid::regclass AS name FROM pg_sequence
                    JOIN pg_depend ON classid = 'pg_class'::regclass AND objid = seqrelid AND deptype = 'i'
                    WHERE pg_sequence_last_value(seqrelid) IS NOT NULL LOOP
                    EXECUTE format('DELETE FROM %s', t.name);
                    PERFORM setval(t.seqrelid, 1, false);
                END LOOP;
            END $$)");
            return structure() == structure_;
        } catch (const Error&) {
            return false; // the test broke it, as it may
        }
    }

    Containers containers_;
    QString server_;
    QString name_;
    std::optional<Caretaker> caretaker_;
    QString structure_;
};

// The words become part of the test names, which may hold only letters, digits and underscores.
void PrintTo(Engine engine, std::ostream* out)
{
    *out << (engine == Engine::Sqlite ? "sqlite" : "postgres");
}

// folder() reads folder_, which must therefore be declared before location_.
TestLocation::TestLocation(Engine engine, const Containers& containers) : location_{.folder = folder() + "/data"}
{
    QDir(folder_.path()).mkdir("club");
    if (engine == Engine::Sqlite) {
        copyBuiltFiles(location_.folder, containers);
    } else {
        database_ = TestServerDatabase::take(containers);
        location_.url = database_->url();
    }
}

TestLocation::~TestLocation()
{
    if (database_)
        TestServerDatabase::giveBack(std::move(database_));
}

} // namespace kesta
