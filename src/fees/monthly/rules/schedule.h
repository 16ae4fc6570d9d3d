#pragma once

// When a monthly setting falls due, and the dates that the monthly runs give what they make.

#include "framework/library/site.h"

namespace kesta {

/// Holds of the settings (of `payset` or `workset`) that fall due on day D of month M: both their flags are 1.
template <class Settings>
Condition fallsDue(const Settings& settings, int month, int day)
{
    return settings.mset(month) == 1 && settings.dset(day) == 1;
}

/// Day D of month M in the working date's year; refused when there is no such day.
Outcome<Date> dueDateOf(const Site& site, int month, int day);

/// "2026年1月31日~2026年2月27日": from the start to the day before the cycle's months later.
QString periodText(Date start, int cycle);

} // namespace kesta
