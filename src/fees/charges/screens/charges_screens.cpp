/*
 * Registers the charge and refund screens, dialogs, lookups and reports by passing one registry to
 * each group's own function.
 */
#include "fees/charges/screens/charges_screens.h"

namespace kesta {

void addChargeScreens(Registry& registry)
{
    addFeeItemScreens(registry);
    addChargeSlipScreens(registry);
    addInstalmentDialog(registry);
    addChargeBatchScreen(registry);
    addRefundScreens(registry);
    addRefundDialogs(registry);
    addSlipLookups(registry);
    addChargeReports(registry);
}

} // namespace kesta
