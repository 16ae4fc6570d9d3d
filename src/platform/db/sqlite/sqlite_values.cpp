/*
 * Carries values between the program's own types and SQLite, and gives a connection SQL functions
 * that compute with Decimal and the program's text rules. Binding and function results choose the
 * storage form alike: a whole number goes in as an integer, another as a double, and text as
 * UTF-8. Reading goes by the type of the column, and turns a stored double back into the decimal
 * it was written from. The aggregates keep their running state in memory that SQLite holds for
 * each group or window, and exceptions in the guarded callbacks become SQL errors.
 */
#include "platform/db/sqlite/sqlite_values.h"

#include "platform/core/text.h"
#include "platform/db/engine/dialect.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kesta {

namespace {

// The number must survive the trip through a 64-bit integer unchanged, so 12 passes and 12.5 does
// not.
bool isInteger(Decimal number)
{
    return number == Decimal(number.toInt64());
}

QString textOf(sqlite3_value* stored)
{
    // The text is asked for before its length, because this call may convert the value, and the
    // byte count must be that of the converted text. SQL null and '' both come back as a null
    // QString.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(stored));
    return bytes && *bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(stored)) : QString();
}

Decimal decimalOf(double number)
{
    // Nearly all numbers have at most four decimals, and those are found without a detour through text.
    constexpr int usualDecimals = 4;
    constexpr double scale = 1e4;
    constexpr double mostUnits = 1e15;
    // 0.1 gives 1000 units, and 1000 / 10000 is the same double again, so it becomes the decimal
    // 0.1000. 0.12345 has no such whole count of units, fails the comparison and takes the slower
    // way. Below 1e15 a double still holds each whole number exactly, and an infinity or NaN fails
    // the test as well.
    const double units = std::round(number * scale);
    if (std::abs(units) < mostUnits && units / scale == number)
        return Decimal::fromScaled(qint64(units), usualDecimals);
    return Decimal::fromDouble(number);
}

Decimal numberOf(sqlite3_value* stored)
{
    switch (sqlite3_value_type(stored)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(stored);
    case SQLITE_FLOAT:
        return decimalOf(sqlite3_value_double(stored));
    // Text is read as far as it starts with a number; null arrives here too, as an empty text.
    default:
        return Decimal::parseLeading(textOf(stored));
    }
}

