#pragma once

#include "bench/site/bench_site.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kesta {

class Column;
class Table;

/// The data of a site reached through the engine's own library alone, for the floors: what the same work costs
/// without our code. Tables are named with their container, as in "kd.ctm"; parameters are `?` marks.
class Bare {
public:
    /// Whether the connection keeps the copies of looked-up columns from its start, as a server's structure does, or,
    /// as the program's connection to files does, from its first write to a table (`keepCopiesOnInsert`).
    enum class Copies { keptFromStart, keptAsWritten };

    /// With `atomic`, a commit that writes to several of SQLite's files is atomic, as the program's are: the
    /// connection is then the main file's, with the others attached, instead of one in memory.
    static std::unique_ptr<Bare> open(const SitePlace& place, bool atomic = false,
                                      Copies copies = Copies::keptFromStart);
    virtual ~Bare() = default;

    /// With `Copies::keptAsWritten`, what the program's connection makes at its first insert into the table so that
    /// the rows that carry a new row's code copy what the row holds: on SQLite the trigger that copies it, one
    /// statement. On a server the site's structure holds it, and nothing is sent.
    virtual void keepCopiesOnInsert(const Table& /*table*/) {}

    /// The insert of that form into the table, also setting the copies of looked-up columns that its rows keep, each
    /// found by the code that the row gives, as the program's insert sets them on files, where the connection keeps
    /// the copies `keptAsWritten`. On a server the site's structure sets them as the row is stored, and the insert
    /// stays as it is.
    virtual QString withCopies(const QString& insert, const Table& /*table*/) const { return insert; }

    virtual void run(const QString& statement) = 0;
    /// Begins a transaction that writes. On a server it takes the writer lock that the program's writers take, in the
    /// round trip of the beginning, so that two workstations never write at once; on files the engine's own lock is it.
    virtual void beginWriting() = 0;
    /// Every field of every row, as text.
    virtual std::vector<QStringList> query(const QString& statement, const QStringList& parameters = {}) = 0;
    /// Prepares the statement once and runs it for each row of parameters.
    virtual void insert(const QString& statement, const std::vector<QStringList>& rows) = 0;

    /// A statement and the rows of parameters that it runs for, once for each.
    struct Step {
        QString statement;
        std::vector<QStringList> rows{{}};
    };
    /// Where a run of steps stands in its transaction: inside it, at its beginning (a transaction that writes begun
    /// first, as by beginWriting) or at its end (committed after the steps). Never both: the writer lock's answer must
    /// be seen before anything is committed.
    enum class Around { inside, beginning, committing };
    /// Runs the steps in order, each prepared once and kept, and gives the rows that each one read, of all its runs. On
    /// a server they go in one pipeline with one wait for their answers, as the program sends what it needs no answer
    /// of in between; a step that fails fails the run, and nothing after it is done.
    virtual std::vector<std::vector<QStringList>> together(const std::vector<Step>& steps,
                                                           Around around = Around::inside) = 0;

    /// Writes every table's rows, or the container files as they are, into the folder, and puts them on the disk.
    virtual void copyAllTo(const QString& folder) = 0;

    /// Where the engine numbers a new row only as it stores it, so that a save that must know its rows' ids takes them
    /// from the tables' sequences ahead (a server): the step that takes as many ids of each table as wanted, each a
    /// row of the table's place among them and the id, in the order that the server would give them. Nothing where a
    /// row's id is known as it is stored (a file).
    virtual std::optional<Step> idsAhead(const std::vector<std::pair<QString, int>>& wanted) const = 0;
    /// An insert of `insert`'s form with a last parameter that gives the row's id, where `idsAhead` takes ids.
    virtual QString withRowId(const QString& insert) const = 0;

    /// The expression by which the indexes order a text column.
    virtual QString sortKey(const QString& column) const = 0;
    /// The expression by which the indexes order that column of the table named so in the statement.
    virtual QString keyOf(const QString& alias, const Column& column) const = 0;
    /// The column that tells rows apart where the indexes' keys are the same, as the lists order them last.
    virtual QString rowId() const = 0;
    /// The empty date as the engine stores it, to compare a date column with.
    virtual QString emptyDate() const = 0;
    /// A condition that the text column contains the part.
    virtual QString contains(const QString& column) const = 0;
    virtual QString containsParameter(const QString& part) const = 0;
    /// A condition that the text column holds the part, bound as it is: by its place in the text, as the program asks
    /// where a part may hold any character, not by a pattern.
    virtual QString holds(const QString& column) const = 0;

    /// A block of new serial numbers of a kind whose counter is that column of `mq.mqseqno` and whose numbers are the
    /// `tradeno` of that table, inside the transaction under way, as a batch run takes them where it has no guess of
    /// where the counter stands: the counter read, since the numbers follow it and another desk may have moved it,
    /// then set past the block, and the block checked free, since a number that a slip already has (one typed past
    /// the counter) is skipped. With `Around::beginning` it begins that transaction itself, as by beginWriting, and
    /// reads the counter in the round trip of the beginning; the counter's setting and the check then go in one round
    /// trip, whose answers are seen before anything else is sent.
    QStringList takeNumbers(const QString& counter, const QString& slips, int count, Around around = Around::inside);
};

} // namespace kesta
