/*
 * Builds the entry screen for attendances at booked lessons, with its lookups and print dialog,
 * and registers them by name. While editing, the buttons fill the record from a booking or take
 * tickets; while viewing, they list the ticket collections or open the till on the stored
 * attendance. A save first gives the charge slip its number and then hands the whole document to
 * storeAttendance. Collections made before the save are kept in a list that the ticket button, the
 * save and the saved hook share.
 */
#include "bookings/rules/attendances.h"
#include "bookings/rules/bookings.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"
#include "schema/kd/members.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

// The same cell is used to ask for the right to open a collection and to open it, so the two must
// stay together.
constexpr MenuCell collectionCell{9, 30};

/// The ticket collections made from the attendance while it was not yet saved, linked to it at its save.
struct Unsaved {
    // Grows by one key for each ticket window that returns one. The save only reads it and the
    // saved hook empties it, so after a refused save the next attempt still links the collections.
    QStringList collections;
};

// Runs when the member box is left and only warns: the code stays entered, and nothing here stops
// the save. A blank code is passed over without a message.
void checkMember(Screen& screen)
{
    const QString& code = screen[inclass.ctmno];
    if (code.trimmed().isEmpty())
        return;
    const int status = screen.db().lookUp(ctm.chgmode, ctm.ctmno == code).toInt();
    if (status != MemberStatus::Joined && status != MemberStatus::Rejoined)
        screen.msgbox("S 此會員狀態不為入會或復會");
}

// Sums the lines afresh instead of adding a difference, so repeated changes to one amount cannot
// drift. Rounding comes once, after the sum: with no decimals, 10.4 and 10.4 give 20.8 and then
// 21, where rounding each line first would give 20.
void addUpAmounts(Screen& screen)
{
    Decimal total;
    for (const Row& line : screen.document()[initem])
        total += line[initem.amount];
    screen[inclass.tamount] = total.rounded(screen.site().decimals().amount);
}

void loadBooking(Screen& screen)
{
    if (!screen.isEditing())
        return;
    // takeBooking writes straight into the record, so the boxes must be refreshed to show it. A
    // refusal has changed nothing and needs no refresh.
    if (!screen.refuses(takeBooking(screen.db(), screen.record())))
        screen.refresh();
}

/// Whether the number of a new attendance comes from the series of its entry date's day or month.
bool numbersByDate(Screen& screen)
{
    // Only a new attendance counts, since a stored one keeps its number when its date is changed.
    // In the other modes the date has no say in the number.
    const NumberMode mode = numberMode(screen.site(), numbering::bookedAttendance());
    return screen.isNew() && (mode == NumberMode::Daily || mode == NumberMode::Monthly);
}

// Answering yes to the question refuses the empty date; the refusal has no text because the
// question has already told the user. Answering no lets the field be left empty, and the screen's
// check at the save then refuses it.
Verdict checkEntryDate(Screen& screen)
{
    if (numbersByDate(screen) && screen[inclass.datadate].isEmpty() && screen.ask("X 建檔日期未輸入"))
        return Refusal{};
    return {};
}

// A daily or monthly series depends on the entry date, so leaving the date box replaces the number
// shown with the one for that date.
void showNumberOfDate(Screen& screen)
{
    if (numbersByDate(screen) && !screen[inclass.datadate].isEmpty())
        screen[inclass.tradeno] = peekNumber(screen.site(), numbering::bookedAttendance(), screen[inclass.datadate]);
}

// Under this setting the creator box is disabled, so the user's own code has to be filled in here.
// takeBooking replaces it with the booking's creator.
void startAttendance(Screen& screen)
{
    if (staffIsTheUser(screen.settings()))
        screen[inclass.psalesno] = screen.site().session().staffCode;
}

