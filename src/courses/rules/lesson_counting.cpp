/*
 * Keeps the lesson counts of registrations and the status of classes in step with roll calls,
 * check-ins and desk lessons. Each path ends in countLesson, which moves the total and either the
 * paid or the gift count together, and roll calls and desk lessons also go through advanceClass.
 * All writes use the caller's transaction, so counts and status are stored or dropped together.
 * Taking a roll call back needs the document as it was stored, not as edited.
 */
#include "courses/rules/lesson_counting.h"

#include "framework/library/settings.h"
#include "schema/schema.h"

namespace kesta {

QString classStatusName(int status)
{
    switch (status) {
    case ClassStatus::Registering:
        return "報名中";
    case ClassStatus::Running:
        return "上課中";
    case ClassStatus::Finished:
        return "已結業";
    case ClassStatus::Suspended:
        return "其他(停班)";
    default:
        return {};
    }
}

bool rollCallsCountLessons(const Settings& settings)
{
    // With the setting on, neither roll calls nor desk lessons touch the counts here;
    // countCheckInLesson does not ask.
    return !settings[setting::lessonsCountedAtEntry];
}

std::optional<Row> findRegistration(const Reader& db, const QString& sclassno, const QString& ctmno,
                                    const QString& schjno, const QString& preferred)
{
    const Condition there = classreg.sclassno == sclassno && classreg.schjno == schjno;
    if (!preferred.isEmpty()) {
        const auto named = db.find(classreg.regidno, preferred);
        // Its lessons stay with it when its member is changed; once it is deleted they went with it.
        if (!named)
            return std::nullopt;
        if ((*named)[classreg.sclassno] == sclassno && (*named)[classreg.schjno] == schjno)
            return named;
    }
    // Also reached when the preferred registration now belongs to another class or course. Of
    // several for the member, the lowest number is taken.
    return db.first(from(classreg).where(there && classreg.ctmno == ctmno).orderBy({classreg.regidno}));
}

void countLesson(Transaction& tx, const Row& registration, bool gift, int step)
{
    // The caller's row may be out of date: storeDeskLessons passes the same one for every lesson.
    // Two paid lessons on a count of 3 must give 4 and then 5, which adding to that old row would
    // not.
    std::optional<Row> stored = tx.reread(registration);
    if (!stored)
        return;
    (*stored)[classreg.rqty] += step;
    (*stored)[gift ? classreg.srqty : classreg.arqty] += step;
    tx.save(*stored);
}

void countCheckInLesson(Transaction& tx, const QString& regidno, bool gift)
{
    if (const auto registration = tx.find(classreg.regidno, regidno))
        countLesson(tx, *registration, gift, 1);
}

void countRollCall(Transaction& tx, const Document& rollCall, int step)
{
    const Row& header = rollCall.header;
    for (const Row& line : rollCall[ccitem]) {
        // Lines without this mark or without a member count nothing, whether a roll call is added
        // or taken back.
        if (line[ccitem.inmark2] != 1 || line[ccitem.ctmno].isEmpty())
            continue;
        if (const auto registration = findRegistration(tx, header[ccall.sclassno], line[ccitem.ctmno],
                                                       header[ccall.schjno], line[ccitem.regidno]))
            countLesson(tx, *registration, line[ccitem.sendmk] == 1, step);
    }
}

void advanceClass(Transaction& tx, const QString& sclassno, ClassEvent event, bool closes, Date today)
{
    std::optional<Row> opened = tx.find(sclass.sclassno, sclassno);
    if (!opened)
        return;
    Row& row = *opened;
    switch (event) {
    case ClassEvent::RollCallSaved:
        // Sets the status whatever it was before, so a roll call that does not close the class
        // also reopens a finished one.
        row[sclass.stype] = closes ? ClassStatus::Finished : ClassStatus::Running;
        break;
    case ClassEvent::RollCallDeleted:
        // Deleting a roll call that did not close the class leaves its status alone.
        if (closes)
            row[sclass.stype] = ClassStatus::Running;
        break;
    case ClassEvent::DeskLessonSaved:
        // Only a class still registering moves on, and a start date already there is kept.
        if (row[sclass.stype] == ClassStatus::Registering) {
            row[sclass.stype] = ClassStatus::Running;
            if (row[sclass.rsdate].isEmpty())
                row[sclass.rsdate] = today;
        }
        break;
    }
    tx.save(row);
}

void storeRollCallLessons(Transaction& tx, const Settings& settings, const std::optional<Document>& stored,
                          const Document& edited)
{
    if (rollCallsCountLessons(settings)) {
        // The old version comes off before the new one is added. A line changed from paid to gift
        // thus lowers the paid count, raises the gift count and leaves the total as it was. A new
        // roll call has nothing to take back.
        if (stored)
            countRollCall(tx, *stored, -1);
        countRollCall(tx, edited, 1);
    }
    advanceClass(tx, edited.header[ccall.sclassno], ClassEvent::RollCallSaved, edited.header[ccall.okmark] == 1, {});
}

void removeRollCallLessons(Transaction& tx, const Settings& settings, const Document& stored)
{
    if (rollCallsCountLessons(settings))
        countRollCall(tx, stored, -1);
    advanceClass(tx, stored.header[ccall.sclassno], ClassEvent::RollCallDeleted, stored.header[ccall.okmark] == 1, {});
}

Verdict checkDeskLimits(const Row& registration, DeskLessons lessons)
{
    const int both = lessons.paid + lessons.gift;
    // With 12 lessons bought and 11 used, one more passes and two are refused. The total is
    // checked first, so its message wins when several limits are exceeded.
    if (registration[classreg.times] < registration[classreg.rqty] + both)
        return Refusal{"S本次上課數超過尚可上課數，請確認"};
    if (registration[classreg.stimes] < registration[classreg.srqty] + lessons.gift)
        return Refusal{"S贈送堂數已上完，請確認"};
    if (registration[classreg.atimes] < registration[classreg.arqty] + lessons.paid)
        return Refusal{"S實際堂數已上完，請確認"};
    return {};
}

Verdict storeDeskLessons(Transaction& tx, const Settings& settings, const QString& regidno, DeskLessons lessons,
                         bool present, Date today)
{
    const std::optional<Row> registration = tx.find(classreg.regidno, regidno);
    if (!registration)
        return Refusal{"S 查無報名資料"};
    // Checked before anything is written, so a refusal leaves counts and status unchanged.
    if (const Verdict verdict = checkDeskLimits(*registration, lessons); verdict.refused())
        return verdict;
    if (rollCallsCountLessons(settings) && present) {
        for (int gift = 0; gift < lessons.gift; ++gift)
            countLesson(tx, *registration, true, 1);
        for (int paid = 0; paid < lessons.paid; ++paid)
            countLesson(tx, *registration, false, 1);
    }
    // Runs even when the student is not present or lessons are not counted here, so the class
    // still starts.
    advanceClass(tx, (*registration)[classreg.sclassno], ClassEvent::DeskLessonSaved, false, today);
    return {};
}

} // namespace kesta
