#pragma once

// The lessons that each registration has used, paid and gift apart, and the status of each class as its lessons are
// recorded. Every change is one lesson more or less on the counts as they are stored, inside the caller's
// transaction, so that two workstations counting on one registration never undo each other.

#include "framework/library/document.h"
#include "platform/db/database.h"

namespace kesta {

class Settings;

/// The name of a class status (sclass.stype), blank for a number that is none (getstypename).
QString classStatusName(int status);

/// Whether roll calls count lessons, or class check-ins at the entry do.
bool rollCallsCountLessons(const Settings& settings);

/// Where a lesson of a member in a class and course goes: the registration `preferred` when it is in that class and
/// course, whoever's it is now, else the member's first one there by number. Nothing if there is none, or if
/// `preferred` names one that is gone, so that taking a lesson back reaches only the registration that counted it.
std::optional<Row> findRegistration(const Reader& db, const QString& sclassno, const QString& ctmno,
                                    const QString& schjno, const QString& preferred = {});

/// One lesson more (`step` 1) or less (-1) on the stored registration: paid or gift as `gift` says.
void countLesson(Transaction& tx, const Row& registration, bool gift, int step);

/// A lesson taken at a class check-in, on the registration of that number. Nothing if it is gone.
void countCheckInLesson(Transaction& tx, const QString& regidno, bool gift);

/// Takes back the lessons of a roll call as it is stored (`step` -1), or counts those of one being saved (1). Only
/// the lines marked present count, each on the registration of the roll call's class and course and its member.
void countRollCall(Transaction& tx, const Document& rollCall, int step);

/// What saving or deleting a roll call does to its class.
enum class ClassEvent { RollCallSaved, RollCallDeleted, DeskLessonSaved };

/// Moves the class along: a roll call that closes it finishes it, any other puts it back to running; a lesson at
/// the desk starts a class that was still registering, dated `today` when it has no actual start yet.
void advanceClass(Transaction& tx, const QString& sclassno, ClassEvent event, bool closes, Date today);

/// Stores the effect of a saved roll call: the stored version's lessons are taken back, the edited one's counted,
/// and the class moved along. Lessons are counted only where roll calls count them.
void storeRollCallLessons(Transaction& tx, const Settings& settings, const std::optional<Document>& stored,
                          const Document& edited);
/// The same for a roll call deleted as it is stored.
void removeRollCallLessons(Transaction& tx, const Settings& settings, const Document& stored);

/// The lessons taken at the front desk this time.
struct DeskLessons {
    int paid = 0;
    int gift = 0;
};

/// Whether the registration, as given, has room for the lessons: in all, gift and paid, in that order.
Verdict checkDeskLimits(const Row& registration, DeskLessons lessons);

/// Tests the limits again on the stored registration and, where roll calls count lessons and the student is
/// present, counts the lessons; then starts the class. A refusal changes nothing.
Verdict storeDeskLessons(Transaction& tx, const Settings& settings, const QString& regidno, DeskLessons lessons,
                         bool present, Date today);

} // namespace kesta
