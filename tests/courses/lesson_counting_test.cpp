/*
 * Checks how lessons taken are counted on registrations and how the class status follows, through
 * three ways in: roll calls, check-ins and the desk. Roll calls are built in memory by rollCall()
 * and given to save() and remove(), which run the rules in a transaction of their own; counts()
 * and status() then read the result from the tables. The helpers never read a roll call back, so a
 * test must pass the version it saved before, or the difference is taken from the wrong base. The
 * other rules are called directly, in transactions the test commits itself.
 */
#include "courses/lesson_counts.h"
#include "courses/rules/lesson_counting.h"
#include "framework/library/settings.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class LessonCounting : public SiteTest {
protected:
    // C1 starts as Registering and C2 as Suspended, so a change to Running shows on either. The
    // members get RM1, RM2 and RM3, all in C1.
    LessonCounting()
    {
        addRow(sclass, {{sclass.sclassno, "C1"}, {sclass.schjno, "J1"}, {sclass.stype, ClassStatus::Registering}});
        addRow(sclass, {{sclass.sclassno, "C2"}, {sclass.schjno, "J1"}, {sclass.stype, ClassStatus::Suspended}});
        for (const char* member : {"M1", "M2", "M3"})
            registration(QString("R") + member, member);
    }
    void registration(const QString& number, const QString& member, const QString& sclassno = "C1", int paid = 10,
                      int gift = 2)
    {
        // The lessons taken are left unset, which counts() shows as 0/0/0. The total is the sum of
        // both parts, 12 by default.
        addRow(classreg, {{classreg.regidno, number},
                          {classreg.ctmno, member},
                          {classreg.sclassno, sclassno},
                          {classreg.schjno, "J1"},
                          {classreg.atimes, paid},
                          {classreg.stimes, gift},
                          {classreg.times, paid + gift}});
    }
    // The tests fill this by position, so the order of the fields matters: {"M2", true, true} is a
    // member present on a gift lesson.
    struct Mark {
        QString member;
        bool present = true;
        bool gift = false;
        QString regidno = {};
    };
    static Document rollCall(const QString& sclassno, std::vector<Mark> marks, bool closes = false)
    {
        // The number is K1 whatever the arguments, so two results stand for two versions of one
        // roll call, even in different classes.
        Document call{Row(ccall), {Rows(ccitem)}};
        call.header[ccall.tradeno] = "K1";
        call.header[ccall.sclassno] = sclassno;
        call.header[ccall.schjno] = "J1";
        call.header[ccall.okmark] = closes ? 1 : 0;
        for (const Mark& mark : marks) {
            Row& line = call[ccitem].add();
            line[ccitem.ctmno] = mark.member;
            line[ccitem.inmark2] = mark.present ? 1 : 0;
            line[ccitem.inmark3] = mark.present ? 0 : 1;
            line[ccitem.sendmk] = mark.gift ? 1 : 0;
            line[ccitem.regidno] = mark.regidno;
        }
        return call;
    }
    // An empty stored is a new roll call, whose lessons all count.
    void save(const std::optional<Document>& stored, const Document& edited)
    {
        Transaction tx(db);
        storeRollCallLessons(tx, site.settings(), stored, edited);
        tx.commit();
    }
    void remove(const Document& stored)
    {
        Transaction tx(db);
        removeRollCallLessons(tx, site.settings(), stored);
        tx.commit();
    }
    /// rqty/arqty/srqty of a registration.
    QString counts(const QString& regidno) { return lessonCounts(db, regidno); }
    int status(const QString& sclassno) { return db.lookUp(sclass.stype, sclass.sclassno == sclassno).toInt(); }
};
KESTA_ON_BOTH_ENGINES(LessonCounting);

