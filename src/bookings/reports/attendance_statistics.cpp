/*
 * Builds two report jobs from the attendance rows that one shared filter selects. The first works
 * out lessons and bonuses on every row and then totals them by teacher; the second totals tickets
 * twice, by teacher and by equipment, and appends both results to one table. Both hand the
 * period's dates to the layout as variables.
 */
#include "bookings/reports/attendance_statistics.h"

#include "schema/schema.h"

namespace kesta {

namespace {

const NumberColumn courseLessons{"cqty", 14, 4};
const NumberColumn equipmentLessons{"gqty", 14, 4};
const NumberColumn courseBonus{"cbon", 14, 4};
const NumberColumn equipmentBonus{"gbon", 14, 4};

const TextColumn kindOfRow{"kindno", 10};
const TextColumn codeOfRow{"codeno", 20};
const TextColumn nameOfRow{"codename", 60};
const NumberColumn ticketsDue{"rtqty", 14};
const NumberColumn ticketsValue{"tamount", 14, 4};

Query selected(const AttendanceStatisticsCriteria& criteria)
{
    // Both reports start from this condition, so a change here moves the figures of both.
    return from(inclass).where(within(inclass.indate, criteria.dates) && within(inclass.schjno, criteria.courses) &&
                               within(inclass.ctmno, criteria.members) && within(inclass.goodno, criteria.equipment));
}

} // namespace

ReportJob courseBonuses(const Reader& db, const AttendanceStatisticsCriteria& criteria)
{
    Rows rows = db.rows(selected(criteria)
                            .lookUp({schjob.cbouns, schjob.gbouns}, schjob.schjno == inclass.schjno)
                            .lookUp({sales.salesname}, sales.salesno == inclass.tsalesno)
                            .orderBy({inclass.tsalesno}));
    rows.addColumns({courseLessons, equipmentLessons, courseBonus, equipmentBonus});
    for (Row& row : rows) {
        // The two blocks are independent: a row with a course and equipment counts on both sides.
        // With a quantity of 2 and rates of 100 and 30 it gives 2 lessons and 200 for the course,
        // and 2 lessons and 60 for the equipment.
        if (!row[inclass.schjno].isEmpty()) {
            row[courseLessons] = row[inclass.totqty];
            row[courseBonus] = row[schjob.cbouns] * row[courseLessons];
        }
        if (!row[inclass.goodno].isEmpty()) {
            row[equipmentLessons] = row[inclass.totqty];
            // The equipment rate is also read from the course's record, not from the equipment's.
            row[equipmentBonus] = row[schjob.gbouns] * row[equipmentLessons];
        }
    }
    return {"rpschbon",
            rows.totalledBy({inclass.tsalesno}, {courseLessons, equipmentLessons, courseBonus, equipmentBonus}),
            {{"ldBdate", criteria.dates.from}, {"ldEdate", criteria.dates.to}}};
}

ReportJob ticketUsage(const Reader& db, const AttendanceStatisticsCriteria& criteria)
{
    Rows result(Columns{kindOfRow, codeOfRow, nameOfRow, ticketsDue, ticketsValue});
    // Totals one query by its code and appends a line for each group, so the order of the calls is
    // the order of the parts in the report.
    const auto part = [&](const char* kind, const TextColumn& code, const TextColumn& name, const Query& query) {
        for (const Row& group : db.rows(query).totalledBy({code}, {inclass.rtqty})) {
            Row& line = result.add();
            line[kindOfRow] = kind;
            line[codeOfRow] = group[code];
            line[nameOfRow] = group[name];
            line[ticketsDue] = group[inclass.rtqty];
            // The value is worked out from the group's total: 5 tickets at a price of 50 give 250.
            line[ticketsValue] = group[inclass.rtqty] * criteria.ticketPrice;
        }
    };
    // Blank codes are left out of both parts. An attendance that names a teacher and equipment
    // appears in each, so adding the two parts together would count its tickets twice.
    part("教師", inclass.tsalesno, sales.salesname,
         selected(criteria)
             .lookUp({sales.salesname}, sales.salesno == inclass.tsalesno)
             .where(!isEmpty(inclass.tsalesno)));
    part("設備", inclass.goodno, goods.goodname,
         selected(criteria).lookUp({goods.goodname}, goods.goodno == inclass.goodno).where(!isEmpty(inclass.goodno)));
    return {"rptktot",
            std::move(result),
            {{"ldBdate", criteria.dates.from}, {"ldEdate", criteria.dates.to}, {"nTickprice", criteria.ticketPrice}}};
}

} // namespace kesta
