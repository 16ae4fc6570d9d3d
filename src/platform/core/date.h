#pragma once

#include <QDate>
#include <QString>

#include <compare>
#include <optional>

namespace kesta {

/// How the site shows and types dates.
enum class DateStyle {
    Roc,          ///< 115.12.26
    YearMonthDay, ///< 2026/12/26
    MonthDayYear, ///< 12/26/2026
    DayMonthYear, ///< 26/12/2026
};

/// A calendar day, or the empty date, which equals itself and sorts first. Arithmetic leaves the empty date empty.
class Date {
public:
    constexpr Date() = default;
    /// The empty date if there is no such day.
    Date(int year, int month, int day);
    explicit Date(QDate date);

    /// "2026-12-26" or "20261226"; blank is the empty date; nothing if it is no date.
    static std::optional<Date> fromIso(QStringView text);
    /// What a user typed, with '/', '.', '-' or no separators; blank is the empty date; nothing if it is no date.
    static std::optional<Date> parse(QStringView text, DateStyle style);

    bool isEmpty() const { return day_ == 0; }
    int year() const;
    int rocYear() const { return isEmpty() ? 0 : year() - 1911; }
    int month() const;
    int day() const;
    /// 1 is Monday, 7 Sunday.
    int dayOfWeek() const;

    Date addDays(int days) const;
    /// The same day of the month, or that month's last.
    Date addMonths(int months) const;
    Date firstOfMonth() const;
    Date lastOfMonth() const;
    /// 0 if either is empty.
    int daysTo(Date other) const;

    QDate toQDate() const;
    /// All three are "" for the empty date.
    QString toIso() const;
    QString toDigits() const; ///< 20261226
    QString toString(DateStyle style) const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    int day_ = 0; // Julian day
};

} // namespace kesta
