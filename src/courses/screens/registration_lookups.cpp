/*
 * Describes how registrations are looked up and enters that one description under four names, for
 * the picker, the chooser, the browse list and the search. The fields are declared once and
 * shared, so that columns, sort orders and picker agree. The query joins the names of member,
 * class and course, so a column shown from those tables needs its lookUp there.
 */
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

void findMember(Screen& screen)
{
    // Quitting the member search or coming back with an empty answer leaves the code already typed
    // untouched.
    if (const auto member = screen.choose("ctmsfmt"); member && !member->isEmpty()) {
        screen[classreg.ctmno] = *member;
        // Puts the cursor on the code just filled, so the clerk goes on from there.
        screen.focus(classreg.ctmno);
    }
}

// clang-format off
Lookups registrationLookups(const Opening& opening)
{
    // A field added here must also join the list below to be shown and sorted by.
    const Field number{"報名單號", classreg.regidno};
    const Field date{"報名日期", classreg.datadate};
    const Field member{"學員代號", classreg.ctmno};
    const Field memberName{"學員名稱", ctm.ctmname};
    const Field sclassno{"班別代號", classreg.sclassno};
    const Field className{"班別名稱", sclass.scname};
    const Field starts{"開課日期", sclass.startdate};
    const Field course{"課程代號", classreg.schjno};
    const Field courseName{"課程名稱", schjob.schjname};
    const Fields all{number, date, member, memberName, sclassno, className, starts, course, courseName};
    // Once a registration number is typed the member search button is disabled, as the number
    // alone names the record.
    const auto noNumber = [](Screen& screen) { return screen[classreg.regidno].isEmpty(); };
    return {
        .key = classreg.regidno,
        .columns = all,
        .rows = from(classreg)
                    .lookUp({ctm.ctmname}, ctm.ctmno == classreg.ctmno)
                    .lookUp({sclass.scname, sclass.startdate}, sclass.sclassno == classreg.sclassno)
                    .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                    .orderBy({classreg.regidno}),
        .picker = {"課程報名資料查詢視窗", {number, date, member, memberName}},
        .chooser = {"課程報名資料瀏覽視窗"},
        .browse = {.caption = "課程報名資料瀏覽", .sorts = all},
        .search = {
            .caption = "課程報名資料查詢",
            .criteria = {
                Code{"報名單號", classreg.regidno, {classreg.regidno, "seekclassreg"}},
                RangeField{"報名日期 從", classreg.datadate}.to(opening.site.today()),
                Code{"學員代號", classreg.ctmno, reference::member()},
                Code{"班別代號", classreg.sclassno, reference::classOpening()},
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .nothingFound = "S 查無資料",
            .more = Button{".....", findMember}.name("findmember").tip("按右鍵可查詢客戶資料").enabledIf(noNumber),
        },
    };
}
// clang-format on

} // namespace

void addRegistrationLookups(Registry& registry)
{
    // The names are used elsewhere as plain strings, such as "classregsfmt" in the registration
    // screen's search, so a change here must be made there too.
    addLookups(registry, {"seekclassreg", "lookclassreg", "lookclassregbrs", "classregsfmt"}, registrationLookups);
}

} // namespace kesta
