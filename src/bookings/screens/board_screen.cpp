/*
 * Shows a board of bookings that can be queried and sorted, with a quick form for storing a new
 * booking and buttons that lead to check-in and the attendance list. The rows, the chosen order
 * and whether a query has been made live in one Board that the handlers share. The list starts
 * with today's bookings and follows the query boxes from the first query on. Windows opened from
 * the board may change what it shows, so the list is read again when they return.
 */
#include "bookings/rules/bookings.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// The menu cells whose Open right mayOpen tests, for checking in and for the attendance list.
constexpr MenuCell checkInCell{9, 48};
constexpr MenuCell attendanceListCell{3, 1};

// The board's inputs: the query's ranges over these columns, and the quick booking in a row of its own.
const TextColumn creator{"psalesno", 10};

struct Board {
    // The list element on the form holds this same pointer, so new results have to be moved into
    // the existing object. Replacing the pointer would leave the form showing the old rows.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>(boardQuery(Condition::never()).shape());
    Row booking{boclass};
    /// How the list was last read and ordered: the day's bookings at opening, then the query's.
    bool queried = false;
    // Unset until a sort button is used, and unset again by each query.
    std::optional<BoardOrder> order;
};

// Reads the boxes as they stand at the time of the call; nothing is remembered from an earlier
// query.
BoardCriteria criteriaOf(Screen& screen)
{
    return {
        .courses = screen.range(schjob.schjno),
        .teachers = screen.range(sales.salesno),
        .equipment = screen.range(kd::goods.goodno),
        .slots = screen.range(timesec.tsecno),
        .dates = screen.range(boclass.bodate),
        .creator = screen[creator],
    };
}

void fill(Screen& screen, Board& board, Rows rows)
{
    *board.rows = std::move(rows);
    screen.refresh();
}

// Loads the list from the query boxes and forgets the chosen order. When nothing is found the
// message is shown and the list is still replaced, so no rows of an earlier query stay behind.
void query(Screen& screen, Board& board)
{
    Rows rows = bookingsWithin(screen.db(), criteriaOf(screen));
    if (rows.empty())
        screen.msgbox("S 查無資料");
    board.queried = true;
    board.order.reset();
    fill(screen, board, std::move(rows));
}

// Sorts the loaded rows in place without reading the database, and keeps the order so that
// readAgain can apply it to fresh rows.
void sortBy(Screen& screen, Board& board, BoardOrder order)
{
    sortBoard(*board.rows, order);
    board.order = order;
    screen.refresh();
}

/// After a window that the board opened: the list as it was last read and ordered, with what the window stored.
void readAgain(Screen& screen, Board& board)
{
    // After a query the criteria come from the boxes again, so ranges changed since then take
    // effect here. Before the first query the boxes are ignored and the day's bookings are read.
    Rows rows =
        board.queried ? bookingsWithin(screen.db(), criteriaOf(screen)) : bookingsOfDay(screen.db(), screen.today());
    if (board.order)
        sortBoard(rows, *board.order);
    fill(screen, board, std::move(rows));
}

// Where no login is required the rights are not consulted and the answer is yes.
bool mayOpen(Screen& screen, MenuCell cell)
{
    return !screen.settings()[setting::loginRequired] || screen.site().rightsOf(cell).allows(Right::Open);
}

// Checks in the booking on the current line, from its button or by activating the line. The
// attendance window opens only if the booking can still be checked in and the user holds the
// right, and it starts a new record from the freshly read booking.
void checkIn(Screen& screen, Board& board)
{
    const Row* row = screen.currentLine(*board.rows);
    if (!row)
        return;
    // Read again: another station may have checked this member in since the list was loaded.
    const auto booking = bookingToCheckIn(screen.db(), (*row)[boclass.tradeno]);
    if (booking.refused())
        screen.msgbox(booking.refusal().message);
    else if (!mayOpen(screen, checkInCell))
        screen.msgbox("S 使用權限不足,不可使用此功能");
    else
        screen.open("inclass", {.cell = {9, 49},
                                .key = (*booking)[boclass.tradeno],
                                .member = (*booking)[boclass.ctmno],
                                .startNew = true,
                                .row = *booking});
    // Reached after a refusal too, which brings an outdated line up to date. Since this is query
    // and not readAgain, the list moves from the day's bookings to the boxes' criteria and loses
    // its order.
    query(screen, board);
}

