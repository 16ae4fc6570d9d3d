#include "platform/db/postgres/postgres_connection.h"

#include "platform/db/postgres/postgres_dialect.h"
#include "platform/db/postgres/postgres_session.h"

namespace kesta {

namespace {

constexpr int mostUnansweredInserts = 500;
constexpr int mostRowsFetched = 16000;
constexpr int rowsWorthAnalysing = 1000;
constexpr qint64 fewestIdsAhead = 8;
constexpr qint64 mostIdsAhead = 4096;
constexpr qint64 idsWorthAskingAhead = 8;
constexpr auto lockNotAvailable = "55P03";
constexpr auto readBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

Sql lockSql(const char* function, Lock::Claim claim)
{
    return {QString("SELECT %1%2($1::bigint)").arg(function, claim.exclusive ? "" : "_shared"), {claim.slot}};
}

/// The writer lock's try that fails the transaction where another writer holds the lock, by a division by nothing, so
/// that the server runs none of the statements sent after it in the same round trip.
Sql lockOrFailSql(Lock::Claim claim)
{
    return {"SELECT 1 / pg_try_advisory_xact_lock($1::bigint)::int", {claim.slot}};
}

class PostgresConnection final : public Connection {
public:
    PostgresConnection(const Location& location, Containers containers) : Connection(location, std::move(containers))
    {
        startSession();
    }

    ~PostgresConnection() override
    {
        // The server would let the locks go a moment after we have left, which is too late for whoever comes next.
        try {
            if (!session_->isLost() && tookLocks_)
                session_->runOnce({"SELECT pg_advisory_unlock_all()"});
        } catch (const Error&) {
        }
    }

    const Dialect& dialect() const override { return dialect_; }

    void select(const Sql& sql, const Visit& visit) override
    {
        requireOpen();
        if (ServerAnswer ahead = answerSentAhead(sql)) {
            ahead.visitRows(visit);
            return;
        }
        alongBeginning([&] { return reconnecting([&] { return session_->run(sql); }); }).visitRows(visit);
    }

    void selectTogether(const std::vector<Sql>& statements, const std::vector<Visit>& visits) override
    {
        requireOpen();
        const std::vector<ServerAnswer> answers = alongBeginning([&] {
            return reconnecting([&] {
                std::vector<ServerAnswer> got(statements.size());
                for (std::size_t statement = 0; statement < statements.size(); ++statement)
                    session_->send(statements[statement],
                                   [&got, statement](ServerAnswer answer) { got[statement] = std::move(answer); });
                session_->finish();
                return got;
            });
        });
        for (std::size_t statement = 0; statement < answers.size(); ++statement)
            answers[statement].visitRows(visits[statement]);
    }

    // Sent after what is under way, the beginning of a write among it, and answered with the next statement that waits.
    void selectAhead(const Sql& sql, const Table& read) override
    {
        requireOpen();
        if (!inTransaction() || readBeginHeld())
            return;
        auto ahead = std::make_shared<Ahead>(Ahead{sql, &read, ServerAnswer(), false});
        session_->send(sql, [ahead](ServerAnswer answer) {
            ahead->answer = std::move(answer);
            ahead->answered = true;
        });
        sentAhead_.push_back(std::move(ahead));
    }

    // Sent after what is under way, as `selectAhead` sends a read, and answered with the next statement that waits.
    bool writeAhead(const QString& key, const QString& what, const Table& table, const Sql& sql,
                    std::function<Sql()> undo) override
    {
        requireOpen();
        if (!isWriting() || depth() != 1)
            return false;
        forgetReadsAheadOf(table);
        auto ahead = std::make_shared<WriteAhead>(WriteAhead{key, what, &table, std::move(undo)});
        session_->send(
            sql,
            [ahead](const ServerAnswer& answer) {
                ahead->reached = answer.changedRows();
                ahead->answered = true;
            },
            &table);
        writesAhead_.push_back(std::move(ahead));
        return true;
    }

    std::optional<qint64> takeWriteAhead(const QString& key, const QString& what) override
    {
        const auto found = std::ranges::find_if(writesAhead_, [&](const std::shared_ptr<WriteAhead>& ahead) {
            return ahead->isOpen() && ahead->key == key;
        });
        if (found == writesAhead_.end())
            return std::nullopt;
        const std::shared_ptr<WriteAhead> ahead = *found;
        if (!ahead->answered)
            alongBeginning([&] { session_->finish(); });
        ahead->takenAt = depth();
        if (!ahead->answered)
            return std::nullopt;
        if (ahead->what == what)
            return ahead->reached;
        // Another write than the one sent: the one sent is put back first, so that this one meets what was stored.
        if (ahead->reached > 0)
            runWrite(*ahead->table, ahead->undo());
        return std::nullopt;
    }

