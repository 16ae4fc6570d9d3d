// Cases: the case screen `serve`, its lookups, the handling-text dialog and the case print.

#include "crm/reports/case_print.h"
#include "crm/rules/cases.h"
#include "crm/screens/crm_screens.h"
#include "crm/screens/line_memo.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// The search window and the print dialog both pick a case through this; "seekserve" must be the
// picker name that addCaseScreens registers.
const Reference caseNumber{serve.serveno, "seekserve"};

Compute ofMember(std::function<Value(const CaseMember&)> part)
{
    // The member is looked up anew from the code now on the screen whenever the part is computed,
    // so each shown field makes its own lookup and nothing is stored in the case. Without a member
    // the texts are empty and the age is 0.
    return [part](Screen& screen) { return part(caseMember(screen.db(), screen[serve.ctmno], screen.today())); };
}

/// The member's telephone, where none has been typed.
void fillPhone(Screen& screen)
{
    // Runs when the customer code is left. A number already there stays, also when another
    // customer is then chosen; clearing it lets the next pass fill it again.
    if (screen[serve.tel1].trimmed().isEmpty())
        screen[serve.tel1] = caseMember(screen.db(), screen[serve.ctmno], screen.today()).phone;
}

Choices intakeMethods(Screen& screen)
{
    Choices methods;
    // The name serves both as the stored value and as the text shown, so a case keeps the wording
    // itself and not a code. The list follows line_no.
    for (const Row& method : screen.db().rows(from(inceptyp).orderBy({inceptyp.line_no})))
        methods.push_back({method[inceptyp.inceptna], method[inceptyp.inceptna]});
    return methods;
}

// clang-format off
RecordScreen cases()
{
    // Opens the dialog registered as "serveform" on the handling text of a line. The same hook
    // serves the cell in the grid and the button below it.
    const Hook editHandling = editLineMemo(servitem, servitem.stative, "serveform");
    // The button below the grid is limited to editing by whileEditing, but the cell button has no
    // such limit. This wrapper gives it one, so that pressing the cell while just viewing a case
    // does nothing.
    const Hook editWhileEditing = [editHandling](Screen& screen, Row& row) {
        if (screen.isEditing())
            editHandling(screen, row);
    };
    // A handling line without a date is dropped, even if it has a text. The cell shows the first
    // 40 characters of that text; the whole is seen in the dialog. The names of the search, browse
    // and print windows must match those that addCaseScreens registers. Leaving the customer code
    // may fill the telephone further down the form.
    return {
        .caption = "案件往來紀錄管理系統",
        .master = serve_v,
        .details = {{.view = servitem_v, .dropIf = isEmpty(servitem.statdate)}},
        .number = numbering::contactCase(),
        .search = {"servesfmt", Finder::FirstUnlessQuit},
        .browse = {"lookservebrs", Finder::FirstUnlessQuit},
        .print = printWith("pservefmt"),
        .form = Vertical{
            Form{
                Key{"往來編號", serve.serveno, "seekserve"}, Field{"建立日期", serve.datadate}.initialFrom(workingDate), br,
                Code{"客戶代號", serve.ctmno, reference::member()}.left(fillPhone),
                    Shown{"客戶名稱", ofMember([](const CaseMember& member) { return member.name; })}.width(20), br,
                Shown{"客戶住址", ofMember([](const CaseMember& member) { return member.address; })}.width(40),
                    Horizontal{Shown{"年齡", ofMember([](const CaseMember& member) { return member.age; })}.width(4),
                               Shown{"性別", ofMember([](const CaseMember& member) { return member.sex; })}.width(4)}, br,
                Field{"案件編號", serve.fileno}, Field{"受理日期", serve.incedate}.initialFrom(workingDate).todayIfEmpty(), br,
                List{"受理方式", serve.inceptna, intakeMethods}.orTyped(), Field{"結案日期", serve.clsdate}.todayIfEmpty(), br,
                Field{"往來記錄", serve.servcont}.width(60).lines(3).phrase().span(2), br,
                addressField(Field{"發生地點", serve.happlace}.width(60).phrase()), br,
                Field{"收件人名", serve.sendname}, Field{"聯絡電話", serve.tel1}, br,
                Field{"收件人住址", serve.sendaddr}.width(60).span(2), br,
                Field{"備        註", serve.rem}.width(60).phrase().span(2),
            },
            Lines{servitem_v, {
                LineNumber{servitem.line_no},
                Field{"處理日期", servitem.statdate},
                CellButton{"處理情形", [](Screen&, const Row& line) { return line[servitem.stative].left(40); }, editWhileEditing}.width(40),
            }}.height(5).buttons({Button{"處理情形\\<H", editHandling}.name("stativebtn").icon("article").whileEditing()}),
        },
    };
}
// clang-format on