void openCollections(Screen& screen)
{
    if (screen.isEditing() || screen.record().isNew())
        return;
    // relinkCollections stores the attendance's number cut to this column's width, so the search
    // must cut it the same way or a longer number would find nothing.
    const QString attendance = screen[inclass.tradeno].left(tickback.intradeno.width());
    const Query made = from(tickback)
                           .lookUp({sales.salesname}, sales.salesno == tickback.salesno)
                           .where(tickback.intradeno == attendance)
                           .orderBy({tickback.tbackno});
    const Rows rows = screen.db().rows(made);
    if (rows.empty())
        return void(screen.msgbox("S此上課預約單無任何回收票券資料"));
    // A single collection is opened without asking. With several the user picks one, and quitting
    // the choice or picking a blank ends here.
    QString chosen = rows[0][tickback.tbackno];
    if (rows.size() > 1) {
        const auto picked = screen.choose("looktickback", {.rows = rows});
        if (!picked || picked->trimmed().isEmpty())
            return;
        chosen = *picked;
    }
    // The right is asked for once a collection is settled on, so a user without it can still see
    // the list of several collections but not open one.
    if (!screen.site().rightsOf(collectionCell).allows(Right::Open))
        return void(screen.msgbox("S 使用權限不足,不可使用此功能"));
    screen.open("tickback", {.cell = collectionCell, .key = chosen});
}

// The attendance may not be stored yet, so the ticket window gets its current number, member and
// whole record as arguments. The key that it returns is remembered until the save can link it to
// the final number.
void takeTickets(Screen& screen, const std::shared_ptr<Unsaved>& unsaved)
{
    if (!screen.isEditing())
        return;
    const auto taken = screen.open(
        "tickbackc2", {.key = screen[inclass.tradeno], .member = screen[inclass.ctmno], .row = screen.record()});
    if (!taken || taken->key.isEmpty())
        return;
    unsaved->collections += taken->key;
    // The window hands back the number of tickets as an int inside a std::any. None counts as 0,
    // while a value of another type would make any_cast throw, so both sides must agree on int.
    const int count = taken->more.has_value() ? std::any_cast<int>(taken->more) : 0;
    // Adds to what is already there, so several visits accumulate: 3 received and 2 more taken
    // make 5.
    screen[inclass.tqty] = (screen[inclass.tqty] + Decimal(count)).rounded(screen.site().decimals().quantity);
}

void checkOut(Screen& screen)
{
    if (screen.isEditing() || screen.record().isNew())
        return;
    // The open amount is computed from the stored slip, not from the amounts shown. Zero or less
    // means that there is nothing to collect, and the till is not opened.
    if (unpaidOfAttendance(screen.db(), screen.record()) <= Decimal())
        return void(screen.msgbox("S 此單據已繳費完成，無須再做繳費動作"));
    screen.open("getmoney3", {.more = attendanceTill(screen.db(), screen.record())});
    // A payment changes the fee lines' paid amounts in the database, so the record on screen is
    // stale once the till closes. It is read again even if nothing was paid.
    reloadRecord(screen);
}

// Warns but always lets the edit begin. The hard limit comes at the save, where storeAttendance
// refuses to drop or re-key a charge line that carries a payment. An attendance without a slip has
// no payments to look for.
Verdict warnOfPayments(Screen& screen, Row& record)
{
    const QString slip = record[inclass.gtradeno].trimmed();
    if (!slip.isEmpty() && screen.db().sum(chargei.payamo, chargei.tradeno == slip) > Decimal())
        screen.msgbox("S此單據已做過繳費動作，請勿隨意更動明細金額");
    return {};
}

// clang-format off
Lines feeLines()
{
    // A copied line starts with pkno 0 so that it is given a key of its own; with the old key it
    // would point at the charge line of the line it was copied from. Its paid amount goes to 0
    // because nothing has been paid on the copy. Leaving an amount adds up the header's total
    // again.
    return Lines{initem_v, {
        LineNumber{initem.line_no},
        Code{"科目代號", initem.itemno, reference::feeItem()},
        Shown{"科目名稱", reference::feeItem(), initem.itemno},
        Field{"金額", initem.amount}.price().left(addUpAmounts),
        Field{"預計收款日", initem.exdate},
        Field{"摘要", initem.rem}.phrase().width(24),
    }}.height(5).copied([](Row& line) { line[initem.pkno] = 0; line[initem.payamo] = 0; });
}

