#include "fees/charges/screens/charges_screens.h"

namespace kesta {

void addChargeScreens(Registry&) {}

} // namespace kesta
