#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "framework/library/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesta {

namespace {

/// The codes of a table's rows, in code order.
QStringList codesOf(Transaction& tx, const Table& table, const TextColumn& code)
{
    QStringList codes;
    for (const Row& row : tx.rows(from(table).select({code}).orderBy({code})))
        codes << row[code];
    return codes;
}

/// That many bookings and attendances on the site, half each, spread evenly over the `days` days up to the working
/// date; every other booking is attended, and each attendance has a fee line. Each booking is of a member of the
/// site, in one of its slots and courses, with one of its staff as the teacher.
void addBookings(const SitePlace& place, int count, int days)
{
    Workstation desk(place.folder);
    const Date today = desk.site.today();
    Transaction tx(desk.db);
    const QStringList members = codesOf(tx, ctm, ctm.ctmno), slots = codesOf(tx, timesec, timesec.tsecno),
                      courses = codesOf(tx, schjob, schjob.schjno), teachers = codesOf(tx, sales, sales.salesno);
    for (int number = 1; number <= count / 2; ++number) {
        const QString booking = "Y" + zeroFilled(number, 7);
        const QString attendance = number % 2 == 0 ? "U" + zeroFilled(number / 2, 7) : QString();
        const Date day = today.addDays(-(number % days));
        Row one(boclass);
        one[boclass.tradeno] = booking;
        one[boclass.ctmno] = members[number % members.size()];
        one[boclass.bodate] = day;
        one[boclass.datadate] = day.addDays(-3);
        one[boclass.tsecno] = slots[number % slots.size()];
        one[boclass.schjno] = courses[number % courses.size()];
        one[boclass.tsalesno] = teachers[number % teachers.size()];
        one[boclass.intradeno] = attendance;
        tx.insert(one);
        if (attendance.isEmpty())
            continue;
        Row attended(inclass);
        attended[inclass.tradeno] = attendance;
        attended[inclass.btradeno] = booking;
        attended[inclass.ctmno] = one[boclass.ctmno];
        attended[inclass.datadate] = day;
        attended[inclass.indate] = day;
        attended[inclass.imaxno] = 1;
        tx.insert(attended);
        Row fee(initem);
        fee[initem.tradeno] = attendance;
        fee[initem.line_no] = 1;
        fee[initem.pkno] = 1;
        fee[initem.amount] = 400;
        fee[initem.bodate] = day;
        tx.insert(fee);
    }
    tx.commit();
}

/// The large site's bookings are those of a year; the small one has only the working date's, as many as the large
/// site has on it, since the board shows that day, and at least four, two of them attended, so that the
/// attendances' navigator has somewhere to step on a site too small for more.
/// Made once and kept: the cases save no attendance.
SitePlace bookingSite(BenchContext& context, bool large)
{
    constexpr int year = 365;
    const int count = large ? amounts.bookings : std::max(8, 2 * (amounts.bookings / 2 / year)),
              days = large ? year : 1;
    return context.sites.kept(large ? context.large : context.small, "bookings",
                              [count, days](const SitePlace& place) { addBookings(place, count, days); });
}

Repetition bookingDesk(BenchContext& context, bool large, std::function<double(Desk&, int)> body)
{
    return atDesk(bookingSite(context, large), body);
}

double openBoard(Desk& desk, int)
{
    const double ms = timed([&] {
        desk.clerk.open("boclassc");
        desk.paint();
    });
    if (desk.clerk.column("會員代號", "bookings").isEmpty())
        throw Error("The board lists no booking of the day");
    desk.closeScreen();
    return ms;
}

/// From the board's row to the new attendance on the screen.
double checkIn(Desk& desk, int)
{
    Clerk& clerk = desk.clerk;
    clerk.open("boclassc");
    // The first booking of the day is not attended, and stays so, since the attendance is not saved. The clerk has
    // the row in sight, painted as current, before the key.
    clerk.goToCell(0, "會員代號", "bookings");
    desk.paint();
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
        desk.paint();
    });
    if (clerk.screenId() != "inclass")
        throw Error("The check-in opened no attendance");
    desk.closeScreen();
    desk.closeScreen();
    return ms;
}

