/*
 * Collects the screens of the program's modules in one registry, from which the main window's
 * workspace opens them by name.
 */
#include "app/modules.h"

#include "admin/screens/admin_screens.h"
#include "attendance/screens/attendance_screens.h"
#include "courses/screens/courses_screens.h"
#include "fees/cashbook/screens/cashbook_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/invoices/screens/invoices_screens.h"
#include "fees/monthly/screens/monthly_screens.h"
#include "fees/payments/screens/payments_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "rentals/screens/rentals_screens.h"
#include "requisition/screens/requisition_screens.h"

namespace kesta {

Registry allScreens()
{
    // The same registry goes through all the calls, and each module adds to it. A new module needs
    // its call here, or its screens are missing from the registry that the window receives.
    Registry registry;
    addMasterDataScreens(registry);
    addMemberScreens(registry);
    addRequisitionScreens(registry);
    addChargeScreens(registry);
    addPaymentScreens(registry);
    addInvoiceScreens(registry);
    addCashBookScreens(registry);
    addRentalScreens(registry);
    addAdminScreens(registry);
    addMonthlyScreens(registry);
    addCourseScreens(registry);
    addAttendanceScreens(registry);
    return registry;
}

} // namespace kesta
