#include "members/screens/members_screens.h"

namespace kesta {

void addMemberScreens(Registry&) {}

} // namespace kesta
