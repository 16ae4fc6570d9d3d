/*
 * Checks how the fees of a registration become charge slips, and how those slips follow later
 * edits, payments and deletion. Most tests build a document with fresh(), tuition(), sundry() and
 * instalment(), pass it through save(), and compare the tables as text with stored(). An edit
 * starts from load(), because saving fills in keys and slip numbers that the next save needs to
 * match lines with their slips. Where a save must change nothing, moneySnapshot() is taken before
 * and after it. The last tests call the rules on rows and documents alone, without saving.
 */
#include "courses/row_texts.h"
#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "fees/payments/rules/bringing_lines.h"
#include "fees/payments/rules/payment_slips.h"
#include "framework/library/settings.h"
#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/money/rewrite_checks.h"
#include "support/site/site_test.h"

#include <gmock/gmock.h>

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Two classes, two fee items and two members, on 16 March 2026.
class RegistrationRules : public SiteTest {
protected:
    // C1 starts with 5 places taken and C2 with 1, so the tests expect 6 in C1 after one
    // registration, and can see a place move between the classes. The dates and lesson numbers of
    // C1 are what TheClassFillsWhatIsEmptyAndBringsItsFees takes over.
    RegistrationRules()
    {
        addRow(sclass, {{sclass.sclassno, "C1"},
                        {sclass.schjno, "J1"},
                        {sclass.classno, "R101"},
                        {sclass.times, 12},
                        {sclass.atimes, 10},
                        {sclass.stimes, 2},
                        {sclass.startdate, Date(2026, 4, 1)},
                        {sclass.paydate, Date(2026, 3, 31)},
                        {sclass.speople, 5}});
        addRow(sclass, {{sclass.sclassno, "C2"}, {sclass.schjno, "J2"}, {sclass.speople, 1}});
        addRow(costi, {{costi.itemno, "A"}, {costi.itemname, "學費"}, {costi.eamt, 1500}});
        addRow(costi, {{costi.itemno, "B"}, {costi.itemname, "教材費"}, {costi.eamt, 300}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "林美玲"}});
    }

    static Document fresh(const QString& number = "R1")
    {
        // The three tables hold tuition lines, sundry fees and the instalments of sundry fees. The
        // document exists in memory until save() stores it.
        Document registration{Row(classreg), {Rows(critems), Rows(critemo), Rows(critemo2)}};
        registration.header[classreg.regidno] = number;
        registration.header[classreg.ctmno] = "M1";
        registration.header[classreg.sclassno] = "C1";
        registration.header[classreg.schjno] = "J1";
        return registration;
    }
    static void tuition(Document& registration, const QString& item, Decimal amount, Date due)
    {
        // The line gets no key here; tidyLines() numbers it, the first one 1.
        Row& line = registration[critems].add();
        line[critems.itemno] = item;
        line[critems.amount] = amount;
        line[critems.exdate] = due;
    }
    static Row& sundry(Document& registration, const QString& item, int count, Decimal each, Date due)
    {
        Row& line = registration[critemo].add();
        line[critemo.itemno] = item;
        line[critemo.tnum] = count;
        line[critemo.othprice] = each;
        line[critemo.exdate] = due;
        // The amount comes from the count and the price: 2 of 150 make 300. The key must be given
        // here and not left to save(), because an instalment added next refers to its fee by that
        // key.
        spreadSundryFee(line, SundryBox::Each, 2);
        giveIdentity(registration.header, line);
        return line;
    }
    static void instalment(Document& registration, int fee, Decimal amount, Date due)
    {
        // The fee is a position counted from 0, not a key.
        Row& owner = registration[critemo][fee];
        Row& made = registration[critemo2].add();
        made[critemo2.itemno] = owner[critemo.itemno];
        made[critemo2.amount] = amount;
        // A due date set before startInstalment() is kept, which lets two instalments of one fee
        // fall on different days and so on different slips.
        made[critemo2.exdate] = due;
        startInstalment(owner, registration[critemo2], made);
    }

    /// Saves as the screen does: tidied, completed, numbers taken, then stored in one transaction.
    Verdict save(Document& registration, bool transfers = true)
    {
        const auto stored = db.find(classreg.regidno, registration.header[classreg.regidno]);
        // Stays empty for a new registration. Otherwise it holds the lines as stored, the base
        // from which the rule works out what was removed, moved or changed.
        std::optional<Document> before;
        if (stored)
            before = readDocument(db, *stored, registrationDetails());
        tidyLines(registration, registrationDetails());
        completeRegistration(registration, 2);
        // The numbers are taken after the lines are tidied and completed, so they are drawn for
        // the document as it will be stored, and before the transaction opens. Without transfers
        // none are drawn and no new slip is made.
        RegistrationSave how{.today = site.today(), .decimals = 2, .transfers = transfers};
        if (transfers)
            how.chargeNumbers = *takeChargeNumbers(site, registration);
        Transaction tx(db);
        const Verdict verdict = storeRegistration(tx, registration, before, how);
        // A refused save leaves the transaction uncommitted, so what it wrote before the refusal
        // is dropped. The tests that compare snapshots after a refusal rest on this.
        if (!verdict.refused())
            tx.commit();
        return verdict;
    }
    /// R1 with the tuition A 1000 and B 300, and a sundry fee B of 150, all due on 1 April.
    Verdict registerThreeFees()
    {
        Document registration = fresh();
        tuition(registration, "A", 1000, {2026, 4, 1});
        tuition(registration, "B", 300, {2026, 4, 1});
        sundry(registration, "B", 1, 150, {2026, 4, 1});
        return save(registration);
    }
    Document load(const QString& number = "R1")
    {
        // The registration must exist, as the row found is used without a check.
        return readDocument(db, *db.find(classreg.regidno, number), registrationDetails());
    }
    Verdict remove(const QString& number = "R1")
    {
        Transaction tx(db);
        const Verdict verdict = removeRegistration(tx, load(number));
        if (!verdict.refused())
            tx.commit();
        return verdict;
    }
    /// A payment's line that names the charge line, and what it puts there.
    void pay(const QString& slip, int pkno, Decimal amount)
    {
        // The key within the slip is used, not the line number, which shifts when a line above it
        // is removed.
        const Condition which = chargei.tradeno == slip && chargei.pkno == pkno;
        const auto line = db.first(from(chargei).where(which));
        // A failed check leaves this helper but not the test that called it.
        ASSERT_TRUE(line);
        Transaction tx(db);
        tx.update(chargei, {{chargei.payamo, amount}, {chargei.lineid, "L" + slip}}, which);
        // The slip's paid sum is set, not added to, and the names below come from the slip number
        // alone. So pay() fits one line of a slip: a second call for the same slip would overwrite
        // the sum and repeat the payment's number.
        tx.update(charge, {{charge.pamount, amount}}, charge.tradeno == slip);
        // The record ties the payment line to the charge line. For C00001 the payment is PC00001
        // and both lines are LC00001, and the rows have to agree on these names for the charge
        // line to count as paid.
        Row record(paychaic);
        record[paychaic.cashino] = "P" + slip;
        record[paychaic.payline] = "L" + slip;
        record[paychaic.tradeno] = slip;
        record[paychaic.chargeline] = "L" + slip;
        record[paychaic.amount] = amount;
        tx.insert(record);
        Row paid(paychai);
        paid[paychai.lineid] = "L" + slip;
        paid[paychai.cashino] = "P" + slip;
        paid[paychai.tradeno] = slip;
        // Item and due date are copied from the charge line, since a payment line that differed in
        // them would no longer match it.
        paid[paychai.itemno] = (*line)[chargei.itemno];
        paid[paychai.exdate] = (*line)[chargei.exdate];
        paid[paychai.tpay] = amount;
        tx.insert(paid);
        tx.commit();
    }

    QStringList stored(const Columns& columns, Order order = {})
    {
        // The table is that of the first column, so all columns must belong to it. Empty values
        // leave no gap in the text. Without an order the rows come as the database gives them, so
        // the tests leave it out just where they expect one row or none.
        Query query = from(*columns[0]->table());
        if (!order.empty())
            query = query.orderBy(order);
        return texts(db.rows(query), columns);
    }
    int placesTaken(const QString& sclassno)
    {
        return db.lookUp(sclass.speople, sclass.sclassno == sclassno).toString().toInt();
    }
};
KESTA_ON_BOTH_ENGINES(RegistrationRules);