TEST_P(LessonCounting, ARollCallCountsItsPresentLinesAndAnEditCountsOnlyTheDifference)
{
    // M9 has no registration at all: the line is passed over and the others still count.
    const Document first = rollCall("C1", {{"M1"}, {"M2", true, true}, {"M3", false}, {"M9"}});
    save(std::nullopt, first);
    EXPECT_EQ(counts("RM1"), "1/1/0");
    EXPECT_EQ(counts("RM2"), "1/0/1");
    EXPECT_EQ(counts("RM3"), "0/0/0");
    EXPECT_EQ(status("C1"), ClassStatus::Running);

    save(first, first);
    EXPECT_EQ(counts("RM1"), "1/1/0");
    EXPECT_EQ(counts("RM2"), "1/0/1");

    // M1 now absent, M2's lesson paid, M3 present; the last lesson closes the class.
    const Document edited = rollCall("C1", {{"M1", false}, {"M2"}, {"M3"}}, true);
    // M2's total stays 1 while the lesson moves from gift to paid, 1/0/1 to 1/1/0. M1 loses its
    // lesson and M3 gains one.
    save(first, edited);
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RM2"), "1/1/0");
    EXPECT_EQ(counts("RM3"), "1/1/0");
    EXPECT_EQ(status("C1"), ClassStatus::Finished);

    remove(edited);
    EXPECT_EQ(counts("RM2"), "0/0/0");
    EXPECT_EQ(counts("RM3"), "0/0/0");
    // Without its closing roll call the class goes back to Running, not to Registering where it
    // began.
    EXPECT_EQ(status("C1"), ClassStatus::Running);
}

TEST_P(LessonCounting, MovingARollCallToAnotherClassMovesItsLessonsAndRestartsThatClass)
{
    // M1 needs a registration in C2 too, or the moved lesson would have nowhere to count.
    registration("RX1", "M1", "C2");
    const Document first = rollCall("C1", {{"M1"}});
    save(std::nullopt, first);
    save(first, rollCall("C2", {{"M1"}}));
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RX1"), "1/1/0");
    EXPECT_EQ(status("C2"), ClassStatus::Running);
}

TEST_P(LessonCounting, ALessonGoesToTheRegistrationItsLineNamesWhenThatIsTheMembersInTheClass)
{
    registration("RM1B", "M1");
    registration("RM2B", "M2", "C2");
    // M1 renewed: the line names the second registration. M2's line names one of another class: the first counts.
    save(std::nullopt, rollCall("C1", {{"M1", true, false, "RM1B"}, {"M2", true, false, "RM2B"}}));
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RM1B"), "1/1/0");
    EXPECT_EQ(counts("RM2"), "1/1/0");
    EXPECT_EQ(counts("RM2B"), "0/0/0");
}

TEST_P(LessonCounting, ALessonIsTakenBackFromTheRegistrationThatCountedItWhateverBecameOfIt)
{
    registration("RM1B", "M1");
    const Document first = rollCall("C1", {{"M1", true, false, "RM1B"}, {"M2", true, true, "RM2"}});
    save(std::nullopt, first);
    // RM1B passed to M3, and RM2 deleted, before the roll call is taken back.
    Transaction tx(db);
    // Looking the registration up again by member would now find RM1 for M1 and RM2B for M2,
    // neither of which counted anything, and would take them below zero.
    tx.update(classreg, {{classreg.ctmno, "M3"}}, classreg.regidno == "RM1B");
    tx.remove(classreg, classreg.regidno == "RM2");
    tx.commit();
    registration("RM2B", "M2");
    remove(first);
    EXPECT_EQ(counts("RM1B"), "0/0/0");
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(counts("RM3"), "0/0/0");
    EXPECT_EQ(counts("RM2B"), "0/0/0");
}

TEST_P(LessonCounting, WhereCheckInsCountLessonsARollCallOnlyMovesItsClass)
{
    // With this setting the counts stay at zero through save and removal, yet the suspended C2
    // still becomes Running.
    site.settings().set(setting::lessonsCountedAtEntry, true);
    const Document first = rollCall("C2", {{"M1"}});
    save(std::nullopt, first);
    remove(first);
    EXPECT_EQ(counts("RM1"), "0/0/0");
    EXPECT_EQ(status("C2"), ClassStatus::Running);

    Transaction tx(db);
    countCheckInLesson(tx, "RM1", true);
    // A number without a registration does no harm to the transaction: the lesson of RM1 is still
    // committed.
    countCheckInLesson(tx, "NONE", false);
    tx.commit();
    EXPECT_EQ(counts("RM1"), "1/0/1");
}

