/*
 * Turns a day given as text into the site's stopped clock and working date.
 */
#include "support/working_date.h"

#include "framework/library/site.h"

namespace kesta {

void setWorkingDate(Site& site, const QString& day)
{
    if (day.isEmpty())
        return;
    // A day that does not exist, such as 2026-02-30, also gives an invalid date.
    const QDate date = QDate::fromString(day, Qt::ISODate);
    if (!date.isValid())
        throw Error("Not a date: " + day);
    site.clock().stopAt(QDateTime(date, QTime(10, 0)));
    site.refreshWorkingDate();
}

} // namespace kesta
