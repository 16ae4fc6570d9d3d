#pragma once

#include "attendance/rules/visits.h"

namespace kesta {

class Registry;
class Screen;

/// The screens, and what their openers hand them:
/// - `checkinout`, the kiosk, and `bchkinout`, the entry desk: the cell only; the desk is modal when a screen opens it.
/// - `checkin`, `checkout`: the cell and `member`; without a member modeless and empty, with one modal.
/// - `nocrdmsg`: nothing.
/// - `mebmsg`: the cell, and `member` or `startNew` for a new message at once, modal, for that member if one is given.
/// - `msgclose`: `member`. `newmeb`: `key`, the code that was typed; hands back the new member's code.
/// - `class2`: nothing; hands back the account as its key and the shift as `possch.schno` of its row.
void addAttendanceScreens(Registry& registry);

// Its parts.
void addKiosk(Registry& registry);
void addWelcomeScreens(Registry& registry);
void addMessageScreens(Registry& registry);
void addEntryDesk(Registry& registry);
void addEntryReports(Registry& registry);
void addAccessScreens(Registry& registry);
void addEntryMonitor(Registry& registry);
void addShiftScreens(Registry& registry);

/// The class check-in of an entry: where lessons are counted at the entry and the member has one to take, the
/// chooser `looksclassin` (opened with the member) offers the member's classes. It hands back the registration as its
/// key, with columns named `sclassno` (the class) and `sendmk` (1 for a gift lesson) in its row; the lesson is counted
/// with the visit.
std::optional<ClassLesson> chooseClassLesson(Screen& screen, const QString& member);

} // namespace kesta