/// With `startNew`, a new attendance of `member` for the booking `key`; `row` is that booking as its opener read it,
/// with its member's name and phones (see `bookingToCheckIn`).
RecordScreen attendanceEntry(const Opening&)
{
    // One list for each opened screen. The lambdas below outlive this function, so they hold it by
    // shared pointer; capturing a reference would leave them with a dead local.
    auto unsaved = std::make_shared<Unsaved>();
    // Shows a begin or end time for whichever slot code it is given, so it serves both the booked
    // slot and the slot attended. The second pair shows the same two columns as the first and is
    // therefore given names of its own.
    const auto slot = [](QString caption, const TextColumn& wanted, const TextColumn& code) {
        return Shown{std::move(caption), wanted, timesec.tsecno, code};
    };
    // The buttons' editing and viewing states match the guards at the start of their handlers:
    // tickets and booking data change an attendance being edited, while collections and checkout
    // need one that is stored.
    return {
        .caption = "預約上課管理系統",
        .master = inclass_v,
        .details = {attendanceDetails()},
        .number = numbering::bookedAttendance(),
        .numberDate = inclass.datadate,
        .search = {"inclassfmt"},
        .browse = {"lookinclassbrs"},
        .print = printWith("pinclass"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"上課單號", inclass.tradeno, "seekinclass"},
                    Field{"建檔日期", inclass.datadate}.initialFrom(workingDate).todayIfEmpty().check(checkEntryDate)
                        .left(showNumberOfDate),
                    Code{"預約單號", inclass.btradeno, {boclass.tradeno, "seekboclass"}}, br,
                    Code{"會員代號", inclass.ctmno, reference::member()}.withName().left(checkMember).span(2),
                    Shown{"會員電話", ctm.tel1, ctm.ctmno, inclass.ctmno}, br,
                    Shown{"行動電話", ctm.motel2, ctm.ctmno, inclass.ctmno},
                    Field{"預約日期", inclass.bodate},
                    Field{"預約類別", inclass.tkindno}, br,
                    Code{"預約時段", inclass.tsecno, reference::timeSection()},
                    slot("時段起時", timesec.begsec, inclass.tsecno), slot("時段止時", timesec.endsec, inclass.tsecno), br,
                    Code{"上課時段", inclass.itsecno, reference::timeSection()},
                    slot("時段起時", timesec.begsec, inclass.itsecno).name("ibegsec"),
                    slot("時段止時", timesec.endsec, inclass.itsecno).name("iendsec"), br,
                    Code{"課程代號", inclass.schjno, reference::course()}.withName().span(2),
                    Field{"上課日期", inclass.indate}.initialFrom(workingDate), br,
                    Code{"教師代號", inclass.tsalesno, reference::staff()},
                    Shown{"教師名稱", reference::staff(), inclass.tsalesno}, br,
                    Code{"建檔人員", inclass.psalesno, reference::staff()}
                        .enabledIf([](Screen& screen) { return !staffIsTheUser(screen.settings()); }),
                    Shown{"人員名稱", reference::staff(), inclass.psalesno}, br,
                    Code{"設備代號", inclass.goodno, reference::equipment()},
                    Shown{"設備名稱", reference::goods(), inclass.goodno},
                },
                Stretch{},
                Vertical{
                    Button{"代預約單", loadBooking}.icon("event_available").whileEditing(),
                    Button{"票券明細", [unsaved](Screen& screen) { takeTickets(screen, unsaved); }}.icon("confirmation_number").whileEditing(),
                    Button{"票券回收", openCollections}.icon("receipt_long").whileViewing(),
                    Button{"結帳作業", checkOut}.icon("point_of_sale").whileViewing(),
                },
            },
            feeLines(),
            Horizontal{
                Form{
                    Field{"堂數", inclass.totqty}.quantity(),
                    Field{"應收合計", inclass.tamount}.amount(),
                    Field{"收費單號", inclass.gtradeno}.readOnly(),
                },
                Group{"票券沖帳", Form{
                    Horizontal{Field{"應收票券", inclass.rtqty}.quantity(), Label{"張"}},
                    Horizontal{Field{"實收票券", inclass.tqty}.quantity(), Label{"張"}},
                }},
                Form{Field{"上課註記", inclass.remark}.phrase().lines(3)},
            },
        },
        .opened = [](Screen& screen) {
            // The arguments are starting values for a new attendance; a stored one is shown as it
            // is.
            if (!screen.isNew())
                return;
            if (!screen.arguments().member.isEmpty())
                screen[inclass.ctmno] = screen.arguments().member;
            // The board's booking, read a moment ago with its member's name and phones: they need no read again.
            if (const std::optional<Row>& booking = screen.arguments().row; booking && booking->has(ctm.ctmname))
                screen.tookLookUps(*booking, ctm.ctmno, boclass.ctmno);
            // Enters just the booking's number. The date, slot, course and the rest are copied
            // when loadBooking runs.
            if (!screen.arguments().key.isEmpty())
                screen[inclass.btradeno] = screen.arguments().key;
        },
        .started = startAttendance,
        .mayEdit = warnOfPayments,
        .check = [](Screen& screen, const Row& record) -> Verdict {
            // An empty number is fine where the series supplies it, and is refused where numbers
            // are typed.
            if (record[inclass.tradeno].trimmed().isEmpty() && !isAutomatic(screen.site(), numbering::bookedAttendance()))
                return Refusal{"S單號未輸入，請確認。"};
            // Repeats the date rule of checkEntryDate, because the user can leave the box empty by
            // answering its question with no.
            if (numbersByDate(screen) && record[inclass.datadate].isEmpty())
                return Refusal{"X 建檔日期未輸入"};
            return checkAttendanceNumbering(screen.site());
        },
        .save = [unsaved](Screen& screen, Transaction& tx, Document& attendance) {
            // Must come before storeAttendance, which writes the header and the slip and so needs
            // the slip's number in gtradeno. Both work in the save's transaction, and a refusal by
            // either ends the save.
            if (const Verdict numbered = numberChargeSlip(tx, screen.site(), attendance); numbered.refused())
                return numbered;
            return storeAttendance(tx, attendance, unsaved->collections);
        },
        .remove = [](Screen&, Transaction& tx, Document& stored) { return eraseAttendance(tx, stored); },
        .saved = [unsaved](Screen&, const Document&, bool) { unsaved->collections.clear(); },
        .wording = Wording::OwnSave,
        .deleteQuestionOf = [](const Row& attendance) {
            // The question names the charge slip because eraseAttendance deletes it together with
            // the attendance. Without a slip the place after the colon stays empty.
            return Value("Y 刪除此單據會連同收費單號:" + attendance[inclass.gtradeno].trimmed() + "一同刪除，是否繼續？");
        },
    };
}

