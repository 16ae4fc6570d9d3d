#include "fees/cashbook/screens/cashbook_screens.h"

namespace kesta {

void addCashBookScreens(Registry&) {}

} // namespace kesta