// clang-format off
Lookups caseLookups(const Opening& opening)
{
    // These three are shared by the lists below; where a list needs another caption for the same
    // column, it writes its own field.
    const Field number{"往來編號", serve.serveno};
    const Field name{"客戶名稱", ctm.ctmname};
    const Field file{"案件編號", serve.fileno};
    // The rows join the customer's name to each case, which the name column needs. The range of
    // intake dates starts as today to today, so a search for older cases must widen it first; the
    // opening is needed for that date.
    return {
        .key = serve.serveno,
        .columns = {number, name, file, Field{"受理方式", serve.inceptna}, Field{"結案日期", serve.clsdate}},
        .rows = from(serve).lookUp({ctm.ctmname}, ctm.ctmno == serve.ctmno),
        .picker = {"往來紀錄系統選擇視窗", {number, Field{"客  戶  姓  名", ctm.ctmname}, file, Field{"受理方式", serve.inceptna}}},
        .chooser = {"案件往來紀錄瀏覽視窗"},
        .browse = {
            .caption = "案件往來記錄資料瀏覽",
            .columns = {number, Field{"建立日期", serve.datadate}, Field{"客戶代號", serve.ctmno}, name, file},
        },
        .search = {
            .caption = "案件往來紀錄查詢視窗",
            .criteria = {
                Code{"往來編號", serve.serveno, caseNumber},
                Field{"案件編號", serve.fileno}.matching(Match::Contains),
                Code{"客戶代號", serve.ctmno, reference::member()}.withName().matching(Match::BeginsWith),
                RangeField{"查詢受理日期範圍 從:", serve.incedate}.between("至:").from(opening.site.today()).to(opening.site.today()),
            },
        },
    };
}

ReportDialog casePrintDialog(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // The number is read when the print is run, so it may differ from the one the dialog
        // opened with. An empty or unknown number yields no job and is refused with a message
        // instead of printing an empty sheet.
        const auto job = casePrint(screen.db(), screen[serve.serveno], screen.today());
        if (!job)
            return Refusal{"此資料不在檔內"};
        return Printout(*job);
    };
    // Opened from a case, the dialog begins with that case's number, passed as the opening's key,
    // and the user may still pick another.
    return {
        .caption = "案件往來記錄表列印",
        .criteria = Form{Code{"往來編號", serve.serveno, caseNumber}.initial(opening.arguments.key)},
        .layouts = {{"rpserve1", "案件往來記錄表"}},
        .run = run,
    };
}
// clang-format on

} // namespace

void addCaseScreens(Registry& registry)
{
    // The screens find one another by these texts alone, so a name changed here must be changed
    // wherever it is used: "serveform" in the handling hook, "pservefmt" in the print of the case
    // screen, and the lookup names in its search, browse and key.
    registry.add("serve", cases);
    registry.add("serveform", [] { return lineMemo("處理情形輸入視窗", servitem.statdate, servitem.stative); });
    registry.add("pservefmt", casePrintDialog);
    addLookups(registry,
               {.picker = "seekserve", .chooser = "lookserve", .browse = "lookservebrs", .search = "servesfmt"},
               caseLookups);
}

} // namespace kesta