TEST_P(RegistrationRules, FeesBecomeOneTuitionSlipAndOneSlipForEachDueDate)
{
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 4, 1});
    tuition(registration, "A", 1000, {2026, 5, 1});
    tuition(registration, "B", 300, {2026, 6, 1});
    sundry(registration, "B", 2, 150, {2026, 4, 1});
    // The first fee is split over two days, 150 on each, and the second part goes to a slip of its
    // own.
    instalment(registration, 0, 150, {2026, 4, 1});
    instalment(registration, 0, 150, {2026, 5, 1});
    sundry(registration, "A", 1, 500, {2026, 4, 1}); // no instalment: it gets one of its whole amount
    ASSERT_FALSE(save(registration).refused());

    // Tuition shares one slip whatever its due dates: 1000 + 1000 + 300 = 2300. Sundry instalments
    // are gathered by due date: 150 + 500 = 650 for 1 April, and 150 for 1 May.
    EXPECT_THAT(stored({charge.tradeno, charge.dsource, charge.regmark, charge.ctmno, charge.sclassno, charge.regidno,
                        charge.tamount, charge.imaxno},
                       {charge.tradeno}),
                ElementsAre("C00001 1 1 M1 C1 R1 2300 3", "C00002 2 1 M1 C1 R1 650 2", "C00003 2 1 M1 C1 R1 150 1"));
    // For tuition rpkno is the key of the tuition line. For a sundry fee it is the key of the
    // instalment within its fee, so both lines of C00002 have 1 there and the item tells them
    // apart.
    EXPECT_THAT(stored({chargei.tradeno, chargei.line_no, chargei.pkno, chargei.rpkno, chargei.itemno, chargei.amount,
                        chargei.exdate, chargei.regidno, chargei.schjno},
                       {chargei.tradeno, chargei.line_no}),
                ElementsAre("C00001 1 1 1 A 1000 2026-04-01 R1 J1", "C00001 2 2 2 A 1000 2026-05-01 R1 J1",
                            "C00001 3 3 3 B 300 2026-06-01 R1 J1", "C00002 1 1 1 B 150 2026-04-01 R1 J1",
                            "C00002 2 2 1 A 500 2026-04-01 R1 J1", "C00003 1 1 2 B 150 2026-05-01 R1 J1"));
    // The link also runs back: the instalment of the second fee names C00002 and the key 2 of its
    // line there.
    EXPECT_THAT(stored({critemo2.opkno, critemo2.pkno, critemo2.itradeno, critemo2.cpkno, critemo2.tradeqty},
                       {critemo2.opkno, critemo2.pkno}),
                ElementsAre("1 1 C00002 1 1", "1 2 C00003 1 1", "2 1 C00002 2 1"));
    // The header names the tuition slip. The sundry total is 2 x 150 + 500 = 800, which with 2300
    // makes 3100.
    EXPECT_THAT(stored({classreg.tradeno, classreg.samount, classreg.oamount, classreg.tamount, classreg.smaxno}),
                ElementsAre("C00001 2300 800 3100 3"));
    EXPECT_EQ(placesTaken("C1"), 6);
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());

    // Again without a change: nothing moves, and no slip or number is added.
    const QStringList before = moneySnapshot(db);
    Document again = load();
    ASSERT_FALSE(save(again).refused());
    EXPECT_EQ(moneySnapshot(db), before);
    // Counting the registration as new on a second save would give 7.
    EXPECT_EQ(placesTaken("C1"), 6);
}

