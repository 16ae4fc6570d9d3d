/*
 * Defines the entry form for bookings, the lookups over them and the dialog that prints one
 * booking. A new record gets today's date and the current time, and two handlers fill these in
 * again if they are found empty during editing. The lookups share one query that adds member, slot
 * and course details to each booking, while printing runs its own query for a single number.
 * Registration at the end ties the parts together, since the form reaches its lookups and its
 * print dialog by name.
 */
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// Fills in the clock's time only while the record is being edited, so moving through the box of a
// displayed record changes nothing. A time already entered is kept.
void fillTimeIfEmpty(Screen& screen)
{
    if (screen.isEditing() && screen[boclass.dtime].trimmed().isEmpty())
        screen[boclass.dtime] = screen.site().clock().now().toString("HH:mm");
}

// Works like fillTimeIfEmpty, for the date the booking was recorded, which is separate from the
// booked date in bodate.
void todayIfLeftEmpty(Screen& screen)
{
    if (screen.isEditing() && screen[boclass.datadate].isEmpty())
        screen[boclass.datadate] = screen.today();
}

// Sets both values without looking at what is there, since it runs as a record is started, and
// then sends the clerk to the member box, the first one left to fill.
void startBooking(Screen& screen)
{
    screen[boclass.datadate] = screen.today();
    screen[boclass.dtime] = screen.site().clock().now().toString("HH:mm");
    screen.focus(boclass.ctmno);
}

// Serves the extra button of the booking search. A quit or an empty choice leaves the member box
// and the focus alone.
void findMember(Screen& screen)
{
    if (const auto member = screen.choose("ctmsfmt"); member && !member->isEmpty()) {
        screen[boclass.ctmno] = *member;
        screen.focus(boclass.ctmno);
    }
}

// The rows behind the booking lookups. Each lookup matches a code stored in the booking, so lists
// can show names and times beside the codes, and the rows come in order of booking number.
Query bookingRows()
{
    return from(boclass)
        .lookUp({ctm.ctmname}, ctm.ctmno == boclass.ctmno)
        .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == boclass.tsecno)
        .lookUp({schjob.schjname}, schjob.schjno == boclass.schjno)
        .orderBy({boclass.tradeno});
}

// clang-format off
RecordScreen bookingEntry(const Opening&)
{
    // Both time boxes follow the slot code: each shows one column of the timesec row whose tsecno
    // equals the booking's, so they are display only and nothing is stored for them.
    const auto slotTime = [](QString caption, const TextColumn& column) {
        return Shown{std::move(caption), column, timesec.tsecno, boclass.tsecno};
    };
    return {
        .caption = "課程預約管理系統",
        .master = boclass.tradeno,
        .number = numbering::booking(),
        .search = {"boclassfmt"},
        .browse = {"lookboclassbrs"},
        .print = printWith("pboclass"),
        .form = Vertical{
            Form{
                Key{"預約單號", boclass.tradeno, "seekboclass"},
                Field{"建檔日期", boclass.datadate}.todayIfEmpty().left(todayIfLeftEmpty),
                Field{"建檔時間", boclass.dtime}.mask("99:99").entered(fillTimeIfEmpty), br,
                Code{"會員代號", boclass.ctmno, reference::member()}.withName().span(2),
                Shown{"會員電話", ctm.tel1, ctm.ctmno, boclass.ctmno}, br,
                Shown{"行動電話", ctm.motel2, ctm.ctmno, boclass.ctmno}, br,
                Field{"預約日期", boclass.bodate},
                Code{"預約時段", boclass.tsecno, reference::timeSection()},
                Horizontal{slotTime("時段起時", timesec.begsec), slotTime("時段止時", timesec.endsec)}, br,
                Code{"課程代號", boclass.schjno, reference::course()}.withName().span(2),
                Field{"預約類別", boclass.tkindno}, br,
                Code{"教師代號", boclass.tsalesno, reference::staff()},
                Shown{"教師名稱", reference::staff(), boclass.tsalesno}, br,
                Code{"建檔人員", boclass.psalesno, reference::staff()},
                Shown{"人員名稱", reference::staff(), boclass.psalesno}, br,
                Code{"設備代號", boclass.goodno, {kd::goods.goodno, "seekgood2", kd::goods.goodname}},
                Shown{"設備名稱", reference::goods(), boclass.goodno},
                Field{"報到單號", boclass.intradeno}.readOnly(), br,
                Field{"預約說明", boclass.borem}.phrase().lines(2).span(3), br,
                Field{"注意事項", boclass.bonote}.phrase().lines(2).span(3),
            },
            Group{"上課記錄", Form{
                Field{"上課日期", boclass.indate}, Field{"時段起時", boclass.intime}.mask("99:99"), br,
                Field{"上課註記", boclass.innote}.phrase().lines(2).span(2),
            }},
        },
        .started = startBooking,
        .check = [](Screen& screen, const Row& record) -> Verdict {
            // A blank number passes only where the series supplies one. With manual numbering, a
            // number of nothing but spaces is refused like a missing one.
            if (record[boclass.tradeno].trimmed().isEmpty() && !isAutomatic(screen.site(), numbering::booking()))
                return Refusal{"S單號未輸入，請確認。"};
            return {};
        },
    };
}

