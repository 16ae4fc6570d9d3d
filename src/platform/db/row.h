#pragma once

#include "platform/db/table.h"

#include <QHash>
#include <QList>

namespace kesta {

/// Which columns a row holds, and the table it is written back to. Shared by all rows of one result.
class Shape {
public:
    Shape(const Table* table, Columns columns);

    /// Null for rows that live only in memory.
    const Table* table() const { return table_; }
    const Columns& columns() const { return columns_; }
    /// -1 if it is not here.
    int indexOf(const Column& column) const;
    /// The first column called "name", or the one called "table.name"; -1 if there is none.
    int indexOf(QStringView name) const;
    /// What an empty row holds.
    const QList<Value>& emptyValues() const { return emptyValues_; }
    /// The same shape with those of the columns that it lacks at its end.
    std::shared_ptr<const Shape> with(const Columns& columns) const;
    /// The places that `Row::copyFrom` takes from a row of the other shape, each paired with its place in this one, in
    /// the order that it takes them: for a writer of many rows of one shape, which finds them once.
    std::vector<std::pair<int, int>> placesTakenFrom(const Shape& other) const;

private:
    const Table* table_;
    Columns columns_;
    QHash<const Column*, int> positions_;
    QList<Value> emptyValues_;
};

using RowId = qint64;

/// One row, with the values it was read with, so that writing it back sends only what changed. Cheap to copy.
class Row {
public:
    /// A row without columns.
    Row();
    /// A new, empty row of the table.
    explicit Row(const Table& table);
    /// An empty row that lives only in memory.
    explicit Row(Columns columns);
    explicit Row(std::shared_ptr<const Shape> shape);
    /// A row as read from storage.
    Row(std::shared_ptr<const Shape> shape, QList<Value> values, RowId id);

    /// Asking for a column that the row does not hold throws an Error that names it.
    template <class T>
    const T& operator[](const TypedColumn<T>& column) const
    {
        return value(column).template as<T>();
    }
    template <class T>
    T& operator[](const TypedColumn<T>& column)
    {
        return slot(column).template as<T>();
    }

    const Value& value(const Column& column) const;
    const Value& value(int index) const { return values_[index]; }
    /// The value at a place of the row's shape, to be written: for a writer of many rows of one shape, which finds its
    /// columns' places once. The value keeps its column's type.
    template <class T>
    T& at(int index)
    {
        return values_[index].template as<T>();
    }
    /// Converts between a number and a flag; any other wrong type throws.
    void set(const Column& column, Value value);
    bool has(const Column& column) const { return shape_->indexOf(column) >= 0; }
    const std::shared_ptr<const Shape>& shape() const { return shape_; }
    const Columns& columns() const { return shape_->columns(); }

    /// Takes the value of each of the other row's columns that this row holds too, or holds under the same name and
    /// type.
    void copyFrom(const Row& other);
    /// Takes the other row's values at the places that `Shape::placesTakenFrom` found for its shape.
    void copyFrom(const Row& other, const std::vector<std::pair<int, int>>& places);
    /// Takes the values of the other row's first columns, which must be this row's columns in the same order, into
    /// the values that this row holds already: a row filled again for each of many copies no list of values.
    void refillFrom(const Row& other);
    /// Adds empty columns, unless the row has them.
    void addColumns(const Columns& columns);

    /// What the row holds now, shared with it rather than copied.
    struct Held {
        std::shared_ptr<const Shape> shape;
        QList<Value> values;
    };
    Held held() const { return {shape_, values_}; }
    /// Whether the row holds the same as when `held` was taken. Values that are shared are copied before anything is
    /// written to them, so a row that still shares them holds what it held then, whatever has reached it since; a row
    /// written and then set back may be told apart although it holds the same.
    bool stillHolds(const Held& held) const { return shape_ == held.shape && values_.isSharedWith(held.values); }

    /// The hidden, increasing identity in its table; 0 until the row is stored.
    RowId id() const { return id_; }
    bool isNew() const { return id_ == 0; }
    bool isChanged() const;
    bool isChanged(const Column& column) const;
    bool isChanged(int index) const;
    /// The value as read; the empty value in a new row.
    Value original(const Column& column) const;
    void revert();
    /// The same values as a row that is not stored yet.
    Row asNew() const;
    /// The present values now stand in storage under this id.
    void markStored(RowId id);
    /// The column's value as it stands in storage now, read again: the row holds it, unchanged, so that a write sends
    /// it only if it is changed after this.
    void takeStored(const Column& column, const Value& stored);

private:
    friend class Rows;
    int indexOf(const Column& column) const;
    Value& slot(const Column& column);
    /// Moves to a shape that begins with the columns of the present one.
    void widenTo(const std::shared_ptr<const Shape>& shape);

    std::shared_ptr<const Shape> shape_;
    QList<Value> values_;
    QList<Value> original_;
    RowId id_ = 0;
};

} // namespace kesta
