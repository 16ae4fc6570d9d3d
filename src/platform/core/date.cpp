/*
 * Turns typed and stored dates into a day number and back into text. Reading splits the text into
 * digits for year, month and day and passes them through dateOf(), which settles the era or
 * century and lets the Date constructor judge whether the day exists. That constructor keeps days
 * from the year 1 to 9999 and makes anything else the empty date. Parts, arithmetic and texts go
 * back through toQDate(), where the empty date is an invalid QDate.
 */
#include "platform/core/date.h"

#include "platform/core/text.h"

#include <QStringBuilder>
#include <QStringList>

#include <algorithm>

namespace kesta {
namespace {

constexpr int rocEpoch = 1911;
constexpr int lastYear = 9999;
constexpr int fullYearDigits = 4;
/// A typed two-digit western year below this lies after 2000.
constexpr int centuryPivot = 50;

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Expects digits only; dateOf() checks that first and allows at most four, so the number cannot
// overflow.
int numberOf(QStringView digits)
{
    int number = 0;
    for (const QChar digit : digits)
        number = number * 10 + (digit.unicode() - u'0');
    return number;
}

std::optional<Date> dateOf(QStringView year, QStringView month, QStringView day, DateStyle style)
{
    if (!isDigits(year) || !isDigits(month) || !isDigits(day))
        return std::nullopt;
    if (year.size() > fullYearDigits || month.size() > 2 || day.size() > 2)
        return std::nullopt;
    int fullYear = numberOf(year);
    // Four digits are a western year in every style. Shorter ones depend on it: 115 in Roc style
    // is 1911 + 115 = 2026, while elsewhere 26 becomes 2026 and 87 becomes 1987. Roc year 0 and
    // three-digit western years are refused.
    if (year.size() < fullYearDigits) {
        if (style == DateStyle::Roc ? fullYear == 0 : year.size() > 2)
            return std::nullopt;
        fullYear += style == DateStyle::Roc ? rocEpoch : fullYear < centuryPivot ? 2000 : 1900;
    }
    const Date date(fullYear, numberOf(month), numberOf(day));
    // A day that does not exist, such as 30 February, gives nothing, so it is not mistaken for a
    // blank input.
    return date.isEmpty() ? std::nullopt : std::optional(date);
}

// Month and day take two digits each and the year takes the rest: 1151226 in Roc style is year
// 115, month 12, day 26. The minimum of six also keeps the slices within the text.
std::optional<Date> fromUnseparated(QStringView digits, DateStyle style)
{
    constexpr int fewestDigits = 6;
    if (digits.size() < fewestDigits)
        return std::nullopt;
    if (style == DateStyle::MonthDayYear)
        return dateOf(digits.sliced(4), digits.first(2), digits.sliced(2, 2), style);
    if (style == DateStyle::DayMonthYear)
        return dateOf(digits.sliced(4), digits.sliced(2, 2), digits.first(2), style);
    return dateOf(digits.chopped(4), digits.last(4).first(2), digits.last(2), style);
}

} // namespace

Date::Date(int year, int month, int day) : Date(QDate(year, month, day)) {}

Date::Date(QDate date)
{
    static const QDate first(1, 1, 1);
    static const QDate last(lastYear, 12, 31);
    // Julian days in this range are all positive, which leaves 0 free to mean the empty date.
    if (date.isValid() && date >= first && date <= last)
        day_ = int(date.toJulianDay());
}

std::optional<Date> Date::fromIso(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return Date();
    if (text.size() == 8)
        return fromUnseparated(text, DateStyle::YearMonthDay);
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-')
        return dateOf(text.first(4), text.sliced(5, 2), text.last(2), DateStyle::YearMonthDay);
    return std::nullopt;
}

std::optional<Date> Date::parse(QStringView text, DateStyle style)
{
    QString typed = text.toString();
    typed.replace(u'.', u'/').replace(u'-', u'/');
    // A text of nothing but separators and blanks counts as blank.
    if (QString(typed).remove(u'/').trimmed().isEmpty())
        return Date();
    QStringList parts = typed.split(u'/');
    for (QString& part : parts)
        part = part.trimmed();
    if (parts.size() == 1)
        return fromUnseparated(parts[0], style);
    if (parts.size() != 3)
        return std::nullopt;
    // A first part of four digits is taken as the year even in this style, so 2026/12/26 is read
    // as well as 12/26/2026.
    if (style == DateStyle::MonthDayYear && parts[0].size() < fullYearDigits)
        return dateOf(parts[2], parts[0], parts[1], style);
    if (style == DateStyle::DayMonthYear && parts[0].size() < fullYearDigits)
        return dateOf(parts[2], parts[1], parts[0], style);
    return dateOf(parts[0], parts[1], parts[2], style);
}

int Date::year() const
{
    return toQDate().year();
}

int Date::month() const
{
    return toQDate().month();
}

int Date::day() const
{
    return toQDate().day();
}

int Date::dayOfWeek() const
{
    return toQDate().dayOfWeek();
}

Date Date::addDays(int days) const
{
    // A result after the year 9999 comes out empty, through the constructor's range check.
    return Date(toQDate().addDays(days));
}

Date Date::addMonths(int months) const
{
    return Date(toQDate().addMonths(months));
}

Date Date::firstOfMonth() const
{
    return addDays(1 - day());
}

Date Date::lastOfMonth() const
{
    // From 26 December this adds 31 - 26 = 5 days.
    return addDays(toQDate().daysInMonth() - day());
}

int Date::daysTo(Date other) const
{
    // Without this test, the empty date's 0 would count as a real day and give a distance of
    // millions.
    return isEmpty() || other.isEmpty() ? 0 : other.day_ - day_;
}

QDate Date::toQDate() const
{
    return isEmpty() ? QDate() : QDate::fromJulianDay(day_);
}

QString Date::toDigits() const
{
    if (isEmpty())
        return {};
    int year, month, day;
    toQDate().getDate(&year, &month, &day);
    return zeroFilled(year * 10'000 + month * 100 + day, 8);
}

QString Date::toIso() const
{
    if (isEmpty())
        return {};
    int year, month, day;
    toQDate().getDate(&year, &month, &day);
    if (year < 0 || year > 9999)
        return toDigits().insert(6, u'-').insert(4, u'-');
    // Written digit by digit: every date that is stored or bound passes here.
    const auto digit = [](int number) { return QChar(u'0' + number % 10); };
    // The helper keeps the last digit of what it gets, so for 2026 year / 100 is 20 and gives 0.
    const QChar text[] = {digit(year / 1000),
                          digit(year / 100),
                          digit(year / 10),
                          digit(year),
                          u'-',
                          digit(month / 10),
                          digit(month),
                          u'-',
                          digit(day / 10),
                          digit(day)};
    return QString(text, 10);
}

QString Date::toString(DateStyle style) const
{
    if (isEmpty())
        return {};
    int year, month, day;
    toQDate().getDate(&year, &month, &day);
    // A day before the Republic keeps its western year, which parse() reads back.
    const int roc = year - rocEpoch;
    // Roc years stop at 999 because parsing takes four digits as a western year: 2911 would be Roc
    // 1000, so it is written as 2911.
    const bool inRocYears = style == DateStyle::Roc && roc > 0 && roc < 1000;
    const QString y = inRocYears ? zeroFilled(roc, 3) : zeroFilled(year, fullYearDigits);
    const QString m = zeroFilled(month, 2);
    const QString d = zeroFilled(day, 2);
    if (style == DateStyle::MonthDayYear)
        return m % u'/' % d % u'/' % y;
    if (style == DateStyle::DayMonthYear)
        return d % u'/' % m % u'/' % y;
    const QChar between = style == DateStyle::Roc ? u'.' : u'/';
    return y % between % m % between % d;
}

} // namespace kesta
