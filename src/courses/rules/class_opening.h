#pragma once

// The rules of a class opening (sclass) and its fee lines (sclassci), which registrations copy.

#include "framework/library/document.h"
#include "platform/db/database.h"

namespace kesta {

/// Total hours over the hours of one lesson (over 1 when that is 0), to the decimals of days.
Decimal classDays(Decimal hours, Decimal hoursPerLesson, int dayDecimals);

/// After the total of lessons: a class with neither paid nor gift lessons yet takes them all as paid.
void splitLessons(Row& opened);
/// Paid and gift lessons together may not exceed the total.
Verdict checkLessonSplit(const Row& opened);

/// Weekdays count from 1, Monday. An empty time slot takes the day before's.
void takePreviousSection(Row& opened, int day);
/// An empty start or end time takes the day before's; the colon alone counts as empty.
void takePreviousTime(Row& opened, bool start, int day);
/// The day's start and end from its time slot, over what was typed.
void takeSectionTimes(const Reader& db, Row& opened, int day);

/// A fee line whose item changed, or that has no amount, takes the item's default amount.
void takeDefaultFee(const Reader& db, Row& line, bool itemChanged);
/// The class's total fee: the sum of its lines.
void addUpClassFees(Document& opened);

/// Takes over from the stored class `source` what a copy takes, and its fee lines, numbered afresh, where it has
/// any. The number, dates of entry, places, registrations, lessons split and status stay the class's own.
void copyClass(const Reader& db, Document& opened, const QString& source);

/// The students of a class in a course, by member: each registration with the member's name, telephones and
/// address, and in `outstanding` what its charge slips still lack, or nothing where it has none.
Rows classStudents(const Reader& db, const QString& sclassno, const QString& schjno);

/// Free columns of that list.
extern const TextColumn phones;
extern const NumberColumn lessonsLeft, paidSoFar, outstanding;
extern const IntegerColumn hasCharges;

} // namespace kesta