/// The board as the check-in finds it, made and painted before the clock by Qt alone: the workspace's ground, and on
/// it the board's frame at its place, its title, its list of the day's bookings with the first current and the focus
/// in it, and the buttons of its foot. Its boxes of the criteria and the quick booking, which the attendance covers
/// whole, are left out.
std::unique_ptr<QWidget> bareBoard(Bare& bare, const QString& today, const QColor& form)
{
    installTheme();
    auto window = std::make_unique<QWidget>();
    window->resize(1366, 700);
    const auto filled = [](QWidget& widget, const QColor& colour) {
        QPalette colours = widget.palette();
        colours.setColor(QPalette::Window, colour);
        widget.setPalette(colours);
        widget.setAutoFillBackground(true);
    };
    filled(*window, colour::workspace);
    auto* frame = new QWidget(window.get());
    frame->setGeometry(QRect(QPoint(69, 16), QPoint(1295, 674)));
    filled(*frame, colour::accentDark);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 0, 1, 1);
    column->setSpacing(0);
    auto* title = new QLabel("會員未繳明細資料");
    title->setFixedHeight(30);
    title->setIndent(11);
    setBold(*title);
    setTextColour(*title, Qt::white);
    column->addWidget(title);
    auto* body = new QWidget;
    filled(*body, form);
    column->addWidget(body);
    auto* inside = new QVBoxLayout(body);
    inside->setContentsMargins(14, 10, 14, 10);
    inside->addStretch();
    QTableView* list = bareTable(
        {"預約日期", "會員代號", "會員名稱", "時段代號", "起迄時間", "教師名稱", "報到", "設備名稱", "課程名稱"});
    list->setFixedHeight(211);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    inside->addWidget(list);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QPushButton(icon("how_to_reg", colour::accent), "上課報到(N)"));
    foot->addStretch();
    foot->addWidget(new QPushButton(icon("exit_to_app", colour::accent), "結束作業(C)"));
    inside->addLayout(foot);
    std::vector<QStringList> rows;
    for (QStringList& row :
         bare.query(QString("SELECT b.bodate, b.ctmno, m.ctmname, b.tsecno, t.begsec || '~' || t.endsec, s.salesname, "
                            "'報到', '', j.schjname FROM co.boclass b LEFT JOIN co.schjob j ON %1 = %2 "
                            "LEFT JOIN co.timesec t ON %3 = %4 LEFT JOIN kd.ctm m ON %5 = %6 "
                            "LEFT JOIN kd.sales s ON %7 = %8 WHERE b.bodate = ? ORDER BY %9")
                        .arg(bare.keyOf("j", schjob.schjno), bare.keyOf("b", boclass.schjno),
                             bare.keyOf("t", timesec.tsecno), bare.keyOf("b", boclass.tsecno),
                             bare.keyOf("m", ctm.ctmno), bare.keyOf("b", boclass.ctmno), bare.keyOf("s", sales.salesno),
                             bare.keyOf("b", boclass.tsalesno), bare.keyOf("b", boclass.tradeno)),
                    {today})) {
        row[0] = shownDate(row[0]);
        rows.push_back(std::move(row));
    }
    showRows(list, std::move(rows));
    window->show();
    list->setCurrentIndex(list->model()->index(0, 0));
    list->setFocus();
    paintChanges();
    return window;
}