void openAttendances(Screen& screen, Board& board)
{
    if (!mayOpen(screen, attendanceListCell))
        return void(screen.msgbox("S 使用權限不足,不可使用此功能"));
    // The menu cell is named only where a login is required; otherwise a default one is passed.
    screen.open("inclass", {.cell = screen.settings()[setting::loginRequired] ? attendanceListCell : MenuCell{}});
    readAgain(screen, board);
}

// Empties the quick form only. The creator box belongs to the query and keeps its value, although
// storeBooking reads it as well.
void clearBooking(Screen& screen)
{
    for (const TextColumn* column :
         {&boclass.ctmno, &boclass.tsecno, &boclass.tsalesno, &boclass.goodno, &boclass.schjno})
        screen[*column] = QString();
    screen[boclass.bodate] = Date();
    screen[boclass.borem] = QString();
    screen.refresh();
}

// Stores the quick form as a booking in three steps: the numbering is checked, then the inputs,
// then the booking is written. The first two return early and leave the boxes filled.
void storeBooking(Screen& screen)
{
    Row inputs(boclass);
    inputs.copyFrom(screen.record());
    // The creator box is a column of its own outside boclass, so its value is carried over
    // explicitly after the record is copied.
    inputs[boclass.psalesno] = screen[creator];
    if (const Verdict numbering = checkQuickBookingNumbering(screen.site()); numbering.refused())
        return void(screen.msgbox(numbering.refusal().message));
    // The inputs stay for the clerk to complete.
    if (const auto missing = missingQuickBookingInput(inputs)) {
        screen.msgbox(missing->refusal.message);
        return screen.focus(missing->column == &boclass.tsecno ? QString("quickslot") : missing->column->name());
    }
    bool stored = false;
    // A refusal and a thrown Error end in the same failure message; catching here keeps the board
    // open.
    try {
        stored = !storeQuickBooking(screen.site(), inputs).refused();
    } catch (const Error&) {
        // Rolled back, with the number that it took.
        stored = false;
    }
    screen.msgbox(stored ? QString("S 存檔成功。") : QString("S 存檔失敗。"));
    // Runs after a failure as well as a success, so the clerk starts again with empty boxes.
    clearBooking(screen);
}

// Puts a picked code into a box of the quick form. A quit, a blank choice or a code beginning with
// NOSHOW leaves the box as it was.
void pickInto(Screen& screen, const QString& picker, const TextColumn& column)
{
    if (const auto chosen = screen.choose(picker, {.key = screen[column]});
        chosen && !chosen->trimmed().isEmpty() && !chosen->startsWith("NOSHOW")) {
        screen[column] = *chosen;
        screen.refresh();
    }
}

