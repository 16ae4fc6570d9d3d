#include "attendance/screens/attendance_screens.h"

#include "framework/screens/screens.h"

namespace kesta {

void addAttendanceScreens(Registry& registry)
{
    addKiosk(registry);
    addWelcomeScreens(registry);
    addMessageScreens(registry);
    addEntryDesk(registry);
}

std::optional<ClassLesson> chooseClassLesson(Screen& screen, const QString& member)
{
    if (openVisitToday(screen.db(), member, screen.site().clock().today()) ||
        !offersClassCheckIn(screen.db(), screen.settings(), member))
        return {};
    const auto chosen = screen.open("looksclassin", {.member = member});
    if (!chosen || chosen->key.isEmpty())
        return {};
    const TextColumn sclassno{"sclassno", 15};
    const IntegerColumn sendmk{"sendmk"};
    const Row& row = chosen->row;
    return ClassLesson{.regidno = chosen->key,
                       .sclassno = row.has(sclassno) ? row[sclassno] : QString(),
                       .gift = row.has(sendmk) && row[sendmk] == 1};
}

} // namespace kesta