    // Outside a transaction the statement is sent alone and its rows come one by one as the server sends them, in one
    // round trip; the statement sees the data of one moment by itself. A server restarted since the last statement is
    // met by a new connection and the statement sent again, as long as no row has been handed over.
    void stream(const Sql& sql, const Visit& visit) override
    {
        requireOpen();
        if (inTransaction()) {
            streamByCursor(sql, visit);
            return;
        }
        bool handed = false;
        const auto each = [&](const Fields& fields) {
            handed = true;
            visit(fields);
        };
        try {
            if (!session_->isLost()) {
                session_->streamOnce(sql, each);
                return;
            }
        } catch (const ServerError&) {
            if (handed || !session_->isLost())
                throw;
        }
        startSession();
        session_->streamOnce(sql, visit);
    }

    // Its rows come one by one as the server sends them, inside a transaction too, where no new connection can take
    // the statement up again.
    void streamSendingNothing(const Sql& sql, const Visit& visit) override
    {
        if (!inTransaction()) {
            stream(sql, visit);
            return;
        }
        requireOpen();
        lockNow();
        session_->streamOnce(sql, visit);
    }

    bool streamsAlone() const override { return true; }

    qint64 write(const Table& table, const Sql& sql) override { return runWrite(table, sql).changedRows(); }

    void writeReturning(const Table& table, const Sql& sql, const Visit& visit) override
    {
        runWrite(table, sql).visitRows(visit);
    }

    // As the writes that need not wait, and for the same reason a keyed table's waits.
    void writeReturningAfterwards(const Table& table, const Sql& sql, const Visit& visit) override
    {
        beforeWriting(table);
        if (table.hasUniqueIndex()) {
            runWrite(table, sql).visitRows(visit);
            return;
        }
        session_->sendReadAfterwards(
            sql, [visit](const ServerAnswer& answer) { answer.visitRows(visit); }, &table);
    }

    // As the inserts that need not wait: a refused key would have to leave the transaction usable, which the
    // savepoint around a statement of a keyed table does, and that one waits.
    void writeUnanswered(const Table& table, const Sql& sql) override
    {
        beforeWriting(table);
        if (table.hasUniqueIndex()) {
            runWrite(table, sql);
            return;
        }
        session_->send(sql, {}, &table);
        if (session_->unanswered() >= mostUnansweredInserts)
            session_->finish();
    }

    // As the inserts that need not wait, and for the same reason a keyed table's row waits.
    void writeRow(const Table& table, const Sql& sql, const std::function<void()>& missed) override
    {
        beforeWriting(table);
        if (table.hasUniqueIndex()) {
            if (runWrite(table, sql).changedRows() == 0)
                missed();
            return;
        }
        session_->send(
            sql,
            [this, missed](const ServerAnswer& answer) {
                if (answer.changedRows() != 0)
                    return;
                spoilt_ = true;
                missed();
            },
            &table);
        if (session_->unanswered() >= mostUnansweredInserts)
            session_->finish();
    }

    // A row of a table without a key of its own is given an id that this connection took from the table's sequence
    // ahead, so that its insert need not wait: a guess of the id that the server would give could miss whenever
    // anybody else takes one, or the sequence hands them out in blocks. With none in hand, the insert waits for the id
    // that the server gives it, and takes the table's next ones in the same round trip.
    RowId insert(const Table& table, const Sql& sql) override
    {
        beforeWriting(table);
        const auto returning = [&] { return Sql{sql.text + " RETURNING " + dialect_.rowId(), sql.values}; };
        const auto idOf = [](const ServerAnswer& answer) {
            return answer.single(ColumnType::Integer).toNumber().toInt64();
        };
        // The program's inserts share the text of the table's plan, beside which what is made of it once is kept.
        InsertPlan& plan = insertPlanOf(table);
        const bool planned = plan.text.constData() == sql.text.constData() && plan.text.size() == sql.text.size();
        if (planned && plan.engineName.isEmpty())
            plan.engineName = dialect_.nameOf(table);
        const QString name = planned ? plan.engineName : dialect_.nameOf(table);
        if (table.hasUniqueIndex())
            return noteNewest(name, idOf(runWrite(table, returning())));

        IdsAhead& ahead = idsAhead_[name];
        if (const auto id = idInHand(name, ahead)) {
            const int idNumber = int(sql.values.size()) + 1;
            if (planned && plan.engineText.isEmpty())
                plan.engineText = withId(sql.text, idNumber);
            Sql given{planned ? plan.engineText : withId(sql.text, idNumber), sql.values};
            given.values.emplace_back(*id);
            session_->send(given, {}, &table);
            if (session_->unanswered() >= mostUnansweredInserts)
                session_->finish();
            return noteNewest(name, *id);
        }

        const qint64 more = ahead.unnumbered  ? 0
                            : ahead.used == 0 ? std::min(usualIds_.value(name, 1) - 1, mostIdsAhead)
                                              : std::clamp(ahead.used * 4, fewestIdsAhead, mostIdsAhead);
        RowId id = 0;
        session_->send(
            returning(), [&](const ServerAnswer& answer) { id = idOf(answer); }, &table);
        if (more > 0)
            session_->send(nextIds(name, more), [&](const ServerAnswer& answer) {
                ahead.ids.clear();
                ahead.given = 0;
                ahead.ofKind = false;
                answer.visitRows([&](const Fields& fields) { ahead.ids.push_back(fields.integer(0)); });
                ahead.unnumbered = ahead.ids.empty();
            });
        session_->finish();
        ++ahead.used;
        return noteNewest(name, id);
    }