TEST_P(RegistrationRules, SlipsFollowEveryEditAndGoWithTheRegistration)
{
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 4, 1});
    tuition(registration, "B", 300, {2026, 4, 1});
    sundry(registration, "B", 2, 150, {2026, 4, 1});
    instalment(registration, 0, 150, {2026, 4, 1});
    instalment(registration, 0, 150, {2026, 4, 1});
    ASSERT_FALSE(save(registration).refused());

    // One of two instalments ticked, a tuition line gone, another raised, and the member and class changed.
    Document edited = load();
    edited[critemo2][0][critemo2.delmark] = 1;
    // The line for B moves up to position 0, so the next statement raises B to 350.
    edited[critems].removeAt(0);
    edited[critems][0][critems.amount] = 350;
    edited.header[classreg.ctmno] = "M2";
    edited.header[classreg.sclassno] = "C2";
    ASSERT_FALSE(save(edited).refused());
    // The lines move up to line number 1 but keep their key 2. Keys are not given out again, or a
    // later edit could match a line with the wrong fee.
    EXPECT_THAT(
        stored({chargei.tradeno, chargei.line_no, chargei.pkno, chargei.amount, chargei.ctmno, chargei.sclassno},
               {chargei.tradeno, chargei.line_no}),
        ElementsAre("C00001 1 2 350 M2 C2", "C00002 1 2 150 M2 C2"));
    EXPECT_THAT(stored({charge.tradeno, charge.ctmno, charge.tamount}, {charge.tradeno}),
                ElementsAre("C00001 M2 350", "C00002 M2 150"));
    // The place is given back in the class left, 6 to 5, and taken in the new one, 1 to 2.
    EXPECT_EQ(placesTaken("C1"), 5);
    EXPECT_EQ(placesTaken("C2"), 2);

    // The sundry fee removed takes its last instalment off; no tuition left drops the tuition slip.
    Document emptied = load();
    emptied[critemo].removeAt(0);
    emptied[critems].clear();
    ASSERT_FALSE(save(emptied).refused());
    EXPECT_THAT(stored({charge.tradeno}), testing::IsEmpty());
    // The slip number is empty and leaves no trace in the text, so just the total of 0 remains.
    EXPECT_THAT(stored({classreg.tradeno, classreg.tamount}), ElementsAre("0"));
    EXPECT_THAT(stored({critemo2.pkno}), testing::IsEmpty());

    ASSERT_FALSE(remove().refused());
    // The place is given back even though the registration had no fees or slips left.
    EXPECT_EQ(placesTaken("C2"), 1);
    EXPECT_THAT(stored({classreg.regidno}), testing::IsEmpty());
}

