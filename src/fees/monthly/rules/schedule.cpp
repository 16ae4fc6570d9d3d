/*
 * Turns a month and day into a due date in the working year, and a start date with a cycle into
 * period text.
 */
#include "fees/monthly/rules/schedule.h"

namespace kesta {

Outcome<Date> dueDateOf(const Site& site, int month, int day)
{
    if (month < 1 || month > 12)
        return Refusal{"S 月份須為 1 到 12"};
    if (day < 1 || day > 31)
        return Refusal{"S 日期須為 1 到 31"};
    const int year = site.today().year();
    const Date due(year, month, day);
    // Days such as 31 April or 30 February pass the range checks above and are caught here.
    if (due.isEmpty())
        return Refusal{QString("S %1年%2月沒有%3日").arg(year).arg(month).arg(day)};
    return due;
}

QString periodText(Date start, int cycle)
{
    // A start of 1 March with cycle 3 reaches 1 June, less a day is 31 May; cycle 0 ends the day
    // before the start.
    const Date end = start.addMonths(cycle).addDays(-1);
    const auto text = [](Date date) {
        return QString("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    };
    return text(start) + '~' + text(end);
}

} // namespace kesta
