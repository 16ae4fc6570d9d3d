#pragma once

// Course bookings (boclass): the front desk's board over them, its quick booking and its check-in. A booking counts as
// attended while `intradeno` names an attendance (see attendances.h).

#include "framework/library/site.h"

namespace kesta {

/// What the board lists: each code within its range, both ends included; the creator only where given.
struct BoardCriteria {
    Range courses, teachers, equipment, slots, dates;
    QString creator;
};

/// The board's rows: bookings with the course's name, the slot's times, the member's, teacher's and equipment's names,
/// in stored order.
Query boardQuery(const Condition& which);
/// The bookings of that day, whatever their codes.
Rows bookingsOfDay(const Reader& db, Date day);
/// What `bookingsOfDay` reads, and the board's rows that it makes of what that read.
Query bookingsOfDayQuery(Date day);
Rows boardRows(Rows read);
Rows bookingsWithin(const Reader& db, const BoardCriteria& criteria);

/// Free column of the board's rows: `slotTimes`.
extern const TextColumn boardTimes;

/// The board's sorts, each stable over the rows that it is given.
enum class BoardOrder { Teacher, Slot, Course, Equipment };
void sortBoard(Rows& rows, BoardOrder order);
/// The slot's begin and end times, each without blanks, joined by "~".
QString slotTimes(const Row& booking);

/// Where booking numbers are typed, the quick booking cannot number its own.
Verdict checkQuickBookingNumbering(const Site& site);
/// An input that a booking cannot do without and that is empty, with the refusal that names its box.
struct MissingInput {
    const TextColumn* column;
    Refusal refusal;
};
/// The first of the member and the slot that the inputs leave empty.
std::optional<MissingInput> missingQuickBookingInput(const Row& inputs);
/// Stores a booking from the board's inputs (`ctmno`, `bodate`, `tsecno`, `tsalesno`, `goodno`, `schjno`, `borem`,
/// `psalesno`), numbered from the series, made now. Returns its number; refuses a booking without a member or a slot,
/// taking no number.
Outcome<QString> storeQuickBooking(const Site& site, const Row& inputs);

/// The booking as it is stored now, with its member's name and phones as the attendance shows them, refused where
/// another station has checked it in meanwhile.
Outcome<Row> bookingToCheckIn(const Reader& db, const QString& number);

/// "代預約單": the booking's member, date, slot, creator, kind, course, teacher and equipment go into the attendance.
Verdict takeBooking(const Reader& db, Row& attendance);

} // namespace kesta