    // The server gives the row its id, which nobody waits for; a row of a keyed table waits, as above.
    void insertUnanswered(const Table& table, const Sql& sql) override
    {
        beforeWriting(table);
        if (table.hasUniqueIndex()) {
            insert(table, sql);
            return;
        }
        InsertPlan& plan = insertPlanOf(table);
        const bool planned = plan.text.constData() == sql.text.constData() && plan.text.size() == sql.text.size();
        if (planned && plan.engineName.isEmpty())
            plan.engineName = dialect_.nameOf(table);
        // Counted as ids, which those of a table filled from empty are: a run of inserts into one table finds its
        // count once.
        ++newestCountOf(table, planned ? plan.engineName : dialect_.nameOf(table));
        session_->send(sql, {}, &table);
        if (session_->unanswered() >= mostUnansweredInserts)
            session_->finish();
    }

    void insertRowUnanswered(const Table& table, const BoundSql& sql) override
    {
        if (table.hasUniqueIndex()) {
            insertUnanswered(table, sql.listed());
            return;
        }
        beforeWriting(table);
        InsertPlan& plan = insertPlanOf(table);
        const bool planned = plan.text.constData() == sql.text.constData() && plan.text.size() == sql.text.size();
        if (planned && plan.engineName.isEmpty())
            plan.engineName = dialect_.nameOf(table);
        session_->sendRow(sql, {}, &table);
        ++newestCountOf(table, planned ? plan.engineName : dialect_.nameOf(table));
        if (session_->unanswered() >= mostUnansweredInserts)
            session_->finish();
    }

    void changeStructure(const QStringList& statements) override
    {
        lockNow();
        for (const QString& statement : statements)
            session_->sendOnce({statement});
        session_->forgetStatements();
        session_->finish();
    }

    SqlResult runTyped(const Sql& sql) override
    {
        requireOpen();
        lockNow();
        forgetIdsAhead();
        const ServerAnswer answer = reconnecting([&] { return session_->runOnce(dialect_.withPlaceholders(sql)); });
        if (answer.command().startsWith("ALTER") || answer.command().startsWith("DROP"))
            changeStructure({});
        return answer.toResult();
    }

    bool reaches(const QString&) const override { return true; }

    void makeRoomFor(const QString& container) override
    {
        lockNow();
        for (const QString& name : {QString(), container})
            session_->sendOnce({"CREATE SCHEMA IF NOT EXISTS " + quotedName(dialect_.schemaOf(name))});
        for (const PostgresDialect::ServerFunction& function : PostgresDialect::ownFunctions()) {
            if (session_->run(PostgresDialect::findFunction(function)).rowCount() > 0)
                continue;
            if (function.replaces)
                session_->runOnce({QString("DROP FUNCTION IF EXISTS %1").arg(function.replaces)});
            session_->runOnce({function.definition()});
        }
    }

    void replace(const Containers& containers, const std::function<void(Database&)>& fill) override
    {
        Database database(shared_from_this());
        Transaction tx(database);
        for (const Container* container : containers)
            changeStructure({"DROP SCHEMA IF EXISTS " + quotedName(container->name) + " CASCADE"});
        fill(database);
        // The planner needs to know the tables that were filled; an empty one is better left unknown.
        for (const Container* container : containers) {
            for (const Table* table : container->tables) {
                if (newestIds_.value(dialect_.nameOf(*table)) > rowsWorthAnalysing)
                    session_->sendOnce({"ANALYZE " + dialect_.nameOf(*table)});
            }
        }
        tx.commit();
    }

    bool copyFiles(const Containers&, const QString&, const Progress&) override { return false; }

    bool hasCopyText() const override { return true; }

