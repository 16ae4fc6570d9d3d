#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

Verdict checkRoomCode(Screen& screen)
{
    if (screen[classroom.classno].isEmpty())
        return Refusal{"S 教室代號無法為空白,故不可存檔"};
    return {};
}

// clang-format off
RecordScreen classrooms()
{
    return {
        .caption = "教室建立管理系統",
        .master = classroom.classno,
        .search = {"classroomsfmt"},
        .browse = {"lookclassroombrs", Finder::First},
        .form = Horizontal{
            Form{
                Key{"教室代號", classroom.classno, "seekclassroom"}, Field{"建檔日期", classroom.datadate}.initialFrom(workingDate), br,
                Field{"教室名稱", classroom.classname}.phrase(), br,
                Field{"教室地點", classroom.classplace}.phrase(), br,
                Code{"管理人員", classroom.salesno, reference::staff()}.withName(), br,
                Field{"教室類別", classroom.cskindno}, Field{"容納人數", classroom.people}, br,
                Field{"設備說明", classroom.devrem}.phrase("備註片語").lines(3), br,
                Field{"使用說明", classroom.userem}.phrase("備註片語").lines(3), br,
                Field{"備　　註", classroom.remark}.phrase("備註片語").lines(3),
            },
            Vertical{
                Picture{classroom.csphoto, {240, 180}, false},
                Picture{classroom.csphoto2, {240, 180}, false},
            },
        },
        .check = checkRoomCode,
        .window = {.adjustCaption = "教室資料調整畫面", .helpTopic = "CH03",
                   .focusKeys = {{Qt::Key_F5, "classno"}, {Qt::Key_F7, "classname"}}},
    };
}

Lookups classroomLookups()
{
    const Field code{"教室代號", classroom.classno};
    const Field name{"教室名稱", classroom.classname};
    const Field kind{"教室類別", classroom.cskindno};
    return {
        .key = classroom.classno,
        .rows = from(classroom).orderBy({classroom.classno, classroom.datadate}),
        .picker = {"教室選擇視窗", {code, name}},
        .chooser = {"教室資料瀏覽視窗", {code, name, kind}},
        .browse = {
            .caption = "教室基本資料瀏覽",
            .columns = {code, name, kind, Field{"教室地點", classroom.classplace}, Field{"建檔日期", classroom.datadate},
                        Field{"管理人員", classroom.salesno}, Field{"容納人數", classroom.people}},
            .sorts = {code, name, kind, Field{"建檔日期", classroom.datadate}, Field{"管理人員", classroom.salesno}},
        },
        .search = {
            .caption = "教室管理資料查詢",
            .criteria = {
                Code{"教室代號", classroom.classno, reference::classroom()},
                Field(name).matching(Match::Contains).width(50),
                Field(kind).matching(Match::Contains).width(50),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
        },
    };
}
// clang-format on

} // namespace

void addClassroomScreens(Registry& registry)
{
    registry.add("classroom", classrooms);
    addLookups(registry, {"seekclassroom", "lookclassroom", "lookclassroombrs", "classroomsfmt"}, classroomLookups);
}

} // namespace kesta
