/*
 * Describes columns and brings values into the form in which their column stores them. `stored`
 * hands back at once a text that storesAsItStands accepts; other values go through
 * storedConverted, which settles the type first and then cuts a text or rounds a number. Numbers
 * pass through roundedToFit there and in storedNumber alike, so both apply the same limits. The
 * constructors of the typed columns only choose type, width and decimals for the base, which
 * enters the column in its table.
 */
#include "platform/db/column.h"

#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/db/table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace kesta {

namespace {

constexpr int integerWidth = 11; // -2147483648

// Compares the number with a power of ten instead of writing it out. Width 8 with 2 decimals
// leaves 5 whole digits, so 99999.99 fits; a negative number gives one up for its sign and ends at
// -9999.99.
bool fitsDigits(Decimal number, int width, int decimals)
{
    static constexpr auto powersOfTen = [] {
        std::array<qint64, std::numeric_limits<qint64>::digits10 + 1> powers{};
        powers[0] = 1;
        for (std::size_t digits = 1; digits < powers.size(); ++digits)
            powers[digits] = powers[digits - 1] * 10;
        return powers;
    }();
    const int wholeDigits = width - (decimals > 0 ? decimals + 1 : 0) - (number < 0 ? 1 : 0);
    // The table of powers ends at 10^18, so a column with room for more whole digits is not
    // checked.
    if (wholeDigits > std::numeric_limits<qint64>::digits10)
        return true;
    // With no whole digits left only a fraction below 1 fits, its leading zero taking no room;
    // with fewer than none, only 0 itself.
    return number.isZero() || (wholeDigits >= 0 && number.abs() < Decimal(powersOfTen[std::size_t(wholeDigits)]));
}

/// Whether a number already rounded to the column's places has room in it.
bool fitsRounded(const Column& column, Decimal number)
{
    // An integer column goes by the 32-bit range, since its width of 11 would also let 99999999999
    // through.
    if (column.type() == ColumnType::Integer)
        return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    return column.width() == 0 || fitsDigits(number, column.width(), column.decimals());
}

/// Rounded to the column's places; throws where it has no room there.
Decimal roundedToFit(const Column& column, Decimal number)
{
    const Decimal rounded = number.rounded(column.decimals());
    // The check needs the rounded number, as rounding can add a digit: 999.999 in width 6 with 2
    // decimals becomes 1000.00, which is too wide.
    if (!fitsRounded(column, rounded))
        throw Error(QString("數值 %1 超過欄位 %2 的寬度").arg(number.toString(), column.fullName()));
    return rounded;
}

} // namespace

Column::Column(Table* table, QString name, ColumnType type, int width, int decimals)
    : name_(std::move(name)), table_(table), type_(type), width_(width), decimals_(decimals)
{
    if (table) {
        // The position is the list's size before the column is added, so it counts from 0 in the
        // order of construction. The table's list must therefore exist before its first column
        // does.
        position_ = int(table->columns_.size());
        table->columns_.emplace_back(*this);
    }
}

QString Column::fullName() const
{
    return table_ ? table_->name() + u'.' + name_ : name_;
}

Value Column::emptyValue() const
{
    if (isText())
        return {};
    if (isNumber())
        return Decimal();
    return type_ == ColumnType::Date ? Value(Date()) : Value(false);
}

Value Column::typed(Value value) const
{
    // Texts and dates are taken only as they are, and nothing is parsed: the text "12" throws for
    // a number column, as does a number for a text column.
    if (isText() ? value.is<QString>() : type_ == ColumnType::Date && value.is<Date>())
        return value;
    if (value.is<Decimal>() || value.is<bool>()) {
        if (isNumber())
            return value.toNumber();
        if (type_ == ColumnType::Flag)
            return !value.isEmpty();
    }
    throw Error(QString("欄位 %1 的資料型態不符:%2").arg(fullName(), value.toString()));
}

bool Column::fits(const Value& value) const
{
    // Judges room alone, not type: a text passes here for a number column, though `stored` throws
    // for it.
    return !isNumber() || !value.is<Decimal>() || fitsRounded(*this, value.as<Decimal>().rounded(decimals_));
}

Value Column::stored(const Value& value) const
{
    bool ascii = false;
    if (isText() && value.is<QString>() &&
        (value.as<QString>().isEmpty() || storesAsItStands(value.as<QString>(), ascii)))
        return value;
    return storedConverted(value);
}

Decimal Column::storedNumber(Decimal number) const
{
    return roundedToFit(*this, number);
}

