#pragma once

// How our values lie in SQLite: numbers as integers or as the nearest double, dates as ISO text ('' when empty), flags
// as 0 and 1.

#include "platform/core/value.h"
#include "platform/db/column.h"
#include "platform/db/engine/dialect.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kesta {

int bindValue(sqlite3_stmt* statement, int number, const Value& value);

/// Binds values one after the other from the statement's first placeholder on, each as `bindValue` binds it.
class StatementBinding final : public Binding {
public:
    explicit StatementBinding(sqlite3_stmt* statement) : statement_(statement) {}

    void text(const QString& text) override;
    void number(Decimal number) override;
    void date(Date date) override;
    void flag(bool flag) override;
    /// How many were bound.
    int count() const { return bound_; }
    /// Whether SQLite refused any.
    bool failed() const { return failed_; }

private:
    void took(int code);

    sqlite3_stmt* statement_;
    int bound_ = 0;
    bool failed_ = false;
};
Value valueOf(sqlite3_value* stored, ColumnType type);

/// Adds these functions to the connection's SQL:
///   sort_key(text)             the stored sort key, or null if the text is its own
///   sum(x), exact_sum(x)       added without error; the second gives text, which keeps every digit
///   exact_round(x, decimals)   the number as we would store it
///   cut_to_width(text, width)  the text as a column of that width would store it
void addFunctions(sqlite3* handle);

} // namespace kesta
