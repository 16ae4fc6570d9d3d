/*
 * Tests the charge rules straight against the database, with no screen in between: bringing a
 * stored slip in line, saving a slip that two desks hold, guarding paid lines, laying out
 * instalments and billing fee plans in a batch. A test puts rows in with addSlip or addRow,
 * adjusts further columns through a committed Transaction, calls a rule and compares the tables as
 * text through stored. In that text one entry is one row, its columns parted by spaces, and blank
 * columns at the end leave nothing. A refusal is checked by its message; an empty message means
 * the check passed.
 */
#include "fees/charges/charges_fixture.h"
#include "fees/charges/rules/edited_slips.h"
#include "fees/charges/rules/instalments.h"
#include "fees/charges/rules/plan_batch.h"

namespace kesta {
namespace {

class ChargeRules : public ChargesTest {};
KESTA_ON_BOTH_ENGINES(ChargeRules);

using WantedLines = std::vector<std::tuple<int, QString, Date>>;

/// Lines by pkno, fee item and due date, each charging the amount, as a caller that builds its lines afresh has them.
Rows wantedLines(const WantedLines& lines, int amount, Columns columns = {})
{
    // The four filled columns go in front of the caller's own, which get a place in the rows but
    // no value. A test that passes lineid thus gets lines whose identity is present and blank.
    columns.insert(columns.begin(), {chargei.pkno, chargei.itemno, chargei.exdate, chargei.amount});
    Rows wanted(columns);
    for (const auto& [pkno, item, due] : lines) {
        Row& line = wanted.add();
        line[chargei.pkno] = pkno;
        line[chargei.itemno] = item;
        line[chargei.exdate] = due;
        line[chargei.amount] = amount;
    }
    return wanted;
}

TEST_P(ChargeRules, BringingInLineKeepsWhatWasPaid)
{
    // Runs the rule on slip C1 in a transaction of its own, so that the next step reads committed
    // rows. The result tells whether the slip exists afterwards.
    const auto bringInLine = [this](const char* member, const std::vector<std::array<int, 3>>& lines) {
        Row header({charge.tradeno, charge.ctmno});
        header[charge.tradeno] = "C1";
        header[charge.ctmno] = member;
        // With the payment columns blank, as a caller that builds its lines afresh has them.
        Rows wanted({chargei.pkno, chargei.amount, chargei.payamo, chargei.clsmark, chargei.clsnote, chargei.actdate,
                     chargei.recpno});
        for (const auto& [pkno, amount, paid] : lines) {
            Row& line = wanted.add();
            line[chargei.pkno] = pkno;
            line[chargei.amount] = amount;
            line[chargei.payamo] = paid;
        }
        Transaction tx(db);
        const bool exists = bringChargeSlipInLine(tx, header, wanted);
        tx.commit();
        return exists;
    };
    // C0 is a bystander: it must come through the rewrite and the removal of C1 unchanged.
    addSlip("C0", "M1", {{"A", 50}});
    EXPECT_TRUE(bringInLine("M1", {{1, 100, 0}, {2, 200, 0}}));
    Transaction tx(db);
    // The next call wants payamo 0 and blank closing columns for this line, and has no column for
    // rem at all. The stored values must win in both cases.
    tx.update(chargei,
              {{chargei.payamo, 200},
               {chargei.clsmark, 1},
               {chargei.clsnote, "優惠"},
               {chargei.actdate, Date(2026, 3, 1)},
               {chargei.recpno, "AB12345678"},
               {chargei.rem, "手寫"}},
              chargei.pkno == 2);
    tx.commit();

    EXPECT_TRUE(bringInLine("M2", {{3, 300, 30}, {2, 250, 0}}));
    EXPECT_THAT(stored({chargei.ctmno, chargei.line_no, chargei.amount, chargei.payamo, chargei.clsmark, chargei.rem}),
                ElementsAre("M1 1 50 0 0", "M2 1 250 200 1 手寫", "M2 2 300 30 0"));
    EXPECT_THAT(stored({chargei.clsnote, chargei.actdate, chargei.recpno}),
                ElementsAre("", "優惠 2026-03-01 AB12345678", ""));
    // The header is totalled from the lines as stored: 250 + 300 = 550 charged and 200 + 30 = 230
    // paid.
    EXPECT_THAT(stored({charge.ctmno, charge.tamount, charge.pamount}), ElementsAre("M1 50 0", "M2 550 230"));

    // With no wanted lines the header and its lines go and the answer is false, even though a line
    // had been paid. Refusing to drop paid lines is a separate rule, checkPaidLinesKept.
    EXPECT_FALSE(bringInLine("M2", {}));
    EXPECT_THAT(stored({charge.tradeno}), ElementsAre("C0"));
    EXPECT_THAT(stored({chargei.tradeno}), ElementsAre("C0"));
}

TEST_P(ChargeRules, ALineKeepsItsIdentityThroughARewriteAndACopyHasNone)
{
    addSlip("C1", "M1", {{"A", 100, {2026, 5, 1}, 40}, {"B", 200}});
    Transaction tx(db);
    for (int line = 1; line <= 2; ++line)
        tx.update(chargei, {{chargei.pkno, line + 6}, {chargei.lineid, QString("id%1").arg(line)}},
                  chargei.line_no == line);
    tx.commit();
    const auto bringInLine = [this](const WantedLines& lines) {
        Row header({charge.tradeno, charge.ctmno});
        header[charge.tradeno] = "C1";
        header[charge.ctmno] = "M1";
        // With the identity blank, as a registration's wanted lines have it.
        Transaction tx(db);
        bringChargeSlipInLine(tx, header, wantedLines(lines, 100, {chargei.lineid}));
        tx.commit();
        return stored({chargei.itemno, chargei.payamo, chargei.lineid});
    };
    const Date due{2026, 5, 1};
    EXPECT_THAT(bringInLine({{9, "E", due}, {7, "C", due}, {8, "B", due}}), ElementsAre("C 40 id1", "B 0 id2", "E 0"));

    // The copy starts out with id1. The identity has to go with the payments, because recorded
    // payments name a line by it and would otherwise count for the copy too.
    Row copy = db.rows(chargei_v.query("C1"))[0];
    forgetPayments(copy);
    EXPECT_EQ(copy[chargei.lineid], QString()) << "a copy owes afresh";
}

TEST_P(ChargeRules, TwoDesksThatEachSaveASlipAsTheyReadItLeaveEachLineANumberOfItsOwn)
{
    // Both read the slip; one puts a line second, then the other, as it read it, deletes the first line and numbers the
    // other two 1 and 2, as the new one is numbered. Of two lines with one number the older goes first.
    addSlip("C1", "M1", {{"A", 100}, {"B", 200}, {"A", 300}});
    const auto read = [&] { return readDocument(db, *db.find(charge.tradeno, "C1"), chargeDetails()); };
    const auto save = [&](Document& slip) {
        closeUpCharges(slip);
        Transaction tx(db);
        saveChargeSlip(tx, slip);
        tx.commit();
    };
    // Both documents are read before either is saved; otherwise the second desk would already know
    // the inserted line.
    Document inserting = read();
    Document deleting = read();
    Row& put = inserting[chargei].insert(1);
    put[chargei.tradeno] = "C1";
    put[chargei.ctmno] = "M1";
    put[chargei.itemno] = "B";
    put[chargei.amount] = 50;
    save(inserting);
    deleting[chargei].removeAt(0);
    save(deleting);
    EXPECT_THAT(stored({chargei.line_no, chargei.amount}), ElementsAre("1 200", "2 300", "3 50"));
    EXPECT_THAT(stored({charge.tamount}), ElementsAre("550"));
}

TEST_P(ChargeRules, OpenLinesAreNeitherClosedNorPaid)
{
    // C1 holds three cases: a line part paid with 60 left, one paid in full, and one closed with
    // nothing paid.
    addSlip("C1", "M1", {{"A", 100, {2026, 5, 1}, 40}, {"A", 200, {}, 200}, {"A", 300, {}, 0, true}});
    addSlip("C2", "M1", {{"B", 400, {2026, 4, 1}}});
    addSlip("C3", "M2", {{"A", 500}});
    // The line due 1 April comes before the one due 1 May, though its slip was stored later.
    EXPECT_THAT(texts(openChargesOfMember(db, "M1"), {costi.itemname, openBalance}),
                ElementsAre("置物櫃 400", "月費 60"));
    // This condition asks only about the closing mark: the line paid in full passes with a balance
    // of 0, while the closed line of 300 is left out.
    EXPECT_THAT(texts(openChargesOfSlip(db, "C1", chargeLineNotClosed()), {openBalance}), ElementsAre("60", "0"));
}

TEST_P(ChargeRules, APaidLineIsNeitherDroppedNorRekeyed)
{
    addSlip("C1", "M1", {{"A", 100, {2026, 5, 1}, 40}, {"B", 200}});
    addSlip("C2", "M1", {{"B", 300}});
    Transaction tx(db);
    tx.update(chargei, {{chargei.pkno, 7}}, chargei.line_no == 1);
    tx.update(chargei, {{chargei.pkno, 8}}, chargei.line_no == 2);
    tx.commit();
    // No stored line has the amount 999, so a check that passes also shows that it does not mind a
    // changed amount.
    const auto check = [this](const QString& slip, const WantedLines& lines) {
        return checkPaidLinesKept(db, slip, wantedLines(lines, 999)).message();
    };
    const Date due{2026, 5, 1};
    const QString refused = "S 收費單 C1 第 1 項已有繳款或退費，不可刪除，也不可更改科目或日期";
    EXPECT_EQ(check("C1", {{7, "A", due}}), "");
    // Here the paid line has no partner. In the two checks that follow it is paired by pkno 7, but
    // would change its item, then its date.
    EXPECT_EQ(check("C1", {{8, "B", due}}), refused);
    EXPECT_EQ(check("C1", {{7, "B", due}}), refused);
    EXPECT_EQ(check("C1", {{7, "A", {2026, 5, 2}}}), refused);
    EXPECT_EQ(check("C1", {}), refused);
    EXPECT_EQ(check("C2", {}), "");
    // Rows without item and date columns cannot ask to change either, so a matching pkno is
    // enough.
    Rows onlyKeys({chargei.pkno});
    onlyKeys.add()[chargei.pkno] = 7;
    EXPECT_EQ(checkPaidLinesKept(db, "C1", onlyKeys).message(), "");

    // Two lines of one pkno pair in order, as bringing the slip in line pairs them.
    Transaction again(db);
    again.update(chargei, {{chargei.pkno, 7}}, chargei.tradeno == "C1");
    again.update(chargei, {{chargei.payamo, 0}}, chargei.line_no == 1);
    again.update(chargei, {{chargei.payamo, 40}}, chargei.tradeno == "C1" && chargei.line_no == 2);
    again.commit();
    const QString second = "S 收費單 C1 第 2 項已有繳款或退費，不可刪除，也不可更改科目或日期";
    EXPECT_EQ(check("C1", {{7, "A", due}, {7, "B", {2026, 4, 10}}}), "");
    EXPECT_EQ(check("C1", {{7, "B", {2026, 4, 10}}, {7, "A", due}}), second);
    EXPECT_EQ(check("C1", {{7, "A", due}}), second);

    // A payment recorded on the line, even netting to nothing on it and under another key, or a refund that names it,
    // keeps it; a payment line that names its key and was never recorded on it does not.
    const QString ofC2 = "S 收費單 C2 第 1 項已有繳款或退費，不可刪除，也不可更改科目或日期";
    addRow(paychai, {{paychai.tradeno, "C2"}, {paychai.itemno, "B"}, {paychai.exdate, Date(2026, 4, 10)}});
    EXPECT_EQ(check("C2", {}), "");
    Transaction recorded(db);
    // The identity is what ties the payment row below to this line: that row names L2 and gives
    // neither item nor date.
    recorded.update(chargei, {{chargei.lineid, "L2"}}, chargei.tradeno == "C2");
    recorded.commit();
    addRow(paychaic, {{paychaic.cashino, "P1"}, {paychaic.tradeno, "C2"}, {paychaic.chargeline, "L2"}});
    EXPECT_EQ(check("C2", {}), ofC2);
    EXPECT_EQ(check("C2", {{0, "B", due}}), ofC2);
    Transaction refunded(db);
    // The recorded payment is removed first, so that it cannot answer the last check. The refund
    // names the line by slip, item and date instead of by identity.
    refunded.remove(paychaic, paychaic.tradeno == "C2");
    refunded.commit();
    addRow(chargebi, {{chargebi.otradeno, "C2"}, {chargebi.itemno, "B"}, {chargebi.exdate, Date(2026, 4, 10)}});
    EXPECT_EQ(check("C2", {}), ofC2);
}

TEST_P(ChargeRules, InstalmentsAreBilledAfterTheCutOffDayAndCheckedFirst)
{
    addRow(payway, {{payway.pwayno, "P"}, {payway.itemno, "A"}, {payway.debtday, 28}});
    addRow(payway, {{payway.pwayno, "NOITEM"}});
    site.settings().set(setting::dateOrder, DateOrder::Roc);
    const Date start(2025, 12, 30);
    // The instalments fall on 30 December, 30 January and 28 February. The first two are past day
    // 28 and move to the next month, the third is not, so February appears twice. The year is 2026
    // - 1911 = 115, padded to four digits.
    EXPECT_THAT(texts(*layOutInstalments(site, {"P", 3, start, 10, true}), {chargei.monthsec}),
                ElementsAre("011501", "011502", "011502"));

    // The first two plans show the order of the checks: with date, count and amount all missing
    // the date is named, and once the date is there, the count. The values -1 and 1000 lie just
    // outside what the count may be.
    for (const auto& [plan, message] :
         std::vector<std::pair<InstalmentPlan, const char*>>{{{"P", 0, {}, 0}, "開始日期"},
                                                             {{"P", 0, start, 0}, "期數不可為0"},
                                                             {{"P", -1, start, 1}, "1至999"},
                                                             {{"P", 1000, start, 1}, "1至999"},
                                                             {{"P", 1, start, 0}, "每期金額"},
                                                             {{"", 1, start, 1}, "付款代號"},
                                                             {{"NOITEM", 1, start, 1}, "科目代號"}})
        EXPECT_TRUE(layOutInstalments(site, plan).message().contains(message)) << message;
}

TEST_P(ChargeRules, PlansAreFoundAndDatedByTheCriteria)
{
    site.settings().set(setting::dateOrder, DateOrder::Roc);
    const auto addPlan = [this](const char* member, int year, int month, int day, const char* type) {
        addRow(mebplani, {{mebplani.ctmno, member},
                          {mebplani.itemno, "A"},
                          {mebplani.plantype, type},
                          {mebplani.planyear, year},
                          {mebplani.planmonth, month},
                          {mebplani.planday, day}});
    };
    // April has no day 31, so this plan cannot be dated from its own values.
    addPlan("M2", 113, 4, 31, "自定");
    addPlan("M1", 113, 3, 5, "一年一次");
    addPlan("GONE", 0, 3, 9, "一年一次");
    // A plan without a member must stay out of the results, even where its month matches.
    addPlan("", 0, 3, 9, "一年一次");
    const auto found = [this](FeePlanCriteria criteria) {
        // The range from blank to Z takes in the members and items used here, so only the criteria
        // that a check passes decide what is found.
        criteria.members = criteria.items = {"", "Z"};
        const auto lines = loadFeePlans(site, criteria);
        return lines.refused() ? QStringList(lines.message()) : texts(*lines, {chargei.ctmno, chargei.exdate});
    };
    // Year 113 is 2024. M2's plan is still found, but with a blank date.
    EXPECT_THAT(found({.year = 113}), ElementsAre("M1 2024-03-05", "M2"));
    // Without a year in the criteria the plans are dated in the current year, 2026, even M1's,
    // whose own year is 113.
    EXPECT_THAT(found({.month = 3}), ElementsAre("GONE 2026-03-09", "M1 2026-03-05"));
    // A due date given outright takes the place of the plan's own, so M2 gets a date after all.
    EXPECT_THAT(found({.memberKind = "學生", .due = {2026, 6, 1}}), ElementsAre("M2 2026-06-01"));
    // The criteria must hold together: M2's plan has day 31 but is of another type. Finding
    // nothing is a refusal, not an empty list.
    EXPECT_THAT(found({.planType = "一年一次", .day = 31}), ElementsAre("S 此期間無資料"));
}

TEST_P(ChargeRules, ABatchThatIsGivenUpStoresNothing)
{
    Rows list = emptyPlanWorkList();
    for (const char* member : {"M1", "M2"}) {
        Row& line = list.add();
        line[chargei.ctmno] = member;
        line[chmk] = 1;
    }
    // Throws when the batch reports M2, with M1 already let through, so the batch is broken off
    // partway.
    const auto giveUp = [](const QString& member, qint64, qint64) {
        if (member == "M2")
            throw Cancelled();
    };
    const auto counter = stored({mqseqno.chaseqno});
    EXPECT_THROW((void)chargeTickedPlans(site, list, giveUp), Cancelled);
    EXPECT_THAT(stored({charge.tradeno}), IsEmpty());
    EXPECT_THAT(stored({chargei.tradeno}), IsEmpty());
    // The block of numbers is taken in the batch's transaction, and given back with it.
    EXPECT_EQ(stored({mqseqno.chaseqno}), counter);

    // A ticked line without a member leaves nothing to bill.
    Rows withoutMember = emptyPlanWorkList();
    withoutMember.add()[chmk] = 1;
    EXPECT_TRUE(chargeTickedPlans(site, withoutMember).message().contains("無須要產生"));

    // The same list is now refused because of the numbering mode alone.
    site.settings().set(setting::chargeNumbers.mode, '1');
    EXPECT_TRUE(chargeTickedPlans(site, list).message().contains("改為流水號"));
}

TEST_P(ChargeRules, ABatchGathersEachMembersTickedLinesInTheListsOrder)
{
    Rows list = emptyPlanWorkList();
    for (const auto& [member, item, ticked] :
         {std::tuple("M2", "A", 1), {"M1", "B", 1}, {"M2", "C", 0}, {"M2", "D", 1}, {"M1", "E", 0}}) {
        Row& line = list.add();
        line[chargei.ctmno] = member;
        line[chargei.itemno] = item;
        line[chargei.amount] = 100;
        line[chmk] = ticked;
    }
    EXPECT_FALSE(chargeTickedPlans(site, list).refused());
    // Slips are numbered in the order of the members, so M1 gets the first number although M2
    // leads the list. M2's ticked lines A and D become 1 and 2; the unticked C leaves no gap.
    EXPECT_THAT(stored({charge.tradeno, charge.ctmno, charge.tamount}), ElementsAre("C00001 M1 100", "C00002 M2 200"));
    EXPECT_THAT(stored({chargei.tradeno, chargei.line_no, chargei.itemno}),
                ElementsAre("C00001 1 B", "C00002 1 A", "C00002 2 D"));
    // The counter holds the last number given out, not the next one.
    EXPECT_THAT(stored({mqseqno.chaseqno}), ElementsAre("C00002"));
}

TEST_P(ChargeRules, EachLineOfABatchHoldsOnlyItsOwnValues)
{
    // A batch writes its slips through the same rows: nothing of one line or slip may stay behind for the next, whether
    // the lines are the work list's, whose columns go by name, or whole rows of the lines' table, which hold what the
    // slip stamps too.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole rows" : "the work list");
        Rows list = whole ? Rows(chargei.shape()->with({chmk})) : emptyPlanWorkList();
        // The second line has no remark or group, and M2's has no remark, so a value left over
        // from the line before would show. The amount 100.456 is stored as 100.46.
        for (const auto& [member, item, amount, remark, group] :
             {std::tuple("M1", "A", 100.456_d, "四月", "G1"), {"M1", "B", 0_d, "", ""}, {"M2", "A", 7_d, "", "G2"}}) {
            Row& line = list.add();
            line[chargei.ctmno] = member;
            line[chargei.itemno] = item;
            line[chargei.amount] = amount;
            line[chargei.rem] = remark;
            line[chargei.groupno] = group;
            if (whole) {
                // The batch must replace both: the stored lines are numbered from 1 and have no
                // identity.
                line[chargei.lineid] = "L1";
                line[chargei.line_no] = 9;
            }
            line[chmk] = 1;
        }
        ASSERT_FALSE(chargeTickedPlans(site, list).refused());
        // Each run takes the next two numbers.
        const QString first = whole ? "C00003" : "C00001", second = whole ? "C00004" : "C00002";
        EXPECT_THAT(stored({charge.tradeno, charge.ctmno, charge.tamount}),
                    ElementsAre(first + " M1 100.46", second + " M2 7"));
        EXPECT_THAT(stored({chargei.tradeno, chargei.line_no, chargei.ctmno, chargei.itemno, chargei.amount,
                            chargei.rem, chargei.groupno, chargei.lineid}),
                    ElementsAre(first + " 1 M1 A 100.46 四月 G1", first + " 2 M1 B 0", second + " 1 M2 A 7  G2"));
        // Clears the tables so that the second run finds only its own slips. Deleting does not set
        // the counter back, which is why that run starts at C00003.
        Transaction tx(db);
        for (const QString& number : {first, second})
            deleteChargeSlip(tx, number);
        tx.commit();
    }
}

} // namespace
} // namespace kesta