// False does not mean that the text would change, only that this quick test cannot tell: "中中A" in
// width 5 is refused here, and storedConverted then returns it whole.
bool Column::storesAsItStands(const QString& text, bool& ascii) const
{
    // Most texts are within their width, as those of plain ASCII no longer than it are, end in no blank and hold no
    // null. One look at each unit tells both whether it is plain ASCII and whether it holds a null.
    const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = unit + text.size();
    // Four units at a time: a word has a null unit where one of its four, less one, borrows into its top bit.
    quint64 everyWord = 0;
    for (; end - unit >= 4; unit += 4) {
        quint64 word;
        std::memcpy(&word, unit, sizeof word);
        // `~word` rules out units from 0x8000 up, which keep their top bit after the subtraction
        // without being null.
        if ((word - 0x0001'0001'0001'0001) & ~word & 0x8000'8000'8000'8000) {
            ascii = false;
            return false;
        }
        everyWord |= word;
    }
    // Folds the four units of the word into one; a bit set in any unit of the text ends up in
    // `every`, so that one comparison with 0x80 answers for all of them.
    char16_t every = char16_t(everyWord | everyWord >> 16 | everyWord >> 32 | everyWord >> 48);
    for (; unit < end; ++unit) {
        if (*unit == 0) {
            ascii = false;
            return false;
        }
        every |= *unit;
    }
    ascii = every < 0x80;
    // An empty text has to leave here, before its last character is asked for.
    if (text.isEmpty())
        return true;
    // In width 10, five units of any kind fit, or ten of plain ASCII; what lies between would have
    // to be measured.
    const bool within = width_ == 0 || text.size() * 2 <= width_ || (text.size() <= width_ && ascii);
    return within && text.back() != u' ';
}

Value Column::storedConverted(const Value& value) const
{
    // A number or a date of its own column's type needs no conversion first.
    if (isNumber() && value.is<Decimal>())
        return roundedToFit(*this, value.as<Decimal>());
    if (type_ == ColumnType::Date && value.is<Date>())
        return value;
    Value result = typed(value);
    if (isText()) {
        QString& text = result.as<QString>();
        // Nulls go before the cut, or they would use up width: "AB", a null and "C" in width 3
        // must give "ABC".
        if (text.contains(QChar::Null)) // PostgreSQL cannot store it
            text.remove(QChar::Null);
        // Trimming comes after the cut, which can itself leave a blank at the end: "AB CD" in
        // width 3 is cut to "AB " and stored as "AB". Width 0 means no limit and must not reach
        // cutToWidth, which would leave nothing.
        text = trimRight(width_ > 0 ? cutToWidth(text, width_) : text);
    } else if (isNumber()) {
        result = roundedToFit(*this, result.as<Decimal>());
    }
    return result;
}

TextColumn::TextColumn(Table* table, const char* name, int width) : TypedColumn(table, name, ColumnType::Text, width, 0)
{
}
TextColumn::TextColumn(const char* name, int width) : TextColumn(nullptr, name, width) {}
// For memo columns: the width of 0 keeps their texts from ever being cut.
TextColumn::TextColumn(Table* table, const char* name, ColumnType type) : TypedColumn(table, name, type, 0, 0) {}

MemoColumn::MemoColumn(Table* table, const char* name) : TextColumn(table, name, ColumnType::Memo) {}
MemoColumn::MemoColumn(const char* name) : MemoColumn(nullptr, name) {}

NumberColumn::NumberColumn(Table* table, const char* name, int width, int decimals)
    : TypedColumn(table, name, ColumnType::Number, width, decimals)
{
}
NumberColumn::NumberColumn(const char* name, int width, int decimals) : NumberColumn(nullptr, name, width, decimals) {}
NumberColumn::NumberColumn(Table* table, const char* name, ColumnType type)
    : TypedColumn(table, name, type, integerWidth, 0)
{
}

IntegerColumn::IntegerColumn(Table* table, const char* name) : NumberColumn(table, name, ColumnType::Integer) {}
IntegerColumn::IntegerColumn(const char* name) : IntegerColumn(nullptr, name) {}

DateColumn::DateColumn(Table* table, const char* name) : TypedColumn(table, name, ColumnType::Date, 0, 0) {}
DateColumn::DateColumn(const char* name) : DateColumn(nullptr, name) {}

FlagColumn::FlagColumn(Table* table, const char* name) : TypedColumn(table, name, ColumnType::Flag, 0, 0) {}
FlagColumn::FlagColumn(const char* name) : FlagColumn(nullptr, name) {}

} // namespace kesta
