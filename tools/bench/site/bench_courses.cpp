/*
 * Builds classes, registrations and roll calls in that order, all in the caller's transaction.
 * Each stage takes its document numbers in one batch and addresses them by position. The
 * registrations also fill an in-memory list of students for each class, from which the roll calls
 * take their lines without querying the database again.
 */
#include "bench/site/bench_courses.h"

#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

void addBenchCourses(Sample& sample, Transaction& tx)
{
    Site& site = sample.site;
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}));
    // At least one class, since the count is a divisor below and fewer than ten members would give
    // zero.
    const int classes = std::max(1, int(members.size()) / 10);
    addRow(tx, schjob, {{schjob.schjno, "B1"}, {schjob.schjname, "游泳課程"}});
    const QStringList classNumbers = *takeNumbers(tx, site, numbering::classOpening(), site.today(), classes);
    for (const QString& number : classNumbers)
        addRow(tx, sclass,
               {{sclass.sclassno, number},
                {sclass.scname, "游泳班 " + number},
                {sclass.schjno, "B1"},
                {sclass.datadate, site.today()},
                {sclass.times, 24},
                {sclass.atimes, 24},
                {sclass.stype, ClassStatus::Running}});

    // Member index and turn pick the number at 3 * index + turn, so the batch must hold exactly
    // three for each member.
    const QStringList registrations =
        *takeNumbers(tx, site, numbering::registration(), site.today(), 3 * int(members.size()));
    std::vector<std::vector<std::pair<QString, QString>>> students(classes);
    for (int index = 0; index < members.size(); ++index) {
        for (int turn = 0; turn < 3; ++turn) {
            // The turns lie a third of the classes apart, so from three classes up a member's
            // three differ: with 10 classes, index 9 gets 9, 2 and 5.
            const int opened = (index + turn * classes / 3) % classes;
            const QString& number = registrations[3 * index + turn];
            addRow(tx, classreg,
                   {{classreg.regidno, number},
                    {classreg.ctmno, members[index][ctm.ctmno]},
                    {classreg.sclassno, classNumbers[opened]},
                    {classreg.schjno, "B1"},
                    {classreg.datadate, site.today()},
                    {classreg.times, 24},
                    {classreg.atimes, 24}});
            students[opened].push_back({members[index][ctm.ctmno], number});
        }
    }

    const int rollCalls = int(members.size()) / 3 + 1;
    const QStringList numbers = *takeNumbers(tx, site, numbering::rollCall(), {}, rollCalls);
    for (int call = 0; call < rollCalls; ++call) {
        const int opened = call % classes;
        // Each full round of the classes goes one day further back: with 10 classes, calls 0 to 9
        // are today and call 10 is yesterday, so a class has at most one call a day.
        const Date date = site.today().addDays(-call / classes);
        const auto& list = students[opened];
        // The quantities and the highest line number all equal the list's size, because the loop
        // below writes one line for each student, numbered from 1.
        addRow(tx, ccall,
               {{ccall.tradeno, numbers[call]},
                {ccall.sclassno, classNumbers[opened]},
                {ccall.schjno, "B1"},
                {ccall.datadate, date},
                {ccall.tpqty, int(list.size())},
                {ccall.tinqty, int(list.size())},
                {ccall.imaxno, int(list.size())}});
        for (int line = 0; line < int(list.size()); ++line)
            addRow(tx, ccitem,
                   {{ccitem.tradeno, numbers[call]},
                    {ccitem.line_no, line + 1},
                    {ccitem.pkno, line + 1},
                    {ccitem.ctmno, list[line].first},
                    {ccitem.regidno, list[line].second},
                    {ccitem.inmark2, 1},
                    {ccitem.sclassno, classNumbers[opened]},
                    {ccitem.schjno, "B1"},
                    {ccitem.datadate, date},
                    {ccitem.rtdate, date}});
    }
}

} // namespace kesta
