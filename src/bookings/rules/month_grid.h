#pragma once

// The month grid of the booking board's calendar: six weeks of seven cells, Sunday first, numbered 1 to 42 row by row.

#include "platform/core/date.h"

namespace kesta {

struct MonthGrid {
    int firstCell; ///< the cell of the first of the month, 1 for a Sunday
    int days;

    /// The day shown in the cell, or 0 for a cell outside the month.
    int dayIn(int cell) const;
    int cellOf(int day) const { return firstCell + day - 1; }
};

MonthGrid monthGrid(int year, int month);

/// The year as the calendar shows it: the ROC year where the site writes dates so.
int shownYear(int year, DateStyle style);

} // namespace kesta
