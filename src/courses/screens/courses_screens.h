/*
 * Declares the single entry point for the course screens and the part functions it calls, each
 * filling the same registry.
 */
#pragma once

namespace kesta {

class Registry;

void addCourseScreens(Registry& registry);

// Its parts.
void addCourseCodeLists(Registry& registry);
void addClassroomScreens(Registry& registry);
void addCourseMaster(Registry& registry);
void addClassScreens(Registry& registry);
void addRegistrationLookups(Registry& registry);
void addRollCallScreens(Registry& registry);
void addDeskRollCall(Registry& registry);

} // namespace kesta