    void copyRows(const Table& table, const Columns& columns, const QStringList& hidden,
                  const std::function<void(const char*, int)>& take, bool endsRead) override
    {
        requireOpen();
        beginNow();
        QStringList names;
        for (const ColumnRef column : columns)
            names << quotedName(column->name());
        for (const QString& name : hidden)
            names << quotedName(name);
        session_->copyOut(QString("COPY (SELECT %1 FROM %2 ORDER BY %3) TO STDOUT")
                              .arg(names.join(','), dialect_.nameOf(table), dialect_.rowId()),
                          take, endsRead ? "ROLLBACK" : "");
    }

    std::shared_ptr<Connection> helperReading() override
    {
        auto helper = std::make_shared<PostgresConnection>(location(), containers());
        helper->openAsHelper();
        return helper;
    }

    void reindex(const Table& table) override
    {
        lockNow();
        session_->runOnce({"REINDEX TABLE " + dialect_.nameOf(table)});
    }

    void compact(const Container& container) override
    {
        requireOpen();
        lockNow();
        for (const Table* table : container.tables)
            reconnecting([&] { return session_->runOnce({"VACUUM (ANALYZE) " + dialect_.nameOf(*table)}); });
    }

private:
    /// Inside a transaction, where the visit may write on the same connection: each fetch asks for as many rows as may
    /// be held at once, so that a long answer comes in few round trips, and one of a report's size in the round trip
    /// that opens it.
    void streamByCursor(const Sql& sql, const Visit& visit)
    {
        lockNow();
        beginNow();
        const QString cursor = QString("stream%1").arg(++cursorsOpened_);
        session_->sendOnce({"DECLARE " + cursor + " NO SCROLL CURSOR FOR " + sql.text, sql.values});
        const Sql fetch{QString("FETCH %1 FROM %2").arg(mostRowsFetched).arg(cursor)};
        for (;;) {
            const ServerAnswer answer = session_->runOnce(fetch);
            answer.visitRows(visit);
            if (answer.rowCount() < mostRowsFetched)
                break;
        }
        // The next statement that waits takes it along, the end of the transaction too.
        session_->sendOnce({"CLOSE " + cursor});
    }

    /// The ids taken from a stored table's sequence for this transaction's rows, and how many of them are given.
    struct IdsAhead {
        std::vector<RowId> ids;
        std::size_t given = 0;
        /// The next ones, once the server has answered for them, and whether they were asked for.
        std::vector<RowId> coming;
        bool asked = false;
        /// How many rows of the table this transaction inserted.
        qint64 used = 0;
        /// Its rows are numbered by another program, which the server tells us one by one.
        bool unnumbered = false;
        /// Taken with the beginning, as many as the last transaction of the kind added: none more is asked for ahead,
        /// as a save mostly adds as many rows as the last of its kind did, and the ids asked for would keep the commit
        /// waiting for their answer. One that adds more waits at its first row past them, for ids enough to go on.
        bool ofKind = false;
    };

    /// The next of the ids taken ahead for the table, if there is one. Once half of those in hand are given, four
    /// times as many as were given so far are asked for without waiting, so that a long run of inserts waits for
    /// them only with the answers to its inserts.
    std::optional<RowId> idInHand(const QString& name, IdsAhead& ahead)
    {
        if (ahead.given == ahead.ids.size() && ahead.asked) {
            if (ahead.coming.empty())
                session_->finish();
            ahead.asked = false;
            ahead.given = 0;
            ahead.ids = std::exchange(ahead.coming, {});
        }
        if (ahead.given == ahead.ids.size())
            return std::nullopt;
        const RowId id = ahead.ids[ahead.given++];
        ++ahead.used;
        if (!ahead.asked && !ahead.ofKind && ahead.given * 2 == ahead.ids.size() &&
            qint64(ahead.ids.size()) >= idsWorthAskingAhead) {
            ahead.asked = true;
            session_->send(nextIds(name, std::min(ahead.used * 4, mostIdsAhead)), [this, name, round = idsRound_](
                                                                                      const ServerAnswer& answer) {
                if (round != idsRound_)
                    return;
                IdsAhead& later = idsAhead_[name];
                answer.visitRows([&](const Fields& fields) { later.coming.push_back(fields.integer(0)); });
            });
        }
        return id;
    }

    Sql nextIds(const QString& table, qint64 count) const
    {
        return {"SELECT nextval(name) FROM (SELECT pg_get_serial_sequence($1, $2) AS name) sequence, "
                "generate_series(1, $3::bigint) WHERE name IS NOT NULL",
                {table, dialect_.rowId(), count}};
    }

    /// What this transaction took of each table is what the next one takes at first, and the next of its kind as it
    /// begins.
    void forgetIdsAhead()
    {
        std::vector<std::pair<QString, qint64>> taken;
        for (const auto& [table, ahead] : idsAhead_) {
            if (ahead.used > 0) {
                usualIds_[table] = ahead.used;
                taken.emplace_back(table, ahead.used);
            }
        }
        // One of the kind that added no row, as a save refused, leaves the kind's ids as the last that did.
        if (!kind_.isEmpty() && !taken.empty())
            idsOfKind_[kind_] = std::move(taken);
        kind_.clear();
        idsAhead_.clear();
        ++idsRound_;
    }

