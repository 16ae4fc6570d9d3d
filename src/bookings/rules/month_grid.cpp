/*
 * Places a month's days in the calendar's cells and converts the year for display.
 */
#include "bookings/rules/month_grid.h"

namespace kesta {

int MonthGrid::dayIn(int cell) const
{
    const int day = cell - firstCell + 1;
    return day >= 1 && day <= days ? day : 0;
}

MonthGrid monthGrid(int year, int month)
{
    const Date first(year, month, 1);
    // A Sunday numbered 7 becomes 0, hence cell 1; a Wednesday, 3, gives cell 4.
    return {.firstCell = first.dayOfWeek() % 7 + 1, .days = first.lastOfMonth().day()};
}

int shownYear(int year, DateStyle style)
{
    return style == DateStyle::Roc ? year - 1911 : year;
}

} // namespace kesta
