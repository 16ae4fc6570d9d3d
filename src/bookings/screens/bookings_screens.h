/*
 * Declares the function that registers all booking screens, and the functions for the parts from
 * which it is made up.
 */
#pragma once

namespace kesta {

class Registry;

void addBookingScreens(Registry& registry);

// Its parts.
void addBookingEntryScreens(Registry& registry);
void addBookedAttendanceScreens(Registry& registry);
void addBookingBoard(Registry& registry);
void addAttendanceTicketWindow(Registry& registry);
void addCalendar(Registry& registry);
void addBookingReportScreens(Registry& registry);

} // namespace kesta
