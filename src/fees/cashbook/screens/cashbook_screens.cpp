/*
 * Registers the cash book's voucher screens, then its report dialogs.
 */
#include "fees/cashbook/screens/cashbook_screens.h"

namespace kesta {

void addCashBookScreens(Registry& registry)
{
    addVoucherScreens(registry);
    addCashReports(registry);
}

} // namespace kesta
