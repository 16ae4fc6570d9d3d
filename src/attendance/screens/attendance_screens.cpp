#include "attendance/screens/attendance_screens.h"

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
    if (openVisitToday(screen.db(), member, screen.site().clock().today()) ||
        !offersClassCheckIn(screen.db(), screen.settings(), member))
        return {};
    const auto chosen = screen.open("looksclassin", {.member = member});
    if (!chosen || chosen->key.isEmpty())
        return {};
    // Read by name: the chooser names the class and the gift mark as its own rows do.
    const Row& row = chosen->row;
    const auto named = [&row](QStringView name) {
        const int index = row.shape() ? row.shape()->indexOf(name) : -1;
        return index < 0 ? Value() : row.value(index);
    };
    return ClassLesson{.regidno = chosen->key,
                       .sclassno = named(u"sclassno").toString().trimmed(),
                       .gift = named(u"sendmk").toString().trimmed() == "1"};
}

} // namespace kesta
