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
    /// The shape of a row that holds every column.
    const std::shared_ptr<const Shape>& shape() const;

protected:
    Table(QString container, QString name);
    ~Table();

    /// An index serves equality, ranges and Big5 order over its keys, with the row id as the last key.
    void index(const char* name, Order keys);
    void uniqueIndex(const char* name, Order keys);

private:
    friend class Column;

    QString container_;
    QString name_;
    Columns columns_;
    std::vector<Index> indexes_;
    mutable std::shared_ptr<const Shape> shape_;
};

} // namespace kesta
