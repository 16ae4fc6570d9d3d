#include "admin/screens/admin_screens.h"

namespace kesta {

void addAdminScreens(Registry&) {}

} // namespace kesta
