/*
 * Builds the print jobs of a single course and a single class. Both read the record by its code
 * together with the names it refers to, write the figures into free text columns at the set
 * decimals, and pass the decimals on as variables. The course print keeps the rows as read; the
 * class print spreads the class over one row for each weekday in use, with the class's own fields
 * repeated on each. A code that is not found leaves the rows empty.
 */
#include "courses/reports/course_prints.h"

#include "courses/rules/lesson_counting.h"
#include "framework/library/settings.h"
#include "schema/schema.h"

namespace kesta {

const TextColumn hoursText{"hourstext", 20};
const TextColumn daysText{"daystext", 20};
const TextColumn hourEachText{"houreach", 20};
const TextColumn statusText{"stypename", 20};
const TextColumn weekdaysText{"weekdays", 20};
const TextColumn cycleText{"cyclename", 8};

namespace {

const TextColumn weekday{"weekday", 2};
const NumberColumn dayLessons{"daylessons", 4};
const TextColumn daySection{"daysection", 20};
const TextColumn daySectionName{"dsecname", 50};
const TextColumn dayTimes{"daytimes", 11};
const TextColumn tutorName{"tsalesname", 10};
const TextColumn lecturerName{"ssalesname", 10};
const TextColumn assistantName{"otsalesname", 10};
const TextColumn nextCourseName{"nschjname", 60};

// Monday comes first: day 1 of the numbered `sclass` columns is index 0 here.
const QStringList weekdays{"一", "二", "三", "四", "五", "六", "日"};
// The position is the cycle type less one, so 1 is 時 and 6 is 學期. Reordering the list would change
// what stored classes print.
const QStringList cycles{"時", "堂", "天", "週", "月", "學期"};

Variables decimals(const Settings& settings)
{
    return {{"cQtydec", settings[setting::olderQuantityDecimals]},
            {"cPridec", settings[setting::olderPriceDecimals]},
            {"cAmodec", settings[setting::cashDecimals]},
            {"cHourdec", settings[setting::courseHourDecimals]},
            {"cDaydec", settings[setting::courseDayDecimals]}};
}

QString staffName(const Reader& db, const QString& code)
{
    // An empty code is answered without a query.
    return code.isEmpty() ? QString() : db.lookUp(sales.salesname, sales.salesno == code);
}

} // namespace

ReportJob coursePrint(const Reader& db, const Settings& settings, const QString& schjno)
{
    Rows courses = db.rows(from(schjob)
                               .lookUp({cokind.cokname}, cokind.cokno == schjob.cokno)
                               .with({hoursText})
                               .where(schjob.schjno == schjno)
                               .orderBy({schjob.schjno}));
    for (Row& course : courses)
        course[hoursText] = course[schjob.tothour].toString(settings[setting::courseHourDecimals]);
    Variables variables = decimals(settings);
    variables["cSchjno"] = schjno;
    return {"rpschjob", std::move(courses), variables};
}

ReportJob classPrint(const Reader& db, const Settings& settings, const QString& sclassno)
{
    const Rows classes =
        db.rows(from(sclass)
                    .lookUp({schjob.schjname}, schjob.schjno == sclass.schjno)
                    .lookUp({classkind.classkname}, classkind.classkno == sclass.classkno)
                    .lookUp({classroom.classplace, classroom.classname}, classroom.classno == sclass.classno)
                    .where(sclass.sclassno == sclassno)
                    .orderBy({sclass.sclassno}));
    Rows days(classes.columns());
    // The columns are added before `base` takes the shape of `days`; otherwise the base row would
    // lack them.
    days.addColumns({hoursText, daysText, hourEachText, statusText, weekdaysText, cycleText, weekday, dayLessons,
                     daySection, daySectionName, dayTimes, tutorName, lecturerName, assistantName, nextCourseName});
    const int hourDecimals = settings[setting::courseHourDecimals];
    for (const Row& opened : classes) {
        // What the days of a class have in common is worked out once here and copied into each of
        // its lines.
        Row base(days.shape());
        base.copyFrom(opened);
        base[hoursText] = opened[sclass.tothour].toString(hourDecimals);
        base[hourEachText] = opened[sclass.ehour].toString(hourDecimals);
        base[daysText] = opened[sclass.totday].toString(settings[setting::courseDayDecimals]);
        base[statusText] = classStatusName(opened[sclass.stype].toInt());
        const int cycle = opened[sclass.cytype].toInt();
        // A cycle type outside 1 to 6 prints as an empty text instead of reading past the list.
        base[cycleText] = cycle >= 1 && cycle <= cycles.size() ? cycles[cycle - 1] : QString();
        base[tutorName] = staffName(db, opened[sclass.tsalesno]);
        base[lecturerName] = staffName(db, opened[sclass.ssalesno]);
        base[assistantName] = staffName(db, opened[sclass.otsalesno]);
        base[nextCourseName] = opened[sclass.nschjno].isEmpty()
                                   ? QString()
                                   : db.lookUp(schjob.schjname, schjob.schjno == opened[sclass.nschjno]);
        // A class flagged for Monday and Wednesday gets 一 三 on each of its lines.
        QStringList meets;
        for (int day = 1; day <= 7; ++day) {
            if (opened[sclass.week(day)] == 1)
                meets << weekdays[day - 1];
        }
        base[weekdaysText] = meets.join(' ');
        bool anyDay = false;
        for (int day = 1; day <= 7; ++day) {
            const QString& section = opened[sclass.tsecno(day)];
            // A day is left out only when it has no flag, no section and no lessons. A section
            // entered on an unflagged day still gets its line, though the weekday list omits that
            // day.
            if (opened[sclass.week(day)] != 1 && section.isEmpty() && opened[sclass.tcqty(day)].isZero())
                continue;
            Row& line = days.add(base);
            line[weekday] = weekdays[day - 1];
            line[dayLessons] = opened[sclass.tcqty(day)];
            line[daySection] = section;
            line[daySectionName] =
                section.isEmpty() ? QString() : db.lookUp(timesec.tsecname, timesec.tsecno == section);
            // Two times of five characters and the dash fill the 11 characters of the column.
            line[dayTimes] = opened[sclass.begsec(day)] + '-' + opened[sclass.endsec(day)];
            anyDay = true;
        }
        // A class without a single day in use still prints, as one row with the day columns left
        // unfilled.
        if (!anyDay)
            days.add(base);
    }
    Variables variables = decimals(settings);
    variables["cSclassno"] = sclassno;
    return {"rpsclass", std::move(days), variables};
}

} // namespace kesta
