/*
 * Registers the booking screens by passing the one registry to each part's own function in turn.
 */
#include "bookings/screens/bookings_screens.h"

namespace kesta {

void addBookingScreens(Registry& registry)
{
    addBookingEntryScreens(registry);
    addBookedAttendanceScreens(registry);
    addBookingBoard(registry);
    addAttendanceTicketWindow(registry);
    addCalendar(registry);
    addBookingReportScreens(registry);
}

} // namespace kesta