int bindText(sqlite3_stmt* statement, int number, const QString& text)
{
    // A null QString also counts as empty, so it is stored as '' and never as SQL null. The
    // literal outlives the statement, so SQLite need not copy it.
    if (text.isEmpty())
        return sqlite3_bind_text(statement, number, "", 0, SQLITE_STATIC);
    // Codes, numbers and dates are short and plain ASCII: narrowed on the stack, since SQLite copies them anyway.
    constexpr qsizetype shortText = 64;
    // The buffer ends with this statement, hence SQLITE_TRANSIENT, which makes SQLite copy the
    // bytes before the call returns. Longer text, or text that cannot be narrowed, goes on to the
    // UTF-8 conversion.
    if (std::array<char, shortText> narrowed; text.size() <= shortText && narrowAscii(text, narrowed.data()))
        return sqlite3_bind_text64(statement, number, narrowed.data(), quint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text64(statement, number, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void answer(sqlite3_context* context, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text64(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void answer(sqlite3_context* context, Decimal number)
{
    if (isInteger(number))
        sqlite3_result_int64(context, number.toInt64());
    else
        sqlite3_result_double(context, number.toDouble());
}

/// No exception may pass through SQLite.
template <void (*function)(sqlite3_context*, sqlite3_value**)>
void guarded(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // The message becomes the error of the running SQL statement; -1 lets SQLite find its end by
    // the closing zero.
    try {
        function(context, arguments);
    } catch (const std::exception& failure) {
        sqlite3_result_error(context, failure.what(), -1);
    }
}

void sortKeyFunction(sqlite3_context* context, sqlite3_value** arguments)
{
    // A code of plain ASCII, as nearly all are, has no key of its own: its bytes tell so without a text being made of
    // them, at each row that a statement compares by its key.
    const auto* bytes = sqlite3_value_text(arguments[0]);
    // Returning without a result leaves SQL null, which stands for a text that is its own key. A
    // null argument ends the same way.
    if (!bytes ||
        std::all_of(bytes, bytes + sqlite3_value_bytes(arguments[0]), [](unsigned char byte) { return byte < 0x80; }))
        return;
    answer(context, storedSortKey(textOf(arguments[0])));
}

void cutFunction(sqlite3_context* context, sqlite3_value** arguments)
{
    // Cutting comes first, since it can leave blanks at the new end that the trim must still
    // remove.
    answer(context, trimRight(cutToWidth(textOf(arguments[0]), sqlite3_value_int(arguments[1]))));
}

void roundFunction(sqlite3_context* context, sqlite3_value** arguments)
{
    answer(context, numberOf(arguments[0]).rounded(sqlite3_value_int(arguments[1])));
}

/// SQLite keeps it for us, zeroed at first.
struct Total {
    Decimal sum;
    qint64 count;
};

// With sign 1 this adds a row; with -1 it takes one out again as a window frame moves on. Over 5,
// 7, 9 with a frame of two rows, the sum goes 5, 12, 21 and then 16 as the 5 leaves. Sum and count
// must change together, and nulls are left out both ways.
template <int sign>
void addToTotal(sqlite3_context* context, sqlite3_value** arguments)
{
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(context, sizeof(Total)));
    if (!total)
        throw std::bad_alloc();
    if (sqlite3_value_type(arguments[0]) != SQLITE_NULL) {
        const Decimal number = numberOf(arguments[0]);
        total->sum += sign > 0 ? number : -number;
        total->count += sign;
    }
}

enum class Answer { Sum, SumAsText, Total, Average };

/// `sum` is null without values and `total` 0.0, as SQLite's own; `avg` is the exact mean, rounded at the last place.
template <Answer kind>
void answerTotal(sqlite3_context* context)
{
    // Size 0 asks for the existing state without creating it, so the pointer is null if no row was
    // ever added. A count of 0 covers groups of nulls only, and frames that have been emptied
    // again.
    const auto* total = static_cast<const Total*>(sqlite3_aggregate_context(context, 0));
    if (!total || total->count == 0) {
        if (kind == Answer::Total)
            sqlite3_result_double(context, 0.0);
        return;
    }
    // `total` must give a double even for a whole sum, which `answer` would turn into an integer;
    // a sum with a fraction becomes a double there anyway.
    if (kind == Answer::SumAsText)
        answer(context, total->sum.toString());
    else if (kind == Answer::Average)
        answer(context, total->sum / Decimal(total->count));
    else if (kind == Answer::Total && isInteger(total->sum))
        sqlite3_result_double(context, double(total->sum.toInt64()));
    else
        answer(context, total->sum);
}

constexpr int functionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;

template <Answer kind>
void addSum(sqlite3* handle, const char* name)
{
    // One function serves for both the final result and the current value of a window, so it must
    // leave the state as it is. Registered for one argument, a name such as sum takes the place of
    // SQLite's own on this connection.
    sqlite3_create_window_function(handle, name, 1, functionFlags, nullptr, guarded<addToTotal<1>>, answerTotal<kind>,
                                   answerTotal<kind>, guarded<addToTotal<-1>>, nullptr);
}

} // namespace

int bindValue(sqlite3_stmt* statement, int number, const Value& value)
{
    // Text and dates are bound as text; any other value goes through its number.
    if (value.is<QString>() || value.is<Date>())
        return bindText(statement, number, value.toString());
    const Decimal decimal = value.toNumber();
    return isInteger(decimal) ? sqlite3_bind_int64(statement, number, decimal.toInt64())
                              : sqlite3_bind_double(statement, number, decimal.toDouble());
}

void StatementBinding::took(int code)
{
    // A refused value counts as well, so the next one still goes to its own placeholder. One
    // refusal keeps `failed_` set, whatever succeeds later.
    ++bound_;
    failed_ = failed_ || code != SQLITE_OK;
}

void StatementBinding::text(const QString& text)
{
    took(bindText(statement_, bound_ + 1, text));
}

void StatementBinding::number(Decimal number)
{
    took(isInteger(number) ? sqlite3_bind_int64(statement_, bound_ + 1, number.toInt64())
                           : sqlite3_bind_double(statement_, bound_ + 1, number.toDouble()));
}

void StatementBinding::date(Date date)
{
    took(bindText(statement_, bound_ + 1, date.toIso()));
}

void StatementBinding::flag(bool flag)
{
    took(sqlite3_bind_int64(statement_, bound_ + 1, flag ? 1 : 0));
}

Value valueOf(sqlite3_value* stored, ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return textOf(stored);
    case ColumnType::Number:
    case ColumnType::Integer:
        return numberOf(stored);
    case ColumnType::Date: {
        const QString text = textOf(stored);
        // A stored text that is no ISO date reads as the empty date, just as '' does.
        return text.isEmpty() ? Date() : Date::fromIso(text).value_or(Date());
    }
    case ColumnType::Flag:
        return sqlite3_value_int(stored) != 0;
    }
    return {};
}

void addFunctions(sqlite3* handle)
{
    sqlite3_create_function(handle, "sort_key", 1, functionFlags, nullptr, guarded<sortKeyFunction>, nullptr, nullptr);
    sqlite3_create_function(handle, "cut_to_width", 2, functionFlags, nullptr, guarded<cutFunction>, nullptr, nullptr);
    sqlite3_create_function(handle, "exact_round", 2, functionFlags, nullptr, guarded<roundFunction>, nullptr, nullptr);
    // SQLite's own add in binary floating point, which is off in the last places of money.
    addSum<Answer::Sum>(handle, "sum");
    // As text the sum skips the double, which holds only some 15 to 17 significant digits.
    addSum<Answer::SumAsText>(handle, "exact_sum");
    addSum<Answer::Total>(handle, "total");
    addSum<Answer::Average>(handle, "avg");
}

} // namespace kesta