    /// In the round trip of the beginning: the ids of the rows that the last transaction of the kind added to tables
    /// without a key of their own, all in one statement, so that none of its inserts waits for its table's.
    void takeIdsOfKind()
    {
        const auto found = idsOfKind_.constFind(kind_);
        if (found == idsOfKind_.cend())
            return;
        std::vector<Value> names, counts;
        for (const auto& [table, count] : *found) {
            if (idsAhead_[table].ids.empty()) {
                names.emplace_back(table);
                counts.emplace_back(std::min(count, mostIdsAhead));
            }
        }
        if (names.empty())
            return;
        // A table dropped since gives none.
        const Sql sql{"SELECT listed.place, nextval(listed.sequence) FROM (SELECT place, wanted, CASE WHEN "
                      "to_regclass(name) IS NOT NULL THEN pg_get_serial_sequence(name, $2) END AS sequence FROM "
                      "unnest($1::text[], $3::bigint[]) WITH ORDINALITY AS given(name, wanted, place)) listed, "
                      "generate_series(1, listed.wanted) WHERE listed.sequence IS NOT NULL",
                      {dialect_.packed(names), dialect_.rowId(), dialect_.packed(counts)}};
        session_->send(sql, [this, names](const ServerAnswer& answer) {
            answer.visitRows([&](const Fields& fields) {
                const auto place = std::size_t(fields.integer(0) - 1);
                if (place < names.size())
                    idsAhead_[names[place].as<QString>()].ids.push_back(fields.integer(1));
            });
            // Given in the order of the rows added, as the server would number them.
            for (const Value& name : names) {
                IdsAhead& ahead = idsAhead_[name.as<QString>()];
                std::ranges::sort(ahead.ids);
                ahead.ofKind = true;
            }
        });
    }

    /// By the stored table's name.
    RowId noteNewest(const QString& table, RowId id)
    {
        const qsizetype known = newestIds_.size();
        RowId& newest = newestIds_[table];
        // A name added may move the counts of the others.
        if (newestIds_.size() != known)
            newestCounted_ = {};
        newest = std::max(newest, id);
        return id;
    }

    /// The table's entry in `newestIds_` under its stored name: the inserts of a batch go into few tables by turns,
    /// whose entries are found once for the run.
    RowId& newestCountOf(const Table& table, const QString& name)
    {
        for (const auto& [counted, count] : newestCounted_) {
            if (counted == &table)
                return *count;
        }
        const qsizetype known = newestIds_.size();
        RowId& count = newestIds_[name];
        // A name added may move the entries of the others.
        if (newestIds_.size() != known)
            newestCounted_ = {};
        newestCounted_[std::exchange(nextCounted_, (nextCounted_ + 1) % newestCounted_.size())] = {&table, &count};
        return count;
    }

    /// The insert that `writeInsert` spells, with its row id as the parameter `number`.
    const QString& withId(const QString& insert, int number)
    {
        QString& given = insertsWithId_[insert];
        if (given.isEmpty()) {
            const qsizetype values = insert.indexOf(") VALUES (");
            if (values < 0 || !insert.endsWith(u')'))
                throw Error("不明的新增敘述 " + insert);
            given = insert.left(values) + ", " + dialect_.rowId() + ") OVERRIDING SYSTEM VALUE VALUES (" +
                    insert.mid(values + 10).chopped(1) + ", " + dialect_.placeholder(number) + "::bigint)";
        }
        return given;
    }

    void startSession()
    {
        QStringList schemas;
        for (const Container* container : containers())
            schemas << quotedName(container->name);
        schemas << quotedName(dialect_.schemaOf({}));
        // Given as the session starts, they cost no statement. Compiling a query takes longer than any of ours runs.
        auto session = std::make_unique<PostgresSession>(
            location().url, QStringList{"search_path=" + schemas.join(','), "jit=off", "DateStyle=ISO",
                                        "default_transaction_isolation=read committed"});

        // The locks went with the old connection. One that somebody else has taken since is lost, but we do not come
        // back while somebody counts on being alone.
        std::vector<Lock::Claim> retaken;
        for (const Lock::Claim claim : heldClaims()) {
            if (std::ranges::count(retaken, claim) == 0 && !tryOn(*session, claim) && claim.slot == presenceSlot)
                throw Error(cause::underMaintenance);
            retaken.push_back(claim);
        }
        unreleased_.clear();
        session_ = std::move(session);
    }

