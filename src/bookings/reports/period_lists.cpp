/*
 * Runs three list queries that share their optional filters and their set of layout variables.
 * Each query narrows its own table by a date range and a member range, adds the names it shows by
 * look-ups, and sorts by document number. The list of owed tickets does a last step in memory,
 * where it works out the shortfall and drops the rows without one.
 */
#include "bookings/reports/period_lists.h"

#include "schema/schema.h"

namespace kesta {

namespace {

const NumberColumn ticketsOwed{"tickqty", 14, 4};

Condition filters(const PeriodListCriteria& criteria, const TextColumn& course, const TextColumn& teacher,
                  const TextColumn* equipment)
{
    // Typed codes are trimmed before they are compared, so a code of blanks alone sets no
    // condition.
    Condition condition =
        equalsIfGiven(course, criteria.course.trimmed()) && equalsIfGiven(teacher, criteria.teacher.trimmed());
    // A null column leaves the equipment out of the condition altogether.
    if (equipment)
        condition = condition && equalsIfGiven(*equipment, criteria.equipment.trimmed());
    return condition;
}

ReportJob listJob(QString layout, Rows rows, const PeriodListCriteria& criteria)
{
    // The three layouts receive the same variable names, so renaming one here affects them all.
    // The codes are passed as typed, not trimmed.
    return {std::move(layout),
            std::move(rows),
            {{"ldBdate", criteria.dates.from},
             {"ldEdate", criteria.dates.to},
             {"lcBctmno", criteria.members.from},
             {"lcEctmno", criteria.members.to},
             {"lcSchjno", criteria.course},
             {"lcTsalesno", criteria.teacher},
             {"lcGoodno", criteria.equipment}}};
}

} // namespace

ReportJob bookingList(const Reader& db, const PeriodListCriteria& criteria)
{
    // The equipment's name is shown, but the equipment criterion does not narrow this list.
    return listJob(
        "rpdboclass",
        db.rows(from(boclass)
                    .lookUp({ctm.ctmname}, ctm.ctmno == boclass.ctmno)
                    .lookUp({timesec.begsec, timesec.endsec}, timesec.tsecno == boclass.tsecno)
                    .lookUp({schjob.schjname}, schjob.schjno == boclass.schjno)
                    .lookUp({sales.salesname}, sales.salesno == boclass.tsalesno)
                    .lookUp({goods.goodname}, goods.goodno == boclass.goodno)
                    .where(within(boclass.bodate, criteria.dates) && within(boclass.ctmno, criteria.members) &&
                           filters(criteria, boclass.schjno, boclass.tsalesno, nullptr))
                    .orderBy({boclass.tradeno})),
        criteria);
}

ReportJob attendanceLineList(const Reader& db, const PeriodListCriteria& criteria)
{
    // Member, date, course, teacher and equipment are all read from the fee line itself, so no
    // look-up of the attendance header is needed. Sorting by line number within the document keeps
    // the lines of one attendance together and in order.
    return listJob("rpdinclass",
                   db.rows(from(initem)
                               .lookUp({schjob.schjname}, schjob.schjno == initem.schjno)
                               .lookUp({costi.itemname}, costi.itemno == initem.itemno)
                               .lookUp({ctm.ctmname}, ctm.ctmno == initem.ctmno)
                               .where(within(initem.bodate, criteria.dates) && within(initem.ctmno, criteria.members) &&
                                      filters(criteria, initem.schjno, initem.tsalesno, &initem.goodno))
                               .orderBy({initem.tradeno, initem.line_no})),
                   criteria);
}

ReportJob owedTicketList(const Reader& db, const PeriodListCriteria& criteria)
{
    Rows rows =
        db.rows(from(inclass)
                    .lookUp({schjob.schjname}, schjob.schjno == inclass.schjno)
                    .lookUp({ctm.ctmname}, ctm.ctmno == inclass.ctmno)
                    .where(within(inclass.datadate, criteria.dates) && within(inclass.ctmno, criteria.members) &&
                           filters(criteria, inclass.schjno, inclass.tsalesno, &inclass.goodno))
                    .orderBy({inclass.tradeno}));
    rows.addColumns({ticketsOwed});
    // Due 3 and taken 1 leaves 2 owed; due 3 and taken 4 gives -1.
    for (Row& row : rows)
        row[ticketsOwed] = row[inclass.rtqty] - row[inclass.tqty];
    // Drops the settled rows and those that took more than was due, so each row that stays owes
    // something.
    rows.removeIf([](const Row& row) { return row[ticketsOwed] <= Decimal(); });
    return listJob("rpdowetick", std::move(rows), criteria);
}

} // namespace kesta
