#pragma once

// Declares the columns of a table's struct, so that each name is written once. They are stored in the order in which
// they are declared.

#include "platform/db/catalogue.h"

#define KESTA_TEXT(name, width) KESTA_TEXTS(width, name)
/// Takes the width and, unless there are none, the decimals.
#define KESTA_NUMBER(name, ...) KESTA_COLUMNS(NumberColumn, (__VA_ARGS__), name)

// These declare one column or several that are alike.
#define KESTA_TEXTS(width, ...) KESTA_COLUMNS(TextColumn, (width), __VA_ARGS__)
#define KESTA_NUMBERS(width, decimals, ...) KESTA_COLUMNS(NumberColumn, (width, decimals), __VA_ARGS__)
#define KESTA_INTEGER(...) KESTA_COLUMNS(IntegerColumn, (), __VA_ARGS__)
#define KESTA_DATE(...) KESTA_COLUMNS(DateColumn, (), __VA_ARGS__)
#define KESTA_MEMO(...) KESTA_COLUMNS(MemoColumn, (), __VA_ARGS__)
#define KESTA_FLAG(...) KESTA_COLUMNS(FlagColumn, (), __VA_ARGS__)

/// Gives `stem(n)` for the columns stem1 to stem<count>.
#define KESTA_BY_NUMBER(stem, count)                                                                                   \
    const auto& stem(int n) const                                                                                      \
    {                                                                                                                  \
        return numbered(stem##1, n, count);                                                                            \
    }

// `Type a{this, "a", size...}, b{this, "b", size...}`. A macro cannot call itself, so each further name waits for one
// more scan, of which there are enough for 64.
#define KESTA_COLUMNS(Type, size, ...) Type KESTA_SCAN64(KESTA_EACH(size, __VA_ARGS__))
#define KESTA_EACH(size, name, ...)                                                                                    \
    name{this, storedName(#name).c_str()                                                                               \
                   KESTA_SIZE size} __VA_OPT__(, KESTA_EACH_LATER KESTA_PARENTHESES(size, __VA_ARGS__))
#define KESTA_EACH_LATER() KESTA_EACH
#define KESTA_PARENTHESES ()
#define KESTA_SIZE(...) __VA_OPT__(, __VA_ARGS__)
#define KESTA_SCAN64(...) KESTA_SCAN16(KESTA_SCAN16(KESTA_SCAN16(KESTA_SCAN16(__VA_ARGS__))))
#define KESTA_SCAN16(...) KESTA_SCAN4(KESTA_SCAN4(KESTA_SCAN4(KESTA_SCAN4(__VA_ARGS__))))
#define KESTA_SCAN4(...) KESTA_SCAN(KESTA_SCAN(KESTA_SCAN(KESTA_SCAN(__VA_ARGS__))))
#define KESTA_SCAN(...) __VA_ARGS__

namespace kesta {

/// The width of a line number with its one decimal. An issue of tickets runs to many thousands of lines.
inline constexpr int lineNumberWidth = 8;

/// A member's trailing underscore is no part of the column's name.
std::string storedName(const char* member);

const Column& numberedColumn(const Column& first, int n, int count);

/// The nth, from 1, of `count` like columns that begin with `first`. Any other n throws an Error.
template <class ColumnOfType>
const ColumnOfType& numbered(const ColumnOfType& first, int n, int count)
{
    return static_cast<const ColumnOfType&>(numberedColumn(first, n, count));
}

} // namespace kesta
