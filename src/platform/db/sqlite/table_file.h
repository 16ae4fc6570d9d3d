#pragma once

// A table written into a file of its own from a server's COPY text, for a backup that is built out of such files. The
// rows are stored exactly as an insert of the same rows through a connection stores them, only without making typed
// values of them on the way.

#include "platform/db/table.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace kesta {

class SqliteSession;

/// The columns of the text's fields, as they are bound: each column, then the hidden sort key of each that has one,
/// then the kept copies that the text carries.
class CopyLayout {
public:
    /// `columns` are columns of `table`, in the order of the fields, and after them come the fields of the hidden
    /// columns named in `copies`, the table's kept copies as the source keeps them, which are stored as they are.
    CopyLayout(const Table& table, Columns columns, QStringList copies = {});

    const Table& table() const { return *table_; }
    const Columns& columns() const { return columns_; }
    /// The fields whose sort key follows the columns, in that order.
    const std::vector<int>& keyed() const { return keyed_; }
    const QStringList& copies() const { return copies_; }
    /// How many values each row binds.
    int fieldCount() const { return int(names_.size()); }
    /// The insert of that many rows in one statement.
    QString insertText(int rows) const;

private:
    const Table* table_;
    Columns columns_;
    std::vector<int> keyed_;
    QStringList copies_;
    QStringList names_;
};

/// Rows of COPY text, converted to what SQLite stores. Empty without a layout: that ends a table.
class CopiedRows {
public:
    CopiedRows() = default;
    explicit CopiedRows(std::shared_ptr<const CopyLayout> layout);

    /// One line of the text, with or without its newline. Throws an Error for a line of the wrong shape or a value that
    /// does not fit its column.
    void add(const char* line, qsizetype size);
    qsizetype count() const { return rows_; }
    bool isEmpty() const { return rows_ == 0; }

private:
    friend class TableFile;

    struct Field {
        enum Kind : quint8 { Null, Integer, Real, Text };
        Kind kind = Null;
        quint32 size = 0;
        union {
            qint64 integer = 0; ///< or where the text begins
            double real;
        };
    };

    void addText(const Column& column, std::string_view text, bool keyed);
    void addNumber(const Column& column, std::string_view text);
    void addDate(std::string_view text);
    void addBytes(std::vector<Field>& into, std::string_view bytes);
    void addBytes(std::vector<Field>& into, const QString& text);

    std::shared_ptr<const CopyLayout> layout_;
    std::string bytes_;
    std::vector<Field> fields_;
    std::vector<Field> keys_;
    std::string unescaped_;
    qsizetype rows_ = 0;
};

/// A new container file in `folder` that holds one table. Nobody reads it before `finish`, and a file that was not
/// finished is thrown away, so it keeps no journal and does not wait for the disk.
class TableFile {
public:
    TableFile(const QString& folder, const QString& container, std::shared_ptr<const CopyLayout> layout);
    TableFile(const TableFile&) = delete;
    ~TableFile();

    void insert(const CopiedRows& rows);
    /// Builds the table's indexes over its rows and closes the file.
    void finish();

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    void run(const QString& statement);
    Statement prepared(int rows) const;
    /// Binds the rows' fields from `field` on to the statement and runs it once.
    void insert(sqlite3_stmt* statement, const CopiedRows& rows, qsizetype fields, qsizetype& field) const;

    std::shared_ptr<const CopyLayout> layout_;
    std::unique_ptr<SqliteSession> session_;
    /// Of one row, and of a batch of rows: each statement that SQLite runs costs a share of its own beside its rows.
    Statement insert_;
    Statement insertMany_;
    int rowsAtOnce_ = 1;
};

} // namespace kesta