TEST_P(RegistrationRules, ANewOneIsRefusedTheNumberOfADeletedOneThatRollCallsName)
{
    for (const QString& number : {"R1", "R2"}) {
        Document registration = fresh(number);
        tuition(registration, "A", 1000, {2026, 4, 1});
        ASSERT_FALSE(save(registration).refused());
    }
    // A roll call line for R1 alone, so R2 can show that a deleted number is otherwise free to be
    // used again.
    addRow(ccitem, {{ccitem.tradeno, "K1"}, {ccitem.pkno, 1}, {ccitem.ctmno, "M1"}, {ccitem.regidno, "R1"}});
    // The roll call line does not stop the removal; it stops the number from being taken again.
    ASSERT_FALSE(remove("R1").refused());
    ASSERT_FALSE(remove("R2").refused());

    // Typed again: the lesson that was taken on R1 would count on the new registration.
    const QStringList before = moneySnapshot(db);
    Document again = fresh("R1");
    tuition(again, "A", 800, {2026, 4, 1});
    EXPECT_THAT(save(again).message().toStdString(), HasSubstr("點名"));
    EXPECT_EQ(moneySnapshot(db), before);
    EXPECT_FALSE(db.exists(from(classreg)));
    Document other = fresh("R2");
    tuition(other, "A", 800, {2026, 4, 1});
    EXPECT_FALSE(save(other).refused());
}

TEST_P(RegistrationRules, APaidLineIsNeitherDroppedNorRekeyed)
{
    ASSERT_FALSE(registerThreeFees().refused());
    // A is paid in part, 400 of 1000, and the sundry fee in full, while B stays open. A part
    // payment protects a line as much as a full one.
    pay("C00001", 1, 400);
    pay("C00002", 1, 150);
    const QStringList paid = moneySnapshot(db);
    const std::string refusedTuition = "S 收費單 C00001 第 1 項已有繳款";

    // Loads the registration afresh for each edit, so the edits do not add up and each refusal has
    // one cause.
    const auto refusal = [&](const std::function<void(Document&)>& edit) {
        Document edited = load();
        edit(edited);
        return save(edited).message().toStdString();
    };
    EXPECT_THAT(refusal([](Document& d) { d[critems].removeAt(0); }), HasSubstr(refusedTuition));
    // A new due date or item counts as another charge, not a change to the same one, so it is
    // refused like a removal.
    EXPECT_THAT(refusal([](Document& d) { d[critems][0][critems.exdate] = Date(2026, 4, 2); }),
                HasSubstr(refusedTuition));
    EXPECT_THAT(refusal([](Document& d) { d[critems][0][critems.itemno] = "B"; }), HasSubstr(refusedTuition));
    EXPECT_THAT(refusal([](Document& d) { d[critems].clear(); }), HasSubstr(refusedTuition));
    EXPECT_THAT(refusal([](Document& d) { d[critemo2][0][critemo2.delmark] = 1; }),
                HasSubstr("S 收費單 C00002 第 1 項已有繳款"));
    EXPECT_THAT(refusal([](Document& d) { d[critemo].clear(); }), HasSubstr("C00002"));
    EXPECT_THAT(remove().message().toStdString(), HasSubstr("已有繳款"));
    EXPECT_EQ(moneySnapshot(db), paid);

    // The amount may change; what was paid stands.
    Document raised = load();
    raised[critems][0][critems.amount] = 1200;
    ASSERT_FALSE(save(raised).refused());
    // The line keeps its 400 while its amount rises, and the slip follows: 1200 + 300 = 1500.
    EXPECT_THAT(stored({chargei.amount, chargei.payamo}, {chargei.tradeno, chargei.line_no}),
                ElementsAre("1200 400", "300 0", "150 150"));
    EXPECT_THAT(stored({charge.tamount, charge.pamount}, {charge.tradeno}), ElementsAre("1500 400", "150 150"));
}

TEST_P(RegistrationRules, APaidOneEditedInItsFeeAndItsClassKeepsItsLinesIdentitiesAndRecords)
{
    ASSERT_FALSE(registerThreeFees().refused());
    // Together 1350 over three lines of 1000, 300 and 150: the first two are filled and the last
    // gets 50.
    payOpenLines(site, "P1", "M1", 700);
    payOpenLines(site, "P2", "M1", 650);
    // Taken after both payments, so it holds the identities of their lines and records as well.
    // The edits below must leave it equal while amounts and class change.
    const QStringList ledger = ledgerIdentities(db);

    Document raised = load();
    raised[critems][0][critems.amount] = 1200;
    ASSERT_FALSE(save(raised).refused());
    EXPECT_EQ(ledgerIdentities(db), ledger);
    Document moved = load();
    moved.header[classreg.sclassno] = "C2";
    moved.header[classreg.schjno] = "J2";
    ASSERT_FALSE(save(moved).refused());
    // The higher amount leaves 200 open on the first line, and the money paid stays where it was:
    // 1000 + 300 + 50.
    EXPECT_THAT(stored({chargei.amount, chargei.payamo, chargei.sclassno}, {chargei.tradeno, chargei.line_no}),
                ElementsAre("1200 1000 C2", "300 300 C2", "150 50 C2"));
    EXPECT_EQ(ledgerIdentities(db), ledger);
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
    EXPECT_THAT(everyPaymentEditedAndDeletedFaults(site), testing::IsEmpty());
}

