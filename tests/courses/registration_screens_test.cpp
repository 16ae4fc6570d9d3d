/*
 * Drives the class registration screens as a clerk would, by caption and key, and compares what
 * they show with the rows they leave in the database. A shared base fixture seeds one class, its
 * fee lines and two members; the derived fixtures add the clerk who works the screens. Saving a
 * registration can also write fee slips and raises the class's head count, so the tests follow
 * these together. Slip numbers run from C00001 in the order of the saves, which makes the order of
 * steps part of what a test expects. Tests of competing saves put a second clerk at another
 * workstation.
 */
#include "courses/rules/lesson_counting.h"
#include "courses/rules/registration.h"
#include "courses/screens/courses_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/screens/payments_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "platform/core/text.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "support/money/money_checks.h"

#include <QTableView>

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A class with a fee template, two members and two fee items, on 16 March 2026, with fees charged at each save.
class RegistrationSite : public SiteTest {
protected:
    // A base constructor runs before the members of the derived fixtures are built, so the
    // settings and rows are in place by the time a clerk and its screens exist. Year-first dates
    // are what the tests type and expect, as in 2026/03/15.
    RegistrationSite()
    {
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        site.settings().set(setting::courseModule, true);
        site.settings().set(setting::registrationMakesCharges, true);
        addRow(schjob, {{schjob.schjno, "J1"}, {schjob.schjname, "英文會話"}});
        addRow(classroom, {{classroom.classno, "R101"}, {classroom.classname, "大教室"}});
        // Later expectations hang on these figures: a registration takes over the 12 and 10
        // lessons, the head count starts at 3 and rises by one with a new registration, and
        // paydate is the date of the first tuition part when no other is typed.
        addRow(sclass, {{sclass.sclassno, "C1"},
                        {sclass.scname, "英文初級班"},
                        {sclass.schjno, "J1"},
                        {sclass.classno, "R101"},
                        {sclass.times, 12},
                        {sclass.atimes, 10},
                        {sclass.stimes, 2},
                        {sclass.startdate, Date(2026, 4, 1)},
                        {sclass.paydate, Date(2026, 3, 15)},
                        {sclass.tpeople, 20},
                        {sclass.speople, 3}});
        // The class asks 3000 for item A where the item itself says 1500, and 150 for B where the
        // item says 300, so a test can tell which amount was brought in: the screens show the
        // class's.
        addRow(sclassci,
               {{sclassci.sclassno, "C1"}, {sclassci.itemno, "A"}, {sclassci.amount, 3000}, {sclassci.rem, "學費"}});
        // This line, with devmark set, lands on the sundry tab and not among the tuition; its
        // total there is 2 x 150 = 300.
        addRow(sclassci, {{sclassci.sclassno, "C1"},
                          {sclassci.itemno, "B"},
                          {sclassci.amount, 150},
                          {sclassci.devmark, 1},
                          {sclassci.depqty, 2}});
        addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "學費"}, {costi.eamt, 1500}});
        addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "教材費"}, {costi.eamt, 300}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.tel1, "02-2345-6789"}, {ctm.sex, 1}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "林美玲"}, {ctm.sex, 2}});
    }
};

