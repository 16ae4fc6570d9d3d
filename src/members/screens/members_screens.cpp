#include "members/screens/members_screens.h"

namespace kesta {

void addMemberScreens(Registry& registry)
{
    addMemberLookups(registry);
    addMemberEditor(registry);
    addCustomFieldScreens(registry);
    addCameraScreen(registry);
}

} // namespace kesta