TEST_P(RegistrationRules, ADeletedOneTakesTheSlipsThatNoPaymentOrRefundNames)
{
    // Paid as the registration itself says, and a line re-keyed at the charge slip screen under its payment: nothing
    // names what the lines hold once that payment and its records are gone.
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 4, 1});
    tuition(registration, "B", 300, {2026, 4, 1});
    // The paid amount comes from the registration's own line, so no payment stands behind these
    // 600.
    registration[critems][0][critems.payamo] = 600;
    ASSERT_FALSE(save(registration).refused());
    pay("C00001", 2, 300);
    {
        Transaction tx(db);
        // With the item changed to C, the charge line matches neither its payment line nor the
        // registration's line for B.
        tx.update(chargei, {{chargei.itemno, "C"}}, chargei.tradeno == "C00001" && chargei.pkno == 2);
        tx.remove(paychai, paychai.cashino == "PC00001");
        tx.remove(paychaic, paychaic.cashino == "PC00001");
        tx.commit();
    }
    EXPECT_THAT(stored({chargei.itemno, chargei.payamo}, {chargei.line_no}), ElementsAre("A 600", "C 300"));
    // Both charge lines still hold paid amounts. What decides is whether a payment or refund names
    // the line; a rule that looked for a paid amount other than zero would refuse here.
    EXPECT_FALSE(remove().refused());
    EXPECT_FALSE(db.exists(from(charge)));
    EXPECT_FALSE(db.exists(from(chargei)));
}

TEST_P(RegistrationRules, APaymentBegunBeforeItsLineWasRemovedIsRefused)
{
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 3, 1});
    tuition(registration, "B", 300, {2026, 3, 1});
    ASSERT_FALSE(save(registration).refused());
    Document payment = emptyPayment();
    payment.header[paycharge.cashino] = "P1";
    payment.header[paycharge.datadate] = site.today();
    payment.header[paycharge.ctmno] = "M1";
    // The payment now holds both lines in memory and nothing of it is stored, so the removal of B
    // below is accepted.
    bringRegistrationLines(site, payment, "R1");
    ASSERT_EQ(payment[paychai].size(), 2);

    // Meanwhile, at another desk, the unpaid line goes.
    Document edited = load();
    edited[critems].removeAt(1);
    ASSERT_FALSE(save(edited).refused());

    const QStringList before = moneySnapshot(db);
    {
        Transaction tx(db);
        // The payment has to be compared with the charge lines as they are now. Trusting what was
        // read earlier would book 300 on a line that is gone.
        EXPECT_EQ(savePayment(tx, site, payment).message(),
                  "S 收費單 C00001 的科目 B 已被其他使用者刪除或更改,無法存檔");
    }
    EXPECT_EQ(moneySnapshot(db), before);
}

TEST_P(RegistrationRules, TwoDesksRegisteringInOneClassAtOnceCountBoth)
{
    const auto other = otherWorkstation();
    // Does what save() does up to the point of storing, on the desk given, so the test decides
    // when each desk stores.
    const auto prepare = [](Workstation& desk, const QString& number, const QString& member) {
        Document registration = fresh(number);
        registration.header[classreg.ctmno] = member;
        tuition(registration, "A", 1000, {2026, 4, 1});
        tidyLines(registration, registrationDetails());
        completeRegistration(registration, 2);
        RegistrationSave how{.today = desk.site.today(), .decimals = 2, .transfers = true};
        how.chargeNumbers = *takeChargeNumbers(desk.site, registration);
        return std::pair(registration, how);
    };
    // Both have read the class and taken their numbers before either saves.
    auto [here, hereHow] = prepare(*this, "R1", "M1");
    auto [there, thereHow] = prepare(*other, "R2", "M2");
    const auto store = [](Workstation& desk, Document& registration, RegistrationSave& how) {
        Transaction tx(desk.db);
        const Verdict verdict = storeRegistration(tx, registration, std::nullopt, how);
        tx.commit();
        return verdict.refused();
    };
    ASSERT_FALSE(store(*this, here, hereHow));
    ASSERT_FALSE(store(*other, there, thereHow));
    // Two places on top of 5. A desk that wrote back the count it had read, plus one, would lose
    // the first registration and leave 6.
    EXPECT_EQ(placesTaken("C1"), 7);
    EXPECT_THAT(stored({classreg.regidno, classreg.tradeno}, {classreg.regidno}),
                ElementsAre("R1 C00001", "R2 C00002"));
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
}

