#include "rentals/screens/rentals_screens.h"

namespace kesta {

void addRentalScreens(Registry&) {}

} // namespace kesta
