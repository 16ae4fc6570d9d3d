#pragma once

#include "attendance/rules/visits.h"

namespace kesta {

class Registry;
class Screen;

void addAttendanceScreens(Registry& registry);

// Its parts.
void addKiosk(Registry& registry);
void addWelcomeScreens(Registry& registry);
void addMessageScreens(Registry& registry);
void addEntryDesk(Registry& registry);
void addEntryReports(Registry& registry);

/// The class check-in of an entry: where lessons are counted at the entry and the member has one to take, the
/// chooser `looksclassin` offers the member's classes. It hands back the registration as its key, with the class
/// (`sclassno`) and the gift mark (`sendmk`) in its row; the lesson is counted with the visit.
std::optional<ClassLesson> chooseClassLesson(Screen& screen, const QString& member);

} // namespace kesta