TEST_P(RegistrationRules, ManualTransferWaitsForTheButtonButTickedInstalmentsStillLeave)
{
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 4, 1});
    sundry(registration, "B", 1, 150, {2026, 4, 1});
    // No numbers are drawn and no slip is made, but the registration and its fees are stored.
    ASSERT_FALSE(save(registration, false).refused());
    EXPECT_THAT(stored({charge.tradeno}), testing::IsEmpty());

    Document shown = load();
    RegistrationSave how{.today = site.today(), .decimals = 2, .transfers = true};
    // The numbers are drawn for the document as loaded, which must be the one given to
    // transferRegistration().
    how.chargeNumbers = *takeChargeNumbers(site, shown);
    {
        Transaction tx(db);
        ASSERT_FALSE(transferRegistration(tx, shown, how).refused());
        tx.commit();
    }
    EXPECT_THAT(stored({charge.tradeno, charge.tamount}, {charge.tradeno}), ElementsAre("C00001 1000", "C00002 150"));
    EXPECT_THAT(stored({classreg.tradeno}), ElementsAre("C00001"));

    Document ticked = load();
    ticked[critemo2][0][critemo2.delmark] = 1;
    ticked[critems].clear();
    // Although this save makes no slips, it still takes lines off existing ones. Both slips end up
    // empty and are removed.
    ASSERT_FALSE(save(ticked, false).refused());
    EXPECT_THAT(stored({charge.tradeno}), testing::IsEmpty());
    // The fee left without an instalment gets a new one of its whole amount, not yet charged.
    EXPECT_THAT(stored({critemo2.pkno, critemo2.amount, critemo2.itradeno}), ElementsAre("2 150"));
}

TEST_P(RegistrationRules, ASlipDeletedElsewhereIsMadeAgain)
{
    Document registration = fresh();
    tuition(registration, "A", 1000, {2026, 4, 1});
    ASSERT_FALSE(save(registration).refused());
    {
        Transaction tx(db);
        // Takes away the slip's header alone; its line and the number in the registration stay.
        tx.remove(charge, charge.tradeno == "C00001");
        tx.commit();
    }
    Document again = load();
    again.header[classreg.ctmno] = "M2";
    ASSERT_FALSE(save(again).refused());
    // The slip returns under the number the registration still holds, dated today, with the new
    // member and its total taken from the line. The single line below shows that the one left
    // behind was used and not doubled.
    EXPECT_THAT(stored({charge.tradeno, charge.ctmno, charge.datadate, charge.dsource, charge.tamount}),
                ElementsAre("C00001 M2 2026-03-16 1 1000"));
    EXPECT_THAT(stored({chargei.ctmno}), ElementsAre("M2"));
}

TEST_P(RegistrationRules, TheClassFillsWhatIsEmptyAndBringsItsFees)
{
    addRow(sclassci,
           {{sclassci.sclassno, "C1"}, {sclassci.itemno, "A"}, {sclassci.amount, 3000}, {sclassci.rem, "學費"}});
    // The marked fee becomes a sundry fee, 3 of 150, while the unmarked one becomes tuition.
    addRow(sclassci, {{sclassci.sclassno, "C1"},
                      {sclassci.itemno, "B"},
                      {sclassci.amount, 150},
                      {sclassci.devmark, 1},
                      {sclassci.depqty, 3}});
    Document registration = fresh();
    // An empty class type is filled from the class, while the 20 lessons already entered are kept
    // although the class has 12.
    registration.header[classreg.schjno] = QString();
    registration.header[classreg.times] = 20;
    takeClassValues(db, registration.header);
    EXPECT_EQ(registration.header[classreg.schjno], "J1");
    EXPECT_EQ(registration.header[classreg.classno], "R101");
    EXPECT_EQ(registration.header[classreg.times].toString(), "20");
    EXPECT_EQ(registration.header[classreg.atimes].toString(), "10");
    EXPECT_EQ(registration.header[classreg.startdate], Date(2026, 4, 1));

    tuition(registration, "A", 100, {});
    ASSERT_FALSE(bringClassFees(db, site.settings(), registration).refused());
    // Bringing the fees twice adds them twice; nothing is replaced or recognised as already there.
    ASSERT_FALSE(bringClassFees(db, site.settings(), registration).refused());
    // The brought lines are due on the class's pay date. The line entered by hand keeps its empty
    // date and has no key yet, which shows as 0.
    EXPECT_THAT(
        texts(registration[critems], {critems.line_no, critems.pkno, critems.amount, critems.exdate, critems.rem}),
        ElementsAre("1 0 100", "2 1 3000 2026-03-31 學費", "3 2 3000 2026-03-31 學費"));
    EXPECT_THAT(texts(registration[critemo], {critemo.pkno, critemo.tnum, critemo.othprice, critemo.amount}),
                ElementsAre("1 3 150 450", "2 3 150 450"));
    // Tuition 100 + 3000 + 3000 and sundry fees 450 + 450 make 7000.
    EXPECT_EQ(registration.header[classreg.tamount].toString(), "7000");

    Document blank = fresh();
    blank.header[classreg.sclassno] = QString();
    EXPECT_EQ(bringClassFees(db, site.settings(), blank).message(), "S 班別代號不可為空白");
}

