#include "fees/payments/screens/payments_screens.h"

namespace kesta {

void addPaymentScreens(Registry& registry)
{
    addPaymentSlipScreen(registry);
    addSmallPaymentScreens(registry);
    addBatchSettlementScreen(registry);
    addPaymentDialogs(registry);
}

} // namespace kesta