    /// Outside a transaction, or in a read whose beginning is still to go with its first statement, work that finds
    /// the server restarted is done again on a new connection.
    template <class Work>
    std::invoke_result_t<Work> reconnecting(Work work)
    {
        const bool beginning = readBeginHeld();
        if (inTransaction() && !beginning)
            return work();
        try {
            if (!session_->isLost())
                return work();
        } catch (const ServerError&) {
            if (!session_->isLost())
                throw;
        }
        startSession();
        if (beginning)
            session_->sendWithNext(readBegin);
        return work();
    }

    bool readBeginHeld() const { return session_->held() == QStringList{readBegin}; }

    /// For work that cannot be done again: the read's beginning waited for first, on a new connection if need be.
    void beginNow()
    {
        if (readBeginHeld())
            reconnecting([&] { session_->finish(); });
    }

    /// As on SQLite, a refused key fails its statement and leaves the transaction usable.
    ServerAnswer runWrite(const Table& table, const Sql& sql)
    {
        forgetReadsAheadOf(table);
        return alongBeginning([&] { return runWriteNow(table, sql); });
    }

    ServerAnswer runWriteNow(const Table& table, const Sql& sql)
    {
        if (!table.hasUniqueIndex())
            return session_->run(sql);
        ServerAnswer result;
        bool guarded = false;
        try {
            session_->send({"SAVEPOINT keyed"}, [&](ServerAnswer) { guarded = true; });
            session_->send(sql, [&](ServerAnswer answer) { result = std::move(answer); });
            session_->run({"RELEASE keyed"});
        } catch (const Error&) {
            if (guarded && !session_->isLost())
                undo({"ROLLBACK TO keyed", "RELEASE keyed"});
            throw;
        }
        return result;
    }

    void connect() override {}
    void disconnect() override {}

    void beginOutermost(Access access, const QString& kind) override
    {
        startOutermost(access, kind);
        if (access == Access::Read) {
            // With the first statement, which meets a restarted server as the beginning would.
            session_->sendWithNext(readBegin);
        } else if (!kind.isEmpty() && !session_->isLost() && session_->unanswered() == 0 &&
                   session_->held().isEmpty()) {
            // A save of a kind goes straight on to its statements: the lock's try goes with the first that waits, and
            // fails the transaction where another writer holds the lock, so that nothing of that statement runs; the
            // lock is then waited for as below and the statement sent again (`alongBeginning`). A transaction of no
            // kind holds the lock from its beginning, as some hold it to keep other writers out.
            session_->send({"BEGIN"});
            lockTaken_ = false;
            session_->send(lockOrFailSql({engineSlot, true}), [this](const ServerAnswer&) { lockTaken_ = true; });
            takeIdsOfKind();
            beginHeld_ = true;
        } else {
            waitForWriting();
        }
    }

    void startOutermost(Access access, const QString& kind)
    {
        forgetIdsAhead();
        sentAhead_.clear();
        writesAhead_.clear();
        beginHeld_ = false;
        if (access == Access::Write)
            kind_ = kind;
        newestIds_.clear();
        newestCounted_ = {};
        spoilt_ = false;
    }

    // The reads go after the lock's try, in its round trip, and run once the server has tried it: where it was taken
    // they were read under it. Where it was not, their answers are dropped, and they are read again once it is ours.
    bool beginOutermostWith(const QString& kind, const std::vector<Sql>& statements,
                            const std::vector<Visit>& visits) override
    {
        startOutermost(Access::Write, kind);
        std::vector<ServerAnswer> answers;
        waitFor(
            [&](bool pause) { return reconnecting([&] { return tryBeginWriting(pause, &statements, &answers); }); });
        if (answers.empty())
            return false;
        for (std::size_t statement = 0; statement < answers.size(); ++statement)
            answers[statement].visitRows(visits[statement]);
        return true;
    }

    void waitForWriting()
    {
        waitFor([&](bool pause) { return reconnecting([&] { return tryBeginWriting(pause); }); });
    }

    /// Work whose statements may go in the round trip of a write transaction's beginning that has not been answered
    /// yet. Where the lock's try finds the lock held elsewhere, or the server gone, the server has run nothing after
    /// the beginning: the transaction is begun again once the lock is ours, and the work done again.
    template <class Work>
    std::invoke_result_t<Work> alongBeginning(Work work)
    {
        if (!beginHeld_)
            return work();
        beginHeld_ = false;
        try {
            return work();
        } catch (const Error&) {
            if (lockTaken_ && !session_->isLost())
                throw;
        }
        sentAhead_.clear();
        idsAhead_.clear();
        for (const std::shared_ptr<WriteAhead>& ahead : writesAhead_)
            ahead->dropped = ahead->dropped || !ahead->answered;
        if (session_->isLost())
            startSession();
        else
            session_->runOnce({"ROLLBACK"});
        waitForWriting();
        return work();
    }

