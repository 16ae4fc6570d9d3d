#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

void addAttendanceScreens(Registry&) {}

} // namespace kesta
