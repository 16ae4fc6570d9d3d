#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

void addBookingBoard(Registry&) {}

} // namespace kesta
