/*
 * Builds three dialogs around registrations and enters them in the registry by name: a pick of the
 * class a member attends now, a browsable list by student and period, and the print dialog of one
 * registration. The first two keep their lines in a shared Rows that their hooks capture, so a
 * hook changes the same lines that the form shows. In the list, the query replaces those lines,
 * the paging buttons move over them, and activating a line opens the registration screen. The
 * check-in writes nothing to the database and answers through the screen's result.
 */
#include "courses/reports/registration_prints.h"
#include "courses/rules/registration.h"
#include "courses/screens/registration_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// The menu cell handed over when the list opens the registration screen.
constexpr MenuCell registrationCell{9, 9};

// clang-format off
/// The member's classes with lessons left, of which the one attended now is ticked. Opened with the member; hands
/// back the class as its key and a ClassCheckIn, and counts nothing itself.
Dialog classCheckIn(const Opening& opening)
{
    // The rows are read once, at opening, for the trimmed member code. The shared pointer keeps
    // them alive for the tick and accept hooks, which run after this function has returned.
    const auto rows = std::make_shared<Rows>(checkInClasses(opening.site.db(), opening.arguments.member.trimmed()));
    return {
        .caption = "課程開課資料瀏覽",
        .form = Lines{rows, {
            Field{"課程代號", sclass.schjno}.readOnly(),
            Shown{"課程名稱", reference::course(), sclass.schjno}.width(16),
            Field{"班別代號", sclass.sclassno}.readOnly(),
            Field{"班別名稱", sclass.scname}.readOnly().width(20),
            Field{"開課日期", sclass.startdate}.readOnly(),
            Field{"結業日期", sclass.enddate}.readOnly(),
            Field{"已上課次數", classreg.rqty}.readOnly().width(6),
            Tick{"選", attendsNow}.changed([rows](Screen&, Row& ticked) {
                // Unticking a class leaves the others as they are, so the clerk can end with none
                // ticked.
                if (ticked[attendsNow] != 1)
                    return;
                // Keeps at most one class ticked, as a radio group would: with A ticked, ticking B
                // sets A back to 0.
                for (Row& other : *rows) {
                    // Rows are told apart by address and not by content, so this relies on the
                    // ticked row being an element of the shared rows.
                    if (&other != &ticked)
                        other[attendsNow] = 0;
                }
            }),
            Tick{"贈", giftLesson},
        }}.fixedRows().height(8),
        .accept = [rows](Screen& screen) -> Verdict {
            // Relies on the tick hook for there being one ticked class at most; there is no break,
            // so with several the last would win.
            for (const Row& row : *rows) {
                if (row[attendsNow] == 1) {
                    screen.result().key = row[sclass.sclassno];
                    // The gift tick counts just for the class attended now; one set on another
                    // line is ignored.
                    screen.result().more = ClassCheckIn{row[classreg.regidno], row[sclass.sclassno], row[giftLesson] == 1};
                }
            }
            // With no class ticked the dialog is still accepted, but key and more stay unset, so
            // the caller has to allow for a missing ClassCheckIn.
            return {};
        },
    };
}

// A column of the dialog itself for the student criterion, apart from classreg.ctmno, which the
// query compares with it.
const TextColumn studentCode{"ctmno", 10};
/// The registrations that the list shows at a time, and so one page of it.
constexpr int registrationsShown = 14;

/// "上頁", "下頁", "最前", "最後", "上筆" and "下筆" over the list.
Element listPaging(std::shared_ptr<Rows> rows)
{
    // Makes one paging button. The function next gets the current index and the number of rows and
    // returns the index to go to, so the buttons differ in that arithmetic alone.
    const auto move = [rows](const QString& caption, const QString& icon, std::function<int(int at, int count)> next) {
        return Button{caption, [rows, next](Screen& screen) {
                          if (rows->empty())
                              return;
                          // Where no line is current the negative index becomes 0, so the move
                          // counts from the first line.
                          const int at = rows->indexOf(screen.currentLine(*rows));
                          screen.goToLine(*rows, next(std::max(at, 0), rows->size()));
                      }}
            .icon(icon);
    };
    // With 40 rows and the cursor at index 20, the six buttons ask for 6, 34, 0, 39, 19 and 21.
    // The targets are not clamped here: from index 3, "上頁" asks for -11.
    return Horizontal{
        move("上頁", "keyboard_double_arrow_up", [](int at, int) { return at - registrationsShown; }),
        move("下頁", "keyboard_double_arrow_down", [](int at, int) { return at + registrationsShown; }),
        move("最前", "first_page", [](int, int) { return 0; }),
        move("最後", "last_page", [](int, int count) { return count - 1; }),
        move("上筆", "keyboard_arrow_up", [](int at, int) { return at - 1; }),
        move("下筆", "keyboard_arrow_down", [](int at, int) { return at + 1; }),
        Stretch{},
    };
}

