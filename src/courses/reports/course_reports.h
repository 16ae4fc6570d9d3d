#pragma once

// The course reports that list registrations and classes. Each takes its criteria as the dialog holds them and gives
// the rows in printing order; a code criterion that is given matches the codes that begin with it.

#include "platform/db/condition.h"
#include "platform/db/database.h"
#include "platform/report/report_job.h"

#include <array>

namespace kesta {

class Settings;
class Site;

/// Who is registered in which class (rpreglist1), or class by class with its staff and places (rpreglist2).
struct RosterCriteria {
    Range classes, courses;
    QString kind, department;
    Range entered, ended;
    bool byClass = false;
};
ReportJob classRoster(const Reader& db, const Settings& settings, const RosterCriteria& criteria);

/// The classes that start in a period (rppsclass). Status 0 stands for any.
struct ClassOpeningsCriteria {
    Range classes, starts;
    QString kind, classroom, lecturer, course;
    int status = 0;
    bool byStartDate = false;
};
ReportJob classOpenings(const Reader& db, const Settings& settings, const ClassOpeningsCriteria& criteria);

/// The registrations of a period (rpdreg). The four lists compare whole codes.
struct RegistrationsCriteria {
    Range dates, members, classes, courses;
    QString memberKind, department, salesperson, classroom;
};
ReportJob periodRegistrations(const Reader& db, const Settings& settings, const RegistrationsCriteria& criteria);

/// The students whose class is planned to end in a period, with the follow-on course (rpctmgradu).
struct GraduationCriteria {
    Range courses, classrooms, ends;
    QString tutor, lecturer, nextCourse;
};
ReportJob expectedGraduations(const Reader& db, const Settings& settings, const GraduationCriteria& criteria);

/// The roll calls of a period, each one lesson held (rpsalespay). Given staff codes must all match.
struct TeacherHoursCriteria {
    Range dates, classes, courses;
    QString lecturer, tutor, assistant;
};
ReportJob teacherHours(const Reader& db, const Settings& settings, const TeacherHoursCriteria& criteria);

/// Students' attendance in a period: the lines of the roll calls (rpctmatt) or the class check-ins of the visit log
/// (rpctmatt2). Marks in the order 到課, 曠課, 請假, 遲到, 另行補課, 補課上課; `anyMark` (全部) wants one of them set.
struct AttendanceCriteria {
    Range dates, classes, courses, members;
    std::array<bool, 6> marks = {};
    bool anyMark = false;
    /// 1 by date, 2 by member and date, 3 by member, class and date.
    int order = 1;
    bool byEntries = false;
};
ReportJob periodAttendance(const Reader& db, const Settings& settings, const AttendanceCriteria& criteria);

/// One line for each course of the classes opened in a period, with what all its charge slips of tuition and of
/// sundry fees hold and have been paid, whatever their period (rptsclass).
struct OpenedSummaryCriteria {
    Range courses, departments, starts;
    QString tutor, lecturer, assistant;
};
ReportJob classesOpenedSummary(const Reader& db, const Settings& settings, const OpenedSummaryCriteria& criteria);

/// One line for each student of the roll-call lines of a period, with their marks added up (rptsatten).
struct AttendanceTotalsCriteria {
    Range members, dates, classes, courses;
};
ReportJob attendanceTotals(const Reader& db, const Settings& settings, const AttendanceTotalsCriteria& criteria);

/// One line for each teacher in a role, with the lessons given and their head counts (rptthour). Role 1 tutor, 2
/// lecturer, 3 assistant; the code stands under `tsalesno` whatever the role.
struct TeacherLessonsCriteria {
    Range dates, classes, courses;
    int role = 1;
};
ReportJob teacherLessons(const Reader& db, const Settings& settings, const TeacherLessonsCriteria& criteria);

/// The sign-in sheets of one class: its registrations (rpctmsign), or its members against its lessons eight at a time
/// (rpctmsign2), one job for each eight. Only that class's own registrations and lessons.
struct SignInCriteria {
    QString sclassno;
    enum class Sheet { Roster = 1, Lessons } sheet = Sheet::Roster;
    int lesson = 1;
    int firstLesson = 1, lastLesson = 1;
    QString date, section, begins, ends;
    QString classroom, tutor, lecturer, assistant;
};
Outcome<std::vector<ReportJob>> signInSheets(const Reader& db, const Settings& settings,
                                             const SignInCriteria& criteria);

/// What was paid in a period on each fee item, ranked from the highest total: the payment lines chosen, each with
/// the department of its class, and the totals, numbered by rank in `line_no`.
struct FeeTotalsCriteria {
    Range courses, items, dates;
    QString department;
    /// The first so many ranks; 0 for all.
    int ranks = 0;
};
struct FeeTotals {
    Rows lines, totals;
};
FeeTotals feeTotals(const Reader& db, const FeeTotalsCriteria& criteria);
/// The totals as a table (rptcosti), or as a chart of kind 1 to 11 (rpcostitoo).
ReportJob feeTotalsPrint(const Site& site, const Rows& totals, int chartKind);

/// Free columns of these reports.
extern const TextColumn tutorName, lecturerName, assistantName, classStatusText, nextCourseName;
extern const DateColumn visitDate;
extern const NumberColumn lessonsDue, timesOpened, tuitionCharged, tuitionPaidIn, sundriesCharged, sundriesPaidIn;

} // namespace kesta