// clang-format off
Dialog bookingBoard(const Opening& opening)
{
    auto board = std::make_shared<Board>();
    // Turns a function that needs the board into a handler that takes just the screen. The handler
    // holds a share of the board, which keeps it alive as long as the form can call it.
    const auto on = [board](void (*action)(Screen&, Board&)) {
        return [board, action](Screen& screen) { action(screen, *board); };
    };
    // Does the same for sortBy, with the order fixed for each button.
    const auto sorting = [board](BoardOrder order) {
        return [board, order](Screen& screen) { sortBy(screen, *board, order); };
    };
    // Taken once, so the default date range and the starting rows agree on the day. A later
    // readAgain asks the screen for the date anew.
    const Date today = opening.site.today();
    return {
        .caption = "會員未繳明細資料",
        .form = Vertical{
            Label{QString("預約作業")},
            Horizontal{
                Form{
                    RangeField{"課程代號", reference::course()}.from(QString()), br,
                    RangeField{"教師代號", reference::staff()}.from(QString()), br,
                    RangeField{"設備代號", reference::goods()}.from(QString()), br,
                    RangeField{"時段代號", reference::timeSection()}.from(QString()), br,
                    RangeField{"查詢期間 從", boclass.bodate}.from(today).to(today), br,
                    Code{"建檔人員", creator, reference::staff()},
                },
                Vertical{
                    Button{"查詢資料\\<R", on(query)}.icon("search"),
                    Button{"教師排序\\<T", sorting(BoardOrder::Teacher)}.icon("sort"),
                    Button{"時段排序\\<I", sorting(BoardOrder::Slot)}.icon("sort"),
                    Button{"課程排序\\<K", sorting(BoardOrder::Course)}.icon("sort"),
                    Button{"設備排序\\<G", sorting(BoardOrder::Equipment)}.icon("sort"),
                },
                Group{"快速預約", Form{
                    Code{"會員代號", boclass.ctmno, reference::member()}.withName(),
                    Button{"會員", [](Screen& screen) { pickInto(screen, "ctmsfmt", boclass.ctmno); }}.mouseOnly(), br,
                    Field{"預約日期", boclass.bodate}.name("quickdate"),
                    Button{"日曆", [](Screen& screen) {
                        const auto picked = screen.open("calendar", {.more = screen[boclass.bodate]});
                        // The calendar hands back the date it was given when it is cancelled, so
                        // the assignment then changes nothing. The cast throws for any type but
                        // Date, so the calendar has to keep putting a Date into `more`.
                        if (picked && picked->more.has_value())
                            screen[boclass.bodate] = std::any_cast<Date>(picked->more);
                        screen.refresh();
                    }}.mouseOnly(), br,
                    Code{"時段代號", boclass.tsecno, reference::timeSection()}.name("quickslot"),
                    Button{"時段", [](Screen& screen) { pickInto(screen, "seektimesec", boclass.tsecno); }}.mouseOnly(), br,
                    Horizontal{Shown{"起時", timesec.begsec, timesec.tsecno, boclass.tsecno},
                               Shown{"止時", timesec.endsec, timesec.tsecno, boclass.tsecno}}, br,
                    Code{"教師代號", boclass.tsalesno, reference::staff()}.withName().name("quickteacher"),
                    Button{"教師", [](Screen& screen) { pickInto(screen, "seeksales", boclass.tsalesno); }}.mouseOnly(), br,
                    Code{"設備代號", boclass.goodno, reference::equipment()}.withName().name("quickgoods"),
                    Button{"設備", [](Screen& screen) { pickInto(screen, "goodsfmt", boclass.goodno); }}.mouseOnly(), br,
                    Code{"課程代號", boclass.schjno, reference::course()}.withName().name("quickcourse"),
                    Button{"課程", [](Screen& screen) { pickInto(screen, "schjobsfmt", boclass.schjno); }}.mouseOnly(), br,
                    Field{"預約說明", boclass.borem}.lines(2).span(2), br,
                    Horizontal{Button{"預約存檔\\<S", storeBooking}.icon("save"), Button{"清除預約\\<U", clearBooking}.icon("clear")},
                }},
            },
            Lines{board->rows, {
                Field{"預約日期", boclass.bodate},
                Field{"會員代號", boclass.ctmno},
                Field{"會員名稱", ctm.ctmname},
                Field{"時段代號", boclass.tsecno},
                Field{"起迄時間", boardTimes},
                Field{"教師名稱", sales.salesname},
                CellButton{"報到", [](Screen&) { return "報到"; }, on(checkIn)}.width(5),
                Field{"設備名稱", kd::goods.goodname},
                Field{"課程名稱", schjob.schjname},
            }}.name("bookings").readOnly().height(7).activated(on(checkIn)),
            Horizontal{Button{"上課報到\\<N", on(openAttendances)}.icon("how_to_reg"), Stretch{},
                       Button{"結束作業\\<C", [](Screen& screen) { screen.quit(); }}.name("quitbtn").icon("logout")},
        },
        .foot = Dialog::Foot::None,
        // The day's bookings, which need nothing of the boxes, are read with the last codes that those go up to.
        .startingRows = {{bookingsOfDayQuery(today), [board](Rows rows) { *board->rows = boardRows(std::move(rows)); }}},
        .opened = [](Screen& screen) { screen.setMode(Mode::Edit); },
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addBookingBoard(Registry& registry)
{
    registry.add("boclassc", bookingBoard);
}

} // namespace kesta
