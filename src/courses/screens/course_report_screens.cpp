#include "courses/reports/course_reports.h"
#include "courses/screens/registration_screens.h"
#include "fees/payments/reports/payment_summary.h"
#include "fees/payments/reports/unpaid_lines.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const IntegerColumn byClass{"byclass"};
const IntegerColumn statusChoice{"status"};
const IntegerColumn orderChoice{"sortorder"};
const IntegerColumn byEntries{"byentries"};
const IntegerColumn teacherRole{"role"};
const IntegerColumn lineState{"linestate"};
const IntegerColumn unpaidFormat{"reportformat"};
const FlagColumn withItemTotals{"itemtotals"};

// The boxes of the sign-in sheets.
const TextColumn signDate{"dsdate", 20};
const TextColumn signSection{"dtsecno", 20};
const TextColumn signBegins{"dbegsec", 20};
const TextColumn signEnds{"dendsec", 20};
const IntegerColumn sheetType{"sheettype"};
const IntegerColumn lessonNumber{"npkno"};
const IntegerColumn firstLesson{"firstlesson"};
const IntegerColumn lastLesson{"lastlesson"};
const IntegerColumn shownRanks{"ranks"};
const IntegerColumn chartKind{"chartkind"};
const IntegerColumn anyMark{"anymark"};
const std::array<IntegerColumn, 6> markBoxes{IntegerColumn{"mark1"}, IntegerColumn{"mark2"}, IntegerColumn{"mark3"},
                                             IntegerColumn{"mark4"}, IntegerColumn{"mark5"}, IntegerColumn{"mark6"}};

// clang-format off
ReportDialog rosterReport()
{
    const ReportLayouts layouts{{"rpreglist1", "學員名冊"}, {"rpreglist2", "分班名冊"}};
    return {
        .caption = "班別學員名冊報表",
        .criteria = Form{
            RangeField{"班別代號 從", classreg.sclassno, reference::classOpening()}, br,
            RangeField{"課程代號 從", classreg.schjno, reference::course()}, br,
            Code{"班別類別", sclass.classkno, reference::classKind()}.withName(), br,
            Code{"部門代號", sclass.deptno, reference::department()}.withName(), br,
            RangeField{"建檔日期 從", sclass.datadate}.toToday(), br,
            RangeField{"結業日期 從", sclass.enddate}.toHighest(), br,
            Tick{"分班列印", byClass},
        },
        .layouts = layouts,
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return Printout(classRoster(screen.db(), screen.settings(), {
                .classes = screen.range(classreg.sclassno), .courses = screen.range(classreg.schjno),
                .kind = screen[sclass.classkno], .department = screen[sclass.deptno],
                .entered = screen.range(sclass.datadate), .ended = screen.range(sclass.enddate),
                .byClass = screen[byClass] == 1,
            }));
        },
    };
}