    /// The beginning's answer, where it is still to come, so that what follows is sent under the lock.
    void lockNow()
    {
        if (beginHeld_)
            alongBeginning([&] { session_->finish(); });
    }

    /// A read sent ahead of a table written since answers for what is no longer there.
    void forgetReadsAheadOf(const Table& table)
    {
        std::erase_if(sentAhead_, [&](const std::shared_ptr<Ahead>& ahead) { return ahead->read == &table; });
    }

    void beforeWriting(const Table& table)
    {
        lockNow();
        forgetReadsAheadOf(table);
    }

    static bool sameValues(const std::vector<Value>& a, const std::vector<Value>& b)
    {
        return std::ranges::equal(a, b, [](const Value& x, const Value& y) {
            return x.is<QString>() == y.is<QString>() &&
                   (x.is<QString>() ? x.as<QString>() == y.as<QString>() : x == y);
        });
    }

    /// The answer of the same statement sent ahead, waited for where it is still to come; none where there is none.
    ServerAnswer answerSentAhead(const Sql& sql)
    {
        const auto found = std::ranges::find_if(sentAhead_, [&](const std::shared_ptr<Ahead>& ahead) {
            return ahead->sql.text == sql.text && sameValues(ahead->sql.values, sql.values);
        });
        if (found == sentAhead_.end())
            return ServerAnswer();
        const std::shared_ptr<Ahead> ahead = *found;
        sentAhead_.erase(found);
        if (!ahead->answered)
            alongBeginning([&] { session_->finish(); });
        return ahead->answered ? std::move(ahead->answer) : ServerAnswer();
    }

    /// The writer lock is taken at once where it is free, in the round trip of the beginning; where another writer
    /// holds it, and `pause` allows, it is waited for a short while, so that it is ours as soon as that writer ends.
    /// The reads, if any, go in that round trip, and `answers` takes theirs where the lock was taken by its try.
    bool tryBeginWriting(bool pause, const std::vector<Sql>* reads = nullptr,
                         std::vector<ServerAnswer>* answers = nullptr)
    {
        try {
            bool taken = false;
            session_->send({"BEGIN"});
            session_->send(lockSql("pg_try_advisory_xact_lock", {engineSlot, true}),
                           [&](const ServerAnswer& answer) { taken = answer.single(ColumnType::Flag).as<bool>(); });
            takeIdsOfKind();
            std::vector<ServerAnswer> got(reads ? reads->size() : 0);
            for (std::size_t read = 0; read < got.size(); ++read)
                session_->send((*reads)[read], [&got, read](ServerAnswer answer) { got[read] = std::move(answer); });
            session_->finish();
            if (taken && answers)
                *answers = std::move(got);
            if (!taken && pause) {
                session_->send({"SET LOCAL lock_timeout = '100ms'"});
                session_->send(lockSql("pg_advisory_xact_lock", {engineSlot, true}));
                session_->run({"SET LOCAL lock_timeout = 0"});
                taken = true;
            }
            if (!taken)
                session_->runOnce({"ROLLBACK"});
            return taken;
        } catch (const ServerError& error) {
            if (!session_->isLost())
                session_->runOnce({"ROLLBACK"});
            if (error.state() != lockNotAvailable)
                throw;
            return false;
        }
    }

    void control(const QString& statement) override
    {
        lockNow();
        if (statement == "COMMIT")
            putBackWritesAheadUntaken();
        else
            for (const std::shared_ptr<WriteAhead>& ahead : writesAhead_)
                ahead->takenAt = ahead->takenAt == depth() ? depth() - 1 : ahead->takenAt;
        // What is still under way must have succeeded before the commit is asked for. Where nothing of it is read, the
        // commit goes in its round trip: the server runs nothing after a failure up to the round trip's end, so a
        // failed write leaves the transaction open, to be rolled back, and its failure is the one reported.
        if (session_->unanswered() > 0 && !session_->nothingRead())
            session_->finish();
        if (spoilt_ || session_->isAborted())
            throw Error(cause::transactionLost);
        session_->run({statement});
    }

    // The savepoint goes with what is still under way, which must have succeeded before it, in one round trip; with
    // nothing under way, with the statements after it, before any of which can fail.
    void nest(const QString& statement) override
    {
        lockNow();
        if (spoilt_ || session_->isAborted())
            throw Error(cause::transactionLost);
        const bool underWay = session_->unanswered() > 0;
        session_->send({statement});
        if (underWay)
            session_->finish();
    }

