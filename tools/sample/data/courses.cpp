/*
 * Fills the sample database with course data: code lists, rooms and courses first, then classes
 * with their fees, registrations and roll calls. The steps share one transaction, which addCourses
 * commits at the end. The classes refer by code to the rows written before them, and addClasses
 * reads the time sections back, so the order of the calls matters. Tuition and students come from
 * the "fee items" and "members" steps, which the registration at the bottom names as
 * prerequisites.
 */
#include "sample/data/sample.h"

#include "framework/library/document.h"
#include "framework/library/numbering.h"

namespace kesta {

namespace {

void addCodeLists(Transaction& tx)
{
    // Elements of a braced list are evaluated from left to right, so the code is built before
    // number++ takes effect: the first row is K1 with pkno 1. The courses below refer to these
    // codes.
    for (int number = 1; const char* name : {"水中運動", "體適能", "身心靈"})
        addRow(tx, cokind,
               {{cokind.cokno, "K" + QString::number(number)}, {cokind.cokname, name}, {cokind.pkno, number++}});
    for (int number = 1; const char* name : {"兒童班", "成人班", "長青班"})
        addRow(tx, classkind,
               {{classkind.classkno, "C" + QString::number(number)},
                {classkind.classkname, name},
                {classkind.pkno, number++}});
    // addClasses finds its hours here by code. Each section lasts 90 minutes, which is the 1.5
    // hours per lesson that addClasses writes into ehour; change them together.
    const std::tuple<const char*, const char*, const char*, const char*> sections[]{
        {"AM1", "早上第一堂", "09:00", "10:30"},
        {"AM2", "早上第二堂", "10:40", "12:10"},
        {"PM1", "下午", "14:00", "15:30"},
        {"EV1", "晚上", "19:00", "20:30"}};
    for (const auto& [code, name, begins, ends] : sections)
        addRow(tx, timesec,
               {{timesec.tsecno, code}, {timesec.tsecname, name}, {timesec.begsec, begins}, {timesec.endsec, ends}});
}

void addRooms(Sample& sample, Transaction& tx)
{
    // The room codes are repeated in the class list of addClasses, so a renamed code has to be
    // changed there too.
    const std::tuple<const char*, const char*, const char*, const char*, int> rooms[]{
        {"R01", "游泳池第一水道", "B1 游泳池", "泳池", 12},
        {"R02", "韻律教室", "3F 301", "多功能", 30},
        {"R03", "瑜珈教室", "3F 305", "木地板", 20}};
    for (const auto& [code, name, place, kind, people] : rooms)
        addRow(tx, classroom,
               {{classroom.classno, code},
                {classroom.classname, name},
                {classroom.classplace, place},
                {classroom.cskindno, kind},
                {classroom.people, people},
                {classroom.salesno, "S03"},
                {classroom.datadate, sample.site.today().addDays(-400)},
                {classroom.devrem, "音響、冷氣、置物櫃"}});
}

void addCourseList(Sample& sample, Transaction& tx)
{
    // The third value is one of the K codes from addCodeLists. The course codes are used again by
    // addClasses, which opens no class for YG02.
    const std::tuple<const char*, const char*, const char*, int> courses[]{{"SW01", "兒童游泳初級", "K1", 24},
                                                                           {"SW02", "成人蛙式", "K1", 20},
                                                                           {"FT01", "核心肌群訓練", "K2", 16},
                                                                           {"YG01", "哈達瑜珈", "K3", 18},
                                                                           {"YG02", "空中瑜珈", "K3", 12}};
    for (const auto& [code, name, kind, hours] : courses)
        addRow(tx, schjob,
               {{schjob.schjno, code},
                {schjob.schjname, name},
                {schjob.cokno, kind},
                {schjob.tothour, hours},
                {schjob.datadate, sample.site.today().addDays(-300)},
                {schjob.cbouns, 300},
                {schjob.schjgoal, QString("學會%1的基本動作，養成規律運動的習慣。").arg(name)},
                {schjob.schjto, "初學者"},
                {schjob.schjrem, "每堂課含暖身、技巧練習與收操。"}});
}

/// The class's last lesson, with each of its students.
void addRollCall(Sample& sample, Transaction& tx, const Row& opened)
{
    // The number is taken before the loop because the student lines and the head row saved after
    // them share it.
    const QString number = *takeNumber(tx, sample.site, numbering::rollCall());
    const Date date = sample.site.today().addDays(-1);
    int present = 0, line = 0;
    // Reads back the registrations that addClasses has just added through the same transaction.
    // Called before they exist, it would find no students and save a roll call with zero totals.
    for (const Row& student :
         tx.rows(from(classreg).where(classreg.sclassno == opened[sclass.sclassno]).orderBy({classreg.ctmno}))) {
        // One draw decides the whole line, so the marks can't contradict each other: inmark2 is
        // set for a student who is here, inmark3 and ocmark for one who is not, and the time stays
        // empty for the latter.
        const bool here = sample.chance(85);
        present += here ? 1 : 0;
        ++line;
        addRow(tx, ccitem,
               {{ccitem.tradeno, number},
                {ccitem.line_no, line},
                {ccitem.pkno, line},
                {ccitem.ctmno, student[classreg.ctmno]},
                {ccitem.regidno, student[classreg.regidno]},
                {ccitem.inmark2, here ? 1 : 0},
                {ccitem.inmark3, here ? 0 : 1},
                {ccitem.ocmark, here ? 0 : 1},
                {ccitem.time, here ? opened[sclass.begsec1] : QString()},
                {ccitem.sclassno, opened[sclass.sclassno]},
                {ccitem.schjno, opened[sclass.schjno]},
                {ccitem.datadate, date},
                {ccitem.rtdate, date}});
    }
    // The head row comes last because its totals are counted in the loop. With 6 students of whom
    // 5 are here, tpqty and imaxno are 6, tinqty is 5, and trestqty and toqty are 1.
    addRow(tx, ccall,
           {{ccall.tradeno, number},
            {ccall.sclassno, opened[sclass.sclassno]},
            {ccall.schjno, opened[sclass.schjno]},
            {ccall.classno, opened[sclass.classno]},
            {ccall.tsalesno, opened[sclass.tsalesno]},
            {ccall.ssalesno, opened[sclass.ssalesno]},
            {ccall.asalesno, "S01"},
            {ccall.datadate, date},
            {ccall.tpqty, line},
            {ccall.tinqty, present},
            {ccall.trestqty, line - present},
            {ccall.toqty, line - present},
            {ccall.imaxno, line},
            {ccall.dtitle, "蛙式踢腿練習"},
            {ccall.dailyrem, "今日練習蛙式踢腿與換氣，下週複習。"}});
}

// Builds each class row in memory while its fee lines and registrations are saved, and saves the
// row itself last, when the number of students is known.
void addClasses(Sample& sample, Transaction& tx)
{
    struct Opened {
        const char *course, *name, *kind, *room, *teacher, *section;
        std::vector<int> days;
        int lessons, item, status;
    };
    const Opened classes[]{
        {"SW01", "兒童游泳初級 春季班", "C1", "R01", "S03", "PM1", {3, 6}, 12, 2, ClassStatus::Running},
        {"SW02", "成人蛙式 晚間班", "C2", "R01", "S03", "EV1", {2, 4}, 10, 2, ClassStatus::Registering},
        {"YG01", "哈達瑜珈 早安班", "C2", "R03", "S06", "AM1", {1, 3, 5}, 12, 3, ClassStatus::Running},
        {"FT01", "核心肌群 週末班", "C2", "R02", "S04", "AM2", {6}, 8, 1, ClassStatus::Finished},
    };
    // Runs parallel to the classes above: the fee item is picked by position, so a class added
    // there needs an entry at the same place here.
    const QStringList items{"B01", "B02", "B03", "B01"};
    // Counts the classes from 0. It spreads the dates, picks the fee item, moves the window of
    // members and keeps the registration numbers of different classes apart.
    int serial = 0;
    for (const Opened& one : classes) {
        const QString number = *takeNumber(tx, sample.site, numbering::classOpening(), sample.site.today());
        // The result is dereferenced at once, so the section code must be one that addCodeLists
        // has saved.
        const Row section = *tx.find(timesec.tsecno, one.section);
        Row opened(sclass);
        opened[sclass.sclassno] = number;
        opened[sclass.scname] = one.name;
        opened[sclass.schjno] = one.course;
        opened[sclass.classkno] = one.kind;
        opened[sclass.deptno] = "02";
        // Each class is dated ten days after the one before. The first starts 30 days ago and ends
        // 60 days from now; the fourth starts today and ends in 90 days.
        opened[sclass.datadate] = sample.site.today().addDays(-60 + 10 * serial);
        opened[sclass.startdate] = sample.site.today().addDays(-30 + 10 * serial);
        opened[sclass.enddate] = opened[sclass.startdate].addDays(90);
        opened[sclass.tpeople] = 15;
        opened[sclass.cytype] = CycleUnit::Lesson;
        // The weekday number selects a set of columns. For {1, 3, 5} three sets are filled with
        // the same section and hours, and the other weekdays are left untouched.
        for (const int day : one.days) {
            opened[sclass.week(day)] = 1;
            opened[sclass.tcqty(day)] = 1;
            opened[sclass.tsecno(day)] = one.section;
            opened[sclass.begsec(day)] = section[timesec.begsec];
            opened[sclass.endsec(day)] = section[timesec.endsec];
        }
        // Dividing a Decimal gives 1.5, where the integers 3 / 2 would give 1. Twelve lessons then
        // make 18 hours in tothour.
        opened[sclass.ehour] = Decimal(3) / 2;
        opened[sclass.times] = one.lessons;
        opened[sclass.tothour] = opened[sclass.ehour] * one.lessons;
        opened[sclass.totday] = one.lessons;
        // atimes and stimes add up to times: 12 lessons split into 10 and 2. The registrations
        // below repeat the same split.
        opened[sclass.atimes] = one.lessons - 2;
        opened[sclass.stimes] = 2;
        opened[sclass.tsalesno] = one.teacher;
        opened[sclass.ssalesno] = one.teacher;
        opened[sclass.classno] = one.room;
        opened[sclass.stype] = one.status;
        // A class still taking registrations has not begun, so it gets no rsdate.
        if (one.status != ClassStatus::Registering)
            opened[sclass.rsdate] = opened[sclass.startdate];
        opened[sclass.noterem] = "請提早十分鐘到場暖身。";
        // The price comes from the fee items step: B01 gives 3000. The towel fee of 300 is a
        // literal in the second fee line, in totamo and in the registrations, so these must change
        // together.
        const Decimal tuition = tx.lookUp(costi.eamt, costi.itemno == items[serial]);
        addRow(tx, sclassci,
               {{sclassci.line_no, 1},
                {sclassci.pkno, 1},
                {sclassci.sclassno, number},
                {sclassci.itemno, items[serial]},
                {sclassci.amount, tuition},
                {sclassci.rem, "學費"}});
        addRow(tx, sclassci,
               {{sclassci.line_no, 2},
                {sclassci.pkno, 2},
                {sclassci.sclassno, number},
                {sclassci.itemno, "C02"},
                {sclassci.amount, 300},
                {sclassci.rem, "毛巾清潔費"},
                {sclassci.devmark, 1},
                {sclassci.depqty, 1}});
        // The highest line_no of the two fee lines saved above.
        opened[sclass.cimaxno] = 2;
        opened[sclass.totamo] = tuition + 300;

        // Some of the first members have registered.
        int registered = 0;
        // The window moves by three members but holds six, so neighbouring classes share three:
        // the first takes members 1 to 6, the second 4 to 9. A short member list gives fewer
        // registrations or none.
        for (const Row& member :
             tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).offset(serial * 3).limit(6))) {
            // The upper bound is the value stored in atimes, 10 for a class of 12 lessons. Nothing
            // is used up before a class has begun.
            const int used = one.status == ClassStatus::Registering ? 0 : sample.between(0, one.lessons - 2);
            // Each class has a block of ten numbers, so the third class starts at G00021. The
            // limit of six above keeps the blocks from overlapping; more than ten students would
            // run into the next one.
            addRow(tx, classreg,
                   {{classreg.regidno, QString("G%1").arg(serial * 10 + registered + 1, 5, 10, QChar('0'))},
                    {classreg.ctmno, member[ctm.ctmno]},
                    {classreg.datadate, opened[sclass.datadate]},
                    {classreg.sclassno, number},
                    {classreg.schjno, one.course},
                    {classreg.classno, one.room},
                    {classreg.times, one.lessons},
                    {classreg.atimes, one.lessons - 2},
                    {classreg.stimes, 2},
                    {classreg.rqty, used},
                    {classreg.arqty, used},
                    {classreg.samount, tuition},
                    {classreg.oamount, 300},
                    {classreg.tamount, tuition + 300},
                    {classreg.startdate, opened[sclass.startdate]},
                    {classreg.enddate, opened[sclass.enddate]}});
            ++registered;
        }
        opened[sclass.speople] = registered;
        tx.save(opened);
        // Has to follow the registrations and the head count, since the roll call reads the former
        // from the database and copies its codes from the class row.
        if (one.status == ClassStatus::Running)
            addRollCall(sample, tx, opened);
        ++serial;
    }
}

} // namespace

void addCourses(Sample& sample)
{
    Transaction tx(sample.site.db());
    addCodeLists(tx);
    addRooms(sample, tx);
    addCourseList(sample, tx);
    addClasses(sample, tx);
    tx.commit();
}

const SampleStepRegistration registration({"courses", {"fee items", "members"}, addCourses});

} // namespace kesta