// One definition serves the four lookup names registered below; the fields are declared once and
// reused, so a change to one shows in each list that holds it.
Lookups attendanceLookups(const Opening& opening)
{
    const Field number{"上課單號", inclass.tradeno};
    const Field date{"預約日期", inclass.bodate};
    const Field member{"會員代號", inclass.ctmno};
    const Field memberName{"會員名稱", ctm.ctmname};
    const Field slot{"預約時段", inclass.tsecno};
    const Field course{"課程代號", inclass.schjno};
    const Field courseName{"課程名稱", schjob.schjname};
    const Fields all{number, date, member, memberName, slot, Field{"預約起時", timesec.begsec},
                     Field{"預約止時", timesec.endsec}, course, courseName, Field{"預約單號", inclass.btradeno}};
    // The number and member boxes exclude each other: filling one disables the other, and with
    // both empty either can be used.
    const auto noNumber = [](Screen& screen) { return screen[inclass.tradeno].isEmpty(); };
    const auto noMember = [](Screen& screen) { return screen[inclass.ctmno].isEmpty(); };
    return {
        .key = inclass.tradeno,
        .columns = all,
        .rows = from(inclass)
                    .lookUp({ctm.ctmname}, ctm.ctmno == inclass.ctmno)
                    .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == inclass.tsecno)
                    .lookUp({schjob.schjname}, schjob.schjno == inclass.schjno)
                    .orderBy({inclass.tradeno}),
        .picker = {"上課資料瀏覽視窗", {number, date, member, memberName, slot, Field{"時段起時", timesec.begsec},
                                        Field{"時段止時", timesec.endsec}}},
        .chooser = {"預約上課資料瀏覽視窗", {number, date, member, memberName, slot, Field{"時段起時", timesec.begsec},
                                             Field{"預約止時", timesec.endsec}, course, courseName}},
        .browse = {.caption = "預約上課資料瀏覽", .sorts = all},
        .search = {
            .caption = "課程預約資料查詢",
            .criteria = {
                Code{"上課單號", inclass.tradeno, {inclass.tradeno, "seekinclass"}}.enabledIf(noMember),
                Code{"會員代號", inclass.ctmno, reference::member()}.enabledIf(noNumber),
                RangeField{"建檔日期 從", inclass.datadate}.to(opening.site.today()),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .nothingFound = "S 查無資料",
        },
    };
}

