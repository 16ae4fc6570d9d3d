#pragma once

#include "platform/db/column.h"

#include <memory>

namespace kesta {

class Shape;

struct Index {
    QString name;
    Order keys;
    bool unique = false;
};

/// A copy, on each row, of a column that is looked up in another table: the sort key of `source` in the first row of
/// that table, by row id, whose `sourceKey` is this row's `key`, or the empty text where there is none. The database
/// keeps it whoever writes either table, in a hidden column with an index of its own, so that a list ordered by the
/// looked-up column reads a page off that index.
struct KeptCopy {
    ColumnRef source;
    ColumnRef sourceKey;
    ColumnRef key;

    /// The hidden column: "ctmname__copy".
    QString column() const;
    /// Whether the query's lookup `on` is the one that the copy follows.
    bool follows(const Column& looked, const Column& other) const
    {
        return (sourceKey.is(looked) && key.is(other)) || (sourceKey.is(other) && key.is(looked));
    }
};

/// A table of the catalogue: a struct whose members are its columns, in order, and whose constructor adds its indexes.
class Table {
public:
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    /// "" for a table outside the containers.
    const QString& container() const { return container_; }
    const QString& name() const { return name_; }
    const Columns& columns() const { return columns_; }
    const std::vector<Index>& indexes() const { return indexes_; }
    /// The column of that name in any case, or null.
    const Column* column(QStringView name) const;
    /// Whether the column is a key of one of the indexes.
    bool isIndexed(const Column& column) const;
    bool hasUniqueIndex() const;
    const std::vector<KeptCopy>& keptCopies() const { return keptCopies_; }
    /// The copy of that looked-up column, or null.
    const KeptCopy* keptCopyOf(const Column& source) const;
    /// The shape of a row that holds every column.
    const std::shared_ptr<const Shape>& shape() const;
    /// The version of the program that first had the table, or the column; "" where the oldest one that data still come
    /// from had it already.
    QString addedIn() const;
    QString addedIn(const Column& column) const;

protected:
    Table(QString container, QString name);
    ~Table();

    /// An index serves equality, ranges and Big5 order over its keys, with the row id as the last key.
    void index(const char* name, Order keys);
    void uniqueIndex(const char* name, Order keys);
    /// The other table may not be made yet: its columns are only named here.
    void keepCopy(const Column& source, const Column& sourceKey, const Column& key);
    /// Marks the table, or one of its columns, as first had by that version, such as "06.00.0206".
    void since(const char* version) const;
    void since(const char* version, const Column& column) const;

private:
    friend class Column;

    QString container_;
    QString name_;
    Columns columns_;
    std::vector<Index> indexes_;
    std::vector<KeptCopy> keptCopies_;
    mutable std::shared_ptr<const Shape> shape_;
};

} // namespace kesta
