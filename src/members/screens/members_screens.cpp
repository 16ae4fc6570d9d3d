/*
 * Registers the screens of the members area: a single entry point calls the registration function
 * of each part in turn and hands them all the same registry.
 */
#include "members/screens/members_screens.h"

namespace kesta {

void addMemberScreens(Registry& registry)
{
    addMemberLookups(registry);
    addMemberEditor(registry);
    addMemberEditionEditors(registry);
    addMemberValueScreens(registry);
    addMemberEditionReports(registry);
    addCustomFieldScreens(registry);
    addCameraScreen(registry);
    addGroupLookups(registry);
    addGroupEditor(registry);
    addMemberSelectionScreens(registry);
    addMemberReports(registry);
    addAddressScreens(registry);
    addCodeChangeScreens(registry);
}

} // namespace kesta