/// One student's registrations, or everyone's, in a period, the newest first.
Dialog registrationList(const Opening& opening)
{
    // Starts empty; the opened hook runs the query, so the list is filled without a click on "查詢".
    const auto rows = std::make_shared<Rows>();
    // Serves both the opening and the "查詢" button. It assigns into the shared rows instead of
    // making new ones, because the lines and the paging buttons hold the same pointer.
    const auto query = [rows](Screen& screen) {
        // An empty code adds an empty condition, which lists every student's registrations in the
        // period. The registration number, descending, settles the order within a day.
        const QString& member = screen[studentCode];
        *rows = screen.db().rows(
            from(classreg)
                .lookUp({ctm.ctmname}, ctm.ctmno == classreg.ctmno)
                .lookUp({sclass.scname, sclass.startdate, sclass.enddate}, sclass.sclassno == classreg.sclassno)
                .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                .lookUp({charge.pamount}, charge.tradeno == classreg.tradeno)
                .where(screen.within(classreg.datadate))
                .where(member.isEmpty() ? Condition() : classreg.ctmno == member)
                .orderBy({descending(classreg.datadate), descending(classreg.regidno)}));
        // Comes after the new rows are in place, since the position held before belonged to the
        // old result.
        screen.rewind(*rows);
    };
    return {
        .caption = "報名明細資料瀏覽",
        .form = Vertical{
            Horizontal{
                Form{
                    Code{"學員代號", studentCode, reference::member()}.withName()
                        .initial(opening.arguments.member.trimmed()), br,
                    RangeField{"查詢期間 從", classreg.datadate}.between("至").to(opening.site.today()),
                },
                Stretch{},
                Button{"查詢", query}.icon("search"),
            },
            Lines{rows, {
                Field{"報名日期", classreg.datadate}, Field{"報名單號", classreg.regidno}.width(8),
                Field{"學員代號", classreg.ctmno}.width(8), Field{"學員名稱", ctm.ctmname}.width(8),
                Field{"班別代號", classreg.sclassno}.width(8), Field{"班別名稱", sclass.scname}.width(12),
                Field{"課程代號", classreg.schjno}.width(6), Field{"課程名稱", schjob.schjname}.width(10),
                Field{"開課日期", sclass.startdate}, Field{"結業日期", sclass.enddate},
                Field{"學費合計", classreg.samount}.amount(), Field{"已繳金額", charge.pamount}.amount(),
            }}.readOnly().height(registrationsShown).activated([](Screen& screen, Row& row) {
                // Opens the registration by its number, so the list itself stays read-only.
                screen.open("classreg", {.cell = registrationCell, .key = row[classreg.regidno]});
            }),
            listPaging(rows),
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "結   束",
        .opened = query,
    };
}

ReportDialog registrationPrintDialog(const Opening& opening)
{
    // The number comes from the opening's key and is read-only, so the dialog prints the
    // registration it was opened for and no other.
    return {
        .caption = "課程報名明細列印",
        .criteria = Field{"報名單號", classreg.regidno}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpclassreg", "課程報名明細"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            // Reads the number back from the criteria field, which the opening's key has filled.
            return Printout(registrationPrint(screen.db(), screen.settings(), screen[classreg.regidno]));
        },
    };
}
// clang-format on

} // namespace

void addRegistrationLists(Registry& registry)
{
    // These names are what other screens open the dialogs by; the registration screen prints
    // through "pclassreg", for one.
    registry.add("looksclassin", classCheckIn);
    registry.add("classreglist", registrationList);
    registry.add("pclassreg", registrationPrintDialog);
}

} // namespace kesta
