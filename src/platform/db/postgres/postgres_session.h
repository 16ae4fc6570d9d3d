#pragma once

#include "platform/db/engine/connection.h"

#include <array>
#include <deque>

struct pg_conn;
struct pg_result;

namespace kesta {

/// The server refused a statement, or could not be asked.
class ServerError : public Error {
public:
    ServerError(const QString& message, QByteArray state) : Error(message), state_(std::move(state)) {}
    /// The five characters of the SQL standard.
    const QByteArray& state() const { return state_; }

private:
    QByteArray state_;
};

/// The server's answer to one statement.
class ServerAnswer {
public:
    explicit ServerAnswer(pg_result* result = nullptr);

    int rowCount() const;
    void visitRows(const Connection::Visit& visit) const;
    /// The first field of the first row.
    Value single(ColumnType type) const;
    qint64 changedRows() const;
    /// "COMMIT", "UPDATE 3" ...
    QByteArray command() const;
    SqlResult toResult() const;
    pg_result* get() const { return result_.get(); }
    /// Whether there is an answer at all.
    explicit operator bool() const { return result_ != nullptr; }

private:
    std::unique_ptr<pg_result, void (*)(pg_result*)> result_;
};

/// One connection to the server with its kept statements. Statements are sent one after the other without waiting,
/// and `finish` collects their answers in a single round trip.
class PostgresSession {
public:
    /// Called with a statement's answer; it may throw.
    using Receive = std::function<void(ServerAnswer)>;

    /// The settings, as the server's `-c name=value` options, are the session's from its start.
    PostgresSession(const QString& url, const QStringList& settings);

    /// A failure of the statement is reported as one of writing `written`, if that is given.
    void send(const Sql& sql, Receive receive = {}, const Table* written = nullptr);
    /// The same with the values written straight into the message.
    void sendRow(const BoundSql& sql, Receive receive = {}, const Table* written = nullptr);
    /// For a statement whose answer only what follows its transaction's end reads, so that the commit goes with it in
    /// its round trip: `receive` must not throw.
    void sendReadAfterwards(const Sql& sql, Receive receive, const Table* written);
    /// For a statement that is not worth keeping.
    void sendOnce(const Sql& sql, Receive receive = {});
    /// A statement without parameters that goes along with the next one, whatever that is, in its round trip.
    void sendWithNext(const QString& statement) { held_ << statement; }
    const QStringList& held() const { return held_; }
    /// Throws the first failure; the server has then passed over everything that was sent after it.
    void finish();
    /// Makes what was sent so far a part of its own, whose failures `finish` passes over: the server goes on with what
    /// is sent after it, answered in the same round trip. For statements that are being undone.
    void endPartPassingFailures();
    ServerAnswer run(const Sql& sql);
    ServerAnswer runOnce(const Sql& sql);
    /// Sends the statement alone, not kept, and hands each row of its answer to the visit as it comes, one by one,
    /// without holding the answer. What uses the session meanwhile, from inside the visit, first takes the rest of the
    /// answer into memory, whence the visit then has it. Where the visit throws, the rest is passed over, and outside a
    /// transaction the server is told to stop.
    void streamOnce(const Sql& sql, const Connection::Visit& visit);
    /// Runs a `COPY ... TO STDOUT` and hands each line of its text to `take`, which may throw; `then`, unless empty,
    /// is a statement without parameters run after it in the same round trip, once the text is whole.
    void copyOut(const QString& statement, const std::function<void(const char* line, int size)>& take,
                 const QString& then = {});

    int unanswered() const { return int(expected_.size()); }
    /// Whether nothing under way has its answer read, so that only a failure of it can tell anything.
    bool nothingRead() const;
    bool isLost() const;
    /// Whether the open transaction has failed, so that the server accepts only its rollback.
    bool isAborted() const;
    /// Whether the server has no transaction open and nothing is under way: what waits to go with the next statement
    /// is then dropped.
    bool leftTransaction();
    /// Needed once a table may have changed its columns.
    void forgetStatements();

private:
    struct Expected {
        Receive receive;
        const Table* written = nullptr;
        /// The text of the statement that is being prepared, if that is what was asked.
        QString preparing;
        /// No statement: the end of a part whose failures are passed over.
        bool endsPart = false;
        /// Its answer decides nothing before the transaction's end.
        bool readAfterwards = false;
    };

    /// The rest of a stream's answer, once something else has needed the session.
    struct Stream {
        std::deque<ServerAnswer> held;
        bool received = false;
    };

    /// The name under which the statement of that text is kept on the server; empty if it is not.
    QByteArray keptName(const QString& text);
    /// Sends the statement of that text, prepared first unless it is kept, with the values in the server's text.
    void sendKept(const QString& text, int count, const char* const* values, Receive receive, const Table* written);
    void expect(int sent, Expected expected);
    void sendHeld();
    /// Frees the session of a stream under way by taking the rest of its answer.
    void holdStream();
    /// The next of the stream's answers, those held first; none once all are taken.
    ServerAnswer nextOfStream(Stream& stream);
    /// The next that the server sent; none once its statement's are all taken, with the end of its message.
    ServerAnswer receiveOfStream(Stream& stream);
    void take(ServerAnswer answer, const Expected& expected);
    /// Gives the connection up.
    ServerError lostError();

    std::unique_ptr<pg_conn, void (*)(pg_conn*)> handle_;
    std::vector<Expected> expected_;
    /// To go with the next statement.
    QStringList held_;
    QHash<QString, QByteArray> kept_;
    /// Of the statements sent last, the texts with their names: the program's inserts, sent one after another, share
    /// their plan's text, which is then found without being read.
    std::array<std::pair<QString, QByteArray>, 4> recent_;
    std::size_t nextRecent_ = 0;
    int namesGiven_ = 0;
    bool outOfStep_ = false;
    Stream* stream_ = nullptr;
};

} // namespace kesta
