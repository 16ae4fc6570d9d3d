// To-do items: the entry screen `wkmsg`, its lookups, and the dialog `newwkmsg` that edits and closes an item of the
// open list. The entry screen reads `arguments.startNew`, with which the entry desk opens it on a new item.

#include "crm/reports/todo_report.h"
#include "crm/rules/todo_items.h"
#include "crm/screens/crm_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// True only for a new item under daily or monthly numbering, where the number depends on the entry
// date. For an existing item or another mode it is false, so changing the date leaves the number
// alone.
bool numbersByDate(Screen& screen)
{
    const NumberMode mode = numberMode(screen.site(), numbering::todo());
    return screen.isNew() && (mode == NumberMode::Daily || mode == NumberMode::Monthly);
}

Verdict checkEntryDate(Screen& screen)
{
    // The order of the conditions matters: the question comes up only when a number depends on the
    // date and the date is empty. A true answer refuses with no text, since the question has
    // already told the user what is wrong.
    if (numbersByDate(screen) && screen[wkmsg.tradedate].isEmpty() && screen.ask("X　建檔日期未輸入"))
        return Refusal{};
    return {};
}

// Runs when the entry date is left, so the number on the screen follows the date: under daily
// numbering, going from one day to the next replaces it with the number peeked for the new day.
void showNumberOfDate(Screen& screen)
{
    if (numbersByDate(screen))
        screen[wkmsg.tradeno] = peekNumber(screen.site(), numbering::todo(), screen[wkmsg.tradedate]);
}

/// An empty time takes the present one as it gets the focus.
Field timeField(const QString& caption, const TextColumn& column)
{
    // The hook keeps a reference to the column, so the column must outlive the form; the callers
    // pass columns of wkmsg.
    return Field{caption, column}.width(8).entered([&column](Screen& screen) {
        // A time of nothing but blanks counts as empty. Text already there, such as 09:00, is left
        // as typed, while a filled time has the form 14:05:09 and just fits the width of 8.
        if (screen[column].trimmed().isEmpty())
            screen[column] = screen.site().clock().now().time().toString("hh:mm:ss");
    });
}

Field dateField(const QString& caption, const DateColumn& column)
{
    return Field{caption, column}.todayIfEmpty();
}

// One definition for the three staff boxes of the form, so that the recorder, the handler and the
// person it is passed to are looked up in the same reference.
Code staffField(const QString& caption, const TextColumn& column)
{
    Code code{caption, column, reference::staff()};
    code.withName();
    return code;
}

// Both 0 and 9 are allowed. The open list derives an item's shade from this number, so the bounds
// matter beyond this form. The box, the entry screen's check and the edit dialog's store all use
// this one rule.
Verdict checkUrgency(Screen& screen)
{
    if (screen[wkmsg.impmark] < 0 || screen[wkmsg.impmark] > 9)
        return Refusal{"S 急迫度請輸入 0 至 9"};
    return {};
}

// clang-format off
Element todoForm(Field number, Field entryDate)
{
    // The layout shared by entry and editing. The number and the entry date are passed in because
    // they differ: the entry screen gives a key with a lookup and a date that drives the
    // numbering, the edit dialog a read-only number and a plain date.
    return Vertical{
        Form{
            number, entryDate, timeField("建檔時間", wkmsg.tradetime), br,
            Field{"待辦主旨", wkmsg.wksub}.width(60).phrase().span(3), br,
            Field{"待辦類別", wkmsg.kindno}.width(20), Horizontal{Field{"急迫度", wkmsg.impmark}.width(3).check(checkUrgency), Label{"(0~9)"}},
                Field{"處理狀況", wkmsg.msgtype}.width(20), br,
            staffField("建檔人員", wkmsg.tsalesno), staffField("處理人員", wkmsg.salesno), staffField("轉交人員", wkmsg.chsalesno), br,
            dateField("接單日期", wkmsg.rcdate), timeField("接單時間", wkmsg.rctime), br,
            dateField("預計完成", wkmsg.pshipdate), timeField("預計時間", wkmsg.pshiptime), br,
        },
        Horizontal{
            Form{Field{"待辦內容", wkmsg.wkmemo}.width(40).lines(4).phrase(), br,
                 Field{"通知人員", wkmsg.ntflister}.width(40).lines(2).phrase()},
            Form{Field{"處理說明", wkmsg.keepmemo}.width(40).lines(4).phrase()},
        },
        Group{"結案", Vertical{
            Form{
                Tick{"已結案", wkmsg.okmark}, dateField("結案日期", wkmsg.okdate), timeField("結案時間", wkmsg.oktime),
                    Horizontal{Field{"處理時數", wkmsg.wkhour}.decimals(0).mask("999999"), Label{"(分)"}}, br,
                Field{"結案說明", wkmsg.okmemo}.width(60).lines(3).phrase().span(4),
            },
        }},
    };
}

