/*
 * Reads, sorts and stores course bookings for the front desk's board, and hands a booking over to
 * an attendance. A board read has two steps: boardQuery fetches the bookings with their names and
 * leaves boardTimes empty, then boardRows fills it, which sorting by slot relies on. Storing a
 * quick booking checks numbering and inputs before it opens a transaction, so a refusal there
 * takes no number. At check-in, bookingToCheckIn reads the booking afresh, and takeBooking copies
 * its particulars into the attendance's row.
 */
#include "bookings/rules/bookings.h"

#include "framework/library/numbering.h"
#include "schema/schema.h"

namespace kesta {

// Room for two times of five characters and the tilde, as in 09:00~10:30.
const TextColumn boardTimes{"boardtimes", 11};

Rows boardRows(Rows read)
{
    for (Row& row : read)
        row[boardTimes] = slotTimes(row);
    return read;
}

Query boardQuery(const Condition& which)
{
    // What the board lists and orders by, and the key that a check-in reads the booking again by, with room for the
    // slot's times. The codes behind the names that it shows are looked up by, not read.
    return from(boclass)
        .select({boclass.tradeno, boclass.bodate, boclass.ctmno, boclass.tsecno})
        .lookUp({schjob.schjname}, schjob.schjno == boclass.schjno)
        .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == boclass.tsecno)
        .lookUp({ctm.ctmname}, ctm.ctmno == boclass.ctmno)
        .lookUp({sales.salesname}, sales.salesno == boclass.tsalesno)
        .lookUp({goods.goodname}, goods.goodno == boclass.goodno)
        .with({boardTimes})
        .where(which);
}

Query bookingsOfDayQuery(Date day)
{
    return boardQuery(boclass.bodate == day);
}

Rows bookingsOfDay(const Reader& db, Date day)
{
    return boardRows(db.rows(bookingsOfDayQuery(day)));
}

Rows bookingsWithin(const Reader& db, const BoardCriteria& criteria)
{
    // All five ranges must hold at once. A creator narrows them further; a blank one adds no
    // condition, rather than matching bookings without a creator.
    Condition which = within(boclass.schjno, criteria.courses) && within(boclass.tsalesno, criteria.teachers) &&
                      within(boclass.goodno, criteria.equipment) && within(boclass.tsecno, criteria.slots) &&
                      within(boclass.bodate, criteria.dates);
    if (!criteria.creator.trimmed().isEmpty())
        which = which && boclass.psalesno == criteria.creator.trimmed();
    return boardRows(db.rows(boardQuery(which)));
}

QString slotTimes(const Row& booking)
{
    return booking[timesec.begsec].trimmed() + "~" + booking[timesec.endsec].trimmed();
}

void sortBoard(Rows& rows, BoardOrder order)
{
    // The slot's times compare as text, by begin and then by end: 09:00~10:00 comes before
    // 09:00~10:30. This needs rows that boardRows has filled.
    switch (order) {
    case BoardOrder::Teacher:
        return rows.sort({sales.salesname});
    case BoardOrder::Slot:
        return rows.sort({boardTimes});
    case BoardOrder::Course:
        return rows.sort({schjob.schjname});
    case BoardOrder::Equipment:
        return rows.sort({goods.goodname});
    }
}

Verdict checkQuickBookingNumbering(const Site& site)
{
    if (!isAutomatic(site, numbering::booking()))
        return Refusal{"S 請先將預約單號調為流水號"};
    return {};
}

std::optional<MissingInput> missingQuickBookingInput(const Row& inputs)
{
    // Without them the booking is listed for nobody and its attendance has no lesson to count.
    const std::pair<const TextColumn*, const char*> needed[]{{&boclass.ctmno, "S 會員代號不可為空白"},
                                                             {&boclass.tsecno, "S 時段代號不可為空白"}};
    for (const auto& [column, message] : needed) {
        // A column that the row lacks counts as empty, so its presence is tested before its value
        // is read.
        if (!inputs.has(*column) || inputs[*column].trimmed().isEmpty())
            return MissingInput{column, Refusal{message}};
    }
    return std::nullopt;
}

Outcome<QString> storeQuickBooking(const Site& site, const Row& inputs)
{
    if (const Verdict numbering = checkQuickBookingNumbering(site); numbering.refused())
        return numbering.refusal();
    if (const auto missing = missingQuickBookingInput(inputs))
        return missing->refusal;
    // The number is taken in the same transaction that saves the booking, so both are committed
    // together.
    Transaction tx(site.db());
    const Outcome<QString> number = takeNumber(tx, site, numbering::booking());
    if (number.refused())
        return number.refusal();
    Row booking(boclass);
    // A column absent from the inputs keeps the new row's initial value. The number and the date
    // and time of entry are set after this loop and never come from the inputs.
    for (const ColumnRef& column : Columns{boclass.ctmno, boclass.bodate, boclass.tsecno, boclass.tsalesno,
                                           boclass.goodno, boclass.schjno, boclass.borem, boclass.psalesno})
        if (inputs.has(*column))
            booking.set(*column, inputs.value(*column));
    booking[boclass.tradeno] = *number;
    booking[boclass.datadate] = site.today();
    booking[boclass.dtime] = site.clock().now().toString("HH:mm");
    tx.save(booking);
    tx.commit();
    return *number;
}

Outcome<Row> bookingToCheckIn(const Reader& db, const QString& number)
{
    const auto booking = db.first(from(boclass)
                                      .lookUp({ctm.ctmname, ctm.tel1, ctm.motel2}, ctm.ctmno == boclass.ctmno)
                                      .where(boclass.tradeno == number.trimmed()));
    if (!booking)
        return Refusal{"S 此預約單無資料"};
    // A filled intradeno names the attendance that took the booking; blanks alone count as none.
    if (!(*booking)[boclass.intradeno].trimmed().isEmpty())
        return Refusal{"S此會員已報到"};
    return *booking;
}

Verdict takeBooking(const Reader& db, Row& attendance)
{
    const QString number = attendance[inclass.btradeno].trimmed();
    if (number.isEmpty())
        return Refusal{"S 預約單號不能為空白"};
    const auto booking = db.find(boclass.tradeno, number);
    if (!booking)
        return Refusal{"S 此預約單無資料"};
    // Both refusals come before the first assignment, so a refused attendance keeps its values.
    // From here the booking's values replace those entered, empty ones included. Whether another
    // attendance has taken the booking is not looked at here; storeAttendance refuses that at the
    // save.
    attendance[inclass.ctmno] = (*booking)[boclass.ctmno];
    attendance[inclass.bodate] = (*booking)[boclass.bodate];
    attendance[inclass.tsecno] = (*booking)[boclass.tsecno];
    attendance[inclass.psalesno] = (*booking)[boclass.psalesno];
    attendance[inclass.tkindno] = (*booking)[boclass.tkindno];
    attendance[inclass.schjno] = (*booking)[boclass.schjno];
    attendance[inclass.tsalesno] = (*booking)[boclass.tsalesno];
    attendance[inclass.goodno] = (*booking)[boclass.goodno];
    return {};
}

} // namespace kesta
