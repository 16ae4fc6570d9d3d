/*
 * Gathers the registration module's parts behind one call, which enters all their screens in the
 * given registry.
 */
#include "courses/screens/registration_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

void addRegistrationScreens(Registry& registry)
{
    addRegistrationLookups(registry);
    addRegistrationScreen(registry);
    addInstalmentDialogs(registry);
    addRegistrationLists(registry);
    addCourseReports(registry);
}

} // namespace kesta
