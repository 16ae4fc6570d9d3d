#include "courses/reports/course_prints.h"
#include "courses/rules/class_opening.h"
#include "courses/rules/lesson_counting.h"
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const QStringList weekdays{"一", "二", "三", "四", "五", "六", "日"};

bool numbersByDate(Screen& screen)
{
    const NumberMode mode = numberMode(screen.site(), numbering::classOpening());
    return screen.isNew() && (mode == NumberMode::Daily || mode == NumberMode::Monthly);
}

Verdict checkDate(Screen& screen)
{
    if (numbersByDate(screen) && screen[sclass.datadate].isEmpty() && screen.ask("X 接單日期未輸入"))
        return Refusal{};
    return {};
}

void showNumberOfDate(Screen& screen)
{
    if (numbersByDate(screen) && !screen[sclass.datadate].isEmpty())
        screen[sclass.sclassno] = peekNumber(screen.site(), numbering::classOpening(), screen[sclass.datadate]);
}

Verdict checkClass(Screen& screen)
{
    if (!isAutomatic(screen.site(), numbering::classOpening()) && screen[sclass.sclassno].isEmpty())
        return Refusal{"S班別單號未輸入，請檢查"};
    if (numbersByDate(screen) && screen[sclass.datadate].isEmpty())
        return Refusal{"X 接單日期未輸入"};
    return {};
}

void addUp(Screen& screen)
{
    addUpClassFees(screen.document());
}

Verdict prepare(Screen&, Document& opened)
{
    addUpClassFees(opened);
    return {};
}

void countDays(Screen& screen)
{
    Row& opened = screen.record();
    opened[sclass.totday] =
        classDays(opened[sclass.tothour], opened[sclass.ehour], screen.settings()[setting::dayDecimals]);
}

void copyFromClass(Screen& screen)
{
    if (!screen.isEditing())
        return void(screen.msgbox("S此功能僅能在新增或修改狀態下執行"));
    if (const auto source = screen.choose("sclasscopy"); source && !source->trimmed().isEmpty())
        copyClass(screen.db(), screen.document(), source->trimmed());
}

void listStudents(Screen& screen)
{
    screen.open("lookctmcreg", {.rows = classStudents(screen.db(), screen[sclass.sclassno], screen[sclass.schjno])});
}

Field hours(const Opening& opening, QString caption, const Column& column)
{
    return Field{std::move(caption), column}.decimals(opening.site.settings()[setting::hourDecimals]);
}

/// Seven columns, Monday to Sunday, of the day's tick, lessons, time slot and times.
Element timetable()
{
    Elements cells{Label{""}};
    for (const QString& day : weekdays)
        cells.push_back(Label{day, Label::Tone::Heading});
    const auto row = [&](const QString& caption, const std::function<Field(int)>& box) {
        cells.push_back(br);
        cells.push_back(Label{caption});
        for (int day = 1; day <= 7; ++day)
            cells.push_back(box(day));
    };
    row("上課星期", [](int day) { return Tick{"", sclass.week(day)}; });
    row("上課節數", [](int day) { return Field{"", sclass.tcqty(day)}.blankZero().width(4); });
    row("上課時段", [](int day) {
        return Code{"", sclass.tsecno(day), reference::timeSection()}
            .width(6)
            .entered([day](Screen& screen) { takePreviousSection(screen.record(), day); })
            .left([day](Screen& screen) { takeSectionTimes(screen.db(), screen.record(), day); });
    });
    const auto time = [](bool start) {
        return [start](int day) {
            return Field{"", start ? sclass.begsec(day) : sclass.endsec(day)}.mask("99:99").entered(
                [start, day](Screen& screen) { takePreviousTime(screen.record(), start, day); });
        };
    };
    row("時段啟時", time(true));
    row("時段止時", time(false));
    return Group{"上課時間表", Form(cells)};
}

