#pragma once

// Roll calls (ccall) and their lines (ccitem): one lesson of a class, a line a student, or at the front desk a line a
// lesson of one student.

#include "courses/rules/lesson_counting.h"

namespace kesta {

class Site;

/// What opens a roll call with the students of a class loaded, after a class check-in.
struct RollCallOfClass {
    QString sclassno;
};

/// The roll call's lines and the rows that its save reads.
Details rollCallDetails();

/// The lesson's course, classroom and staff from its class.
void takeClassOfRollCall(const Reader& db, Row& header);
/// Appends a line for each registration in the roll call's class, by member, and numbers all lines. Hands back what
/// it read: the registrations under the numbers of the class's, those of other classes too, each with its member and
/// that member's name as `registrationsByNumber` reads them, and the columns `shown` with its number and class, or all
/// where none are given; `keepOnePerNumber` keeps what the lines show of them.
Rows loadStudents(const Reader& db, Document& rollCall, const Columns& shown = {});
/// The head counts of the header, from the lines that name a member.
void countHeads(Document& rollCall);
/// Minutes from the start to the end, both HH:MM; 0 unless both are given.
int lessonMinutes(const QString& begins, const QString& ends);

/// Whether the site wants a line's marks to exclude each other.
bool marksExclude(const Settings& settings);
/// Clears and sets the marks that go with `ticked`, after it changed.
void applyMarkRules(Row& line, const Column& ticked);

/// The registration whose counts a line shows: the one it names, else its member's in the class.
std::optional<Row> registrationOfLine(const Reader& db, const Row& line, const QString& sclassno);
/// The registrations that lines naming them show, read together: of each number, the one registration stored under
/// it word for word. A number that names none, or more than one, is left out, for `registrationOfLine` to read. Of
/// each, the columns `shown` are read with its number, or all where none are given; `withMemberNames` adds its member
/// and that member's name, of the first member by row that has the code, as a look-up of the name reads it.
QHash<QString, Row> registrationsByNumber(const Reader& db, const QStringList& numbers, const Columns& shown = {},
                                          bool withMemberNames = false);
/// How many codes `registrationsByNumber` and `firstRegistrationsInClass` read in one statement.
constexpr qsizetype registrationsAtOnce = 500;
/// The statement by which `registrationsByNumber` reads those numbers, `registrationsAtOnce` at most.
Query registrationsNumbered(std::vector<Value> numbers, const Columns& shown, bool withMemberNames);
/// Of the registrations that such a statement read, one of each number, as `registrationsByNumber` keeps them, put
/// in `found`; a number that more than one has is left out.
void keepOnePerNumber(Rows registrations, QHash<QString, Row>& found);
/// The registrations that lines naming only their member show, read together: each member's first in the class by
/// number, as `registrationOfLine` reads it. A member with none in the class, word for word, is left out. Of each,
/// the columns `shown` are read with its member and number, or all where none are given.
QHash<QString, Row> firstRegistrationsInClass(const Reader& db, const QStringList& members, const QString& sclassno,
                                              const Columns& shown = {});

/// Stores a roll call: its stored version's lessons are taken back as that version stands now, the edited one's
/// counted, and the class moved along.
void storeRollCall(Transaction& tx, const Settings& settings, Document& rollCall);
/// Deletes a roll call as it is stored now, if it still is, taking back its lessons and the close of its class.
void eraseRollCall(Transaction& tx, const Settings& settings, const Document& stored);

/// A lesson or several of one registration at the front desk.
struct DeskRollCall {
    Row registration; ///< a row of classreg2_tv
    Date date;
    QString tsecno, begsec, endsec;
    DeskLessons lessons;
    bool makeUp = false, present = false, leave = false, absent = false, late = false;
    QString time, remark;
};

/// Whether the desk may write it: a registration chosen, a serial number, a mark, a lesson, room for it.
Verdict checkDeskRollCall(const Site& site, const DeskRollCall& desk, bool chosen);
/// Writes a roll call of a line for each lesson, gift lessons first, under `number`; counts them and starts the
/// class. The limits are tested again on the stored registration.
Verdict storeDeskRollCall(Transaction& tx, const Settings& settings, const DeskRollCall& desk, const QString& number);

} // namespace kesta
