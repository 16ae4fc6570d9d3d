/*
 * Gathers the registration of the attendance screens into one call, and settles which class
 * lesson, if any, goes with a member's entry. The lesson choice passes through settings and
 * database checks before a chooser opens, and gives nothing when a check fails or no registration
 * is picked.
 */
#include "attendance/screens/attendance_screens.h"

#include "courses/rules/registration.h"

#include "framework/screens/screens.h"

namespace kesta {

void addAttendanceScreens(Registry& registry)
{
    addKiosk(registry);
    addWelcomeScreens(registry);
    addMessageScreens(registry);
    addEntryDesk(registry);
    addEntryReports(registry);
    addAccessScreens(registry);
    addEntryMonitor(registry);
    addShiftScreens(registry);
}

std::optional<ClassLesson> chooseClassLesson(Screen& screen, const QString& member)
{
    // Where no lessons are counted there is nothing to choose, and no visit to read for it.
    if (!countsLessonsAtEntry(screen.settings()) ||
        openVisitToday(screen.db(), member, screen.site().clock().today()) ||
        !offersClassCheckIn(screen.db(), screen.settings(), member))
        return {};
    const auto chosen = screen.open("looksclassin", {.member = member});
    // The pointer form of the cast gives null for a result of another type instead of throwing, so
    // that case ends like a cancelled chooser.
    const auto* picked = chosen ? std::any_cast<ClassCheckIn>(&chosen->more) : nullptr;
    if (!picked || picked->regidno.isEmpty())
        return {};
    return ClassLesson{.regidno = picked->regidno, .sclassno = picked->sclassno, .gift = picked->gift};
}

} // namespace kesta