class RegistrationScreens : public RegistrationSite {
protected:
    // Gives one string per row, the values joined by a space, so a whole result can be matched at
    // once. Dates come out as 2026-03-15, unlike the 2026/03/15 on screen. Trimming drops empty
    // values at the end of a row, while one in the middle leaves two spaces. Rows keep the query's
    // order, so a query of several rows needs an orderBy to be matched reliably.
    QStringList stored(const Query& query, const Columns& columns)
    {
        QStringList rows;
        for (const Row& row : db.rows(query)) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            rows << values.join(' ').trimmed();
        }
        return rows;
    }

    /// Goes to the sundry fee's total on that line, the arrow to its instalment button, and the key presses it.
    void editInstalments(int line, Qt::Key key = Qt::Key_Space)
    {
        clerk.goToCell(line, "金額合計").key(Qt::Key_Right).key(key);
        // Checked here so that an editor that did not open is reported at once, and not as a
        // missing caption some steps later.
        EXPECT_EQ(clerk.screenId(), "critemo2");
    }

    Clerk clerk{*this, {addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
};
// Tests written with TEST_P run only for a fixture that is instantiated, so each fixture needs its
// own line like this one.
KESTA_ON_BOTH_ENGINES(RegistrationScreens);

// Takes one registration through its whole life, each stage resting on what the one before stored:
// saved with instalments, paid in part, refused a change to its paid line, handed to another
// member, and refused deletion.
TEST_P(RegistrationScreens, ARegistrationIsChargedFollowedAndPaid)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    clerk.type("班別代號", "C1");
    EXPECT_EQ(clerk.text("課程代號"), "J1");
    EXPECT_EQ(clerk.text("教室代號"), "R101");
    EXPECT_EQ(clerk.text("目前報名"), "3");
    clerk.press("代班別資料");
    EXPECT_THAT(clerk.column("金額"), ElementsAre("3,000"));

    // The tuition in two monthly parts.
    clerk.goToCell(0, "科目代號").press("分期代入");
    // The parts repeat the line's amount and do not share it out: two parts of 3000 make the
    // tuition 6000, as samount shows below. The first falls on the class's paydate, 15 March, the
    // second a month later.
    clerk.choose("計算方式", "期數").choose("期數週期", "月").type("間  隔  數", "1").type("期　　數", "2");
    clerk.press("計算");
    EXPECT_THAT(clerk.column("預計收款日"), ElementsAre("2026/03/15", "2026/04/15"));
    clerk.press("確認");

    // The sundry fee in two instalments, a month apart.
    clerk.turnTo("雜費明細");
    EXPECT_THAT(clerk.column("金額合計"), ElementsAre("300"));
    editInstalments(0, Qt::Key_Space);
    clerk.press("產生分期");
    // Here the total stays at 300, since each of the two instalments carries the unit amount of
    // 150.
    clerk.type("開始日期", "2026/03/10").choose("計算方式", "期數").type("期　　數", "2").press("計算");
    EXPECT_THAT(clerk.column("預計收款日"), ElementsAre("2026/03/10", "2026/04/10"));
    clerk.press("結　　束");
    // Saving a new registration asks whether to go on with another; No leaves the saved one on the
    // screen, where the next steps need it. Saving an edit asks nothing, so the later edits have
    // no such answer.
    clerk.press("存檔").answer("是否繼續", Answer::No);

    const QString number = db.lookUp(classreg.regidno, classreg.ctmno == "M1");
    EXPECT_THAT(stored(from(classreg), {classreg.ctmno, classreg.schjno, classreg.times, classreg.atimes,
                                        classreg.samount, classreg.oamount, classreg.tamount, classreg.tradeno}),
                ElementsAre("M1 J1 12 10 6000 300 6300 C00001"));
    // The two parts replace the line that was brought in and do not take over its place in the
    // numbering: pkno runs 2, 3 while line_no runs 1, 2.
    EXPECT_THAT(
        stored(from(critems).orderBy({critems.line_no}), {critems.line_no, critems.pkno, critems.exdate, critems.rem}),
        ElementsAre("1 2 2026-03-15 學費,第         1期", "2 3 2026-04-15 學費,第         2期"));
    // Both tuition parts share the slip C00001 and repeat the pkno of their critems rows, while
    // each sundry instalment gets a slip of its own.
    EXPECT_THAT(stored(from(chargei).orderBy({chargei.tradeno, chargei.line_no}),
                       {chargei.tradeno, chargei.pkno, chargei.amount, chargei.exdate}),
                ElementsAre("C00001 2 3000 2026-03-15", "C00001 3 3000 2026-04-15", "C00002 1 150 2026-03-10",
                            "C00003 1 150 2026-04-10"));
    EXPECT_EQ(db.lookUp(sclass.speople, sclass.sclassno == "C1").toString(), "4");

    // Paid in part: the paid line can no longer be removed nor moved.
    clerk.press("繳費單");
    EXPECT_EQ(clerk.screenId(), "paycharge2");
    // C00003 is not offered: its one line is due on 10 April, after the working date of 16 March.
    EXPECT_THAT(clerk.column("收費單號"), ElementsAre("C00001", "C00002"));
    clerk.typeCell(0, "本次沖帳", "1000").typeCell(1, "本次沖帳", "0").press("存檔");
    clerk.answer("是否存檔", Answer::Yes).answer("是否繼續", Answer::No).press("closebtn");
    // Both figures cover the tuition alone: 6000 less 1000 leaves 5000, and the sundry 300 is not
    // counted.
    EXPECT_EQ(clerk.text("已繳金額"), "1,000");
    EXPECT_EQ(clerk.text("未繳金額"), "5,000");
    EXPECT_THAT(moneyFaults(db), IsEmpty());

    // Taken before the refused save, so that comparing afterwards shows it wrote no money rows at
    // all.
    const QStringList paid = moneySnapshot(db);
    clerk.press("修改").goToCell(0, "金額").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.press("存檔").acknowledge("已有繳款");
    EXPECT_EQ(moneySnapshot(db), paid);
    // The line removed above must not survive into the next edit, whose save expects C00001 still
    // at 6000.
    clerk.key(Qt::Key_F4);

    // An instalment ticked, the member changed: the slips follow.
    clerk.press("修改").type("會員代號", "M2").turnTo("雜費明細");
    editInstalments(0, Qt::Key_Return);
    // An instalment cannot be removed in its editor, only ticked.
    EXPECT_FALSE(clerk.isShown("critemo2_delete"));
    EXPECT_TRUE(clerk.isShown("產生分期"));
    clerk.goToCell(0, "金額").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(clerk.column("收費單號").size(), 2);
    // The tick takes effect at the save: C00002 goes, and C00003 keeps its number instead of
    // moving up.
    clerk.typeCell(0, "刪除", "V").press("結　　束").press("存檔");
    EXPECT_THAT(stored(from(charge).orderBy({charge.tradeno}), {charge.tradeno, charge.ctmno, charge.tamount}),
                ElementsAre("C00001 M2 6000", "C00003 M2 150"));
    // Three lines remain, two on C00001 and one on C00003, and each names the new member as its
    // slip does.
    EXPECT_THAT(stored(from(chargei).orderBy({chargei.tradeno}), {chargei.ctmno}), ElementsAre("M2", "M2", "M2"));
    EXPECT_THAT(moneyFaults(db), IsEmpty());

    clerk.press("刪除").answer("刪除", Answer::Yes).acknowledge("已有繳款");
    EXPECT_EQ(db.count(from(classreg)), 1);
    EXPECT_EQ(number.isEmpty(), false);
}

