/*
 * Fills one registry with the course screens by passing it through seven part functions in turn.
 */
#include "courses/screens/courses_screens.h"

namespace kesta {

void addCourseScreens(Registry& registry)
{
    addCourseCodeLists(registry);
    addClassroomScreens(registry);
    addCourseMaster(registry);
    addClassScreens(registry);
    addRegistrationLookups(registry);
    addRollCallScreens(registry);
    addDeskRollCall(registry);
}

} // namespace kesta
