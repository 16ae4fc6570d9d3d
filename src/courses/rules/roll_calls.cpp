/*
 * Fills, marks, counts, stores and deletes roll calls. For a whole class, the header takes its
 * data from the class, the lines come from the class's registrations, and a tick on a line may
 * change its other marks before the header's totals are counted. Storing and erasing first read
 * the row as it stands now, so that the lesson counts are adjusted against that version and in the
 * same transaction. The front desk's roll call takes a shorter path: it is checked, then its
 * header and lines are inserted directly, without a `Document`. On both paths `ccall.imaxno` holds
 * the highest line key given out.
 */
#include "courses/rules/roll_calls.h"

#include "framework/library/numbering.h"
#include "framework/library/settings.h"
#include "framework/library/site.h"
#include "schema/schema.h"

#include <QTime>

namespace kesta {

namespace {

/// Shares its place with the mode of payment numbers.
constexpr setting::Mark exclusiveMarks{1, 294};

/// The codes in lists of at most 500, which every engine takes as the values of one statement.
void forEachBatch(const QStringList& codes, const std::function<void(std::vector<Value>)>& read)
{
    // 1200 codes are read as 500, 500 and 200, since `mid` stops at the end of the list. An empty
    // list never calls `read`, so no statement with an empty list of values is sent.
    constexpr qsizetype batch = registrationsAtOnce;
    for (qsizetype start = 0; start < codes.size(); start += batch) {
        std::vector<Value> values;
        for (const QString& code : codes.mid(start, batch))
            values.emplace_back(code);
        read(std::move(values));
    }
}

bool ticked(const Row& line, const Column& mark)
{
    // Exactly 1 counts as ticked; any other number does not.
    return line.value(mark).as<Decimal>() == 1;
}

/// The columns `shown` with those that the reading needs, or every column where none are shown.
Query registrationsWith(const Columns& shown, const Columns& needed)
{
    if (shown.empty())
        return from(classreg);
    Columns read = needed;
    for (const ColumnRef& column : shown) {
        // A column that is both needed and shown is selected once.
        if (!holds(read, *column))
            read.push_back(column);
    }
    return from(classreg).select(std::move(read));
}

} // namespace

Details rollCallDetails()
{
    // A line is dropped by the same test that `countHeads` leaves it out by: it names no member.
    return {{.view = ccitem_v,
             .dropIf = isEmpty(ccitem.ctmno),
             .stamped = {ccitem.sclassno, ccitem.schjno, ccitem.datadate},
             .renumbered = true,
             .counter = &ccall.imaxno}};
}

void takeClassOfRollCall(const Reader& db, Row& header)
{
    const auto opened = db.find(sclass.sclassno, header[ccall.sclassno]);
    // A class that is not found leaves the header's earlier values standing; they are not cleared.
    if (!opened)
        return;
    header[ccall.schjno] = (*opened)[sclass.schjno];
    header[ccall.classno] = (*opened)[sclass.classno];
    header[ccall.tsalesno] = (*opened)[sclass.tsalesno];
    header[ccall.ssalesno] = (*opened)[sclass.ssalesno];
    header[ccall.otsalesno] = (*opened)[sclass.otsalesno];
}

Rows loadStudents(const Reader& db, Document& rollCall, const Columns& shown)
{
    Row& header = rollCall.header;
    Rows& lines = rollCall[ccitem];
    const QString sclassno = header[ccall.sclassno];
    // With the class's registrations come those of other classes under the same numbers, so that what the new lines
    // show of their registrations needs no second read; those of other classes without a number are not wanted.
    const Condition inClass = classreg.sclassno == sclassno;
    const Query numbers = from(classreg).select({classreg.regidno}).where(inClass);
    Rows registrations = db.rows(registrationsWith(shown, {classreg.regidno, classreg.ctmno, classreg.sclassno})
                                     .lookUp({ctm.ctmname}, ctm.ctmno == classreg.ctmno)
                                     .where(oneOf(classreg.regidno, numbers) && (inClass || !isEmpty(classreg.regidno)))
                                     .orderBy({classreg.ctmno}));
    for (const Row& student : registrations) {
        // Different codes have different keys, so the class's own are those of its code word for word.
        if (student[classreg.sclassno] != sclassno)
            continue;
        Row& line = lines.add();
        line[ccitem.ctmno] = student[classreg.ctmno];
        line[ccitem.regidno] = student[classreg.regidno];
        // The counter is raised before it is used: with `imaxno` at 7 the next line gets key 8.
        // Lines that the roll call already has therefore keep their keys, and new ones continue
        // after them.
        header[ccall.imaxno] += 1;
        line[ccitem.pkno] = header[ccall.imaxno];
    }
    renumberLines(lines);
    // Rows of other classes are handed back too, though they made no line: they show
    // `keepOnePerNumber` that a number is held more than once.
    return registrations;
}

void countHeads(Document& rollCall)
{
    Row& header = rollCall.header;
    const Rows& lines = rollCall[ccitem];
    const auto count = [&](const Column& mark) {
        return int(std::ranges::count_if(
            lines, [&](const Row& line) { return !line[ccitem.ctmno].isEmpty() && ticked(line, mark); }));
    };
    // Counts each line with a member, whatever its marks. The totals below overlap, as a line with
    // both `inmark2` and `latemk` ticked adds one to each, so they need not sum to `tpqty`.
    header[ccall.tpqty] =
        int(std::ranges::count_if(lines, [](const Row& line) { return !line[ccitem.ctmno].isEmpty(); }));
    header[ccall.tinqty] = count(ccitem.inmark2);
    header[ccall.trestqty] = count(ccitem.inmark3);
    header[ccall.tauqty] = count(ccitem.inmark4);
    header[ccall.tlateqty] = count(ccitem.latemk);
    header[ccall.toqty] = count(ccitem.ocmark);
}

int lessonMinutes(const QString& begins, const QString& ends)
{
    const QTime from = QTime::fromString(begins, "HH:mm");
    const QTime to = QTime::fromString(ends, "HH:mm");
    // An empty or unreadable time is invalid in Qt and ends here.
    if (!from.isValid() || !to.isValid())
        return 0;
    // From 09:00 to 10:30 is 5400 seconds, so 90.
    return from.secsTo(to) / 60;
}

void applyMarkRules(Row& line, const Column& mark)
{
    const auto set = [&](std::initializer_list<const Column*> marks, int value) {
        for (const Column* other : marks)
            line.set(*other, value);
    };
    const bool on = ticked(line, mark);
    // Marks are told apart by address, not by name or content, so the caller must pass the member
    // of `ccitem` itself; a copy of the column would match no branch.
    if (&mark == &ccitem.inmark2) {
        if (on) {
            set({&ccitem.inmark3, &ccitem.inmark4, &ccitem.ocmark}, 0);
            // `latemk` is left alone here, and ticking `latemk` leaves `inmark2` alone, so the two
            // can stand together. `cemark` is set only where `inmark1` is ticked as well.
            if (ticked(line, ccitem.inmark1))
                line[ccitem.cemark] = 1;
        } else {
            line[ccitem.cemark] = 0;
        }
    } else if (!on) {
        // Only unticking `inmark2` has an effect on another mark; unticking any other mark changes
        // nothing else.
        return;
    } else if (&mark == &ccitem.inmark3) {
        set({&ccitem.inmark2, &ccitem.latemk, &ccitem.inmark4, &ccitem.cemark}, 0);
        // Ticking `inmark3` on a line with `inmark2` and `cemark` set leaves `inmark3` and
        // `ocmark` at 1 and those two at 0. Ticking `inmark2` again reverses it, as it clears
        // `ocmark` too.
        line[ccitem.ocmark] = 1;
    } else if (&mark == &ccitem.inmark4) {
        set({&ccitem.inmark2, &ccitem.latemk, &ccitem.inmark3, &ccitem.cemark}, 0);
        line[ccitem.ocmark] = 1;
    } else if (&mark == &ccitem.latemk) {
        set({&ccitem.inmark3, &ccitem.inmark4, &ccitem.ocmark}, 0);
    } else if (&mark == &ccitem.ocmark) {
        set({&ccitem.inmark2, &ccitem.latemk, &ccitem.cemark}, 0);
    }
}

bool marksExclude(const Settings& settings)
{
    return settings[exclusiveMarks] == '1';
}

std::optional<Row> registrationOfLine(const Reader& db, const Row& line, const QString& sclassno)
{
    // A number on the line settles it: if no registration is found under it, the member is not
    // tried instead.
    if (!line[ccitem.regidno].isEmpty())
        return db.find(classreg.regidno, line[ccitem.regidno]);
    if (line[ccitem.ctmno].isEmpty())
        return std::nullopt;
    // The order makes the choice definite where a member has several registrations in the class:
    // the first by number, the one that `firstRegistrationsInClass` keeps as well.
    return db.first(from(classreg)
                        .where(classreg.ctmno == line[ccitem.ctmno] && classreg.sclassno == sclassno)
                        .orderBy({classreg.regidno}));
}

Query registrationsNumbered(std::vector<Value> numbers, const Columns& shown, bool withMemberNames)
{
    Query read = registrationsWith(shown, withMemberNames ? Columns{classreg.regidno, classreg.ctmno}
                                                          : Columns{classreg.regidno});
    // The join needs `ctmno`, which is why it is among the needed columns above when names are
    // wanted.
    if (withMemberNames)
        read = read.lookUp({ctm.ctmname}, ctm.ctmno == classreg.ctmno);
    return read.where(oneOf(classreg.regidno, std::move(numbers)));
}

namespace {

/// A registration read by its number, unless one of that number was read before it: then neither is kept.
void keepUnlessTwice(Row registration, QHash<QString, Row>& found, QSet<QString>& twice)
{
    const QString number = registration[classreg.regidno];
    // The first row stays in `found` until all are read. Were it removed at the second, a third
    // row of the same number would look like the only one.
    if (!found.contains(number))
        found.insert(number, std::move(registration));
    else
        twice.insert(number);
}

} // namespace

void keepOnePerNumber(Rows registrations, QHash<QString, Row>& found)
{
    // Numbers already in `found` count as read before, so a row that repeats one removes it.
    // `twice` lasts for this call only; rows that may share a number belong in one call.
    QSet<QString> twice;
    for (Row& registration : registrations)
        keepUnlessTwice(std::move(registration), found, twice);
    for (const QString& number : twice)
        found.remove(number);
}

QHash<QString, Row> registrationsByNumber(const Reader& db, const QStringList& numbers, const Columns& shown,
                                          bool withMemberNames)
{
    QHash<QString, Row> found;
    QSet<QString> twice;
    // `found` and `twice` span all batches, and removal waits for the last one. The numbers should
    // be distinct: one repeated in two batches has its registration read twice and is left out.
    forEachBatch(numbers, [&](std::vector<Value> batch) {
        for (Row& registration : db.rows(registrationsNumbered(std::move(batch), shown, withMemberNames)))
            keepUnlessTwice(std::move(registration), found, twice);
    });
    // Which of two is the first is the engine's choice; the line reads it the way it always has.
    for (const QString& number : twice)
        found.remove(number);
    return found;
}

QHash<QString, Row> firstRegistrationsInClass(const Reader& db, const QStringList& members, const QString& sclassno,
                                              const Columns& shown)
{
    QHash<QString, Row> found;
    const Query read = registrationsWith(shown, {classreg.ctmno, classreg.regidno});
    forEachBatch(members, [&](std::vector<Value> batch) {
        const Query registrations = read.where(oneOf(classreg.ctmno, std::move(batch)) && classreg.sclassno == sclassno)
                                        .orderBy({classreg.regidno});
        for (Row& registration : db.rows(registrations)) {
            const QString member = registration[classreg.ctmno];
            // The rows come in order of number, so the first seen for a member is the one to keep
            // and later ones are passed over.
            if (!found.contains(member))
                found.insert(member, std::move(registration));
        }
    });
    return found;
}

void storeRollCall(Transaction& tx, const Settings& settings, Document& rollCall)
{
    // Stays empty for a new roll call and for one whose row is gone by now. It has to be read
    // before `write`, which replaces what it holds.
    std::optional<Document> stored;
    if (!rollCall.header.isNew()) {
        if (const auto header = tx.reread(rollCall.header))
            stored = readDocument(tx, *header, rollCallDetails());
    }
    takeStoredWhereUnchanged(rollCall, stored, rollCallDetails());
    for (Row& line : rollCall[ccitem])
        line[ccitem.rtdate] = rollCall.header[ccall.datadate];
    storeRollCallLessons(tx, settings, stored, rollCall);
    write(tx, rollCall);
}

void eraseRollCall(Transaction& tx, const Settings& settings, const Document& stored)
{
    // As it stands now: another desk may have edited or deleted it since it was read.
    const auto header = tx.reread(stored.header);
    if (!header)
        return;
    const Document current = readDocument(tx, *header, rollCallDetails());
    // Works from `current`, not from the caller's `stored`: taking back the lessons of an outdated
    // version would leave the counts wrong.
    removeRollCallLessons(tx, settings, current);
    erase(tx, current);
}

Verdict checkDeskRollCall(const Site& site, const DeskRollCall& desk, bool chosen)
{
    // The first failing check gives the message. This one comes first because the last one reads
    // the registration, which means something only when one was chosen.
    if (!chosen)
        return Refusal{"S 未選擇任何班別"};
    if (!isAutomatic(site, numbering::rollCall()))
        return Refusal{"S點名單號不可為自定"};
    if (!desk.present && !desk.leave && !desk.absent && !desk.late)
        return Refusal{"S未選取出席狀況，請確認。"};
    // Gift lessons alone are enough: 0 paid and 2 gift pass.
    if (desk.lessons.paid + desk.lessons.gift <= 0)
        return Refusal{"S實際堂數及贈送堂數之和不可為零"};
    return checkDeskLimits(desk.registration, desk.lessons);
}

Verdict storeDeskRollCall(Transaction& tx, const Settings& settings, const DeskRollCall& desk, const QString& number)
{
    const Row& registration = desk.registration;
    const int lessons = desk.lessons.paid + desk.lessons.gift;
    // The lessons are counted before any row is inserted, so a refusal returns with no header or
    // line written here.
    if (const Verdict verdict =
            storeDeskLessons(tx, settings, registration[classreg.regidno], desk.lessons, desk.present, desk.date);
        verdict.refused())
        return verdict;
    Row header(ccall);
    header[ccall.tradeno] = number;
    header[ccall.sclassno] = registration[classreg.sclassno];
    header[ccall.schjno] = registration[classreg.schjno];
    // A single gift lesson is enough to leave `tsalesno` unset, even beside paid ones.
    if (desk.lessons.gift == 0)
        header[ccall.tsalesno] = tx.lookUp(sclass.tsalesno, sclass.sclassno == registration[classreg.sclassno]);
    header[ccall.datadate] = desk.date;
    header[ccall.tsecno] = desk.tsecno.left(ccall.tsecno.width());
    header[ccall.begsec] = desk.begsec;
    header[ccall.endsec] = desk.endsec;
    header[ccall.totmin] = lessonMinutes(desk.begsec, desk.endsec);
    // One student is one head, however many lessons: three lessons make three lines but a `tpqty`
    // of 1. `countHeads`, which counts lines, would give 3.
    header[ccall.tpqty] = 1;
    header[ccall.tinqty] = desk.present ? 1 : 0;
    header[ccall.trestqty] = desk.leave ? 1 : 0;
    header[ccall.tauqty] = desk.absent ? 1 : 0;
    header[ccall.tlateqty] = desk.late ? 1 : 0;
    header[ccall.dailyrem] = desk.remark;
    // The lines below take the keys 1 to `lessons`, so the counter must stand at the last of them
    // for a line added later to get a free key.
    header[ccall.imaxno] = lessons;
    tx.insert(header);
    for (int place = 1; place <= lessons; ++place) {
        Row line(ccitem);
        line[ccitem.tradeno] = number;
        line[ccitem.sclassno] = header[ccall.sclassno];
        line[ccitem.schjno] = header[ccall.schjno];
        line[ccitem.datadate] = line[ccitem.rtdate] = desk.date;
        line[ccitem.ctmno] = registration[classreg.ctmno];
        line[ccitem.regidno] = registration[classreg.regidno];
        line[ccitem.inmark1] = desk.makeUp ? 1 : 0;
        line[ccitem.inmark2] = desk.present ? 1 : 0;
        line[ccitem.inmark3] = desk.leave ? 1 : 0;
        line[ccitem.inmark4] = desk.absent ? 1 : 0;
        line[ccitem.latemk] = desk.late ? 1 : 0;
        line[ccitem.time] = desk.time;
        line[ccitem.line_no] = place;
        line[ccitem.pkno] = place;
        line[ccitem.sendmk] = place <= desk.lessons.gift ? 1 : 0;
        tx.insert(line);
    }
    return {};
}

} // namespace kesta
