#include "fees/invoices/screens/invoices_screens.h"

namespace kesta {

void addInvoiceScreens(Registry&) {}

} // namespace kesta
