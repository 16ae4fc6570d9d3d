#pragma once

#include "platform/core/date.h"
#include "platform/core/decimal.h"

#include <QString>

#include <variant>

namespace kesta {

/// What one column of one row holds: a text, a number, a date or a flag. There is no null.
class Value {
public:
    Value() = default;
    Value(QString text) : held_(std::move(text)) {}
    Value(const char* text) : held_(QString::fromUtf8(text)) {}
    Value(Decimal number) : held_(number) {}
    Value(Date date) : held_(date) {}
    template <std::same_as<bool> T>
    Value(T flag) : held_(flag)
    {
    }
    template <WholeNumber T>
    Value(T whole) : held_(Decimal(whole))
    {
    }

    template <class T>
    bool is() const
    {
        return std::holds_alternative<T>(held_);
    }
    /// The value, which must be of that type.
    template <class T>
    const T& as() const
    {
        return std::get<T>(held_);
    }
    template <class T>
    T& as()
    {
        return std::get<T>(held_);
    }

    /// Blank, 0, the empty date or false.
    bool isEmpty() const;

    /// Any value as plain text: numbers shortest, dates ISO, flags "T" and "F".
    QString toString() const;
    /// A text gives its leading number, a flag 1 or 0, a date 0.
    Decimal toNumber() const;
    /// The empty date unless it is a date or an ISO text.
    Date toDate() const;

    /// Texts compare whole, without trailing blanks, in Big5 order.
    friend bool operator==(const Value& a, const Value& b);
    friend std::weak_ordering operator<=>(const Value& a, const Value& b);

private:
    std::variant<QString, Decimal, Date, bool> held_;
};

} // namespace kesta

// What it holds may be moved in memory as its bytes stand, so that a list of values grows and is copied without a
// constructor called for each.
Q_DECLARE_TYPEINFO(kesta::Value, Q_RELOCATABLE_TYPE);