TEST_P(RegistrationScreens, TheFirstOpeningReadsTheMembersSexWithTheRegistration)
{
    addRow(classreg, {{classreg.regidno, "G1"}, {classreg.ctmno, "M2"}, {classreg.sclassno, "C1"}});
    // Opens the registration, notes how many statements that took, and closes it again so that the
    // next call is an opening of its own. The count is taken before the box is read, so it covers
    // the opening alone.
    const auto opened = [&] {
        const EngineCounts before = engineCounts();
        clerk.open("classreg");
        const qint64 statements = (engineCounts() - before).statements;
        EXPECT_EQ(clerk.text("性別"), "女");
        clerk.press("closebtn");
        return statements;
    };
    // The sex is read beside the member's other fields in the registration's statement, not on its own.
    const qint64 first = opened();
    EXPECT_EQ(first, opened());
}

TEST_P(RegistrationScreens, ASavedRegistrationShowsWhatReopeningItShows)
{
    // Gathers the header boxes, both fee tabs and the sundry total into one string, so one
    // comparison covers them all and a failure prints both sides. It ends on the tuition tab,
    // where the steps after it expect to be.
    const auto shown = [this] {
        QStringList boxes;
        for (const QString box : {"報名單號", "報名日期", "金額合計", "會員名稱", "班別代號", "課程代號", "教室代號",
                                  "目前報名", "已繳金額", "未繳金額"})
            boxes += box + ' ' + clerk.text(box);
        clerk.turnTo("學費明細");
        for (const QString caption : {"科目代號", "金額"})
            boxes += clerk.column(caption);
        clerk.turnTo("雜費明細");
        for (const QString caption : {"科目代號", "科目名稱", "期數", "單位金額", "金額合計"})
            boxes += clerk.column(caption);
        boxes += "雜費合計 " + clerk.text("雜費合計");
        clerk.turnTo("學費明細");
        return boxes.join(" | ");
    };
    // The number has to be read before the screen closes, as it is the key for opening it again. A
    // reopened screen shows what is stored, so equal strings mean that the save left nothing
    // outdated on view.
    const auto reopened = [&] {
        const QString number = clerk.text("報名單號");
        clerk.press("closebtn").open("classreg", {.key = number});
        return shown();
    };
    // A new one, its slips' numbers taken in its save, and the class's head count moved by it.
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").press("代班別資料");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    QString afterSave = shown();
    // The seeded 3 plus this registration; the box showed 3 when the class was brought in, so the
    // save has to refresh it.
    EXPECT_THAT(afterSave.toStdString(), testing::HasSubstr("目前報名 4"));
    EXPECT_EQ(afterSave, reopened());

    // A second, whose numbers follow those that the first left, and then an edit of it.
    clerk.press("新增").type("會員代號", "M2").type("班別代號", "C1").press("代班別資料");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    afterSave = shown();
    EXPECT_THAT(afterSave.toStdString(), testing::HasSubstr("目前報名 5"));
    EXPECT_EQ(afterSave, reopened());
    clerk.press("修改").type("會員代號", "M1").press("存檔");
    afterSave = shown();
    EXPECT_EQ(afterSave, reopened());
    // Each save of a new registration took two slip numbers, one for tuition and one for the
    // sundry fee, so the second's tuition slip is C00003. Changing its member keeps that number.
    EXPECT_THAT(stored(from(classreg).orderBy({classreg.regidno}), {classreg.ctmno, classreg.tradeno}),
                ElementsAre("M1 C00001", "M1 C00003"));
}