/// The same by the engine's library alone: the booking on its number's index, with its course, slot, member and
/// teacher on theirs, the attendances' last number on its index, and a new window of the attendance screen's boxes
/// and its empty table of fee lines, filled and painted at the attendance's place over the board, which is dimmed
/// around it.
Repetition bareCheckIn(const SitePlace& place)
{
    const ScreenShape attendance{.boxes = 29,
                                 .buttons = 9,
                                 .tools = 17,
                                 .labels = 37,
                                 .memos = 1,
                                 .tables = {{"科目代號", "科目名稱", "數量", "單價", "金額", "備註"}},
                                 .panel = true};
    barIcon();
    std::shared_ptr<Bare> connection = Bare::open(place);
    Workstation desk(place.folder);
    const QString today = desk.site.today().toQDate().toString("yyyy-MM-dd");
    const QColor form(QString(desk.site.settings()[setting::formColour]));
    const auto first = connection->query(QString("SELECT tradeno FROM co.boclass WHERE bodate = ? ORDER BY %1 LIMIT 1")
                                             .arg(connection->sortKey("tradeno")),
                                         {today});
    if (first.empty())
        throw Error("No booking of the working date");
    const QString booking = first[0].value(0);
    // The case's process has found its fonts as it opened the board, before its first clock: the floor's process
    // finds them in a window of the same shape made, painted empty and put away before its first clock, as the
    // lists' floors do.
    BareScreen(attendance, false).show({}, {{}});
    std::shared_ptr<QWidget> board = bareBoard(*connection, today, form);
    return [connection, board, attendance, booking](int) {
        Bare& bare = *connection;
        std::unique_ptr<BareScreen> screen;
        const double ms = timed([&] {
            const auto found = bare.query(
                QString("SELECT b.tradeno, b.ctmno, b.bodate, b.tsecno, b.schjno, b.tsalesno, b.goodno, b.borem, "
                        "b.bonote, j.schjname, t.begsec, t.endsec, "
                        "m.ctmname, m.tel1, m.motel2, "
                        "s.salesname FROM co.boclass b LEFT JOIN co.schjob j ON %1 = %2 "
                        "LEFT JOIN co.timesec t ON %3 = %4 LEFT JOIN kd.ctm m ON %5 = %6 "
                        "LEFT JOIN kd.sales s ON %7 = %8 WHERE %9 = ?")
                    .arg(bare.keyOf("j", schjob.schjno), bare.keyOf("b", boclass.schjno),
                         bare.keyOf("t", timesec.tsecno), bare.keyOf("b", boclass.tsecno), bare.keyOf("m", ctm.ctmno),
                         bare.keyOf("b", boclass.ctmno), bare.keyOf("s", sales.salesno),
                         bare.keyOf("b", boclass.tsalesno), bare.keyOf("b", boclass.tradeno)),
                {booking});
            if (found.empty())
                throw Error("No booking " + booking);
            const auto last = bare.query(QString("SELECT tradeno FROM co.inclass i ORDER BY %1 DESC LIMIT 1")
                                             .arg(bare.keyOf("i", inclass.tradeno)));
            // Painted first when it is filled, as the screen is painted once, on the new attendance.
            screen = std::make_unique<BareScreen>(attendance, false);
            screen->over(*board, QRect(QPoint(17, 31), QPoint(1348, 652)), "預約上課管理系統");
            QStringList texts = found.front();
            texts.prepend(last.empty() ? QString() : last[0].value(0));
            screen->show(texts, {{}});
        });
        // The attendance goes, and the board is painted again whole, its list with the focus, for the next check-in,
        // as the case's board is opened again.
        screen.reset();
        board->findChild<QTableView*>()->setFocus();
        paintChanges();
        return ms;
    };
}

/// Where the navigator stands after that many steps from the first of so many records: on to the last, back to
/// the first, and on again, so that a copy with few records has as many steps as a large one.
qint64 stepped(qint64 steps, qint64 records)
{
    const qint64 turn = 2 * (records - 1), at = steps % turn;
    return at < records ? at : turn - at;
}

/// The board's shape: the boxes of its criteria and of the quick booking, its memo, its commands and buttons, its
/// labels with its title, and its list of the day's bookings at the list's size, its first row current.
ScreenShape boardShape()
{
    return {.boxes = 23,
            .buttons = 15,
            .labels = 24,
            .memos = 1,
            .tables = {{"預約日期", "會員代號", "會員名稱", "時段代號", "起迄時間", "教師名稱", "報到", "設備名稱",
                        "課程名稱"}},
            .gridLines = true,
            .tableSize = {1197, 210},
            .panel = true};
}

