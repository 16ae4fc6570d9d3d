/*
 * Numbers the unnumbered rows in two passes, highest first, so 3, 0, 5, 0 becomes 3, 6, 5, 7.
 */
#include "courses/rules/course_codes.h"

namespace kesta {

void giveSequenceNumbers(Rows& rows, const NumberColumn& number)
{
    Decimal highest = 0;
    for (const Row& row : rows)
        highest = std::max(highest, row[number]);
    for (Row& row : rows) {
        if (row[number].isZero()) {
            highest += 1;
            row[number] = highest;
        }
    }
}

} // namespace kesta