// clang-format off
Element classPage(const Opening& opening)
{
    const Settings& settings = opening.site.settings();
    return Vertical{
        Horizontal{
            Form{
                Field{"開課日期", sclass.startdate}, Field{"結業日期", sclass.enddate}, br,
                Code{"接續課程代號", sclass.nschjno, reference::course()}.withName(), br,
                Field{"總  人  數", sclass.tpeople}, Field{"報名人數", sclass.speople}.readOnly(), br,
                Field{"總  費  用", sclass.totamo}.amount().readOnly(),
                List{"課程週期", sclass.cytype, {"時", "堂", "天", "週", "月", "學期"}},
            },
            Stretch{},
            Form{
                hours(opening, "總  時  數", sclass.tothour).left(countDays),
                hours(opening, "每節時數", sclass.ehour).left(countDays), br,
                Field{"總天數", sclass.totday}.decimals(settings[setting::dayDecimals]),
                Field{"總堂數", sclass.times}.quantity().left([](Screen& screen) { splitLessons(screen.record()); }), br,
                Field{"實", sclass.atimes}.quantity().check(checkLessonSplit),
                Field{"贈", sclass.stimes}.quantity().check(checkLessonSplit),
            },
        },
        Horizontal{
            timetable(),
            Form{
                Code{"導師代號", sclass.tsalesno, reference::staff()}.withName(), br,
                Code{"講師代號", sclass.ssalesno, reference::staff()}.withName(), br,
                Code{"助教代號", sclass.otsalesno, reference::staff()}.withName(), br,
                Code{"教室代號", sclass.classno, reference::classroom()}.withName(), br,
                Shown{"教室地址", classroom.classplace, classroom.classno, sclass.classno}, br,
                Options{"目前狀態", sclass.stype, {"報名中", "上課中", "已結業", "其他(停班)"}}.initial(int(ClassStatus::Registering)).perRow(4),
            },
        },
        Form{
            Field{"實際開課日期", sclass.rsdate}, Field{"結業日期", sclass.renddate}.name("renddate"),
            Field{"狀態說明", sclass.staterem}.phrase("備註片語").lines(1), br,
            Field{"注意事項", sclass.noterem}.phrase("備註片語").lines(2),
        },
    };
}

Element feePage()
{
    return Vertical{
        Lines{sclassci_v, {
            LineNumber{sclassci.line_no},
            Code{"科目代號", sclassci.itemno, reference::feeItem()}
                .changed([](Screen& screen, Row& line) { takeDefaultFee(screen.db(), line, true); })
                .left([](Screen& screen, Row& line) { takeDefaultFee(screen.db(), line, false); }),
            Shown{"科目名稱", reference::feeItem(), sclassci.itemno}.width(24),
            Field{"單位金額", sclassci.amount}.price(),
            Field{"備註", sclassci.rem}.phrase("備註片語").width(36),
            Field{"序", sclassci.pkno}.readOnly(),
        }}.height(10).copied([](Row& line) { line[sclassci.pkno] = 0; }).changed(addUp),
        Form{
            Field{"總  費  用", sclass.totamo}.amount().readOnly().name("totamo2"), br,
            Field{"收費通知日期", sclass.notidate}, Field{"繳費期限日期", sclass.paydate},
        },
    };
}

RecordScreen classOpenings(const Opening& opening)
{
    return {
        .caption = "課程開班資料管理系統",
        .master = sclass_v,
        .details = {{.view = sclassci_v, .dropIf = isEmpty(sclassci.itemno) || isEmpty(sclassci.amount),
                     .renumbered = true, .counter = &sclass.cimaxno}},
        .number = numbering::classOpening(),
        .numberDate = sclass.datadate,
        .search = {"sclasssfmt"},
        .browse = {"looksclassbrs", Finder::First},
        .print = printWith("psclass"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"班別代號", sclass.sclassno, "seeksclass"},
                    Field{"建檔日期", sclass.datadate}.initialFrom(workingDate).check(checkDate).left(showNumberOfDate), br,
                    Field{"班別名稱", sclass.scname}.phrase(), Code{"部門代號", sclass.deptno, reference::department()}.withName(), br,
                    Code{"課程代號", sclass.schjno, reference::course()}.withName(),
                    Code{"班別類別", sclass.classkno, reference::classKind()}.withName(),
                },
                Stretch{},
                Vertical{
                    Button{"複製\\<Q", copyFromClass}.name("複製").icon("content_copy"),
                    Button{"學員明細", listStudents}.icon("groups"),
                },
            },
            Tabs{
                {"開班資料", classPage(opening)},
                {"費用明細", feePage()},
                {"課堂明細", Field{"課堂明細", sclass.remark}.phrase("備註片語").lines(16)},
            },
        },
        .check = checkClass,
        .prepare = prepare,
        .window = {.helpTopic = "CH05"},
    };
}

Dialog classCopy()
{
    return {
        .caption = "班別資料複製視窗",
        .form = Code{"班別代號", sclass.sclassno, reference::classOpening()},
        .accept = answerWith(sclass.sclassno),
    };
}

const TextColumn searchedName{"scname", 60};

