/*
 * Builds the dialog in which a clerk records one lesson against one of a member's registrations.
 * The registrations are loaded once into a shared list, which the grid, the panels beside it and
 * the confirmation all read. Moving to a row fills in the section and times of today's weekday,
 * and ticking a row also resets the entry boxes. Confirming gathers the boxes into one
 * DeskRollCall, checks it, then takes a number and stores the roll call in one transaction.
 */
#include "courses/rules/roll_calls.h"
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

#include <QTime>

namespace kesta {

namespace {

// Columns for the dialog's own entry boxes. The callbacks reach them through the screen, whereas
// the grid's columns come from the tables.
const TextColumn memberShown{"ctmno", 10};
const DateColumn lessonDate{"lessondate"};
const TextColumn section{"tsecno", 20};
const TextColumn begins{"begsec", 5};
const TextColumn ends{"endsec", 5};
const NumberColumn paidNow{"paidnow", 13};
const NumberColumn giftNow{"giftnow", 13};
const IntegerColumn makeUp{"makeup"}, present{"present"}, leave{"leave"}, absent{"absent"}, late{"late"};
const TextColumn checkedInAt{"checkinat", 5};
const TextColumn remark{"remark", 60};

using Registrations = std::shared_ptr<Rows>;

// Copies the class's slot for today from the registration's row into the boxes. The row has a
// separate section, start and end column for each weekday, so on a Wednesday the columns for day 3
// are read. Whatever was typed in those three boxes is overwritten.
void showTodaysSlot(Screen& screen, const Row& registration)
{
    // Qt counts Monday as 1 up to Sunday as 7 and gives 0 for an invalid date. The clamp turns
    // that 0 into 1, so the column index stays within the week.
    const int day = std::clamp(screen.site().clock().today().dayOfWeek(), 1, 7);
    screen[section] = registration.value(sclass.tsecno(day)).toString();
    screen[begins] = registration.value(sclass.begsec(day)).toString();
    screen[ends] = registration.value(sclass.endsec(day)).toString();
}

// Puts the entry boxes back to the values the form opens with: one paid lesson, no gift lesson, no
// attendance mark. The section and its times are left alone, so the caller has to refresh them
// itself.
void clearThisTime(Screen& screen)
{
    screen[paidNow] = 1;
    screen[giftNow] = 0;
    for (const IntegerColumn* mark : {&makeUp, &present, &leave, &absent, &late})
        screen[*mark] = 0;
    screen[checkedInAt] = QString();
    screen[remark] = QString();
}

/// Ticking one registration clears the others.
Hook select(const Registrations& list)
{
    // The hook captures the shared pointer by value, which keeps the rows alive after the function
    // that built the dialog has returned.
    return [list](Screen& screen, Row& chosen) {
        for (Row& other : *list) {
            // Rows are compared by address, so two registrations with equal contents still count
            // as different. The chosen row must therefore be an element of this list, not a copy,
            // or its own tick would be cleared too.
            if (&other != &chosen)
                other[chkmk] = 0;
        }
        clearThisTime(screen);
        showTodaysSlot(screen, chosen);
    };
}

/// A value of the registration that the grid stands on.
Field current(QString caption, const Registrations& list, const Column& column)
{
    // The list is captured by value but the column by reference, so pass only columns that outlive
    // the dialog, such as those of the table objects. With no current line the box shows an empty
    // value.
    return Shown{std::move(caption), [list, &column](Screen& screen) -> Value {
                     const Row* line = screen.currentLine(*list);
                     return line ? line->value(column) : Value();
                 }};
}

/// A name that belongs to a code of the registration that the grid stands on.
Field currentName(QString caption, const Registrations& list, const Column& code, const Column& wanted,
                  const Column& key)
{
    // Reads the code from the current line, then looks up the wanted column where the key equals
    // it: for the class name, the line's sclassno is matched against sclass.sclassno and scname
    // comes back. An empty code skips the query.
    return Shown{std::move(caption), [list, &code, &wanted, &key](Screen& screen) -> Value {
                     const Row* line = screen.currentLine(*list);
                     if (!line || line->value(code).toString().isEmpty())
                         return Value();
                     return screen.db().lookUpValue(wanted, key == line->value(code));
                 }};
}

// Runs when the section box is left. An empty or unknown section keeps the times already in the
// boxes, so times typed by hand survive.
void takeSectionTimes(Screen& screen)
{
    if (screen[section].isEmpty())
        return;
    if (const auto found = screen.db().find(timesec.tsecno, screen[section])) {
        // Keeps the first five characters to fit the box and its 99:99 mask; a value such as
        // 09:30:00 would become 09:30.
        screen[begins] = (*found)[timesec.begsec].left(5);
        screen[ends] = (*found)[timesec.endsec].left(5);
    }
}

// Follows the attendance tick both ways: setting it stamps the current time, clearing it empties
// the box. The box is read-only on the form, so the clerk can't type a time there.
void stampCheckIn(Screen& screen)
{
    screen[checkedInAt] = screen[present] == 1 ? screen.site().clock().now().time().toString("HH:mm") : QString();
}

Verdict confirm(Screen& screen, const Registrations& list)
{
    // This is the row the cursor stands on, which need not be the ticked one. It is null when
    // there is no current line, and an empty Row then goes into the desk data.
    const Row* chosen = screen.currentLine(*list);
    DeskRollCall desk{
        .registration = chosen ? *chosen : Row(),
        .date = screen[lessonDate],
        .tsecno = screen[section],
        .begsec = screen[begins],
        .endsec = screen[ends],
        .lessons = {screen[paidNow].toInt(), screen[giftNow].toInt()},
        .makeUp = screen[makeUp] == 1,
        .present = screen[present] == 1,
        .leave = screen[leave] == 1,
        .absent = screen[absent] == 1,
        .late = screen[late] == 1,
        .time = screen[checkedInAt],
        .remark = screen[remark],
    };
    // Tells the check whether the row under the cursor is itself ticked. Testing the pointer first
    // keeps a missing row from being dereferenced; it counts as not ticked.
    if (const Verdict verdict = checkDeskRollCall(screen.site(), desk, chosen && (*chosen)[chkmk] == 1);
        verdict.refused())
        return verdict;
    try {
        // Number and roll call share one transaction, so they are committed together. Both
        // refusals return before the commit, and the success message appears only after it.
        Transaction tx(screen.db());
        const auto number = takeNumber(tx, screen.site(), numbering::rollCall());
        if (number.refused())
            return number.refusal();
        if (const Verdict verdict = storeDeskRollCall(tx, screen.settings(), desk, *number); verdict.refused())
            return verdict;
        tx.commit();
        screen.msgbox("S點名作業完成");
    } catch (const Cancelled&) {
        // The clerk would rather not wait for another workstation: the roll call stays as typed.
    } catch (const Error& error) {
        screen.msgbox("S存檔不成功,請重存!\n" + error.message());
    }
    return {};
}

// clang-format off
Dialog deskRollCall(const Opening& opening)
{
    const Site& site = opening.site;
    const auto list = std::make_shared<Rows>(site.db().rows(classreg2_tv.query(opening.arguments.member)));
    // The first registration starts ticked if it has a class code. The emptiness test has to come
    // first, because a member without registrations gives a list with no element 0.
    if (!list->empty() && !(*list)[0][classreg.sclassno].isEmpty())
        (*list)[0][chkmk] = 1;
    return {
        .caption = "前檯點名處理視窗",
        .form = Vertical{
            Form{
                Field{"會員代號", memberShown}.initial(opening.arguments.member).readOnly(),
                Shown{"會員名稱", reference::member(), memberShown},
            },
            Group{"班 別 明 細", Lines{list, {
                Tick{"選", chkmk}.changed(select(list)),
                Field{"班別代號", classreg.sclassno}.readOnly(),
                Shown{"班別名稱", reference::classOpening(), classreg.sclassno}.width(24),
                Field{"課程代號", classreg.schjno}.readOnly(),
                Shown{"課程名稱", reference::course(), classreg.schjno}.width(20),
                Field{"報名單號", classreg.regidno}.readOnly(),
            }}.fixedRows().height(4).moved([list](Screen& screen, Row& line) { showTodaysSlot(screen, line); })},
            Horizontal{
                Form{
                    current("班別代號", list, classreg.sclassno),
                    currentName("班別名稱", list, classreg.sclassno, sclass.scname, sclass.sclassno), br,
                    current("課程代號", list, classreg.schjno),
                    currentName("課程名稱", list, classreg.schjno, schjob.schjname, schjob.schjno), br,
                    currentName("導師代號", list, classreg.sclassno, sclass.tsalesno, sclass.sclassno),
                    Shown{"導師名稱", [list](Screen& screen) -> Value {
                        const Row* line = screen.currentLine(*list);
                        if (!line)
                            return Value();
                        // The tutor's name takes two steps: the class gives the tutor's code, and
                        // that code gives the name. A class without a tutor stops after the first
                        // and shows an empty value.
                        const QString tutor = screen.db().lookUp(sclass.tsalesno, sclass.sclassno == (*line)[classreg.sclassno]);
                        return tutor.isEmpty() ? Value() : screen.db().lookUpValue(sales.salesname, sales.salesno == tutor);
                    }}, br,
                    current("開課日", list, classreg.startdate), current("結業日", list, classreg.enddate),
                },
                Group{"課程堂數", Form{
                    current("總堂數", list, classreg.times).quantity(), br,
                    current("實際堂數", list, classreg.atimes).quantity().name("atimes"), br,
                    current("贈送堂數", list, classreg.stimes).quantity().name("stimes"),
                }},
                Group{"已上課數", Form{
                    current("已上課數", list, classreg.rqty).quantity(), br,
                    current("實際堂數", list, classreg.arqty).quantity().name("arqty"), br,
                    current("贈送堂數", list, classreg.srqty).quantity().name("srqty"),
                }},
            },
            Form{
                Field{"上課日期", lessonDate}.initial(site.clock().today()).readOnly(),
                Code{"上課時段", section, reference::timeSection()}.left(takeSectionTimes), br,
                Horizontal{Field{"上課時間", begins}.mask("99:99"), Label{"～"}, Field{"", ends}.mask("99:99")},
                Horizontal{Field{"本次實際堂數", paidNow}.quantity().decimals(0).initial(1),
                           Field{"本次贈送堂數", giftNow}.quantity().decimals(0).initial(0)}, br,
                Group{"出席狀況", Horizontal{Tick{"補課", makeUp}, Tick{"出席", present}.changed(stampCheckIn),
                                              Tick{"請假", leave}, Tick{"曠課", absent}, Tick{"遲到", late}}},
                Field{"報到時間", checkedInAt}.readOnly(), br,
                Field{"備註", remark}.phrase().width(50),
            },
        },
        .accept = [list](Screen& screen) { return confirm(screen, list); },
        .opened = [list](Screen& screen) {
            // Fills in today's slot for the first row at opening, which matches the row ticked in
            // advance. The other boxes already have their initial values. With an empty list the
            // slot stays blank.
            if (!list->empty())
                showTodaysSlot(screen, (*list)[0]);
        },
    };
}
// clang-format on

} // namespace

// Registers the dialog under the name by which it is opened, so that string must stay in step with
// its callers.
void addDeskRollCall(Registry& registry)
{
    registry.add("ccacount", deskRollCall);
}

} // namespace kesta