TEST_P(RegistrationRules, ACopyStartsUnpaidAndNotCharged)
{
    ASSERT_FALSE(registerThreeFees().refused());
    pay("C00001", 1, 400);

    Document copy = fresh("R2");
    // Emptied to show that the copy brings the member along.
    copy.header[classreg.ctmno] = QString();
    copyRegistration(db, copy, "R1");
    EXPECT_EQ(copy.header[classreg.ctmno], "M1");
    EXPECT_EQ(copy.header[classreg.tradeno], "");
    EXPECT_EQ(copy.header[classreg.smaxno].toString(), "2");
    // The paid 400 is not carried over, and the registration number of the lines is still empty,
    // so each text is just the key and a paid amount of 0.
    EXPECT_THAT(texts(copy[critems], {critems.regidno, critems.pkno, critems.payamo}), ElementsAre("1 0", "2 0"));
    EXPECT_THAT(texts(copy[critemo2], {critemo2.itradeno, critemo2.cpkno, critemo2.pkno}), ElementsAre("0 1"));
    ASSERT_FALSE(save(copy).refused());
    EXPECT_EQ(placesTaken("C1"), 7);
}

TEST_P(RegistrationRules, LessonsAndSundryTotalsKeepInStep)
{
    // The box just left decides which of the others gives way. Leaving the total keeps both parts
    // if both are filled (10, 3, 3), else works out the empty one: 10 - 7 = 3. Leaving paid or
    // gift changes the other part, or fills in a total of 0: 4 + 2 = 6. The result is not held at
    // zero, as 10 - 12 = -2 shows.
    struct Case {
        LessonBox left;
        int total, paid, gift;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{LessonBox::Total, 0, 5, 1, "0 0 0"},
                                           {LessonBox::Total, 10, 7, 0, "10 7 3"},
                                           {LessonBox::Total, 10, 0, 4, "10 6 4"},
                                           {LessonBox::Total, 10, 0, 0, "10 10 0"},
                                           {LessonBox::Total, 10, 3, 3, "10 3 3"},
                                           {LessonBox::Paid, 0, 4, 2, "6 4 2"},
                                           {LessonBox::Paid, 10, 12, 0, "10 12 -2"},
                                           {LessonBox::Gift, 10, 0, 3, "10 7 3"}}) {
        Row registration(classreg);
        registration[classreg.times] = c.total;
        registration[classreg.atimes] = c.paid;
        registration[classreg.stimes] = c.gift;
        splitRegistrationLessons(registration, c.left);
        EXPECT_EQ(QString("%1 %2 %3")
                      .arg(registration[classreg.times].toString(), registration[classreg.atimes].toString(),
                           registration[classreg.stimes].toString()),
                  c.expected);
    }

    Row fee(critemo);
    fee[critemo.tnum] = 3;
    fee[critemo.othprice] = 100;
    spreadSundryFee(fee, SundryBox::Count, 2);
    EXPECT_EQ(fee[critemo.amount].toString(), "300");
    fee[critemo.amount] = 301;
    // Leaving the total changes the price and not the total: 301 / 3 is 100.33 with two decimals
    // and 100 with none. The total stays 301 although 3 x 100 is 300.
    spreadSundryFee(fee, SundryBox::Total, 2);
    EXPECT_EQ(fee[critemo.othprice].toString(), "100.33");
    spreadSundryFee(fee, SundryBox::Total, 0);
    EXPECT_EQ(fee[critemo.othprice].toString(), "100");
    EXPECT_EQ(fee[critemo.amount].toString(), "301");
    // With a count of 0 there is nothing to divide by, and the price becomes 0.
    fee[critemo.tnum] = 0;
    fee[critemo.amount] = 500;
    spreadSundryFee(fee, SundryBox::Total, 2);
    EXPECT_EQ(fee[critemo.othprice].toString(), "0");
}

TEST_P(RegistrationRules, SeriesStepFromTheDateLastReached)
{
    using By = DateSeries::By;
    using Kind = DateSeries::Kind;
    struct Case {
        DateSeries series;
        const char* expected;
    };
    // Gives either the dates or the refusal as one text, so both kinds of result fit in the same
    // table of cases.
    const auto dates = [](const DateSeries& series) {
        const auto made = seriesDates(series);
        if (made.refused())
            return made.message();
        QStringList all;
        for (const Date date : *made)
            all << Value(date).toString();
        return all.join(' ');
    };
    // A month's step starts from the date last reached, not from the first: 31 January 2024 goes
    // to 29 February and stays on the 29th from then on. Tuition includes the end date when a step
    // lands on it, sundry fees stop before it. Tuition by count accepts an interval of 0 and
    // repeats the date, where sundry fees are refused; without an end date tuition gives no dates
    // and no refusal.
    for (const Case& c : std::vector<Case>{
             {{Kind::Tuition, By::Dates, false, 10, 0, {2026, 1, 10}, {2026, 1, 30}},
              "2026-01-10 2026-01-20 2026-01-30"},
             {{Kind::Tuition, By::Count, true, 1, 3, {2024, 11, 15}}, "2024-11-15 2024-12-15 2025-01-15"},
             {{Kind::Tuition, By::Count, true, 2, 2, {2024, 12, 15}}, "2024-12-15 2025-02-15"},
             {{Kind::Tuition, By::Dates, true, 1, 0, {2024, 1, 31}, {2024, 5, 31}},
              "2024-01-31 2024-02-29 2024-03-29 2024-04-29 2024-05-29"},
             {{Kind::Tuition, By::Dates, false, 0, 0, {2026, 1, 1}, {2026, 2, 1}}, "S 間隔數不可小於「1」"},
             {{Kind::Tuition, By::Count, false, 0, 3, {2026, 1, 1}}, "2026-01-01 2026-01-01 2026-01-01"},
             {{Kind::Tuition, By::Dates, false, 1, 0, {2026, 1, 1}}, ""},
             {{Kind::Sundry, By::Dates, true, 1, 0, {2024, 1, 15}, {2024, 4, 15}}, "2024-01-15 2024-02-15 2024-03-15"},
             {{Kind::Sundry, By::Count, true, 1, 3, {2024, 1, 31}}, "2024-01-31 2024-02-29 2024-03-29"},
             {{Kind::Sundry, By::Count, false, 7, 2, {2026, 3, 1}}, "2026-03-01 2026-03-08"},
             {{Kind::Sundry, By::Count, true, 0, 2, {2026, 3, 1}}, "S 間隔數不可小於「1」"},
             {{Kind::Sundry, By::Count, true, 1, 2, {}}, "S 開始日期不可為空白"},
             {{Kind::Sundry, By::Dates, true, 1, 2, {2026, 3, 1}}, "S 終止日期不可為空白"},
             {{Kind::Sundry, By::Count, true, 1, 0, {2026, 3, 1}}, "S 期數不可小於「1」"},
         })
        EXPECT_EQ(dates(c.series), c.expected);
}