/// The board opened by the engine's library alone: the last codes of the courses, the staff, the equipment and the
/// slots on their codes' indexes, which its criteria go up to, and the bookings of the working date on their date's
/// index in the order they were made, each with its member's, teacher's, equipment's and course's names and its slot's
/// times; a plain window of the board's widgets made, its criteria filled and its list of the day's bookings shown,
/// painted.
Repetition bareOpenBoard(const SitePlace& place)
{
    barIcon();
    std::shared_ptr<Bare> connection = Bare::open(place);
    const QString today = Workstation(place.folder).site.today().toQDate().toString("yyyy-MM-dd");
    // The case's process has found its fonts before its first clock, as the floors of the lists do.
    BareScreen(boardShape(), false).show({}, {{}});
    // The criteria's last codes and the day's bookings need nothing of each other, so they are read together, on a
    // server in one round trip. Their texts are written once, as the program keeps the statements that it writes for
    // a query's shape from one opening to the next.
    Bare& bare = *connection;
    std::vector<Bare::Step> steps;
    for (const auto& [table, code] : {std::pair{"co.schjob", &schjob.schjno},
                                      {"kd.sales", &sales.salesno},
                                      {"kd.goods", &goods.goodno},
                                      {"co.timesec", &timesec.tsecno}})
        steps.push_back({QString("SELECT t.%1 FROM %2 t ORDER BY %3 DESC, t.%4 DESC LIMIT 1")
                             .arg(code->name(), table, bare.keyOf("t", *code), bare.rowId())});
    steps.push_back(
        {QString("SELECT b.bodate, b.ctmno, m.ctmname, b.tsecno, t.begsec || '~' || t.endsec, "
                 "s.salesname, '報到', g.goodname, j.schjname FROM co.boclass b "
                 "LEFT JOIN co.schjob j ON %1 = %2 LEFT JOIN co.timesec t ON %3 = %4 "
                 "LEFT JOIN kd.ctm m ON %5 = %6 LEFT JOIN kd.sales s ON %7 = %8 "
                 "LEFT JOIN kd.goods g ON %9 = %10 WHERE b.bodate = ? ORDER BY b.%11")
             .arg(bare.keyOf("j", schjob.schjno), bare.keyOf("b", boclass.schjno), bare.keyOf("t", timesec.tsecno),
                  bare.keyOf("b", boclass.tsecno), bare.keyOf("m", ctm.ctmno), bare.keyOf("b", boclass.ctmno),
                  bare.keyOf("s", sales.salesno), bare.keyOf("b", boclass.tsalesno), bare.keyOf("g", goods.goodno),
                  bare.keyOf("b", boclass.goodno))
             .arg(bare.rowId()),
         {{today}}});
    return [connection, today, steps](int) {
        Bare& bare = *connection;
        std::unique_ptr<BareScreen> board;
        return timed([&] {
            std::vector<std::vector<QStringList>> read = bare.together(steps);
            QStringList lastCodes;
            for (size_t list = 0; list + 1 < read.size(); ++list)
                lastCodes << QString() << (read[list].empty() ? QString() : read[list][0].value(0));
            std::vector<QStringList> rows = std::move(read.back());
            for (QStringList& row : rows)
                row[0] = shownDate(row[0]);
            // Painted first when it is filled, as the board is painted once, on the day's bookings.
            board = std::make_unique<BareScreen>(boardShape(), false);
            board->show(lastCodes + QStringList{shownDate(today), shownDate(today)}, {std::move(rows)});
        });
    };
}

/// The attendance screen's shape: its boxes, memo, bar and buttons, its labels, and its table of fee lines at the
/// grid's size, its first line current.
ScreenShape attendanceShape()
{
    return {.boxes = 29,
            .buttons = 7,
            .tools = 17,
            .labels = 32,
            .memos = 1,
            .tables = {{"項次", "科目代號", "科目名稱", "金額", "預計收款日", "摘要"}},
            .widths = {{{&initem.line_no},
                        {&initem.itemno},
                        {&initem.itemno, 24},
                        {&initem.amount},
                        {&initem.exdate},
                        {&initem.rem, 24}}},
            .gridLines = true,
            .tableSize = {1268, 158},
            .panel = true};
}

