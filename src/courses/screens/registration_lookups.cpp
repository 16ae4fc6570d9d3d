#include "courses/screens/registration_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

Reference registrationReference()
{
    return {classreg.regidno, "seekclassreg", classreg.ctmno};
}

Query registrationsWithNames()
{
    return from(classreg)
        .lookUp({ctm.ctmname}, ctm.ctmno == classreg.ctmno)
        .lookUp({sclass.scname, sclass.startdate}, sclass.sclassno == classreg.sclassno)
        .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
        .orderBy({classreg.regidno});
}

namespace {

void searchMember(Screen& screen)
{
    if (const auto code = screen.choose("ctmsfmt"); code && !code->trimmed().isEmpty()) {
        screen[classreg.ctmno] = code->trimmed();
        screen.focus(classreg.ctmno);
    }
}

// clang-format off
Lookups registrationLookups(const Opening& opening)
{
    const Field number{"報名單號", classreg.regidno};
    const Field date{"報名日期", classreg.datadate};
    const Field member{"學員代號", classreg.ctmno};
    const Field memberName = Field{"學員名稱", ctm.ctmname}.width(16);
    const Field classCode{"班別代號", classreg.sclassno};
    const Field className = Field{"班別名稱", sclass.scname}.width(20);
    const Field started{"開課日期", sclass.startdate};
    const Field course{"課程代號", classreg.schjno};
    const Field courseName = Field{"課程名稱", schjob.schjname}.width(20);
    const auto numberEmpty = [](Screen& screen, Row&) { return screen[classreg.regidno].trimmed().isEmpty(); };
    return {
        .key = classreg.regidno,
        .columns = {number, date, member, memberName, classCode, className, started, course, courseName},
        .rows = registrationsWithNames(),
        .picker = {"課程報名資料查詢視窗", {number, date, member, memberName}},
        .chooser = {"課程報名資料瀏覽視窗"},
        .browse = {
            .caption = "課程報名資料瀏覽",
            .sorts = {number, date, member, memberName, classCode, className, started, course, courseName},
        },
        .search = {
            .caption = "課程報名資料查詢",
            .criteria = {
                Code{"報名單號", classreg.regidno, registrationReference()},
                RangeField{"報名日期 從", classreg.datadate}.between("至").to(opening.site.today()),
                Code{"學員代號", classreg.ctmno, reference::member()}.withName(),
                Code{"班別代號", classreg.sclassno, reference::classOpening()}.withName(),
            },
            .takesSingleHit = true,
            .nothingFound = "S 查無資料",
            .more = Button{".....", searchMember}.name("學員查詢").tip("按右鍵可查詢客戶資料")
                        .enabledIf(numberEmpty),
        },
    };
}

/// Over rows that the opener hands in, with the number, the member and the member's name.
Lookups registrationChooser()
{
    return {
        .key = classreg.regidno,
        .columns = {Field{"報名單號", classreg.regidno}, Field{"學員代號", classreg.ctmno},
                    Field{"學員名稱", ctm.ctmname}.width(16)},
        .rows = registrationsWithNames(),
        .chooser = {"課程報名資料瀏覽視窗"},
    };
}
// clang-format on

} // namespace

void addRegistrationLookups(Registry& registry)
{
    addLookups(registry, {"seekclassreg", "lookclassreg", "lookclassregbrs", "classregsfmt"}, registrationLookups);
    addLookups(registry, {.chooser = "lookclassreg2"}, registrationChooser);
}

} // namespace kesta