ReportDialog classOpeningsReport()
{
    return {
        .caption = "期間開班明細報表",
        .criteria = Form{
            RangeField{"班別代號 從", reference::classOpening()}, br,
            Horizontal{List{"班別類別", sclass.classkno, classkind.classkno, {}, classkind.classkname},
                       Label{"(空白表全部)"}, Stretch{}}, br,
            Options{"狀　　態", statusChoice, {"報名中", "上課中", "已結業", "其他", "全部"}}.initial(1), br,
            RangeField{"開課日期 從", sclass.startdate}.fromLowest().toHighest(), br,
            Code{"教室代號", sclass.classno, reference::classroom()}.withName(), br,
            Code{"講師代號", sclass.ssalesno, reference::staff()}.withName(), br,
            Code{"課程代號", sclass.schjno, reference::course()}.withName(), br,
            Options{"排序方式", orderChoice, {"班別代號", "開課日期+班別代號"}}.initial(1),
        },
        .layouts = {{"rppsclass", "期間開班明細"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const int status = screen[statusChoice].toString().toInt();
            return unlessEmpty(classOpenings(screen.db(), screen.settings(), {
                .classes = screen.range(sclass.sclassno), .starts = screen.range(sclass.startdate),
                .kind = screen[sclass.classkno], .classroom = screen[sclass.classno],
                .lecturer = screen[sclass.ssalesno], .course = screen[sclass.schjno],
                .status = status == 5 ? 0 : status, .byStartDate = screen[orderChoice] == 2,
            }), "S無此查詢資料");
        },
    };
}

ReportDialog periodRegistrationsReport()
{
    return {
        .caption = "期間學員報名明細列印",
        .criteria = Form{
            RangeField{"報名期間 從", classreg.datadate}.toToday(), br,
            RangeField{"學員代號 從", classreg.ctmno, reference::member()}, br,
            RangeField{"班別代號 從", classreg.sclassno, reference::classOpening()}, br,
            RangeField{"課程代號 從", classreg.schjno, reference::course()}, br,
            List{"學員類別", ctm.ckindno, ckind.ckindno}, br,
            List{"部門代號", classreg.deptno, dept.deptno, {}, dept.deptname}, br,
            List{"業務代號", classreg.salesno, sales.salesno, {}, sales.salesname}, br,
            List{"教室代號", classreg.classno, classroom.classno, {}, classroom.classname},
        },
        .layouts = {{"rpdreg", "期間學員報名明細"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(periodRegistrations(screen.db(), screen.settings(), {
                .dates = screen.range(classreg.datadate), .members = screen.range(classreg.ctmno),
                .classes = screen.range(classreg.sclassno), .courses = screen.range(classreg.schjno),
                .memberKind = screen[ctm.ckindno], .department = screen[classreg.deptno],
                .salesperson = screen[classreg.salesno], .classroom = screen[classreg.classno],
            }), "S 查無資料");
        },
    };
}
ReportDialog graduationsReport()
{
    return {
        .caption = "學員預計結業明細表",
        .criteria = Form{
            RangeField{"課程代號 從", classreg.schjno, reference::course()}.from(QString()), br,
            RangeField{"教室代號 從", sclass.classno, reference::classroom()}.from(QString()), br,
            RangeField{"結業日期 從", sclass.enddate}.toHighest(), br,
            Code{"導師代號", sclass.tsalesno, reference::staff()}.withName(), br,
            Code{"講師代號", sclass.ssalesno, reference::staff()}.withName(), br,
            Code{"接續課程", sclass.nschjno, reference::course()}.withName(),
        },
        .layouts = {{"rpctmgradu", "學員預計結業明細"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return Printout(expectedGraduations(screen.db(), screen.settings(), {
                .courses = screen.range(classreg.schjno), .classrooms = screen.range(sclass.classno),
                .ends = screen.range(sclass.enddate), .tutor = screen[sclass.tsalesno],
                .lecturer = screen[sclass.ssalesno], .nextCourse = screen[sclass.nschjno],
            }));
        },
    };
}
ReportDialog teacherHoursReport()
{
    return {
        .caption = "期間教師鐘點明細表",
        .criteria = Form{
            RangeField{"上課日期  從", ccall.datadate}.toToday(), br,
            RangeField{"班別代號  從", ccall.sclassno, reference::classOpening()}.from(QString()), br,
            RangeField{"課程代號  從", ccall.schjno, reference::course()}.from(QString()), br,
            Code{"講師代號", ccall.ssalesno, reference::staff()}.anyCode().withName(), br,
            Code{"導師代號", ccall.tsalesno, reference::staff()}.anyCode().withName(), br,
            Code{"助教代號", ccall.otsalesno, reference::staff()}.anyCode().withName(),
        },
        .layouts = {{"rpsalespay", "期間教師鐘點明細"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(teacherHours(screen.db(), screen.settings(), {
                .dates = screen.range(ccall.datadate), .classes = screen.range(ccall.sclassno),
                .courses = screen.range(ccall.schjno), .lecturer = screen[ccall.ssalesno],
                .tutor = screen[ccall.tsalesno], .assistant = screen[ccall.otsalesno],
            }), "S 查無資料");
        },
    };
}
ReportDialog attendanceReport()
{
    const QStringList captions{"到課", "曠課", "請假", "遲到", "另行補課", "補課上課"};
    const auto notByEntries = [](Screen& screen) { return screen[byEntries] != 1; };
    Elements marks;
    for (int index = 0; index < 6; ++index)
        marks.push_back(Tick{captions[index], markBoxes[index]}.enabledIf(notByEntries));
    marks.push_back(Tick{"全部", anyMark}.enabledIf(notByEntries));
    marks.push_back(Stretch{});
    return {
        .caption = "期間學員出勤明細列印",
        .criteria = Vertical{
            Form{
                RangeField{"上課日期 從", ccitem.datadate}.toToday(), br,
                RangeField{"班別代號 從", ccitem.sclassno, reference::classOpening()}.from(QString()), br,
                RangeField{"課程代號 從", ccitem.schjno, reference::course()}.from(QString()), br,
                RangeField{"學員代號 從", ccitem.ctmno, reference::member()}.from(QString()), br,
            },
            Group{"出勤報到", Horizontal(marks)},
            Form{
                Options{"排序方式", orderChoice, {"依上課日期", "依學員+上課日期", "依學員+班別+上課日期"}}.initial(1), br,
                Tick{"依入出場", byEntries},
            },
        },
        .layouts = {{"rpctmatt", "依點名"}, {"rpctmatt2", "依入出場"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            AttendanceCriteria criteria{
                .dates = screen.range(ccitem.datadate), .classes = screen.range(ccitem.sclassno),
                .courses = screen.range(ccitem.schjno), .members = screen.range(ccitem.ctmno),
                .anyMark = screen[anyMark] == 1, .order = screen[orderChoice].toString().toInt(),
                .byEntries = screen[byEntries] == 1,
            };
            for (int index = 0; index < 6; ++index)
                criteria.marks[index] = screen[markBoxes[index]] == 1;
            return unlessEmpty(periodAttendance(screen.db(), screen.settings(), criteria), "S 查無資料");
        },
    };
}
ReportDialog openedSummaryReport()
{
    return {
        .caption = "課程開班總計表",
        .criteria = Form{
            RangeField{"課程代號 從", sclass.schjno, reference::course()}.from(QString()), br,
            RangeField{"部門代號 從", sclass.deptno, reference::department()}.from(QString()), br,
            RangeField{"開課期間 從", sclass.startdate}.toHighest(), br,
            Code{"導師代號", sclass.tsalesno, reference::staff()}.withName(), br,
            Code{"講師代號", sclass.ssalesno, reference::staff()}.withName(), br,
            Code{"助教代號", sclass.otsalesno, reference::staff()}.withName(),
        },
        .layouts = {{"rptsclass", "課程開班總計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(classesOpenedSummary(screen.db(), screen.settings(), {
                .courses = screen.range(sclass.schjno), .departments = screen.range(sclass.deptno),
                .starts = screen.range(sclass.startdate), .tutor = screen[sclass.tsalesno],
                .lecturer = screen[sclass.ssalesno], .assistant = screen[sclass.otsalesno],
            }), "S查無資料");
        },
    };
}
ReportDialog attendanceTotalsReport(const Opening& opening)
{
    return {
        .caption = "學員出勤統計表",
        .criteria = Form{
            RangeField{"學員代號 從", ccitem.ctmno, reference::member()}.from(QString()), br,
            RangeField{"上課期間 從", ccitem.datadate}.to(opening.site.db().highest(sclass.startdate)), br,
            RangeField{"班別代號 從", ccitem.sclassno, reference::classOpening()}.from(QString()), br,
            RangeField{"課程代號 從", ccitem.schjno, reference::course()}.from(QString()),
        },
        .layouts = {{"rptsatten", "學員出勤統計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(attendanceTotals(screen.db(), screen.settings(), {
                .members = screen.range(ccitem.ctmno), .dates = screen.range(ccitem.datadate),
                .classes = screen.range(ccitem.sclassno), .courses = screen.range(ccitem.schjno),
            }), "S查無資料");
        },
    };
}

ReportDialog teacherLessonsReport()
{
    return {
        .caption = "教師鐘點統計表",
        .criteria = Form{
            RangeField{"上課期間 從", ccall.datadate}.toToday(), br,
            RangeField{"班別代號 從", ccall.sclassno, reference::classOpening()}.from(QString()), br,
            RangeField{"課程代號 從", ccall.schjno, reference::course()}.from(QString()), br,
            Options{"統計方式", teacherRole, {"依導師", "依講師", "依助教"}}.initial(1),
        },
        .layouts = {{"rptthour", "教師鐘點統計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(teacherLessons(screen.db(), screen.settings(), {
                .dates = screen.range(ccall.datadate), .classes = screen.range(ccall.sclassno),
                .courses = screen.range(ccall.schjno), .role = screen[teacherRole].toString().toInt(),
            }), "S查無資料");
        },
    };
}
/// The members' unpaid report with a salesperson of their own; it shares that report's layouts, site program and
/// export program.
ReportDialog studentUnpaidReport()
{
    return {
        .caption = "期間未繳明細表列印",
        .criteria = Form{
            RangeField{"學員代號 從", reference::member()}, br,
            RangeField{"預計收款日 從", chargei.exdate}.fromLowest().toHighest(), br,
            RangeField{"科目代號 從", reference::feeItem()}, br,
            List{"學員類別", ctm.ckindno, ckind.ckindno}, br,
            Options{"型       態", lineState, {"結案", "未結", "全部"}}.initial(2), br,
            Code{"業務代號", ctm.salesno, reference::staff()}.anyCode().withName(), br,
            Options{"報表格式", unpaidFormat, {"未繳", "應收", "科目總計"}}.initial(1),
        },
        .layouts = {{unpaidLayout, "未繳"}, {receivableLayout, "應收"}, {itemTotalsLayout, "科目總計"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const auto job = unpaidLines(screen.site(), {
                .members = {.codes = screen.range(ctm.ctmno), .kind = screen[ctm.ckindno]},
                .dueDates = screen.range(chargei.exdate), .items = screen.range(costi.itemno),
                .state = UnpaidCriteria::State(screen[lineState].toString().toInt()),
                .format = UnpaidCriteria::Format(screen[unpaidFormat].toString().toInt()),
                .salesperson = screen[ctm.salesno],
            });
            if (job.refused())
                return job.refusal();
            return Printout(*job);
        },
        .window = {.name = "punpaid"},
    };
}
/// The members' payment summary of one class and one salesperson.
ReportDialog studentSummaryReport(const Opening& opening)
{
    const bool school = opening.site.settings()[setting::industry] != Industry::Club;
    return {
        .caption = "期間繳費總表列印",
        .criteria = Form{
            RangeField{"會員代號 從", reference::member()}, br,
            RangeField{"預計收款日 從", chargei.exdate}.fromLowest().toHighest(), br,
            List{"會員類別", ctm.ckindno, ckind.ckindno}, br,
            Code{school ? "班別序號" : "班別代號", chargei.sclassno, reference::classOpening()}
                .withName(), br,
            Code{"業務代號", ctm.salesno, reference::staff()}.anyCode().withName(), br,
            Options{"報表格式", unpaidFormat, {"依會員", "依日期"}}.initial(1), br,
            Tick{"顯示科目總計", withItemTotals},
        },
        .layouts = {{summaryByMemberLayout, "依會員"}, {summaryByDateLayout, "依日期"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const auto job = paymentSummary(screen.site(), {
                .members = {.codes = screen.range(ctm.ctmno), .kind = screen[ctm.ckindno]},
                .dueDates = screen.range(chargei.exdate),
                .format = PaymentSummaryCriteria::Format(screen[unpaidFormat].toString().toInt()),
                .withItemTotals = screen[withItemTotals],
                .sclassno = screen[chargei.sclassno], .salesperson = screen[ctm.salesno],
            });
            if (job.refused())
                return Refusal{"S 查無資料"};
            return Printout(*job);
        },
    };
}
Elements signHeadings()
{
    return {
        Code{"教室代號", sclass.classno, reference::classroom()}.anyCode().withName(), br,
        Code{"導師代號", sclass.tsalesno, reference::staff()}.anyCode().withName(), br,
        Code{"講師代號", sclass.ssalesno, reference::staff()}.anyCode().withName(), br,
        Code{"助教代號", sclass.otsalesno, reference::staff()}.anyCode().withName(), br,
        Field{"上課日期", signDate}, Field{"上課時段", signSection}, br,
        Field{"上課啟時", signBegins}, Field{"上課止時", signEnds},
    };
}

const Columns& headingColumns()
{
    static const Columns columns{sclass.classno, sclass.tsalesno, sclass.ssalesno, sclass.otsalesno,
                                 signDate,       signSection,     signBegins,      signEnds};
    return columns;
}

/// The sheet headings in a window of their own; hands them back in its record.
Dialog signHeadingsDialog()
{
    return {
        .caption = "簽到表抬頭設定",
        .form = Form(signHeadings()),
        .accept = [](Screen& screen) -> Verdict {
            screen.result().row = screen.record();
            return {};
        },
        .foot = Dialog::Foot::Ok,
    };
}

void takeClassStaff(Screen& screen)
{
    const QString code = screen[sclass.sclassno].trimmed();
    if (code.isEmpty())
        return;
    const auto opened = screen.db().find(sclass.sclassno, code);
    for (const ColumnRef& column : Columns{sclass.classno, sclass.tsalesno, sclass.ssalesno, sclass.otsalesno})
        screen.set(*column, opened ? opened->value(*column) : Value(QString()));
}

void editHeadings(Screen& screen)
{
    Row headings(headingColumns());
    for (const ColumnRef& column : headingColumns())
        headings.set(*column, screen.value(*column));
    if (const auto edited = screen.open("pctmsignmore", {.row = headings})) {
        for (const ColumnRef& column : headingColumns())
            screen.set(*column, edited->row.value(*column));
    }
}

ReportDialog signInReport()
{
    Elements boxes{
        Code{"班別代號", sclass.sclassno, reference::classOpening()}.anyCode().withName().left(takeClassStaff), br,
    };
    for (const Element& box : signHeadings())
        boxes.push_back(box);
    boxes.insert(boxes.end(), {
        br, Options{"表單類型", sheetType, {"名冊簽到", "堂數簽到"}}.initial(1), Field{"堂數", lessonNumber}.initial(1), br,
        Field{"起始堂數", firstLesson}.initial(1).width(3), Field{"終止堂數", lastLesson}.initial(1).width(3),
    });
    return {
        .caption = "學員上課簽到表",
        .criteria = Vertical{Form(boxes), Horizontal{Stretch{}, Button{"MORE", editHeadings}.icon("more_horiz")}},
        .layouts = {{"rpctmsign", "名冊簽到表"}, {"rpctmsign2", "堂數簽到表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const auto jobs = signInSheets(screen.db(), screen.settings(), {
                .sclassno = screen[sclass.sclassno],
                .sheet = screen[sheetType] == 2 ? SignInCriteria::Sheet::Lessons : SignInCriteria::Sheet::Roster,
                .lesson = screen[lessonNumber].toString().toInt(),
                .firstLesson = screen[firstLesson].toString().toInt(), .lastLesson = screen[lastLesson].toString().toInt(),
                .date = screen[signDate], .section = screen[signSection], .begins = screen[signBegins],
                .ends = screen[signEnds], .classroom = screen[sclass.classno], .tutor = screen[sclass.tsalesno],
                .lecturer = screen[sclass.ssalesno], .assistant = screen[sclass.otsalesno],
            });
            if (jobs.refused())
                return jobs.refusal();
            return Printout(*jobs);
        },
    };
}
ReportDialog feeTotalsReport()
{
    return {
        .caption = "費用科目繳費總計圖表",
        .criteria = Form{
            RangeField{"課程代號 從", paychai.schjno, reference::course()}.from(QString()), br,
            RangeField{"科目代號 從", paychai.itemno, reference::feeItem()}.from(QString()), br,
            RangeField{"繳費期間 從", paychai.datadate}.toToday(), br,
            Code{"部門代號", sclass.deptno, reference::department()}.withName(), br,
            Field{"顯示名次", shownRanks}.initial(0).width(4), br,
            Options{"", chartKind, {"剖面圖", "立體剖面圖", "長條圖", "立體長條圖", "柱狀圖", "立體柱狀圖", "圓型圖",
                                    "立體圓型圖", "折線圖", "立體折線圖", "線段圖", "不列印圖表"}}.initial(12).perRow(4),
        },
        .layouts = {{"rptcosti", "表格"}, {"rpcostitoo", "圖表"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            const FeeTotals found = feeTotals(screen.db(), {
                .courses = screen.range(paychai.schjno), .items = screen.range(paychai.itemno),
                .dates = screen.range(paychai.datadate), .department = screen[sclass.deptno],
                .ranks = screen[shownRanks].toString().toInt(),
            });
            if (!found.lines.empty())
                screen.open("ptcostilines", {.rows = found.lines});
            if (found.totals.empty())
                return Refusal{"S查無資料"};
            return Printout(feeTotalsPrint(screen.site(), found.totals, screen[chartKind].toString().toInt()));
        },
    };
}

/// The payment lines that the fee totals add up, shown before they print.
Lookups feeTotalLines()
{
    return {
        .key = paychai.cashino,
        .columns = {Field{"繳款單號", paychai.cashino}, Field{"繳款日期", paychai.datadate},
                    Field{"會員代號", paychai.ctmno}, Field{"科目代號", paychai.itemno},
                    Field{"課程代號", paychai.schjno}, Field{"班別代號", paychai.sclassno},
                    Field{"部門代號", sclass.deptno}, Field{"繳款金額", paychai.tpay}.amount()},
        .rows = from(paychai).lookUp({sclass.deptno}, sclass.sclassno == paychai.sclassno),
        .chooser = {"繳費明細瀏覽", {}, true},
    };
}
// clang-format on

} // namespace

void addCourseReports(Registry& registry)
{
    registry.add("preglist", rosterReport);
    registry.add("ppsclass", classOpeningsReport);
    registry.add("pdreg", periodRegistrationsReport);
    registry.add("pctmgradu", graduationsReport);
    registry.add("psalespay", teacherHoursReport);
    registry.add("pctmatt", attendanceReport);
    registry.add("ptsclass", openedSummaryReport);
    registry.add("ptsatten", attendanceTotalsReport);
    registry.add("ptthour", teacherLessonsReport);
    registry.add("pclaunpay", studentUnpaidReport);
    registry.add("ppaidt1", studentSummaryReport);
    registry.add("pctmsign", signInReport);
    registry.add("ptcosti", feeTotalsReport);
    addLookups(registry, {.chooser = "ptcostilines"}, feeTotalLines);
    registry.add("pctmsignmore", signHeadingsDialog);
}

} // namespace kesta
