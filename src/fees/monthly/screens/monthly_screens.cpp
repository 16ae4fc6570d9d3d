#include "fees/monthly/screens/monthly_screens.h"

#include "framework/screens/registry.h"

namespace kesta {

void addMonthlyScreens(Registry&) {}

} // namespace kesta
