#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"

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

/// A copy of the site with that many bookings and attendances, half each, spread evenly over the `days` days up to
/// the working date; every other booking is attended, and each attendance has a fee line. Each booking is of a member
/// of the site, in one of its slots and courses, with one of its staff as the teacher.
SitePlace withBookings(BenchContext& context, const SitePlace& from, const QString& name, int count, int days)
{
    const SitePlace place = context.sites.copy(from, name);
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
    context.sites.analyse(place);
    return place;
}

/// The large site's bookings are those of a year; the small one has only the working date's, as many as the large
/// site has on it, since the board shows that day.
Repetition bookingDesk(BenchContext& context, bool large, std::function<double(Desk&, int)> body)
{
    constexpr int year = 365;
    const SitePlace place =
        large ? withBookings(context, context.large, "bookings-large", amounts.bookings, year)
              : withBookings(context, context.small, "bookings-small", 2 * (amounts.bookings / 2 / year), 1);
    return atDesk(place, body);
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
    // The first booking of the day is not attended, and stays so, since the attendance is not saved.
    const double ms = timed([&] {
        clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
        desk.paint();
    });
    if (clerk.screenId() != "inclass")
        throw Error("The check-in opened no attendance");
    desk.closeScreen();
    desk.closeScreen();
    return ms;
}

double nextAttendance(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("inclass");
    const double ms = timed([&] {
        clerk.press("下筆");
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
                 [](Context& c) { return bookingDesk(c, false, openBoard); }},
                {"check-in-booking", 5, [](Context& c) { return bookingDesk(c, true, checkIn); },
                 [](Context& c) { return bookingDesk(c, false, checkIn); }},
                {"next-attendance", 21, [](Context& c) { return bookingDesk(c, true, nextAttendance); },
                 [](Context& c) { return bookingDesk(c, false, nextAttendance); }},
            },
    };
}

} // namespace kesta
