#pragma once

#include "platform/core/value.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace kesta {

class Table;

enum class ColumnType { Text, Memo, Number, Integer, Date, Flag };

/// A column of a table, or a free one that rows carry only in memory. Columns are known by identity, never copied.
class Column {
public:
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    const QString& name() const { return name_; }
    /// Null for a free column.
    const Table* table() const { return table_; }
    /// "table.name", or the bare name of a free column.
    QString fullName() const;
    /// The place among its table's columns.
    int position() const { return position_; }
    ColumnType type() const { return type_; }
    /// Big5 bytes of a text; characters of a number, sign and point included; 0 for no limit.
    int width() const { return width_; }
    int decimals() const { return decimals_; }

    bool isText() const { return type_ == ColumnType::Text || type_ == ColumnType::Memo; }
    bool isNumber() const { return type_ == ColumnType::Number || type_ == ColumnType::Integer; }
    Value emptyValue() const;
    /// The value in this column's type: a number and a flag convert, any other wrong type throws an Error.
    Value typed(Value value) const;
    /// Whether a number, once rounded, has room here. Any other value fits.
    bool fits(const Value& value) const;
    /// The value as it is stored: text cut and without trailing blanks, numbers rounded.
    /// Throws an Error naming the column when a number is too wide or the type is wrong.
    Value stored(const Value& value) const;
    /// `stored` for a number: rounded to the column's places, throwing where it has no room there.
    Decimal storedNumber(Decimal number) const;
    /// Whether `stored` gives a text of this column as it stands, as it does a text within its width that ends in no
    /// blank and holds no null; `ascii` is then whether it is plain ASCII.
    bool storesAsItStands(const QString& text, bool& ascii) const;

    /// Adds itself to `table` unless that is null.
    Column(Table* table, QString name, ColumnType type, int width, int decimals);

private:
    /// `stored` for a value that is not a text stored as it stands.
    Value storedConverted(const Value& value) const;

    QString name_;
    const Table* table_;
    int position_ = -1;
    ColumnType type_;
    int width_;
    int decimals_;
};

/// A column whose values are known to be of type T, so that `row[column]` is a T.
template <class T>
class TypedColumn : public Column {
protected:
    using Column::Column;
};

// Each has two constructors: for a table, and free (`const NumberColumn balance{"balance"};`).

class TextColumn : public TypedColumn<QString> {
public:
    TextColumn(Table* table, const char* name, int width);
    explicit TextColumn(const char* name, int width = 0);

protected:
    TextColumn(Table* table, const char* name, ColumnType type);
};

class MemoColumn : public TextColumn {
public:
    MemoColumn(Table* table, const char* name);
    explicit MemoColumn(const char* name);
};

class NumberColumn : public TypedColumn<Decimal> {
public:
    NumberColumn(Table* table, const char* name, int width, int decimals = 0);
    explicit NumberColumn(const char* name, int width = 14, int decimals = 0);

protected:
    NumberColumn(Table* table, const char* name, ColumnType type);
};

class IntegerColumn : public NumberColumn {
public:
    IntegerColumn(Table* table, const char* name);
    explicit IntegerColumn(const char* name);
};

class DateColumn : public TypedColumn<Date> {
public:
    DateColumn(Table* table, const char* name);
    explicit DateColumn(const char* name);
};

class FlagColumn : public TypedColumn<bool> {
public:
    FlagColumn(Table* table, const char* name);
    explicit FlagColumn(const char* name);
};

/// Names a column, or none, where a list or a declaration has to hold one.
class ColumnRef {
public:
    ColumnRef() = default;
    ColumnRef(const Column& column) : column_(&column) {}

    explicit operator bool() const { return column_; }
    const Column& operator*() const { return *column_; }
    const Column* operator->() const { return column_; }
    const Column* get() const { return column_; }
    bool is(const Column& column) const { return column_ == &column; }

private:
    const Column* column_ = nullptr;
};

using Columns = std::vector<ColumnRef>;

inline bool holds(const Columns& columns, const Column& column)
{
    return std::ranges::find(columns, &column, &ColumnRef::get) != columns.end();
}

/// One key of an order. A bare column ascends; see `descending`.
struct SortKey {
    SortKey(const Column& column) : column(column) {}
    SortKey(ColumnRef column, bool descending = false) : column(column), descending(descending) {}

    ColumnRef column;
    bool descending = false;
};

using Order = std::vector<SortKey>;

inline SortKey descending(const Column& column)
{
    return {ColumnRef(column), true};
}

} // namespace kesta