// A column of the print dialog's own criteria, not the attendance's field. It carries the number
// from the dialog to printAttendance.
const TextColumn printedNumber{"tradeno", 15};

// Prints what is stored, read again by number. The header's values go to the report as parameters
// and the fee lines as its rows, in line order.
Outcome<Printout> printAttendance(Screen& screen, const OutputRequest&)
{
    const QString number = screen[printedNumber].trimmed();
    const auto header = screen.db().first(from(inclass)
                                              .lookUp({ctm.ctmname, ctm.tel1, ctm.motel2}, ctm.ctmno == inclass.ctmno)
                                              .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == inclass.tsecno)
                                              .lookUp({schjob.schjname}, schjob.schjno == inclass.schjno)
                                              .where(inclass.tradeno == number));
    Rows lines = screen.db().rows(from(initem)
                                      .lookUp({costi.itemname}, costi.itemno == initem.itemno)
                                      .where(initem.tradeno == number)
                                      .orderBy({initem.line_no}));
    // An attendance without fee lines is refused just like an unknown number, since the report
    // would have no rows.
    if (!header || lines.empty())
        return Refusal{"S無此查詢資料"};
    const Row& h = *header;
    return Printout(ReportJob{"rpinclass", std::move(lines),
                              {{"lcTradeno", h[inclass.tradeno]}, {"lcCtmno", h[inclass.ctmno]},
                               {"lcCtmname", h[ctm.ctmname]}, {"lcTel1", h[ctm.tel1]}, {"lcMotel2", h[ctm.motel2]},
                               {"ldBodate", h[inclass.bodate]}, {"lcTsecno", h[inclass.tsecno]},
                               {"lcBegsec", h[timesec.begsec]}, {"lcEndsec", h[timesec.endsec]},
                               {"lcSchjno", h[inclass.schjno]}, {"lcSchjname", h[schjob.schjname]},
                               {"ldDatadate", h[inclass.datadate]}, {"lcRemark", h[inclass.remark]},
                               {"lnLine_no", 1}}});
}

// The number comes from the screen that opens the dialog and is read-only, so exactly that
// attendance is printed.
ReportDialog attendancePrint(const Opening& opening)
{
    return {
        .caption = "預約上課資料列印",
        .criteria = Field{"上課單號", printedNumber}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rpinclass", "預約上課單"}},
        .run = printAttendance,
    };
}

// clang-format on

} // namespace

// The names must match the strings used above: the entry screen refers to its search, browse list,
// number lookup and print dialog by them.
void addBookedAttendanceScreens(Registry& registry)
{
    registry.add("inclass", attendanceEntry);
    addLookups(registry, {"seekinclass", "lookinclass", "lookinclassbrs", "inclassfmt"}, attendanceLookups);
    registry.add("pinclass", attendancePrint);
}

} // namespace kesta