    void undo(const QStringList& statements) override
    {
        sentAhead_.clear();
        beginHeld_ = false;
        // A write taken inside a transaction that is undone is nobody's again, and the commit puts it back.
        if (depth() == 0)
            writesAhead_.clear();
        else if (statements.front() == "ROLLBACK TO nested")
            for (const std::shared_ptr<WriteAhead>& ahead : writesAhead_)
                ahead->takenAt = ahead->takenAt > depth() ? 0 : ahead->takenAt;
        // A read that ended with its last statement, or that never sent one, has nothing left to roll back.
        if (statements == QStringList{"ROLLBACK"} && unreleased_.empty() && session_->leftTransaction())
            return;
        // What is still under way is being undone: it goes in the same round trip, and a failure of it stops nothing.
        session_->endPartPassingFailures();
        for (const QString& statement : statements)
            session_->sendOnce({statement});
        for (const Lock::Claim claim : std::exchange(unreleased_, {}))
            session_->sendOnce(lockSql("pg_advisory_unlock", claim));
        session_->finish();
    }

    /// In the round trip of the commit: the writes sent ahead that nothing took are put back where they reached any
    /// row, so that what the commit keeps is what it would be had they never been sent. Their answers come first.
    void putBackWritesAheadUntaken()
    {
        const auto untaken = [](const std::shared_ptr<WriteAhead>& ahead) { return ahead->isOpen(); };
        if (std::ranges::any_of(writesAhead_, [&](const auto& ahead) { return untaken(ahead) && !ahead->answered; }))
            session_->finish();
        for (const std::shared_ptr<WriteAhead>& ahead : std::exchange(writesAhead_, {})) {
            if (untaken(ahead) && ahead->answered && ahead->reached > 0)
                session_->send(ahead->undo(), {}, ahead->table);
        }
    }

    static bool tryOn(PostgresSession& session, Lock::Claim claim)
    {
        return session.run(lockSql("pg_try_advisory_lock", claim)).single(ColumnType::Flag).as<bool>();
    }

    bool acquire(Lock::Claim claim) override
    {
        lockNow();
        tookLocks_ = true;
        return reconnecting([&] { return tryOn(*session_, claim); });
    }

    void release(Lock::Claim claim) override
    {
        lockNow();
        try {
            session_->run(lockSql("pg_advisory_unlock", claim));
        } catch (const Error&) {
            unreleased_.push_back(claim); // a failed transaction lets nothing through until it is rolled back
        }
    }

    PostgresDialect dialect_;
    std::unique_ptr<PostgresSession> session_;
    /// By the stored table's name, which two declarations of one table share.
    std::map<QString, IdsAhead> idsAhead_;
    /// How many rows each stored table took in the last transaction that inserted into it.
    QHash<QString, qint64> usualIds_;
    /// Tells the ids asked for in an earlier transaction from this one's.
    quint64 idsRound_ = 0;
    /// The kind of the write transaction under way, and by kind the ids that the last one of it took of each table.
    QString kind_;
    QHash<QString, std::vector<std::pair<QString, qint64>>> idsOfKind_;
    /// The newest id of each stored table that this transaction has inserted into.
    QHash<QString, RowId> newestIds_;
    /// The entries of `newestIds_` of the tables inserted into last without an answer.
    std::array<std::pair<const Table*, RowId*>, 4> newestCounted_{};
    std::size_t nextCounted_ = 0;
    /// An insert's text with the row id given, by its text without.
    QHash<QString, QString> insertsWithId_;
    /// Whether a row that was to be written had gone.
    bool spoilt_ = false;
    /// Whether the beginning of the write transaction under way waits to go with its first statement that waits, and
    /// whether its lock's try was answered as taken.
    bool beginHeld_ = false;
    bool lockTaken_ = false;
    /// Reads sent ahead in this transaction, each answered with the next statement that waited after it.
    struct Ahead {
        Sql sql;
        const Table* read;
        ServerAnswer answer;
        bool answered;
    };
    std::vector<std::shared_ptr<Ahead>> sentAhead_;
    /// Writes sent ahead in this transaction, which the transaction may come to want.
    struct WriteAhead {
        QString key, what;
        const Table* table;
        std::function<Sql()> undo;
        bool answered = false;
        qint64 reached = 0;
        /// Never run, since the beginning that it went with was sent again.
        bool dropped = false;
        /// How deep the transaction that took it is, one inside the other; 0 while it is nobody's.
        int takenAt = 0;

        bool isOpen() const { return takenAt == 0 && !dropped; }
    };
    std::vector<std::shared_ptr<WriteAhead>> writesAhead_;
    std::vector<Lock::Claim> unreleased_;
    int cursorsOpened_ = 0;
    /// Whether any lock of a session was asked for, which the end gives back.
    bool tookLocks_ = false;
};

} // namespace

std::shared_ptr<Connection> postgresConnection(const Location& location, Connection::Containers containers)
{
    return std::make_shared<PostgresConnection>(location, std::move(containers));
}

} // namespace kesta
