/*
 * Registers the groups of administration screens by passing the caller's registry to seven
 * functions in turn, and keeps nothing itself.
 */
#include "admin/screens/admin_screens.h"

#include "admin/screens/maintenance_screens.h"
#include "admin/screens/site_screens.h"

namespace kesta {

void addAdminScreens(Registry& registry)
{
    addMaintenanceScreens(registry);
    addUserScreens(registry);
    addBulletinScreens(registry);
    addDesktopScreens(registry);
    addEditionLaunchers(registry);
    addSettingsScreens(registry);
    addWizardSettingsScreen(registry);
}

} // namespace kesta