/// One step of the attendances' navigator by the engine's library alone: the attendance after the one on show, or
/// before it, on its number's index, its fee lines on the same index, and its member's name and telephones on the
/// member's code's index; the boxes whose texts change and the fee lines set in the plain window of the attendance
/// screen's widgets, painted.
Repetition bareNextAttendance(const SitePlace& place)
{
    barIcon();
    std::shared_ptr<Bare> connection = Bare::open(place);
    const qint64 attendances = connection->query("SELECT count(*) FROM co.inclass").front().value(0).toLongLong();
    auto screen = std::make_shared<BareScreen>(attendanceShape());
    auto shown = std::make_shared<QString>();
    const auto read = [connection](const QString& after, bool onward) {
        Bare& bare = *connection;
        const QString key = bare.keyOf("i", inclass.tradeno);
        const auto found = bare.query(
            QString("SELECT i.tradeno, i.datadate, i.btradeno, i.ctmno, m.ctmname, m.tel1, m.motel2, i.bodate, "
                    "i.tkindno, i.tsecno, '', '', i.itsecno, '', '', i.schjno, '', i.indate, i.tsalesno, '', "
                    "i.psalesno, '', i.goodno, '', i.totqty, i.tamount, i.gtradeno, i.rtqty, i.tqty, i.remark "
                    "FROM co.inclass i LEFT JOIN kd.ctm m ON %1 = %2 WHERE %3 %4 ? ORDER BY %3 %5, i.%6 %5 LIMIT 1")
                .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("i", inclass.ctmno), key, onward ? ">" : "<",
                     onward ? "ASC" : "DESC", bare.rowId()),
            {after});
        if (found.empty())
            throw Error("No attendance after " + after);
        QStringList texts = found.front();
        for (const int date : {1, 7, 17})
            texts[date] = shownDate(texts[date]);
        std::vector<QStringList> lines;
        for (QStringList& line :
             bare.query(QString("SELECT l.line_no, l.itemno, '', l.amount, l.exdate, l.rem FROM co.initem l WHERE %1 = "
                                "? ORDER BY l.line_no, l.%2")
                            .arg(bare.keyOf("l", initem.tradeno), bare.rowId()),
                        {texts[0]})) {
            line[4] = shownDate(line[4]);
            lines.push_back(std::move(line));
        }
        return std::pair{texts, lines};
    };
    // The screen opens on the first attendance, before the clock.
    {
        auto [texts, lines] = read(QString(), true);
        *shown = texts[0];
        screen->show(texts, {std::move(lines)});
    }
    return [screen, shown, read, attendances](int repetition) {
        const bool onward = stepped(repetition + 1, attendances) > stepped(repetition, attendances);
        return timed([&] {
            auto [texts, lines] = read(*shown, onward);
            *shown = texts[0];
            screen->show(texts, {std::move(lines)});
        });
    };
}

double nextAttendance(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    // The screen opens on the first attendance.
    static qint64 attendances = 0;
    if (repetition == 0) {
        attendances = desk.workstation.db.count(from(inclass));
        if (attendances < 2)
            throw Error("The navigator has no attendance to step to");
        clerk.open("inclass");
    }
    const bool onward = stepped(repetition + 1, attendances) > stepped(repetition, attendances);
    const double ms = timed([&] {
        clerk.press(onward ? "下筆" : "上筆");
        desk.paint();
    });
    if (clerk.column("科目代號").isEmpty())
        throw Error("The attendance shows no fee line");
    return ms;
}

} // namespace

/// Course bookings and booked attendance.
BenchModule bookingBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"open-booking-board", 7, [](Context& c) { return bookingDesk(c, true, openBoard); },
                 [](Context& c) { return bareOpenBoard(bookingSite(c, true)); },
                 [](Context& c) { return bookingDesk(c, false, openBoard); }},
                {"check-in-booking", 11, [](Context& c) { return bookingDesk(c, true, checkIn); },
                 [](Context& c) { return bareCheckIn(bookingSite(c, true)); },
                 [](Context& c) { return bookingDesk(c, false, checkIn); }},
                {"next-attendance", 21, [](Context& c) { return bookingDesk(c, true, nextAttendance); },
                 [](Context& c) { return bareNextAttendance(bookingSite(c, true)); },
                 [](Context& c) { return bookingDesk(c, false, nextAttendance); }},
            },
    };
}

} // namespace kesta