TEST_P(RegistrationScreens, TwoDesksRegisteringInOneClassEachShowTheCountThatTheirSaveLeft)
{
    const auto other = otherWorkstation();
    // Declared after its workstation, so it is destroyed first, while the workstation it works on
    // still exists.
    Clerk there{*other,
                {addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
    // Both have brought in the class, at 3, before either saves.
    for (auto [desk, member] : {std::pair(&clerk, "M1"), std::pair(&there, "M2")}) {
        desk->open("classreg").press("新增").type("會員代號", member).type("班別代號", "C1").press("代班別資料");
        EXPECT_EQ(desk->text("目前報名"), "3");
    }
    clerk.press("存檔").answer("是否繼續", Answer::No);
    there.press("存檔").answer("是否繼續", Answer::No);
    // The raise has to start from the stored count. Had each desk written its own displayed 3 plus
    // one, both saves would have left 4; instead the first makes 3 into 4 and the second 4 into 5.
    EXPECT_EQ(clerk.text("目前報名"), "4");
    EXPECT_EQ(there.text("目前報名"), "5");
    EXPECT_EQ(db.lookUp(sclass.speople, sclass.sclassno == "C1"), 5);
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

// The slips' numbers are taken as the registration's own are, on a server in the round trip of the save's beginning. A
// desk whose counters another desk has moved since reads them again, and a save refused inside its transaction takes
// none: each number is given once, none is passed over.
TEST_P(RegistrationScreens, TwoDesksRegisteringTakeEachNumberOnceAndARefusedSaveTakesNone)
{
    const auto other = otherWorkstation();
    Clerk there{*other,
                {addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
    const auto begin = [](Clerk& desk, const char* member) {
        desk.press("新增").type("會員代號", member).type("班別代號", "C1").press("代班別資料");
    };
    // Returns the round trips of the save, its closing question included. The result is compared
    // only where this desk made the last save itself; after a save elsewhere the counters are read
    // again, which may cost more.
    const auto save = [&](Clerk& desk) {
        const EngineCounts before = engineCounts();
        desk.press("存檔").answer("是否繼續", Answer::No);
        return (engineCounts() - before).roundTrips;
    };
    // An engine that does not answer over the wire makes no round trips, so the same expectation
    // holds for both kinds.
    const int wire = db.answersOverTheWire() ? 2 : 0;
    clerk.open("classreg");
    there.open("classreg");
    begin(clerk, "M1");
    save(clerk);
    begin(clerk, "M2");
    EXPECT_EQ(save(clerk), wire);
    // Both shown the same next number; the second to save takes the one after, and the slips' after the first's.
    begin(clerk, "M1");
    begin(there, "M2");
    save(there);
    save(clerk);
    begin(clerk, "M2");
    EXPECT_EQ(save(clerk), wire);

    // A roll call still names the next number: the save is refused, and takes neither its number nor its slips'.
    const QString next = clerk.text("報名單號");
    begin(clerk, "M1");
    // The roll call below must name a number not yet stored. If the screen still showed the last
    // registration's, the refusal would say nothing about a number being left untaken.
    ASSERT_NE(clerk.text("報名單號"), next);
    const Row naming = addRow(ccitem, {{ccitem.regidno, clerk.text("報名單號")}});
    clerk.press("存檔").acknowledge("已有點名記錄");
    {
        // With the roll call gone, the registration still standing on the screen can be saved as
        // it is, and has to get the very number that was refused.
        Transaction tx(db);
        tx.remove(naming);
        tx.commit();
    }
    save(clerk);

    const QStringList numbers = stored(from(classreg).orderBy({classreg.regidno}), {classreg.regidno});
    // Five saves from this desk and one from the other went through. This must stop the test on
    // failure, because front() on an empty list is undefined.
    ASSERT_EQ(numbers.size(), 6) << numbers.join(' ').toStdString();
    const QString first = numbers.front();
    // The last five characters are the counter. If the first number ends in 00001, the sixth must
    // end in 00006; a number used up by the refused save would leave a gap here.
    for (int at = 1; at < numbers.size(); ++at)
        EXPECT_EQ(numbers[at], first.left(first.size() - 5) + zeroFilled(first.right(5).toInt() + at, 5));
    // Six registrations with a tuition slip and a sundry slip each make twelve, again without a
    // gap.
    EXPECT_THAT(stored(from(charge).orderBy({charge.tradeno}), {charge.tradeno}),
                ElementsAre("C00001", "C00002", "C00003", "C00004", "C00005", "C00006", "C00007", "C00008", "C00009",
                            "C00010", "C00011", "C00012"));
    // The stored counters stand at the last number given, not at the next one to give.
    EXPECT_EQ(db.lookUp(mqseqno.chaseqno, {}), "C00012");
    EXPECT_EQ(db.lookUp(coseqno.regseqno, {}), numbers.back());
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

// Its slips follow its lines, so a registration whose lines another desk changed since they were read is refused in
// the screen's words, as one whose line was deleted: nothing is written, and what the clerk typed stays.
TEST_P(RegistrationScreens, AnEditOverLinesThatAnotherDeskChangedIsRefused)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").press("代班別資料");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const auto other = otherWorkstation();
    Clerk there{*other,
                {addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
    const auto lines = [&] { return stored(from(chargei), {chargei.amount}); };

    // This edit has to begin before the other desk saves, so that the lines it was read from are
    // out of date by the time it is saved itself.
    clerk.press("修改").typeCell(0, "金額", "2900");
    there.open("classreg").press("修改").typeCell(0, "金額", "2800").press("存檔");
    EXPECT_THAT(lines(), ElementsAre("2800", "300"));
    clerk.press("存檔").acknowledge("本筆資料已被其他使用者刪除或更改,無法存檔");
    EXPECT_TRUE(clerk.screen().isEditing());
    EXPECT_THAT(clerk.column("金額"), ElementsAre("2,900"));
    EXPECT_THAT(lines(), ElementsAre("2800", "300"));
    // The registration's own line is checked beside the slip's, as the refusal must leave both at
    // the other desk's 2800.
    EXPECT_THAT(stored(from(critems), {critems.amount}), ElementsAre("2800"));
    EXPECT_THAT(moneyFaults(db), IsEmpty());
}

TEST_P(RegistrationScreens, ASaveShowsItsClassAsStoredAfterItsRaiseThoughAnotherDeskChangedIt)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").press("代班別資料");
    EXPECT_EQ(clerk.text("招生人數"), "20");
    // Another desk, after this one brought the class in: two more students and a larger class.
    {
        Transaction tx(db);
        tx.update(sclass, {Assignment::raised(sclass.speople, 2), {sclass.tpeople, 25}}, sclass.sclassno == "C1");
        tx.commit();
    }
    clerk.press("存檔").answer("是否繼續", Answer::No);
    // The stored 3, the other desk's 2 and this registration make 6. The 25 is a value this save
    // has no part in, so it can only show if the class is read again and not merely counted up on
    // the screen.
    EXPECT_EQ(clerk.text("目前報名"), "6");
    EXPECT_EQ(clerk.text("招生人數"), "25");
    EXPECT_EQ(db.lookUp(sclass.speople, sclass.sclassno == "C1"), 6);
}

TEST_P(RegistrationScreens, AnInstalmentIsNumberedWhenTheCursorReachesIt)
{
    addRow(costi, {{costi.itemno, "LK"}, {costi.itemname, "置物櫃"}});
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").turnTo("雜費明細");
    // The class's fees are not brought in here, so there is no tuition slip and the instalments'
    // slips begin at C00001.
    clerk.typeCell(0, "科目代號", "LK").typeCell(0, "期數", "3").typeCell(0, "單位金額", "200");
    editInstalments(0);
    // The row that the empty list shows is not yet reached, and is gone when the series comes.
    EXPECT_THAT(clerk.column("序"), ElementsAre("0"));
    // The number of parts is not typed: the three dates match the 3 entered as the line's own 期數.
    clerk.press("產生分期").type("開始日期", "2026/03/31").choose("計算方式", "期數").press("計算");
    // Each date is a month after the one before, not after the start: 31 March gives 30 April, the
    // last day of that month, and from there 30 May, not 31 May.
    EXPECT_THAT(clerk.column("預計收款日"), ElementsAre("2026/03/31", "2026/04/30", "2026/05/30"));
    clerk.press("結　　束").press("存檔").answer("是否繼續", Answer::No);
    const auto instalments = [&] {
        return stored(from(critemo2).orderBy({critemo2.pkno}),
                      {critemo2.pkno, critemo2.itemno, critemo2.amount, critemo2.exdate, critemo2.itradeno});
    };
    EXPECT_THAT(instalments(),
                ElementsAre("1 LK 200 2026-03-31 C00001", "2 LK 200 2026-04-30 C00002", "3 LK 200 2026-05-30 C00003"));
    // omaxno2 keeps the highest instalment number given, so that later ones can go on from it.
    EXPECT_THAT(stored(from(critemo), {critemo.omaxno2}), ElementsAre("3"));

    clerk.press("修改").turnTo("雜費明細");
    editInstalments(0);
    // Moving down from the last row opens a fourth, numbered 4 as the cursor arrives. Instalment 2
    // is only ticked at this point and still listed; after the save neither its number nor its
    // slip C00002 is given again.
    clerk.typeCell(1, "刪除", "V").goToCell(2, "金額").key(Qt::Key_Down);
    clerk.typeCell(3, "科目代號", "LK").typeCell(3, "金額", "200");
    EXPECT_THAT(clerk.column("序"), ElementsAre("1", "2", "3", "4"));
    // No date was typed in the new row: it takes that of the row above.
    EXPECT_EQ(clerk.column("預計收款日").last(), "2026/05/30");
    clerk.press("結　　束").press("存檔");
    EXPECT_THAT(instalments(),
                ElementsAre("1 LK 200 2026-03-31 C00001", "3 LK 200 2026-05-30 C00003", "4 LK 200 2026-05-30 C00004"));
    EXPECT_THAT(stored(from(critemo), {critemo.omaxno2}), ElementsAre("4"));
}

TEST_P(RegistrationScreens, TheInstalmentEditorAnswersItsLettersAndF3EndsIt)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").turnTo("雜費明細");
    clerk.typeCell(0, "科目代號", "B").typeCell(0, "期數", "2").typeCell(0, "單位金額", "200");
    editInstalments(0);
    // Alt+G does what the 產生分期 button does in the other tests.
    clerk.key(Qt::Key_G, Qt::AltModifier);
    ASSERT_EQ(clerk.screenId(), "critemo2pay");
    clerk.type("開始日期", "2026/03/31").choose("計算方式", "期數").press("計算");
    EXPECT_THAT(clerk.column("預計收款日"), ElementsAre("2026/03/31", "2026/04/30"));
    clerk.key(Qt::Key_F3);
    EXPECT_EQ(clerk.screenId(), "classreg");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const auto instalments = [&] { return stored(from(critemo2).orderBy({critemo2.pkno}), {critemo2.amount}); };
    EXPECT_THAT(instalments(), ElementsAre("200", "200"));

    // Only looked at, it closes by F3 and by its letter.
    for (const auto& [key, modifiers] :
         {std::pair(Qt::Key_F3, Qt::NoModifier), std::pair(Qt::Key_C, Qt::AltModifier)}) {
        // Outside an edit the editor is entered from the 分期明細 cell itself with Return, and opens
        // for viewing.
        clerk.goToCell(0, "分期明細").key(Qt::Key_Return);
        ASSERT_EQ(clerk.screenId(), "critemo2");
        clerk.key(key, modifiers);
        EXPECT_EQ(clerk.screenId(), "classreg");
    }
    // While editing, the letter ends it as F3 does, taking what was typed.
    clerk.press("修改").turnTo("雜費明細");
    editInstalments(0);
    // The key comes while 250 is still being typed in the cell, so closing has to take the cell's
    // text before it ends the editor.
    clerk.typeCell(1, "金額", "250").key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(clerk.screenId(), "classreg");
    clerk.press("存檔");
    EXPECT_THAT(instalments(), ElementsAre("200", "250"));
}

TEST_P(RegistrationScreens, AnInstalmentTypedWhereTheCursorNeverMovedIsNumberedAtTheEnd)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").turnTo("雜費明細");
    clerk.typeCell(0, "科目代號", "B").typeCell(0, "期數", "1").typeCell(0, "單位金額", "200");
    editInstalments(0);
    // The cursor already rests in the empty first row, so the typing below involves no move that
    // would number it. Ending the editor has to do so, or the row would keep the 0 that an
    // unreached row shows.
    EXPECT_EQ(clerk.focused(), "itemno_cell");
    clerk.keys("B").press("結　　束").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_THAT(stored(from(critemo2), {critemo2.pkno, critemo2.itemno}), ElementsAre("1 B"));
    EXPECT_THAT(stored(from(critemo), {critemo.omaxno2}), ElementsAre("1"));
}

TEST_P(RegistrationScreens, TheManualTransferWaitsForItsButton)
{
    // Overrides the base fixture's setting before the screen opens, so that saving alone makes no
    // slips.
    site.settings().set(setting::registrationMakesCharges, false);
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").press("代班別資料");
    clerk.press("轉收費單").acknowledge("新增或修改狀態下無法使用此功能");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(db.count(from(charge)), 0);
    clerk.press("轉收費單").acknowledge("轉入收費單成功");
    // The transfer makes the same two slips a charging save would: dsource 1 is the tuition of
    // 3000, dsource 2 the sundry 300, which stays on one slip as it has no instalments.
    EXPECT_THAT(stored(from(charge).orderBy({charge.tradeno}), {charge.tradeno, charge.dsource, charge.tamount}),
                ElementsAre("C00001 1 3000", "C00002 2 300"));
    EXPECT_EQ(clerk.text("收費單號"), "C00001");
    clerk.press("開班檔");
    EXPECT_EQ(clerk.screenId(), "sclass");
}

TEST_P(RegistrationScreens, RegistrationsAreFoundByNumberMemberAndClass)
{
    for (const auto& [number, member, date] :
         {std::tuple("R00001", "M1", Date(2026, 3, 1)), std::tuple("R00002", "M2", Date(2026, 3, 2)),
          std::tuple("R00003", "M1", Date(2026, 3, 20))})
        addRow(classreg, {{classreg.regidno, number},
                          {classreg.ctmno, member},
                          {classreg.sclassno, "C1"},
                          {classreg.datadate, date}});
    // Two of the three registrations are listed, with the one whose key was given first: R00002 is
    // the only one of 林美玲.
    EXPECT_THAT(clerk.open("seekclassreg", {.key = "R00002"}).column("學員名稱"), ElementsAre("林美玲", "王小明"));
    clerk.press("離開");
    clerk.open("classreg").press("查詢").type("學員代號", "M1").press("確定");
    // M1 has two registrations, and the search stops on R00001.
    EXPECT_EQ(clerk.text("報名單號"), "R00001");
    clerk.press("查詢").type("學員代號", "M2").type("班別代號", "C1").press("確定");
    EXPECT_EQ(clerk.text("報名單號"), "R00002");
    clerk.press("新增").press("複製").type("報名單號", "R00003").press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
}

TEST_P(RegistrationScreens, TheCheckInChooserHandsBackTheLessonThatTheCallerCounts)
{
    addRow(sclass, {{sclass.sclassno, "C2"}, {sclass.scname, "英文中級班"}, {sclass.schjno, "J1"}});
    addRow(sclass, {{sclass.sclassno, "C3"}, {sclass.scname, "已結業班"}, {sclass.stype, ClassStatus::Finished}});
    // R3 belongs to a finished class and R4 has used all 12 of its lessons, so neither should get
    // a row. R2, at 11 of 12, has one lesson left and is still offered.
    for (const auto& [number, sclassno, used] :
         {std::tuple("R1", "C1", 3), std::tuple("R2", "C2", 11), std::tuple("R3", "C3", 0), std::tuple("R4", "C2", 12)})
        addRow(classreg, {{classreg.regidno, number},
                          {classreg.ctmno, "M1"},
                          {classreg.sclassno, sclassno},
                          {classreg.times, 12},
                          {classreg.rqty, used}});
    clerk.open("looksclassin", {.member = "M1"});
    EXPECT_THAT(clerk.column("班別代號"), ElementsAre("C1", "C2"));
    // Choosing is exclusive: the mark on the second row clears the one on the first.
    clerk.typeCell(1, "贈", "V").typeCell(0, "選", "V").typeCell(1, "選", "V");
    EXPECT_THAT(clerk.column("選"), ElementsAre("", "V"));
    clerk.press("確定");
    ASSERT_TRUE(clerk.result());
    EXPECT_EQ(clerk.result()->key, "C2");
    // The key carries only the class, so the registration and the gift mark travel in the untyped
    // extra value. any_cast throws if it holds another type.
    const auto lesson = std::any_cast<ClassCheckIn>(clerk.result()->more);
    EXPECT_EQ(lesson.regidno, "R2");
    EXPECT_TRUE(lesson.gift);
    // Still 11: the chooser only reports the choice, and the counting is left to the caller,
    // inside the caller's own transaction.
    EXPECT_EQ(db.lookUp(classreg.rqty, classreg.regidno == "R2").toString(), "11");
    Transaction tx(db);
    countCheckInLesson(tx, lesson.regidno, lesson.gift);
    tx.commit();
    // The lesson raises rqty from 11 to 12 and, being a gift, is counted in srqty as well.
    EXPECT_THAT(stored(from(classreg).where(classreg.regidno == "R2"), {classreg.rqty, classreg.srqty}),
                ElementsAre("12 1"));
}

TEST_P(RegistrationScreens, AStudentsRegistrationsAreListedAndPrinted)
{
    clerk.open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1").press("代班別資料");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const QString number = clerk.text("報名單號");
    // Has to exist before the print buttons are pressed, so that it can take in what they put out.
    CapturedOutput output;
    clerk.press("列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("王小明"));
    EXPECT_TRUE(output.text().contains("教材費"));
    EXPECT_TRUE(output.text().contains("學 A 學費"));
    clerk.press("結束離開").press("離開");

    addRow(classreg, {{classreg.regidno, "R9"}, {classreg.ctmno, "M2"}, {classreg.datadate, Date(2026, 3, 1)}});
    addRow(classreg, {{classreg.regidno, "R8"}, {classreg.ctmno, "M2"}, {classreg.datadate, Date(2026, 4, 1)}});
    clerk.open("classreglist");
    // R8 is missing because its date, 1 April, lies after the working date of 16 March. The others
    // stand newest first.
    EXPECT_THAT(clerk.column("報名單號"), ElementsAre(number, "R9"));
    EXPECT_THAT(clerk.column("已繳金額"), ElementsAre("0", "0"));
    clerk.type("學員代號", "M2").press("查詢");
    EXPECT_THAT(clerk.column("報名單號"), ElementsAre("R9"));
    clerk.goToCell(0, "報名單號").key(Qt::Key_Return);
    EXPECT_EQ(clerk.screenId(), "classreg");
    EXPECT_EQ(clerk.text("報名單號"), "R9");
}

TEST_P(RegistrationScreens, TheRegistrationListPagesAndStepsWithinItsRows)
{
    // Seventeen rows, of which the last is dated a day after the working date and so stays out of
    // the list; sixteen remain.
    for (int day = 1; day <= 17; ++day)
        addRow(classreg, {{classreg.regidno, QString("R%1").arg(day, 2, 10, QChar('0'))},
                          {classreg.ctmno, "M1"},
                          {classreg.datadate, Date(2026, 3, day)}});
    clerk.open("classreglist");
    // Reads the number in the row under the cursor. With no current row the index is -1, for which
    // value() gives an empty string, so the comparison fails without reading outside the list.
    const auto current = [&] {
        const QModelIndex at = clerk.front().findChild<QTableView*>()->currentIndex();
        return clerk.column("報名單號").value(at.row());
    };
    // Up to the working date, newest first: R16 is the first row and R01 the last; a page is the fourteen rows in view.
    const std::pair<const char*, const char*> steps[]{
        {"下頁", "R02"}, {"下頁", "R01"}, {"上筆", "R02"}, {"上頁", "R16"}, {"上筆", "R16"},
        {"下筆", "R15"}, {"最後", "R01"}, {"下筆", "R01"}, {"最前", "R16"},
    };
    // The steps build on one another. From row 0, a page down lands on row 14, which is R02; the
    // next would pass the end and stops at R01. After one step back, a page up goes from row 14 to
    // row 0, R16. Single steps stop at both ends in the same way.
    for (const auto& [button, row] : steps) {
        clerk.press(button);
        EXPECT_EQ(current(), row) << button;
    }
}

/// The registration screen over the desktop of a main window that has grown, as a window manager maximises it.
class RegistrationOverTheDesktop : public RegistrationSite {
protected:
    // The ground screen has to be among the screens here, as the test opens it first and the
    // registration lies over it.
    Clerk clerk{*this,
                {Clerk::addGround, addCourseScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens,
                 addMemberScreens},
                Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(RegistrationOverTheDesktop);

// The registration shows whole as the instalment editor over it closes by its letter, the pointer resting off it on
// the desktop.
TEST_P(RegistrationOverTheDesktop, ShowsWholeAsTheInstalmentEditorCloses)
{
    clerk.open("ground").growWindow().open("classreg").press("新增").type("會員代號", "M1").type("班別代號", "C1");
    // The same keys as editInstalments, which belongs to the other fixture. The pointer is moved
    // away first so that hovering cannot cause any repainting that would hide a part left undrawn.
    clerk.turnTo("雜費明細").pointerAway().goToCell(0, "金額合計").key(Qt::Key_Right).key(Qt::Key_Space);
    // Without the editor having been open, the count of stale pixels below would pass without
    // testing anything.
    ASSERT_EQ(clerk.screenId(), "critemo2");
    clerk.key(Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(clerk.screenId(), "classreg");
    EXPECT_EQ(clerk.stalePixels(), 0);
}

} // namespace
} // namespace kesta
