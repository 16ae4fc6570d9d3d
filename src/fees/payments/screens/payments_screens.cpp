/*
 * Puts the payment screens and their dialogs into the registry it is handed, along with the fee
 * report screens.
 */
#include "fees/payments/screens/payments_screens.h"

#include "fees/payments/screens/fee_report_screens.h"

namespace kesta {

void addPaymentScreens(Registry& registry)
{
    addPaymentSlipScreen(registry);
    addSmallPaymentScreens(registry);
    addBatchSettlementScreen(registry);
    addPaymentDialogs(registry);
    addFeeReportScreens(registry);
}

} // namespace kesta