Verdict findClasses(Screen& screen)
{
    if (const QString& number = screen[sclass.sclassno]; !number.isEmpty()) {
        screen.result().key = number;
        return {};
    }
    const Query inRange = from(sclass).where(screen.within(sclass.datadate)).orderBy({sclass.sclassno});
    Query hits = inRange.where(equalsIfGiven(sclass.classkno, screen[sclass.classkno]))
                     .where(equalsIfGiven(sclass.schjno, screen[sclass.schjno]));
    if (const QString name = screen[searchedName]; !name.isEmpty())
        hits = hits.where(contains(sclass.scname, name));
    const auto chosen = chooseAmong(screen, hits, sclass.sclassno, "looksclass", screen.db().count(inRange) == 1);
    screen.result().key = chosen ? chosen->key : QString();
    return {};
}

Dialog classSearch(const Opening& opening)
{
    return {
        .caption = "課程開班資料查詢",
        .form = Form{
            Code{"班別代號", sclass.sclassno, reference::classOpening()}, br,
            RangeField{"查詢建檔日期範圍 從:", sclass.datadate}.between("至:").to(opening.site.today()), br,
            Field{"班別名稱", searchedName}.width(40), br,
            Code{"課程代號", sclass.schjno, reference::course()}.withName(), br,
            Code{"班別類別", sclass.classkno, reference::classKind()}.withName(),
        },
        .accept = findClasses,
    };
}

Lookups classLookups()
{
    const Field number{"班別代號", sclass.sclassno};
    const Field date{"建檔日期", sclass.datadate};
    const Field name{"班別名稱", sclass.scname};
    const Field course{"課程代號", sclass.schjno};
    const Field courseName = Shown{"課程名稱", reference::course(), sclass.schjno};
    const Field kind{"班別類別", sclass.classkno};
    const Field kindName = Shown{"類別名稱", reference::classKind(), sclass.classkno};
    const Field room{"教室代號", sclass.classno};
    const Field tutor{"導師代號", sclass.tsalesno};
    const Field lecturer{"講師代號", sclass.ssalesno};
    const Field assistant{"助教代號", sclass.otsalesno};
    const Field started{"實際開課日", sclass.rsdate};
    const Field ended{"實際結業日", sclass.renddate};
    return {
        .key = sclass.sclassno,
        .rows = from(sclass).orderBy({sclass.sclassno, sclass.datadate}),
        .picker = {"課程開課資料瀏覽", {number, date, name}},
        .chooser = {"課程開課資料瀏覽", {number, name, date, course, courseName, kind, kindName}},
        .browse = {
            .caption = "課程開班基本資料瀏覽",
            .columns = {
                number, date, name, course, courseName, kind, kindName,
                room, Shown{"教室名稱", reference::classroom(), sclass.classno},
                tutor, Shown{"導師名稱", reference::staff(), sclass.tsalesno},
                lecturer, Shown{"講師名稱", reference::staff(), sclass.ssalesno},
                assistant, Shown{"助教名稱", reference::staff(), sclass.otsalesno},
                started, ended,
            },
            .sorts = {number, date, name, course, kind, room, tutor, lecturer, assistant, started, ended},
        },
    };
}

Lookups studentList()
{
    return {
        .key = classreg.ctmno,
        .columns = {
            Field{"學員代號", classreg.ctmno},
            Field{"學員名稱", ctm.ctmname},
            Field{"電話/行動", phones}.width(22),
            Field{"通訊地址", ctm.addressc}.width(20),
            Field{"報名日期", classreg.datadate},
            Field{"課堂總數", classreg.times}.decimals(0).width(6),
            Field{"已上課數", classreg.rqty}.width(6),
            Field{"未上堂數", lessonsLeft}.width(6),
            Field{"總 金 額", classreg.tamount}.amount(),
            Shown{"目前未收額", [](const Row& student) {
                return student[hasCharges] == 1 ? Value(student[outstanding]) : Value();
            }}.amount().width(12),
        },
        .chooser = {"課程學員報名明細瀏覽視窗", {}, true},
    };
}

ReportDialog classPrintDialog(const Opening& opening)
{
    return {
        .caption = "開課單資料列印",
        .criteria = Field{"班別代號", sclass.sclassno}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpsclass", "開課單"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return Printout(classPrint(screen.db(), screen.settings(), screen[sclass.sclassno]));
        },
    };
}
// clang-format on

} // namespace

void addClassScreens(Registry& registry)
{
    registry.add("sclass", classOpenings);
    registry.add("sclasscopy", classCopy);
    registry.add("sclasssfmt", classSearch);
    addLookups(registry, {.picker = "seeksclass", .chooser = "looksclass", .browse = "looksclassbrs"}, classLookups);
    addLookups(registry, {.chooser = "lookctmcreg"}, studentList);
    registry.add("psclass", classPrintDialog);
}

} // namespace kesta
