#pragma once

// What the member edition's two member editors add to the member record.

#include "framework/library/document.h"

#include <QStringList>

namespace kesta {

/// The captions of the statuses 1, 2 ..., as the editors offer them; the second layout also offers "移籍".
QStringList memberStatusNames(bool withTransfer);

/// The caption of a status among those offered, blank for none or another one.
QString memberStatusName(int status, bool withTransfer);

/// The member's lists as the member edition's editors show them: those of `memberDetails()` that it names, and the
/// status history (`ctmiitem_v`).
Details memberEditionDetails(const std::vector<const View*>& views);

/// Adds the member's present status with its dates to the status history, unless a line says just that already. The
/// first editor offers no transfer, so a transferred member's line has no status.
void recordStatus(Document& member);

/// What the second layout requires before a member is stored.
Verdict checkRequiredFields(const Row& member);

/// getstatus: how long ago the member last came. "A" after more than 10 days or never, "B" after 6 to 10, else blank.
QString getstatus(const Reader& db, const QString& member, Date today);
/// The same of the date of the member's latest visit, empty for none.
QString visitRisk(Date latest, Date today);
/// The order of a member's visits that puts the latest first.
const Order& latestVisitFirst();

/// Whole years by the calendar: this year less the year of birth; 0 without a birth date.
int ageOf(Date birth, Date today);

} // namespace kesta
