/*
 * Fills in and checks a class opening while it is edited, and lists its students. Most functions
 * change only the row or document passed in and leave saving to the caller; the database is just
 * read, for time slots, default fees, a class to copy or registrations. Copying leaves the total
 * fee as it was, so addUpClassFees has to follow for the total to match the new lines.
 */
#include "courses/rules/class_opening.h"

#include "schema/schema.h"

namespace kesta {

const TextColumn phones{"phones", 41};
const NumberColumn lessonsLeft{"lessonsleft", 10};
const NumberColumn paidSoFar{"paidsofar", 14, 4};
const NumberColumn outstanding{"outstanding", 14, 4};
const IntegerColumn hasCharges{"hascharges"};

Decimal classDays(Decimal hours, Decimal hoursPerLesson, int dayDecimals)
{
    // 10 hours at 1.5 a lesson give 6.7 with one decimal; with 0 hours a lesson they give 10
    // instead of a division by zero.
    return (hours / (hoursPerLesson.isZero() ? Decimal(1) : hoursPerLesson)).rounded(dayDecimals);
}

void splitLessons(Row& opened)
{
    // Once either part is set the split is left alone, even when the total changes later.
    if (opened[sclass.atimes].isZero() && opened[sclass.stimes].isZero()) {
        opened[sclass.atimes] = opened[sclass.times];
        opened[sclass.stimes] = 0;
    }
}

Verdict checkLessonSplit(const Row& opened)
{
    // Of 12 lessons, 10 paid and 2 gift pass, and so does a smaller sum; 10 and 3 are refused.
    if (opened[sclass.atimes] + opened[sclass.stimes] > opened[sclass.times])
        return Refusal{"S 實上堂數及贈送堂數之和大於總堂數!"};
    return {};
}

void takePreviousSection(Row& opened, int day)
{
    // Looks back one day only, so an empty week fills from Monday when the days are taken in
    // ascending order.
    if (day > 1 && opened[sclass.tsecno(day)].isEmpty())
        opened[sclass.tsecno(day)] = opened[sclass.tsecno(day - 1)];
}

void takePreviousTime(Row& opened, bool start, int day)
{
    const auto time = [&](int of) -> const TextColumn& { return start ? sclass.begsec(of) : sclass.endsec(of); };
    // Works on a copy, since remove changes the text in place. A single character left over still
    // counts as empty: "9:" does, "09:00" does not.
    const auto isBlank = [](const QString& typed) { return QString(typed).remove(':').trimmed().size() <= 1; };
    if (day > 1 && isBlank(opened[time(day)]))
        opened[time(day)] = opened[time(day - 1)];
}

void takeSectionTimes(const Reader& db, Row& opened, int day)
{
    const QString& code = opened[sclass.tsecno(day)];
    if (code.isEmpty())
        return;
    if (const auto section = db.find(timesec.tsecno, code)) {
        // Keeps hours and minutes, so "09:30:00" becomes "09:30". A code that is not found clears
        // both times, while an empty code leaves them as typed.
        opened[sclass.begsec(day)] = (*section)[timesec.begsec].left(5);
        opened[sclass.endsec(day)] = (*section)[timesec.endsec].left(5);
    } else {
        opened[sclass.begsec(day)] = opened[sclass.endsec(day)] = QString();
    }
}

void takeDefaultFee(const Reader& db, Row& line, bool itemChanged)
{
    if (itemChanged || line[sclassci.amount].isZero())
        line[sclassci.amount] = db.lookUp(costi.eamt, costi.itemno == line[sclassci.itemno]);
}

void addUpClassFees(Document& opened)
{
    opened.header[sclass.totamo] = opened[sclassci].sum(sclassci.amount);
}

void copyClass(const Reader& db, Document& opened, const QString& source)
{
    const std::optional<Row> original = db.find(sclass.sclassno, source);
    if (!original)
        return;
    const Columns kept{sclass.sclassno, sclass.datadate, sclass.tpeople, sclass.speople, sclass.atimes, sclass.stimes,
                       sclass.stype,    sclass.totamo,   sclass.rqty,    sclass.cimaxno, sclass.simaxno};
    for (const ColumnRef& column : sclass.columns()) {
        // Columns in `kept` hold what belongs to the class being edited; every other column is
        // overwritten, even by an empty value.
        if (!holds(kept, *column))
            opened.header.set(*column, original->value(*column));
    }
    const Rows fees = db.rows(sclassci_v.queryFor(*original));
    // A source without fees leaves the lines already entered in place.
    if (fees.empty())
        return;
    Rows& lines = opened[sclassci];
    lines.clear();
    int number = 0;
    for (const Row& fee : fees) {
        Row& line = lines.add();
        for (const ColumnRef& column : sclassci.columns())
            line.set(*column, fee.value(*column));
        ++number;
        line[sclassci.line_no] = number;
        line[sclassci.pkno] = number;
        // The column loop also brought the source's class number, so this must come after it, or
        // the line would belong to the other class.
        line[sclassci.sclassno] = opened.header[sclass.sclassno];
    }
    // Keeps the highest number given: three fees are numbered 1 to 3 and leave 3 here.
    opened.header[sclass.cimaxno] = number;
}

Rows classStudents(const Reader& db, const QString& sclassno, const QString& schjno)
{
    Rows students = db.rows(from(classreg)
                                .lookUp({ctm.ctmname, ctm.tel1, ctm.motel2, ctm.addressc}, ctm.ctmno == classreg.ctmno)
                                .with({phones, lessonsLeft, paidSoFar, outstanding, hasCharges})
                                .where(classreg.sclassno == sclassno && classreg.schjno == schjno)
                                .orderBy({classreg.ctmno}));
    for (Row& student : students) {
        const Condition slips = charge.regidno == student[classreg.regidno];
        student[phones] = student[ctm.tel1].trimmed() + '/' + student[ctm.motel2].trimmed();
        student[lessonsLeft] = student[classreg.times] - student[classreg.rqty];
        // Tells a registration without charge slips from one whose slips have nothing paid yet.
        student[hasCharges] = db.exists(from(charge).where(slips)) ? 1 : 0;
        student[paidSoFar] = db.sum(charge.pamount, slips);
        student[outstanding] = student[classreg.tamount] - student[paidSoFar];
    }
    return students;
}

} // namespace kesta
