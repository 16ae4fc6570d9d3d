/*
 * Argument-dependent lookup finds these overloads, so each stands in its type's namespace:
 * QString's in the global one, the others in kesta. An empty date prints as words, to show up in a
 * message.
 */
#pragma once

// Lets GoogleTest show our values in its failure messages.

#include "platform/core/value.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kesta {

inline void PrintTo(const Decimal& number, std::ostream* out)
{
    *out << number.toString().toStdString();
}

inline void PrintTo(const Date& date, std::ostream* out)
{
    *out << (date.isEmpty() ? "(empty date)" : date.toIso().toStdString());
}

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

} // namespace kesta
