#pragma once

// How our values lie in SQLite: numbers as integers or as the nearest double, dates as ISO text ('' when empty), flags
// as 0 and 1.

#include "platform/core/value.h"
#include "platform/db/column.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kesta {

int bindValue(sqlite3_stmt* statement, int number, const Value& value);
Value valueOf(sqlite3_value* stored, ColumnType type);

/// Adds these functions to the connection's SQL:
///   sort_key(text)             the stored sort key, or null if the text is its own
///   sum(x), exact_sum(x)       added without error; the second gives text, which keeps every digit
///   exact_round(x, decimals)   the number as we would store it
///   cut_to_width(text, width)  the text as a column of that width would store it
void addFunctions(sqlite3* handle);

} // namespace kesta
