/*
 * Checks how Date reads typed text, writes it in each style and counts days and months, with the
 * empty date kept as a value of its own. Whatever a style writes must parse back to the same day
 * in that style.
 */
#include "support/main/printers.h"

#include <gtest/gtest.h>

namespace kesta {
namespace {

using enum DateStyle;

TEST(Date, ReadsWhatUsersType)
{
    const Date day(2026, 2, 6);
    // A Roc year is the Gregorian year less 1911, so 115 is 2026 and 59 is 1970, yet 2026-02-06 is
    // read as Gregorian even under Roc. A blank mask gives the empty date; nullopt marks refused
    // text, such as 115/02/29, since 2026 is no leap year.
    const std::tuple<QString, DateStyle, std::optional<Date>> cases[] = {
        {"115/02/06", Roc, day},
        {"115.2.6", Roc, day},
        {"1150206", Roc, day},
        {"2026-02-06", Roc, day},
        {" 59/ 1/ 2", Roc, Date(1970, 1, 2)},
        {"590102", Roc, Date(1970, 1, 2)},
        {"20260206", YearMonthDay, day},
        {"26/2/6", YearMonthDay, day},
        {"02062026", MonthDayYear, day},
        {"2/6/2026", MonthDayYear, day},
        {"   /  /  ", Roc, Date()},
        {"115/02/29", Roc, std::nullopt},
        {"000/01/01", Roc, std::nullopt},
        {"115/02", Roc, std::nullopt},
        {"115/0a/01", Roc, std::nullopt},
        {"115/02/06", YearMonthDay, std::nullopt},
    };
    for (const auto& [text, style, expected] : cases)
        EXPECT_EQ(Date::parse(text, style), expected) << text.toStdString();
}

TEST(Date, ReadsBackWhatItWrites)
{
    EXPECT_EQ(Date(1970, 1, 2).toString(Roc), "059.01.02");
    EXPECT_EQ(Date(1970, 1, 2).toString(DayMonthYear), "02/01/1970");
    EXPECT_EQ(Date(2026, 2, 6).toIso(), "2026-02-06");
    // 1912 is year 1 under Roc, so 1905 tries a year before the count begins.
    for (const Date day : {Date(), Date(1905, 3, 4), Date(1912, 1, 1), Date(2024, 2, 29), Date(9999, 12, 31)}) {
        for (const DateStyle style : {Roc, YearMonthDay, MonthDayYear, DayMonthYear})
            EXPECT_EQ(Date::parse(day.toString(style), style), day);
        EXPECT_EQ(Date::fromIso(day.toIso()), day);
        EXPECT_EQ(Date::fromIso(day.toDigits()), day);
    }
}

TEST(Date, CountsMonthsAndLeavesTheEmptyDateEmpty)
{
    // February has no 31st, so the day is cut back to the month's last.
    EXPECT_EQ(Date(2024, 1, 31).addMonths(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2024, 2, 9).firstOfMonth().daysTo(Date(2024, 2, 9).lastOfMonth()), 28);
    for (const Date day : {Date().addDays(5), Date().addMonths(1), Date().firstOfMonth(), Date().lastOfMonth()})
        EXPECT_TRUE(day.isEmpty());
    EXPECT_EQ(Date().daysTo(Date(2024, 1, 1)), 0);
    EXPECT_LT(Date(), Date(1, 1, 1));
}

} // namespace
} // namespace kesta