// One definition serves the four lookup names registered below, so a change to the shared columns
// or rows reaches all of them.
Lookups bookingLookups(const Opening& opening)
{
    const Field number{"預約單號", boclass.tradeno};
    const Field date{"預約日期", boclass.bodate};
    const Field member{"會員代號", boclass.ctmno};
    const Field memberName{"會員名稱", ctm.ctmname};
    const Field slot{"預約時段", boclass.tsecno};
    const Field course{"課程代號", boclass.schjno};
    const Field courseName{"課程名稱", schjob.schjname};
    // Used both as the columns of the lookup and as the sort choices when browsing; a field added
    // here appears in both places.
    const Fields all{number, date, member, memberName, slot, Field{"預約起時", timesec.begsec},
                     Field{"預約止時", timesec.endsec}, course, courseName};
    // The same fields as `all`, except that the slot's start time has a different caption.
    const Fields chooser{number, date, member, memberName, slot, Field{"時段起時", timesec.begsec},
                         Field{"預約止時", timesec.endsec}, course, courseName};
    // These two conditions are crossed over: the number criterion is enabled while the member box
    // is empty, and the member criterion while the number box is empty. To change from one to the
    // other the clerk first empties the filled box. The date range is open in both cases.
    const auto noNumber = [](Screen& screen) { return screen[boclass.tradeno].isEmpty(); };
    const auto noMember = [](Screen& screen) { return screen[boclass.ctmno].isEmpty(); };
    return {
        .key = boclass.tradeno,
        .columns = all,
        .rows = bookingRows(),
        .picker = {"預約資料瀏覽視窗", {number, date, member, memberName, slot, Field{"時段起時", timesec.begsec},
                                        Field{"時段止時", timesec.endsec}}},
        .chooser = {"課程預約資料瀏覽視窗", chooser},
        .browse = {.caption = "課程預約資料瀏覽", .sorts = all},
        .search = {
            .caption = "課程預約資料查詢",
            .criteria = {
                Code{"預約單號", boclass.tradeno, {boclass.tradeno, "seekboclass"}}.enabledIf(noMember),
                Code{"會員代號", boclass.ctmno, reference::member()}.enabledIf(noNumber),
                RangeField{"建檔日期 從", boclass.datadate}.to(opening.site.today()),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .nothingFound = "S 查無資料",
            .more = Button{".....", findMember}.name("findmember").tip("按右鍵可查詢客戶資料").enabledIf(noNumber),
        },
    };
}

// The print dialog's own box. It starts with the key passed by the opener and is read-only, so the
// dialog prints the booking it was opened for.
const TextColumn printedNumber{"tradeno", 15};

Outcome<Printout> printBooking(Screen& screen, const OutputRequest&)
{
    const QString number = screen[printedNumber].trimmed();
    // Not built on bookingRows, because the printout also needs the member's two telephone numbers
    // and only the one booking.
    Rows rows = screen.db().rows(from(boclass)
                                     .lookUp({ctm.ctmname, ctm.tel1, ctm.motel2}, ctm.ctmno == boclass.ctmno)
                                     .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == boclass.tsecno)
                                     .lookUp({schjob.schjname}, schjob.schjno == boclass.schjno)
                                     .where(boclass.tradeno == number));
    // Has to come before the rows are moved into the report job; a number that matches no booking
    // produces a refusal and no printout.
    if (rows.empty())
        return Refusal{"S無此查詢資料"};
    return Printout(ReportJob{"rpboclass", std::move(rows), {{"cTradeno", number}}});
}

// The layout offered here has the same name as the one in printBooking's report job, so a rename
// concerns both.
ReportDialog bookingPrint(const Opening& opening)
{
    return {
        .caption = "課程預約資料列印",
        .criteria = Field{"預約單號", printedNumber}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpboclass", "課程預約單"}},
        .run = printBooking,
    };
}
// clang-format on

} // namespace

void addBookingEntryScreens(Registry& registry)
{
    registry.add("boclass", bookingEntry);
    // The form opens seekboclass from its key box, boclassfmt for searching and lookboclassbrs for
    // browsing, so these names have to agree with those in bookingEntry.
    addLookups(registry, {"seekboclass", "lookboclass", "lookboclassbrs", "boclassfmt"}, bookingLookups);
    registry.add("pboclass", bookingPrint);
}

} // namespace kesta
