/*
 * Reads the lists and totals of classes, registrations, attendance and fees and packs them as
 * report jobs: a layout name, the rows and the variables that the layout knows by name. The
 * functions filter in the query where they can, fill free columns such as staff names that the
 * tables lack, and for totals group the rows in memory and keep one for each key. Blank codes pass
 * through the `IfGiven` helpers without narrowing the query. Nothing is kept between calls. Fee
 * totals take two steps: `feeTotals` gives the rows, and `feeTotalsPrint` turns totals into a
 * table or a chart.
 */
#include "courses/reports/course_reports.h"

#include "courses/rules/lesson_counting.h"
#include "framework/library/chart_data.h"
#include "framework/library/settings.h"
#include "framework/library/site.h"
#include "schema/schema.h"

#include <map>

namespace kesta {

const TextColumn tutorName{"tsalesname", 10};
const TextColumn lecturerName{"ssalesname", 10};
const TextColumn assistantName{"otname", 10};
const TextColumn classStatusText{"stypename", 8};
const TextColumn nextCourseName{"nschjname", 60};
const DateColumn visitDate{"datadate"};
const NumberColumn timesOpened{"opentimes", 5};
// Shared by two reports: `attendanceTotals` puts a student's sum of three marks here,
// `teacherLessons` the number of a teacher's calls.
const NumberColumn lessonsDue{"classtimes", 5};
const NumberColumn tuitionCharged{"tamount1", 13, 4};
const NumberColumn tuitionPaidIn{"moneypay1", 13, 4};
const NumberColumn sundriesCharged{"tamount2", 13, 4};
const NumberColumn sundriesPaidIn{"moneypay2", 13, 4};

namespace {

// Matches by beginning, so A1 also finds A10 and A1B. A blank code gives an empty condition, which
// leaves the query as it is.
Condition beginsIfGiven(const Column& column, const QString& code)
{
    return code.trimmed().isEmpty() ? Condition() : startsWith(column, code.trimmed());
}

// Unlike `beginsIfGiven` this wants the whole code: A1 does not find A10. Blanks around the code
// are dropped before the comparison.
Condition equalsIfGiven(const Column& column, const QString& code)
{
    return code.trimmed().isEmpty() ? Condition() : column == code.trimmed();
}

Variables decimals(const Settings& settings)
{
    // The hour decimals go out under two names, `cTimdec` and `cHourdec`; both have to follow the
    // same setting.
    return {{"cQtydec", settings[setting::olderQuantityDecimals]}, {"cPridec", settings[setting::olderPriceDecimals]},
            {"cAmodec", settings[setting::cashDecimals]},          {"cTimdec", settings[setting::courseHourDecimals]},
            {"cHourdec", settings[setting::courseHourDecimals]},   {"cDaydec", settings[setting::courseDayDecimals]}};
}

/// A range of criteria under the two names that a layout knows it by.
void putRange(Variables& variables, const char* from, const char* to, const Range& range)
{
    variables[from] = range.from;
    variables[to] = range.to;
}

/// Names of staff, each read once.
class StaffNames {
public:
    // Keeps a reference to the reader, which must outlive this object. The functions here use it
    // as a local within one report.
    explicit StaffNames(const Reader& db) : db_(db) {}
    QString operator()(const QString& code)
    {
        if (code.isEmpty())
            return {};
        // `try_emplace` reserves the entry and tells whether the code is new, so one search serves
        // both the test and the storing. Whatever the lookup returns is kept, so a code without a
        // name is not asked for again either.
        auto [at, fresh] = names_.try_emplace(code);
        if (fresh)
            at->second = db_.lookUp(sales.salesname, sales.salesno == code);
        return at->second;
    }

private:
    const Reader& db_;
    std::map<QString, QString> names_;
};

} // namespace

ReportJob classRoster(const Reader& db, const Settings& settings, const RosterCriteria& criteria)
{
    // One row for each registration, with its class joined in because four of the criteria test
    // columns of `sclass`: entry date, end date, kind and department. Only the selected columns
    // come along, so a field that the layout needs has to be added to the list.
    Rows rows =
        db.rows(from(classreg)
                    .join(sclass, sclass.sclassno == classreg.sclassno)
                    .select({classreg.regidno, classreg.ctmno, classreg.sclassno, classreg.schjno, sclass.scname,
                             sclass.startdate, sclass.enddate, sclass.tsalesno, sclass.ssalesno, sclass.otsalesno,
                             sclass.tpeople, sclass.speople, sclass.classno})
                    .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                    .lookUp({ctm.ctmname, ctm.birthdate, ctm.sex, ctm.tel1, ctm.motel2, ctm.idno, ctm.fax1,
                             ctm.attention, ctm.clamtel},
                            ctm.ctmno == classreg.ctmno)
                    .lookUp({classroom.classname}, classroom.classno == sclass.classno)
                    .with({tutorName, lecturerName, assistantName})
                    .where(within(classreg.sclassno, criteria.classes) && within(classreg.schjno, criteria.courses) &&
                           within(sclass.datadate, criteria.entered) && within(sclass.enddate, criteria.ended))
                    .where(beginsIfGiven(sclass.classkno, criteria.kind))
                    .where(beginsIfGiven(sclass.deptno, criteria.department))
                    .orderBy({classreg.sclassno, classreg.schjno, classreg.regidno}));
    // The students of one class repeat the same staff codes, so the cache saves up to three
    // queries a row.
    StaffNames staff(db);
    for (Row& row : rows) {
        row[tutorName] = staff(row[sclass.tsalesno]);
        row[lecturerName] = staff(row[sclass.ssalesno]);
        row[assistantName] = staff(row[sclass.otsalesno]);
    }
    // `byClass` picks the layout only; rows and order are the same for both.
    return {criteria.byClass ? "rpreglist2" : "rpreglist1", std::move(rows), decimals(settings)};
}

ReportJob classOpenings(const Reader& db, const Settings& settings, const ClassOpeningsCriteria& criteria)
{
    Query query = from(sclass)
                      .with({classStatusText})
                      .where(within(sclass.sclassno, criteria.classes) && within(sclass.startdate, criteria.starts))
                      .where(beginsIfGiven(sclass.classkno, criteria.kind))
                      .where(beginsIfGiven(sclass.classno, criteria.classroom))
                      .where(beginsIfGiven(sclass.ssalesno, criteria.lecturer))
                      .where(beginsIfGiven(sclass.schjno, criteria.course));
    // Status 0 stands for all statuses and adds no condition.
    if (criteria.status != 0)
        query = query.where(sclass.stype == criteria.status);
    // The class number breaks ties between classes that start on the same day, which keeps their
    // order fixed.
    query =
        criteria.byStartDate ? query.orderBy({sclass.startdate, sclass.sclassno}) : query.orderBy({sclass.sclassno});
    Rows rows = db.rows(query);
    // The column takes only the first three characters of the status name.
    for (Row& row : rows)
        row[classStatusText] = classStatusName(row[sclass.stype].toString().toInt()).left(3);
    return {"rppsclass", std::move(rows), decimals(settings)};
}

ReportJob periodRegistrations(const Reader& db, const Settings& settings, const RegistrationsCriteria& criteria)
{
    // Department, salesperson and classroom are those of the registration itself, not of the class
    // it belongs to.
    Rows rows =
        db.rows(from(classreg)
                    .lookUp({ctm.ctmname, ctm.ckindno}, ctm.ctmno == classreg.ctmno)
                    .lookUp({sclass.scname}, sclass.sclassno == classreg.sclassno)
                    .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                    .where(within(classreg.datadate, criteria.dates) && within(classreg.ctmno, criteria.members) &&
                           within(classreg.sclassno, criteria.classes) && within(classreg.schjno, criteria.courses))
                    .where(equalsIfGiven(classreg.deptno, criteria.department))
                    .where(equalsIfGiven(classreg.salesno, criteria.salesperson))
                    .where(equalsIfGiven(classreg.classno, criteria.classroom))
                    .orderBy({classreg.regidno}));
    // The kind belongs to the member and arrives with the lookup, so it is compared on the rows
    // already read. Once a kind is given, a registration whose looked-up kind is empty drops out
    // as well.
    if (!criteria.memberKind.trimmed().isEmpty())
        rows.removeIf([&](const Row& row) { return row[ctm.ckindno] != criteria.memberKind.trimmed(); });
    Variables variables = decimals(settings);
    // The criteria go back to the layout as they were entered, so that the print can state what it
    // was made for.
    putRange(variables, "lcBdatadate", "lcEdatadate", criteria.dates);
    putRange(variables, "lcBctmno", "lcEctmno", criteria.members);
    putRange(variables, "lcBsclassno", "lcEsclassno", criteria.classes);
    putRange(variables, "lcBschjno", "lcEschjno", criteria.courses);
    variables["lcCkind"] = criteria.memberKind;
    variables["lcDept"] = criteria.department;
    variables["lcSales"] = criteria.salesperson;
    variables["lcClassroom"] = criteria.classroom;
    return {"rpdreg", std::move(rows), variables};
}

ReportJob expectedGraduations(const Reader& db, const Settings& settings, const GraduationCriteria& criteria)
{
    // Sorted by end date first, then by class, so that classes ending on the same day stay apart
    // and their registrations follow in order of number.
    Rows rows = db.rows(from(classreg)
                            .join(sclass, sclass.sclassno == classreg.sclassno)
                            .select({sclass.enddate, classreg.sclassno, sclass.scname, classreg.schjno, classreg.ctmno,
                                     sclass.startdate, sclass.nschjno, sclass.classno})
                            .lookUp({schjob.schjname}, schjob.schjno == classreg.schjno)
                            .lookUp({ctm.ctmname, ctm.tel1, ctm.fax1, ctm.motel2}, ctm.ctmno == classreg.ctmno)
                            .with({nextCourseName})
                            .where(within(sclass.enddate, criteria.ends) && within(classreg.schjno, criteria.courses) &&
                                   within(sclass.classno, criteria.classrooms))
                            .where(equalsIfGiven(sclass.tsalesno, criteria.tutor))
                            .where(equalsIfGiven(sclass.ssalesno, criteria.lecturer))
                            .where(equalsIfGiven(sclass.nschjno, criteria.nextCourse))
                            .orderBy({sclass.enddate, classreg.sclassno, classreg.schjno, classreg.regidno}));
    std::map<QString, QString> courseNames;
    // Reads each course name once, as `StaffNames` does for staff. It serves both the rows below
    // and the next course named in the criteria, and an empty code costs no query.
    const auto courseName = [&](const QString& code) {
        if (code.isEmpty())
            return QString();
        auto [at, fresh] = courseNames.try_emplace(code);
        if (fresh)
            at->second = db.lookUp(schjob.schjname, schjob.schjno == code);
        return at->second;
    };
    for (Row& row : rows)
        row[nextCourseName] = courseName(row[sclass.nschjno]);
    StaffNames staff(db);
    Variables variables = decimals(settings);
    // The names of the chosen staff are looked up for the heading. The codes are trimmed first, so
    // that a blank criterion counts as empty and gives an empty name.
    variables["lcTsalesname"] = staff(criteria.tutor.trimmed());
    variables["lcSsalesname"] = staff(criteria.lecturer.trimmed());
    variables["lcNschjname"] = courseName(criteria.nextCourse.trimmed());
    putRange(variables, "lcBschjno", "lcEschjno", criteria.courses);
    putRange(variables, "lcBclassno", "lcEclassno", criteria.classrooms);
    putRange(variables, "ldBenddate", "ldEenddate", criteria.ends);
    variables["lcTsalesno"] = criteria.tutor;
    variables["lcSsalesno"] = criteria.lecturer;
    variables["lcNschjno"] = criteria.nextCourse;
    return {"rpctmgradu", std::move(rows), variables};
}

ReportJob teacherHours(const Reader& db, const Settings& settings, const TeacherHoursCriteria& criteria)
{
    // One row for each call in the period. Lecturer, tutor and assistant are tested together, so a
    // call must match all the codes that are given.
    Rows rows = db.rows(from(ccall)
                            .where(within(ccall.datadate, criteria.dates) && within(ccall.sclassno, criteria.classes) &&
                                   within(ccall.schjno, criteria.courses))
                            .where(equalsIfGiven(ccall.ssalesno, criteria.lecturer))
                            .where(equalsIfGiven(ccall.tsalesno, criteria.tutor))
                            .where(equalsIfGiven(ccall.otsalesno, criteria.assistant))
                            .orderBy({ccall.datadate}));
    // Built without `decimals`: this layout gets the cash decimals only, and the ranges under
    // names of its own.
    Variables variables{{"cAmodec", settings[setting::cashDecimals]},
                        {"dBdate", criteria.dates.from},
                        {"dEdate", criteria.dates.to},
                        {"cBsclassno", criteria.classes.from},
                        {"cEsclassno", criteria.classes.to},
                        {"cBschjno", criteria.courses.from},
                        {"cEschjno", criteria.courses.to},
                        {"cSsalesno", criteria.lecturer.trimmed()},
                        {"cTsalesno", criteria.tutor.trimmed()},
                        {"cOtsalesno", criteria.assistant.trimmed()}};
    return {"rpsalespay", std::move(rows), variables};
}

ReportJob periodAttendance(const Reader& db, const Settings& settings, const AttendanceCriteria& criteria)
{
    (void)settings;
    Rows rows;
    // Both branches must set these three, since the sort below works through them on either kind
    // of row. They point to columns of the schema or to the global `visitDate`, which outlive the
    // call.
    const Column *member, *sclassno, *date;
    if (criteria.byEntries) {
        // Entries carry no course of their own, so the class is joined in for the course
        // criterion. Entries without a class number are left out.
        rows =
            db.rows(from(mindata)
                        .join(sclass, sclass.sclassno == mindata.sclassno)
                        .select(mindata.columns())
                        .lookUp({ctm.ctmname, ctm.tel1, ctm.addressc, ctm.motel2}, ctm.ctmno == mindata.ctmno)
                        .with({visitDate})
                        .where(within(mindata.ctmno, criteria.members) && within(mindata.sclassno, criteria.classes) &&
                               within(mindata.tradedate, criteria.dates) && within(sclass.schjno, criteria.courses) &&
                               mindata.sclassno != QString())
                        .orderBy({mindata.sclassno}));
        // The entry's trade date is copied to a column named `datadate`, which the sort below then
        // uses as the date of these rows.
        for (Row& row : rows)
            row[visitDate] = row[mindata.tradedate];
        member = &mindata.ctmno;
        sclassno = &mindata.sclassno;
        date = &visitDate;
    } else {
        // The order is that of the check boxes, not of the column numbers: `marks[0]` tests
        // `inmark2`, `marks[1]` tests `inmark4`, `marks[2]` tests `inmark3`. Changing it would tie
        // the boxes to other marks.
        const std::array<const NumberColumn*, 6> marks{&ccitem.inmark2, &ccitem.inmark4, &ccitem.inmark3,
                                                       &ccitem.latemk,  &ccitem.ocmark,  &ccitem.inmark1};
        // The ticked marks are joined with "or", so the chain starts from a condition that nothing
        // meets. With `marks[0]` and `marks[3]` ticked it becomes `inmark2 == 1` or `latemk == 1`.
        Condition marked = Condition::never();
        bool anyTicked = false;
        for (int index = 0; index < 6; ++index) {
            // `anyMark` takes in all six marks whatever the single boxes say, which still leaves
            // out lines that have none of them set.
            if (criteria.anyMark || criteria.marks[index]) {
                marked = marked || *marks[index] == 1;
                anyTicked = true;
            }
        }
        // With no box ticked the marks are not tested at all. Using `marked` in that case would
        // give no lines, as it is still the condition that nothing meets.
        rows =
            db.rows(from(ccitem)
                        .where(within(ccitem.datadate, criteria.dates) && within(ccitem.sclassno, criteria.classes) &&
                               within(ccitem.schjno, criteria.courses) && within(ccitem.ctmno, criteria.members))
                        .where(anyTicked ? marked : Condition())
                        .orderBy({ccitem.tradeno}));
        member = &ccitem.ctmno;
        sclassno = &ccitem.sclassno;
        date = &ccitem.datadate;
    }
    // Order 2 is by member and date, 3 by member, class and date; any other value sorts by date
    // alone. This replaces the order of the queries.
    if (criteria.order == 2)
        rows.sort({*member, *date});
    else if (criteria.order == 3)
        rows.sort({*member, *sclassno, *date});
    else
        rows.sort({*date});
    Variables variables{{"ldBdatadate", criteria.dates.from},
                        {"ldEdatadate", criteria.dates.to},
                        {"lcBsclassno", criteria.classes.from},
                        {"lcEsclassno", criteria.classes.to},
                        {"lcBschjno", criteria.courses.from},
                        {"lcEschjno", criteria.courses.to},
                        {"lcBctmno", criteria.members.from},
                        {"lcEctmno", criteria.members.to},
                        {"nOpkey", criteria.order}};
    // The boxes are numbered from 1 in the layout and from 0 in the criteria, so `marks[0]`
    // becomes `nChkbox1`. They go out as 0 or 1, and numbers 7 and 8 follow for the two switches.
    for (int index = 0; index < 6; ++index)
        variables[QString("nChkbox%1").arg(index + 1)] = int(criteria.marks[index]);
    variables["nChkbox7"] = int(criteria.anyMark);
    variables["nChkbox8"] = int(criteria.byEntries);
    return {criteria.byEntries ? "rpctmatt2" : "rpctmatt", std::move(rows), variables};
}

ReportJob classesOpenedSummary(const Reader& db, const Settings& settings, const OpenedSummaryCriteria& criteria)
{
    // One row for each class in the range. The money columns are only made room for here; they are
    // filled for each course below.
    const Rows classes =
        db.rows(from(sclass)
                    .lookUp({schjob.schjname}, schjob.schjno == sclass.schjno)
                    .with({timesOpened, tuitionCharged, tuitionPaidIn, sundriesCharged, sundriesPaidIn})
                    .where(within(sclass.startdate, criteria.starts) && within(sclass.schjno, criteria.courses) &&
                           within(sclass.deptno, criteria.departments))
                    .where(equalsIfGiven(sclass.tsalesno, criteria.tutor))
                    .where(equalsIfGiven(sclass.ssalesno, criteria.lecturer))
                    .where(equalsIfGiven(sclass.otsalesno, criteria.assistant)));
    // Takes the shape of `classes` with its free columns, so that a row of a group can be added as
    // it stands.
    Rows courses(classes.shape());
    for (const Rows& group : classes.groupedBy({sclass.schjno})) {
        // The first class of the group lends its row to the course. Fields that are not
        // overwritten below, such as the start date, are therefore those of that one class.
        Row& course = courses.add(group[0]);
        course[sclass.speople] = group.sum(sclass.speople);
        course[sclass.tothour] = group.sum(sclass.tothour);
        course[sclass.times] = group.sum(sclass.times);
        // The size of the group is the number of classes opened: three classes of a course within
        // the criteria give 3.
        course[timesOpened] = group.size();
        // The charges are picked by the course's code and their source alone. Four sums are
        // queried for each course: charged and paid in, for tuition and for sundries.
        const Condition ofCourse = charge.schjno == course[sclass.schjno];
        const Condition tuition = ofCourse && charge.dsource == ChargeSource::Tuition;
        const Condition sundries = ofCourse && charge.dsource == ChargeSource::SundryFees;
        course[tuitionCharged] = db.sum(charge.tamount, tuition);
        course[tuitionPaidIn] = db.sum(charge.pamount, tuition);
        course[sundriesCharged] = db.sum(charge.tamount, sundries);
        course[sundriesPaidIn] = db.sum(charge.pamount, sundries);
    }
    // Sorted again so that the print does not depend on the order in which the groups come.
    courses.sort({sclass.schjno});
    return {"rptsclass", std::move(courses), decimals(settings)};
}

namespace {

/// One row for each key, the first of its group, with the columns added up.
Rows totalled(const Rows& rows, const Column& key, const std::vector<const NumberColumn*>& sums)
{
    Rows totals(rows.shape());
    for (const Rows& group : rows.groupedBy({key})) {
        // Starts from the whole first row, then overwrites the columns in `sums`. Three rows of a
        // key with 1, 1 and 0 in a summed column become one row with 2, while the other columns
        // keep the first row's values.
        Row& total = totals.add(group[0]);
        for (const NumberColumn* column : sums)
            total[*column] = group.sum(*column);
    }
    return totals;
}

} // namespace

ReportJob attendanceTotals(const Reader& db, const Settings& settings, const AttendanceTotalsCriteria& criteria)
{
    const Rows lines =
        db.rows(from(ccitem)
                    .with({lessonsDue})
                    .where(within(ccitem.datadate, criteria.dates) && within(ccitem.sclassno, criteria.classes) &&
                           within(ccitem.ctmno, criteria.members) && within(ccitem.schjno, criteria.courses)));
    // The marks are 1 or 0 on a line, so their sums count the lines that carry them.
    Rows students = totalled(lines, ccitem.ctmno,
                             {&ccitem.inmark2, &ccitem.inmark3, &ccitem.inmark4, &ccitem.latemk, &ccitem.ocmark});
    // Worked out after the totalling, from the sums: 8, 1 and 1 in the three marks give 10.
    // `latemk` and `ocmark` are totalled but do not add to the lessons due.
    for (Row& student : students)
        student[lessonsDue] = student[ccitem.inmark2] + student[ccitem.inmark3] + student[ccitem.inmark4];
    return {"rptsatten", std::move(students), decimals(settings)};
}

ReportJob teacherLessons(const Reader& db, const Settings& settings, const TeacherLessonsCriteria& criteria)
{
    Rows calls =
        db.rows(from(ccall)
                    .with({lessonsDue})
                    .where(within(ccall.datadate, criteria.dates) && within(ccall.sclassno, criteria.classes) &&
                           within(ccall.schjno, criteria.courses)));
    for (Row& call : calls) {
        // Each call counts as one lesson, so that summing the column gives the number of calls.
        call[lessonsDue] = 1;
        // The staff member of the chosen role is copied into `tsalesno`, so that one key serves
        // the grouping for all roles. Role 2 takes the lecturer, 3 the assistant, and any other
        // value leaves the tutor.
        if (criteria.role == 2)
            call[ccall.tsalesno] = call[ccall.ssalesno];
        else if (criteria.role == 3)
            call[ccall.tsalesno] = call[ccall.otsalesno];
    }
    // This has to come after the loop above, which settles both the key and the count of 1 that
    // are used here.
    Rows teachers =
        totalled(calls, ccall.tsalesno,
                 {&lessonsDue, &ccall.tinqty, &ccall.trestqty, &ccall.tauqty, &ccall.tlateqty, &ccall.toqty});
    teachers.addColumns({tutorName});
    StaffNames staff(db);
    // `tsalesno` now holds the code of the chosen role, so despite its column this is the name of
    // the lecturer or assistant when that role was asked for.
    for (Row& teacher : teachers)
        teacher[tutorName] = staff(teacher[ccall.tsalesno]);
    return {"rptthour", std::move(teachers), decimals(settings)};
}

namespace {

/// How many times over the roster's rows come; setting 1/286 has no page of its own.
constexpr setting::Number rosterMultiple{1, 286, 2, 1};

/// Empty rows until the count is a multiple of `multiple`.
void padTo(Rows& rows, int multiple)
{
    // 23 rows with a multiple of 20 grow to 40. No rows stay no rows, since 0 is a multiple of
    // anything, and a multiple of 0 or less is passed over before the remainder would divide by
    // it.
    while (multiple > 0 && rows.size() % multiple != 0)
        rows.add();
}

} // namespace

Outcome<std::vector<ReportJob>> signInSheets(const Reader& db, const Settings& settings, const SignInCriteria& criteria)
{
    const QString sclassno = criteria.sclassno.trimmed();
    // Refused before anything is read, as both sheets are for one class.
    if (sclassno.isEmpty())
        return Refusal{"S班別代號不可為空白"};
    // The variables common to both sheets; the lesson sheet adds its eight columns to a copy of
    // them.
    Variables variables{{"dSdate", criteria.date},
                        {"dTsecno", criteria.section},
                        {"dBegsec", criteria.begins},
                        {"dEndsec", criteria.ends},
                        {"cClassno", criteria.classroom.trimmed()},
                        {"cTsalesno", criteria.tutor.trimmed()},
                        {"cSsalesno", criteria.lecturer.trimmed()},
                        {"cOtsalesno", criteria.assistant.trimmed()},
                        {"cSclassno", sclassno},
                        {"cRem", db.lookUp(sclass.noterem, sclass.sclassno == sclassno)},
                        {"nPkno", criteria.lesson},
                        {"nPrtco", settings[rosterMultiple]}};
    // The order by member is needed below, where repeated registrations of a member are found by
    // comparing neighbours.
    const Query registrations =
        from(classreg)
            .lookUp({ctm.ctmname, ctm.sex, ctm.birthdate, ctm.tel1}, ctm.ctmno == classreg.ctmno)
            .where(classreg.sclassno == sclassno)
            .orderBy({classreg.ctmno, classreg.regidno});
    if (criteria.sheet == SignInCriteria::Sheet::Roster) {
        Rows rows = db.rows(registrations);
        if (rows.empty())
            return Refusal{"S 查無資料"};
        // A setting of 3 fills the roster up to a multiple of 6, so 7 students give 12 rows. A
        // setting of 0 or less counts as 1.
        padTo(rows, 2 * std::max(1, settings[rosterMultiple]));
        return std::vector<ReportJob>{{"rpctmsign", std::move(rows), variables}};
    }

    // First and last lesson are both included.
    const Rows lessons =
        db.rows(from(sclassoi).where(sclassoi.sclassno == sclassno && sclassoi.line_no >= criteria.firstLesson &&
                                     sclassoi.line_no <= criteria.lastLesson));
    // One row for each member, of one of the member's registrations.
    Rows students(registrations.shape());
    for (const Row& registration : db.rows(registrations)) {
        // Looks only at the row added last, which is enough because the registrations are sorted
        // by member. The one kept is the member's first by registration number.
        if (students.empty() || students[students.size() - 1][classreg.ctmno] != registration[classreg.ctmno])
            students.add(registration);
    }
    // Filled up only after the repeats are gone; an empty row in between would break the
    // comparison with the last row.
    padTo(students, settings[setting::rosterPageLines]);
    std::vector<ReportJob> jobs;
    // One sheet for each eight lessons: ten lessons give two sheets, the second with two columns
    // in use. Without lessons in the range the list of jobs is empty.
    for (int first = 0; first < lessons.size(); first += 8) {
        Variables columns = variables;
        for (int column = 1; column <= 8; ++column) {
            // On the second sheet `first` is 8, so column 2 shows the lesson at index 9.
            const int index = first + column - 1;
            const bool there = index < lessons.size();
            // Columns past the last lesson are set to an empty text, so that each sheet has all
            // eight variables.
            columns[QString("cClasspk%1").arg(column)] =
                there ? QString::number(lessons[index][sclassoi.line_no].rounded(0).toString().toInt()) : QString();
            const Date date = there ? lessons[index][sclassoi.sdate] : Date();
            // Month and day with leading zeros: 3 May gives 05/03. A lesson without a date leaves
            // the place empty, as does a column without a lesson.
            columns[QString("dDate%1").arg(column)] =
                date.isEmpty()
                    ? QString()
                    : QString("%1/%2").arg(date.month(), 2, 10, QChar('0')).arg(date.day(), 2, 10, QChar('0'));
        }
        // Each sheet gets its own copy of the students, which the next round still needs.
        jobs.push_back({"rpctmsign2", students, columns});
    }
    return jobs;
}

FeeTotals feeTotals(const Reader& db, const FeeTotalsCriteria& criteria)
{
    FeeTotals found;
    // The department and the item's name are looked up with the lines, from the class and from the
    // fee item.
    found.lines = db.rows(from(paychai)
                              .lookUp({sclass.deptno}, sclass.sclassno == paychai.sclassno)
                              .lookUp({costi.itemname}, costi.itemno == paychai.itemno)
                              .where(within(paychai.datadate, criteria.dates) &&
                                     within(paychai.itemno, criteria.items) && within(paychai.schjno, criteria.courses))
                              .orderBy({paychai.cashino, paychai.line_no}));
    // The department is that of the class, known only after the lookup. Lines for which it is
    // empty stay in whatever department is asked for.
    if (const QString department = criteria.department.trimmed(); !department.isEmpty())
        found.lines.removeIf(
            [&](const Row& line) { return !line[sclass.deptno].isEmpty() && line[sclass.deptno] != department; });
    // The totals are made from the lines left after the department filter, so both results cover
    // the same payments.
    found.totals = totalled(found.lines, paychai.itemno, {&paychai.tpay});
    // The largest amount comes first, and the item number settles equal amounts.
    found.totals.sort({descending(paychai.tpay), paychai.itemno});
    // From here on `line_no` holds the place in the ranking and no longer a line of a receipt. It
    // must follow the sort and come before the cut below, which reads it.
    found.totals.renumber(paychai.line_no);
    // With `ranks` at 5 the items numbered above 5 go, even one whose amount equals that of the
    // fifth. Zero or less keeps all items, and `lines` is not cut in either case.
    if (criteria.ranks > 0)
        found.totals.removeIf([&](const Row& total) { return total[paychai.line_no] > criteria.ranks; });
    return found;
}

ReportJob feeTotalsPrint(const Site& site, const Rows& totals, int chartKind)
{
    // Any kind outside 1 to `kindCount` falls through to the plain table. The chart plots `tpay`
    // by item number and has a layout of its own.
    if (chartKind >= 1 && chartKind <= chart_data::kindCount)
        return {"rpcostitoo", Gengraph(site, totals, "費用合計", paychai.itemno, {paychai.tpay}, chartKind),
                decimals(site.settings())};
    return {"rptcosti", totals, decimals(site.settings())};
}

} // namespace kesta