RecordScreen todoEntry(const Opening& opening)
{
    // Under automatic numbering the date starts as today, otherwise as an empty date. Both arms
    // are wrapped in Value so that the lambda has a single return type. The check for an empty
    // date and the refresh of the number hang on this same box.
    const auto entryDate = Field{"建檔日期", wkmsg.tradedate}
        .initialFrom([](Screen& screen) { return isAutomatic(screen.site(), numbering::todo()) ? Value(screen.today()) : Value(Date()); })
        .todayIfEmpty()
        .check(checkEntryDate)
        .left(showNumberOfDate);
    // The urgency is checked for the whole record here as well as at its box. With startNew the
    // screen opens as a dialog, otherwise as a window.
    return {
        .caption = "待辦事項建立系統",
        .master = wkmsg.tradeno,
        .number = numbering::todo(),
        .numberDate = wkmsg.tradedate,
        .search = {"wkmsgsfmt", Finder::First},
        .browse = {"lookwkmsgbrs", Finder::First},
        .form = todoForm(Key{"待辦單號", wkmsg.tradeno, "seekwkmsg"}, entryDate),
        .check = checkUrgency,
        .window = {.placement = opening.arguments.startNew ? Placement::Dialog : Placement::Window},
    };
}
// clang-format on

/// The open list's copy of an item, in `arguments.row`; its save writes what was changed there.
Dialog todoEdit()
{
    // Checks the urgency before any transaction begins, then stores, commits and reports success.
    // A refusal at either step is returned to the dialog, and the success message is not reached.
    const auto store = [](Screen& screen, Row& item) -> Verdict {
        if (const Verdict urgency = checkUrgency(screen); urgency.refused())
            return urgency;
        // The store works on this copy, so the item that the dialog holds is not the one handed to
        // the save.
        Row copy = item;
        {
            // The block ends the transaction before the message below waits for the user. A
            // refused store returns from inside it without reaching the commit.
            Transaction tx(screen.db());
            if (const Verdict stored = storeTodoEdit(tx, copy); stored.refused())
                return stored;
            tx.commit();
        }
        screen.msgbox("S 處理完成");
        return {};
    };
    // The number is read-only because it belongs to an item already stored, and the date carries
    // no numbering hook: changing it here does not renumber the item.
    return {
        .caption = "待辦事項處理",
        .form =
            todoForm(Field{"待辦單號", wkmsg.tradeno}.readOnly(), Field{"建檔日期", wkmsg.tradedate}.todayIfEmpty()),
        .accept = store,
        .okCaption = "存檔",
        .quitCaption = "取消",
    };
}

// clang-format off
Lookups todoLookups()
{
    // These fields are declared once because the column list, the picker and the sort orders reuse
    // them; a changed caption or width then shows in each place that uses the field.
    const Field number{"待辦單號", wkmsg.tradeno};
    const Field date{"建檔日期", wkmsg.tradedate};
    const Field subject = Field{"待辦主旨", wkmsg.wksub}.width(40);
    const Field handler{"處理人員", wkmsg.salesno};
    const Field handlerName{"處理人員名稱", sales.salesname};
    const Field done = Tick{"已結案", wkmsg.okmark};
    // The handler's name is not a column of wkmsg. The lookUp on sales.salesno brings it into the
    // rows, and the picker, the browse list and its sorts rely on that.
    return {
        .key = wkmsg.tradeno,
        .columns = {number, date, Field{"建檔時間", wkmsg.tradetime}, subject, Field{"待辦類別", wkmsg.kindno}, handler, handlerName, done},
        .rows = from(wkmsg).lookUp({sales.salesname}, sales.salesno == wkmsg.salesno),
        .picker = {"待辦事項選擇視窗", {number, date, subject, handlerName}},
        .chooser = {"待辦事項瀏覽視窗"},
        .browse = {
            .caption = "待辦事項資料瀏覽",
            .sorts = {number, date, subject, handler, handlerName},
        },
        .search = {
            .caption = "待辦事項查詢視窗",
            .criteria = {
                Code{"待辦單號", wkmsg.tradeno, {wkmsg.tradeno, "seekwkmsg"}},
                RangeField{"建檔日期", wkmsg.tradedate},
                Code{"處理人員", wkmsg.salesno, reference::staff()}.withName(),
                Field{"待辦主旨", wkmsg.wksub}.width(40).matching(Match::Contains),
            },
            .takesSingleHit = true,
        },
    };
}
// clang-format on

const TextColumn subjectPart{"subjectpart", 120};

// clang-format off
ReportDialog todoReport(const Opening& opening)
{
    const auto run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
        // One range box yields both ends of the period; they are turned into dates before being
        // passed on with the handler and the subject text.
        const Range period = screen.range(wkmsg.tradedate);
        // clang-format on
        return unlessEmpty(todoPeriodReport(screen.db(), {.from = period.from.toDate(),
                                                          .to = period.to.toDate(),
                                                          .handler = screen[wkmsg.salesno],
                                                          .subjectPart = screen[subjectPart]}),
                           "S無資料");
        // clang-format off
    };
    // Both ends start at today, so an untouched dialog asks for a single day. The dates are taken
    // when the dialog is built.
    return {
        .caption = "期間待辦明細列印",
        .criteria = Form{
            RangeField{"待辦期間 從", wkmsg.tradedate}.from(opening.site.today()).to(opening.site.today()), br,
            Code{"處理人員", wkmsg.salesno, reference::staff()}.withName(), br,
            Field{"待辦主旨", subjectPart}.width(40).chinese(),
        },
        .layouts = {{"rpdwkmsg", "期間待辦明細表"}},
        .run = run,
    };
}
// clang-format on

} // namespace

void addTodoScreens(Registry& registry)
{
    registry.add("wkmsg", todoEntry);
    registry.add("newwkmsg", todoEdit);
    registry.add("pdwkmsg", todoReport);
    addLookups(registry,
               {.picker = "seekwkmsg", .chooser = "lookwkmsg", .browse = "lookwkmsgbrs", .search = "wkmsgsfmt"},
               todoLookups);
}

} // namespace kesta
