/*
 * Spreads a month's attendances over 31 day columns. Each attendance row first gets its count
 * under its own day, then the rows are totalled by teacher and course or by equipment, and each
 * line's month total is added up from its days. For the teacher form the lines are totalled once
 * more by course, to fill four summary blocks that travel as variables beside the table.
 */
#include "bookings/reports/month_grids.h"

#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int dayColumns = 31;

const TextColumn summaryGroup{"gmark", 1};

const NumberColumn& dayColumn(int day)
{
    // Day 1 is at index 0; the day must lie within 1 to 31, as nothing checks it.
    static const NumberColumn columns[] = {
        NumberColumn{"A1", 10},  NumberColumn{"A2", 10},  NumberColumn{"A3", 10},  NumberColumn{"A4", 10},
        NumberColumn{"A5", 10},  NumberColumn{"A6", 10},  NumberColumn{"A7", 10},  NumberColumn{"A8", 10},
        NumberColumn{"A9", 10},  NumberColumn{"A10", 10}, NumberColumn{"A11", 10}, NumberColumn{"A12", 10},
        NumberColumn{"A13", 10}, NumberColumn{"A14", 10}, NumberColumn{"A15", 10}, NumberColumn{"A16", 10},
        NumberColumn{"A17", 10}, NumberColumn{"A18", 10}, NumberColumn{"A19", 10}, NumberColumn{"A20", 10},
        NumberColumn{"A21", 10}, NumberColumn{"A22", 10}, NumberColumn{"A23", 10}, NumberColumn{"A24", 10},
        NumberColumn{"A25", 10}, NumberColumn{"A26", 10}, NumberColumn{"A27", 10}, NumberColumn{"A28", 10},
        NumberColumn{"A29", 10}, NumberColumn{"A30", 10}, NumberColumn{"A31", 10},
    };
    return columns[day - 1];
}

Columns allDays()
{
    Columns days;
    for (int d = 1; d <= dayColumns; ++d)
        days.push_back(dayColumn(d));
    return days;
}

const QStringList weekdayNames{"一", "二", "三", "四", "五", "六", "日"};

} // namespace

QString monthOfDate(Date date, DateStyle style)
{
    // March 2024 gives "202403", or "011303" in the ROC style. The year is filled to four digits
    // because monthGrid reads year and month by position.
    const int year = style == DateStyle::Roc ? date.rocYear() : date.year();
    return zeroFilled(year, 4) + zeroFilled(date.month(), 2);
}

Outcome<ReportJob> monthGrid(const Reader& db, DateStyle style, const MonthGridCriteria& criteria)
{
    const QString typed = criteria.month.trimmed();
    if (typed.isEmpty())
        return Refusal{"S 查詢月份未輸入,請檢查"};
    bool yearRead = false, monthRead = false;
    // Read from the untrimmed text, since the places are fixed: " 11303" still splits into " 113"
    // and "03".
    int year = criteria.month.left(4).trimmed().toInt(&yearRead);
    const int month = criteria.month.mid(4, 2).trimmed().toInt(&monthRead);
    // ROC 113 becomes 2024. Text that is not a number reads as 0 and would become 1911 here, which
    // passes the range test below; that is why yearRead is tested as well.
    if (style == DateStyle::Roc)
        year += 1911;
    // Must come before the date is built, which needs a real month and year.
    if (!yearRead || !monthRead || month < 1 || month > 12 || year < 1 || year > 9999)
        return Refusal{"S 查詢月份輸入格式不正確,請檢查"};
    const Date first(year, month, 1);
    const Date last = first.lastOfMonth();

    const bool teachers = criteria.kind == MonthGridKind::TeacherCourses;
    Query query = from(inclass)
                      .lookUp({schjob.schjname}, schjob.schjno == inclass.schjno)
                      .lookUp({sales.salesname}, sales.salesno == inclass.tsalesno)
                      .where(within(inclass.ctmno, criteria.members) && within(inclass.goodno, criteria.equipment) &&
                             within(inclass.schjno, criteria.courses) && between(inclass.indate, first, last))
                      .orderBy({inclass.tsalesno, inclass.schjno});
    // The equipment's name is looked up only for the equipment grid.
    if (!teachers)
        query = query.lookUp({goods.goodname}, goods.goodno == inclass.goodno);
    Rows rows = db.rows(query);
    if (rows.empty())
        return Refusal{"S 查無資料"};

    rows.addColumns(allDays());
    rows.addColumns({summaryGroup});
    // Lessons of 0 count as 1 and lessons of 3 as 3, whereas tickets are taken as they stand, so a
    // ticket count of 0 adds nothing.
    for (Row& row : rows) {
        // Without tickets an attendance counts its lessons, and one of no lessons counts as one.
        const Decimal count = !criteria.byTickets ? std::max(row[inclass.totqty], Decimal(1))
                              : teachers          ? row[inclass.tqty]
                                                  : row[inclass.rtqty];
        row[inclass.totqty] = count;
        // Each row fills just one day cell, so the totalling below can add rows without counting
        // any twice.
        row[dayColumn(row[inclass.indate].day())] = count;
    }
    Rows lines = teachers ? rows.totalledBy({inclass.tsalesno, inclass.schjno}, allDays())
                          : rows.totalledBy({inclass.goodno}, allDays());
    // Has to follow the loop above, which still reads this column as the tickets taken.
    for (Row& line : lines) {
        Decimal total;
        for (int d = 1; d <= dayColumns; ++d)
            total += line[dayColumn(d)];
        line[inclass.tqty] = total; // from here on the line total
    }

    Variables values{{"lcMonthno", criteria.month}, {"ldBdate", first}, {"ldEdate", last}};
    // Days are numbered from Monday as 1, hence the shift by one. Days past the month's end get a
    // blank heading: in February 2023 those are 29 to 31.
    for (int d = 1; d <= dayColumns; ++d)
        values[QString("cW%1").arg(d)] = d <= last.day() ? weekdayNames[Date(year, month, d).dayOfWeek() - 1] : "";
    if (teachers) {
        Columns sums = allDays();
        sums.push_back(inclass.tqty);
        // Adds up the lines of all teachers for each course; the line total is included so that
        // the blocks need not add it again.
        const Rows courses = lines.totalledBy({inclass.schjno}, sums);
        for (int g = 1; g <= 4; ++g) {
            QString name;
            Decimal total;
            std::vector<Decimal> days(dayColumns);
            // Blocks 1 to 3 take one course each, while block 4 runs on to the end. With six
            // courses it adds indexes 3, 4 and 5 and carries the name of the one at index 3. With
            // two courses, blocks 3 and 4 stay unnamed and zero.
            for (int index = g - 1; index < courses.size() && (g == 4 || index == g - 1); ++index) {
                if (index == g - 1)
                    name = courses[index][schjob.schjname];
                total += courses[index][inclass.tqty];
                for (int d = 1; d <= dayColumns; ++d)
                    days[d - 1] += courses[index][dayColumn(d)];
            }
            values[QString("cSname%1").arg(g)] = name;
            values[QString("nItot%1").arg(g)] = total;
            // The block is a single digit, so the names stay distinct: block 2, day 11 is nI211.
            for (int d = 1; d <= dayColumns; ++d)
                values[QString("nI%1%2").arg(g).arg(d)] = days[d - 1];
        }
    }
    // The equipment form has a layout of its own and gets no summary blocks.
    return ReportJob{teachers ? "rpmontott" : "rpmontotg", std::move(lines), std::move(values)};
}

} // namespace kesta
