/*
 * Fills one Registry with the module's screens by passing it to each group's add function.
 */
#include "fees/monthly/screens/monthly_screens.h"

#include "fees/monthly/screens/monthly_fields.h"

namespace kesta {

void addMonthlyScreens(Registry& registry)
{
    addMonthSettingScreens(registry);
    addWorkScreens(registry);
    addRunScreens(registry);
    addBarcodePaymentScreen(registry);
    addRefundReport(registry);
}

} // namespace kesta
