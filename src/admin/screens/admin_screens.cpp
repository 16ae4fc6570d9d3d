#include "admin/screens/admin_screens.h"

#include "admin/screens/maintenance_screens.h"

namespace kesta {

void addAdminScreens(Registry& registry)
{
    addMaintenanceScreens(registry);
}

} // namespace kesta
