#include "courses/screens/courses_screens.h"
#include "courses/screens/registration_screens.h"

namespace kesta {

void addCourseScreens(Registry& registry)
{
    addCourseCodeLists(registry);
    addClassroomScreens(registry);
    addCourseMaster(registry);
    addClassScreens(registry);
    addRollCallScreens(registry);
    addDeskRollCall(registry);
    addRegistrationScreens(registry);
}

} // namespace kesta
