/*
 * Converts and compares values by the type they hold at the moment. Each method tests for a type
 * before it takes the value out, because `as` throws on any other type; what is left after the
 * tests is the last alternative. Both comparisons pass texts through withoutTrailingBlanks, so
 * padding makes no difference to them.
 */
#include "platform/core/value.h"

#include "platform/core/text.h"

namespace kesta {
namespace {

// Shortens only the view, so that a comparison copies no text.
QStringView withoutTrailingBlanks(QStringView text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

} // namespace

bool Value::isEmpty() const
{
    if (is<QString>())
        return isBlank(as<QString>());
    if (is<Decimal>())
        return as<Decimal>().isZero();
    return is<Date>() ? as<Date>().isEmpty() : !as<bool>();
}

QString Value::toString() const
{
    if (is<QString>())
        return as<QString>();
    if (is<Decimal>())
        return as<Decimal>().toString();
    if (is<Date>())
        return as<Date>().toIso();
    return as<bool>() ? "T" : "F";
}

Decimal Value::toNumber() const
{
    if (is<Decimal>())
        return as<Decimal>();
    if (is<QString>())
        return Decimal::parseLeading(as<QString>());
    return is<bool>() && as<bool>() ? 1 : 0;
}

Date Value::toDate() const
{
    if (is<Date>())
        return as<Date>();
    return is<QString>() ? Date::fromIso(as<QString>()).value_or(Date()) : Date();
}

bool operator==(const Value& a, const Value& b)
{
    if (a.is<QString>() && b.is<QString>())
        return withoutTrailingBlanks(a.as<QString>()) == withoutTrailingBlanks(b.as<QString>());
    return a.held_ == b.held_;
}

std::weak_ordering operator<=>(const Value& a, const Value& b)
{
    // Values of different types go by their place in the variant: any text comes before any
    // number, then dates, then flags.
    if (a.held_.index() != b.held_.index())
        return a.held_.index() <=> b.held_.index();
    if (a.is<QString>())
        return compareText(withoutTrailingBlanks(a.as<QString>()), withoutTrailingBlanks(b.as<QString>()));
    if (a.is<Decimal>())
        return a.as<Decimal>() <=> b.as<Decimal>();
    return a.is<Date>() ? a.as<Date>() <=> b.as<Date>() : a.as<bool>() <=> b.as<bool>();
}

} // namespace kesta