TEST_P(RegistrationRules, ATuitionLineSplitsIntoItsSeries)
{
    Document registration = fresh();
    tuition(registration, "A", 3000, {2026, 4, 1});
    tuition(registration, "B", 300, {2026, 4, 1});
    // Gives A the key 1 and B the key 2; replaceTuitionLine() below names the line by that key.
    tidyLines(registration, registrationDetails());
    registration[critems][0][critems.rem] = "學費";
    const auto series = tuitionSeries(
        registration[critems][0],
        {.by = DateSeries::By::Count, .months = true, .interval = 1, .count = 2, .start = {2026, 4, 1}}, 3000);
    ASSERT_FALSE(series.refused());
    EXPECT_THAT(texts(*series, {critems.rem}), ElementsAre("學費,第         1期", "學費,第         2期"));
    // An empty series is refused and the line stays, otherwise the fee would vanish without
    // anything in its place.
    EXPECT_EQ(replaceTuitionLine(registration, 1, Rows(critems)).message(), "S 未產生任何分期資料，原學費明細保留不變");
    ASSERT_FALSE(replaceTuitionLine(registration, 1, *series).refused());
    EXPECT_THAT(texts(registration[critems], {critems.line_no, critems.pkno, critems.itemno, critems.exdate}),
                ElementsAre("1 2 B 2026-04-01", "2 3 A 2026-04-01", "3 4 A 2026-05-01"));
    EXPECT_EQ(registration.header[classreg.smaxno].toString(), "4");
}

TEST_P(RegistrationRules, InstalmentsOfALineAreEditedAsAList)
{
    Document registration = fresh();
    Row& fee = sundry(registration, "B", 5, 800, {2026, 4, 1});
    tidyLines(registration, registrationDetails());
    // As if four instalments had been numbered before, so the next one gets 5 although the list is
    // empty.
    fee[critemo.omaxno2] = 4;
    Rows edited = instalmentsOf(registration, 1);
    for (int n = 0; n < 3; ++n) {
        Row& added = edited.add();
        startInstalment(fee, edited, added);
        // The third one gets no amount and no item. It takes the number 7 all the same and is
        // dropped when the list is put back.
        added[critemo2.amount] = n == 2 ? 0 : 800;
        added[critemo2.itemno] = n == 2 ? "" : "B";
        if (n == 0)
            added[critemo2.exdate] = Date(2026, 4, 1);
    }
    const auto generated = sundryInstalments(fee,
                                             {.kind = DateSeries::Kind::Sundry,
                                              .by = DateSeries::By::Count,
                                              .months = true,
                                              .interval = 1,
                                              .count = 2,
                                              .start = {2026, 6, 1}},
                                             "B", 800);
    for (const Row& made : *generated)
        edited.add(made);
    replaceInstalments(registration, fee, edited);
    // The second instalment was given no date and still gets 1 April. The generated ones go on
    // with 8 and 9, because the number of the dropped row stays used.
    EXPECT_THAT(texts(registration[critemo2], {critemo2.opkno, critemo2.pkno, critemo2.exdate}),
                ElementsAre("1 5 2026-04-01", "1 6 2026-04-01", "1 8 2026-06-01", "1 9 2026-07-01"));
    // The highest number given is kept on the fee itself, so it outlasts the instalments that are
    // removed.
    EXPECT_EQ(registration[critemo][0][critemo.omaxno2].toString(), "9");
    Rows all = instalmentsOf(registration, 1);
    tickAll(all);
    EXPECT_THAT(texts(all, {critemo2.delmark}), ElementsAre("1", "1", "1", "1"));
}

} // namespace
} // namespace kesta
