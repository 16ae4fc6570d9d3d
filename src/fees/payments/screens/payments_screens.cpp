#include "fees/payments/screens/payments_screens.h"

namespace kesta {

void addPaymentScreens(Registry&) {}

} // namespace kesta