TEST_P(LessonCounting, TheDeskTestsItsLimitsInOrderOnTheStoredCounts)
{
    struct Case {
        int paidTaken, giftTaken, paid, gift;
        QString refusal;
    };
    // The registration has bought 10 paid and 2 gift lessons.
    const std::vector<Case> cases{
        {0, 0, 10, 2, ""},
        {9, 2, 1, 0, ""},
        {0, 2, 0, 1, "S贈送堂數已上完，請確認"},
        {9, 0, 2, 0, "S實際堂數已上完，請確認"},
        {9, 2, 1, 1, "S本次上課數超過尚可上課數，請確認"},
        {0, 0, 12, 1, "S本次上課數超過尚可上課數，請確認"},
    };
    for (const Case& test : cases) {
        // The counts are changed in this copy of the row and not written back, so the cases don't
        // affect one another.
        Row reg = *db.find(classreg.regidno, "RM1");
        reg[classreg.arqty] = test.paidTaken;
        reg[classreg.srqty] = test.giftTaken;
        reg[classreg.rqty] = test.paidTaken + test.giftTaken;
        const Verdict verdict = checkDeskLimits(reg, {test.paid, test.gift});
        EXPECT_EQ(verdict.refused() ? verdict.refusal().message : "", test.refusal) << test.paid << '+' << test.gift;
    }
}

TEST_P(LessonCounting, ADeskLessonCountsEachLessonAndStartsTheClassOnce)
{
    {
        Transaction tx(db);
        ASSERT_FALSE(storeDeskLessons(tx, site.settings(), "RM1", {1, 2}, true, Date(2026, 3, 16)).refused());
        tx.commit();
    }
    EXPECT_EQ(counts("RM1"), "3/1/2");
    EXPECT_EQ(status("C1"), ClassStatus::Running);
    EXPECT_EQ(db.lookUp(sclass.rsdate, sclass.sclassno == "C1"), Date(2026, 3, 16));

    Transaction tx(db);
    const Verdict refused = storeDeskLessons(tx, site.settings(), "RM1", {0, 1}, true, Date(2026, 3, 17));
    ASSERT_TRUE(refused.refused());
    EXPECT_TRUE(refused.refusal().message.contains("贈送堂數已上完"));
    // This call passes false and is accepted, but the count stays at 3/1/2. The refusal shares its
    // transaction, so the commit also shows that the refused lesson left nothing behind.
    ASSERT_FALSE(storeDeskLessons(tx, site.settings(), "RM1", {1, 0}, false, Date(2026, 3, 17)).refused());
    tx.commit();
    EXPECT_EQ(counts("RM1"), "3/1/2");
    EXPECT_EQ(db.lookUp(sclass.rsdate, sclass.sclassno == "C1"), Date(2026, 3, 16));
}

TEST_P(LessonCounting, TwoWorkstationsCountingOnOneRegistrationAreBothCounted)
{
    const auto other = otherWorkstation();
    // Both have read the registration before either counts.
    const Row seenHere = *db.find(classreg.regidno, "RM1");
    const Row seenThere = *other->db.find(classreg.regidno, "RM1");
    {
        Transaction tx(other->db);
        // Both rows still hold the counts from before. Writing back the value read plus one would
        // leave 1/0/1 after the second desk; adding to what is stored gives 2/1/1.
        countLesson(tx, seenThere, false, 1);
        tx.commit();
    }
    {
        Transaction tx(db);
        countLesson(tx, seenHere, true, 1);
        tx.commit();
    }
    EXPECT_EQ(counts("RM1"), "2/1/1");
}

TEST_P(LessonCounting, EachStatusHasItsName)
{
    EXPECT_EQ(classStatusName(ClassStatus::Registering), "報名中");
    EXPECT_EQ(classStatusName(ClassStatus::Running), "上課中");
    EXPECT_EQ(classStatusName(ClassStatus::Finished), "已結業");
    EXPECT_EQ(classStatusName(ClassStatus::Suspended), "其他(停班)");
    // A number that is no status gives an empty name.
    EXPECT_EQ(classStatusName(5), "");
}

} // namespace
} // namespace kesta
