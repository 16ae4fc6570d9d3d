#include "courses/reports/course_prints.h"
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

Verdict checkCourseCode(Screen& screen)
{
    if (screen[schjob.schjno].isEmpty())
        return Refusal{"S 課程代號無法為空白,故不可存檔"};
    return {};
}

void enlargePictures(Screen& screen)
{
    screen.editRecordIn("schspg");
}

bool picturesKeepShape(const Opening& opening)
{
    return opening.site.settings()[setting::goodsPhotoKeepsShape];
}

Field bonus(const Opening& opening, QString caption, const Column& column)
{
    return Field{std::move(caption), column}.amount().decimals(opening.site.settings()[setting::cashDecimals]);
}

List courseKindList(const Column& column)
{
    return List{"課程類別", column, cokind.cokno, cokind.cokno, cokind.cokname};
}

// clang-format off
RecordScreen courseMaster(const Opening& opening)
{
    return {
        .caption = "課程基本資料建立系統",
        .master = schjob.schjno,
        .search = {"schjobsfmt"},
        .browse = {"lookschjobbrs", Finder::First},
        .print = printWith("pschjob"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"課程代號", schjob.schjno, "seekschjob"}, Field{"建檔日期", schjob.datadate}.initialFrom(workingDate), br,
                    Field{"課程名稱", schjob.schjname}.phrase(), br,
                    courseKindList(schjob.cokno), Shown{"類別名稱", reference::courseKind(), schjob.cokno}, br,
                    Field{"總時數", schjob.tothour}, Tick{"暫停", schjob.stopmk}, br,
                    bonus(opening, "上課獎金", schjob.cbouns), bonus(opening, "設備獎金", schjob.gbouns),
                },
                Stretch{},
                Picture{.column = schjob.sphoto1, .size = {220, 165}, .keepsShape = false, .doubleClicked = enlargePictures},
            },
            Tabs{
                {"課程目標", Field{"課程目標", schjob.schjgoal}.phrase("備註片語").lines(6)},
                {"適合對象", Field{"適合對象", schjob.schjto}.phrase("備註片語").lines(6)},
                {"課程內容", Field{"課程內容", schjob.schjrem}.phrase("備註片語").lines(6)},
                {"教材說明", Field{"教材說明", schjob.teachrem}.phrase("備註片語").lines(6)},
                {"備註事項", Field{"備註事項", schjob.jremark}.phrase("備註片語").lines(6)},
            },
        },
        .check = checkCourseCode,
        .window = {.adjustCaption = "課程資料調整畫面", .helpTopic = "CH03"},
    };
}

Dialog coursePictures(const Opening& opening)
{
    const auto enlarge = [](int number) { return [number](Screen& screen) { screen.editRecordIn(QString("schspg%1").arg(number)); }; };
    return {
        .caption = "圖片放大檢視視窗",
        .form = Form{
            Picture{.column = schjob.sphoto1, .size = {320, 240}, .keepsShape = picturesKeepShape(opening), .doubleClicked = enlarge(1)},
            Picture{.column = schjob.sphoto2, .size = {320, 240}, .doubleClicked = enlarge(2)}, br,
            Picture{.column = schjob.sphoto3, .size = {320, 240}, .doubleClicked = enlarge(3)},
            Picture{.column = schjob.sphoto4, .size = {320, 240}, .doubleClicked = enlarge(4)},
        },
        .quit = [](Screen& screen) { screen.accept(); },
        .foot = Dialog::Foot::Quit,
    };
}

std::function<Dialog(const Opening&)> onePicture(int number)
{
    return [number](const Opening& opening) {
        return Dialog{
            .caption = "圖片放大檢視視窗",
            .form = Picture{schjob.sphoto(number), {640, 480}, picturesKeepShape(opening)},
            .quit = [](Screen& screen) { screen.accept(); },
            .foot = Dialog::Foot::Quit,
        };
    };
}

Lookups courseLookups(const Opening& opening)
{
    const Field code{"課程代號", schjob.schjno};
    const Field name{"課程名稱", schjob.schjname};
    const Field kind{"課程類別", schjob.cokno};
    const Field kindName = Shown{"類別名稱", reference::courseKind(), schjob.cokno};
    const Field date{"建檔日期", schjob.datadate};
    const Field hours = Field{"總時數", schjob.tothour}.decimals(opening.site.settings()[setting::courseHourDecimals]);
    const Field goal = Shown{"課程目標", [](const Row& course) { return course[schjob.schjgoal].left(50); }}.width(30);
    return {
        .key = schjob.schjno,
        .picker = {"課程選擇視窗", {code, name}},
        .chooser = {"課程資料瀏覽視窗", {code, name, kind, kindName}},
        .browse = {
            .caption = "課程基本資料瀏覽",
            .columns = {code, name, goal, date, hours, kind, kindName},
            .sorts = {code, name, date, hours, kind},
        },
        .search = {
            .caption = "課程資料查詢",
            .criteria = {
                Code{"課程代號", schjob.schjno, reference::course()}.keepsCase(),
                Field(name).matching(Match::Contains).width(50),
                courseKindList(schjob.cokno),
                Shown{"類別名稱", reference::courseKind(), schjob.cokno},
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
        },
    };
}

ReportDialog coursePrintDialog(const Opening& opening)
{
    return {
        .caption = "課程基本資料列印",
        .criteria = Field{"課程代號", schjob.schjno}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpschjob", "課程基本資料表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return Printout(coursePrint(screen.db(), screen.settings(), screen[schjob.schjno]));
        },
    };
}
// clang-format on

} // namespace

void addCourseMaster(Registry& registry)
{
    registry.add("schjob", courseMaster);
    registry.add("schspg", coursePictures);
    for (int number = 1; number <= 4; ++number)
        registry.add(QString("schspg%1").arg(number), onePicture(number));
    addLookups(registry, {"seekschjob", "lookschjob", "lookschjobbrs", "schjobsfmt"}, courseLookups);
    registry.add("pschjob", coursePrintDialog);
}

} // namespace kesta
