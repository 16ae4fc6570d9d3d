/*
 * Drives the console's rules directly, without screens, and compares the panel, the list of open
 * lines and the stored rows. A payment test raises a charge slip, calls show for the member and
 * then enterPayment, applies amounts by tick, setApplied or autoSpread, and ends in confirm or
 * payInCash, which store the payment. The other tests cover member lookup, the unpaid total, class
 * check-in and the panel's change of state. The three members come from the fixture, while each
 * test raises the charges it needs.
 */
#include "frontdesk/rules/console.h"

#include "fees/charges/rules/charge_slips.h"
#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class ConsoleTest : public SiteTest {
protected:
    ConsoleTest()
    {
        // The members overlap in ways the lookups depend on: 345678 is in A01's phone and in A02's
        // mobile, and B10's card number A0 is also how the codes A01 and A02 begin. The chgmode
        // values 1, 2 and 3 give the three membership states that the console names.
        addRow(ctm, {{ctm.ctmno, "A01"},
                     {ctm.ctmname, "王大明"},
                     {ctm.tel1, "02-2345678"},
                     {ctm.motel2, "0912-111222"},
                     {ctm.cardno, "C900"},
                     {ctm.addressc, "台北市中山路一段"},
                     {ctm.birthdate, Date(1980, 5, 1)},
                     {ctm.chgmode, 1}});
        addRow(ctm, {{ctm.ctmno, "A02"}, {ctm.ctmname, "王小美"}, {ctm.motel2, "0933-345678"}, {ctm.chgmode, 2}});
        addRow(ctm, {{ctm.ctmno, "B10"}, {ctm.ctmname, "李四"}, {ctm.cardno, "A0"}, {ctm.chgmode, 3}});
        addRow(costi, {{costi.itemno, "M"}, {costi.itemname, "月費"}});
        site.settings().set(setting::paymentNumbers.prefix, "P");
        // The console writes this shift into the schno of the payments it stores.
        site.session().shift = "早班";
    }

    // Stores one slip with a line for each due, in the order given. Dues may repeat an item and
    // even an amount, so tests tell such lines apart by their position.
    void raise(const QString& number, const QString& member, const std::vector<std::pair<QString, Decimal>>& dues)
    {
        Row header(charge);
        header[charge.tradeno] = number;
        header[charge.ctmno] = member;
        Rows lines(chargei);
        for (const auto& [item, amount] : dues) {
            Row& line = lines.add();
            line[chargei.itemno] = item;
            line[chargei.amount] = amount;
            line[chargei.exdate] = Date(2026, 3, 1);
        }
        Transaction tx(db);
        createChargeSlip(tx, header, lines);
        tx.commit();
    }

    QStringList found(LookupKind kind, const QString& text, Date birthday = {}) const
    {
        QStringList codes;
        for (const LookupHit& hit : lookUpMembers(db, kind, text, birthday))
            codes << hit.member;
        return codes;
    }

    /// The codes of the first two hits as the console reads them.
    QStringList firstFound(LookupKind kind, const QString& text, Date birthday = {}) const
    {
        QStringList codes;
        // The loop binds to a data member of the returned temporary, which keeps the whole result
        // alive until the loop ends.
        for (const Row& row : firstMemberHits(db, kind, text, birthday).first)
            codes << row[ctm.ctmno];
        return codes;
    }

    /// Each charge line as paid amount, with a star when closed.
    QStringList paid() const
    {
        QStringList out;
        // Sorting by slip and line number puts the results in the order in which raise was given
        // the dues, so a test can compare by position.
        for (const Row& line : db.rows(from(chargei).orderBy({chargei.tradeno, chargei.line_no})))
            out << line[chargei.payamo].toString() + (line[chargei.clsmark] == 1 ? "*" : "");
        return out;
    }
};
KESTA_ON_BOTH_ENGINES(ConsoleTest);

TEST_P(ConsoleTest, LooksMembersUpByEachKind)
{
    addRow(tpubitem, {{tpubitem.tnum, "T0001"}, {tpubitem.ctmno, "A02"}});
    addRow(tpubitem, {{tpubitem.tnum, "T0002"}});
    const struct {
        LookupKind kind;
        QString text;
        QStringList members;
    } cases[] = {
        {LookupKind::Code, "A0", {"A01", "A02"}},
        {LookupKind::Code, " A01 ", {"A01"}},
        {LookupKind::Code, "C9", {"A01"}}, // nobody's code: found by card
        {LookupKind::Code, "%", {}},       // typed text is a value, not a pattern
        {LookupKind::Name, "王", {"A01", "A02"}},
        {LookupKind::Name, "小", {"A02"}},
        {LookupKind::Phone, "345678", {"A01", "A02"}}, // phone of one, mobile of the other
        {LookupKind::Address, "中山", {"A01"}},
        {LookupKind::Ticket, "T000", {"A02"}}, // the ticket without a member is passed over
        {LookupKind::Name, "  ", {}},
    };
    for (const auto& c : cases) {
        // For the text A0 only A01 and A02 are expected, not B10 with its card A0: card numbers
        // are tried only when no code matches.
        EXPECT_EQ(found(c.kind, c.text), c.members) << kindLabel(c.kind).toStdString() << " " << c.text.toStdString();
        EXPECT_EQ(firstFound(c.kind, c.text), c.members.mid(0, 2))
            << kindLabel(c.kind).toStdString() << " " << c.text.toStdString();
    }
    EXPECT_EQ(found(LookupKind::Birthday, {}, Date(1980, 5, 1)), QStringList{"A01"});
    // Without a date nobody is found, although A02 and B10 are stored with no birthday.
    EXPECT_EQ(found(LookupKind::Birthday, {}), QStringList{});
    // What the panel shows among the first hits; one hit is all of them, and wants no chooser.
    const MemberHits alone = firstMemberHits(db, LookupKind::Code, "C9");
    EXPECT_TRUE(alone.whole);
    EXPECT_EQ(alone.first[0][ctm.motel2], "0912-111222");
    // Of two card numbers, the chooser's query is of the card numbers' hits.
    addRow(ctm, {{ctm.ctmno, "B11"}, {ctm.cardno, "C91"}});
    // No member code begins with C9, so the cards decide: C900 of A01 and C91 of B11. With two
    // hits whole is false, and hits is a query that can be counted or read in full.
    const MemberHits byCard = firstMemberHits(db, LookupKind::Code, "C9");
    EXPECT_FALSE(byCard.whole);
    EXPECT_EQ(db.count(byCard.hits), 2);
    EXPECT_EQ(db.rows(byCard.hits)[1][ctm.ctmno], "B11");
}

TEST_P(ConsoleTest, ShowsTheMemberWithTheUnpaidTotalOfEveryLine)
{
    raise("C001", "A01", {{"M", 1000}, {"M", 500}});
    raise("C002", "A02", {{"M", 99}});
    {
        // A closed line that was not paid in full still counts its rest.
        Transaction tx(db);
        // Both lines have the same slip and item, so the amount is what singles out the second
        // one.
        tx.update(chargei, {{chargei.payamo, 200}, {chargei.clsmark, 1}},
                  chargei.tradeno == "C001" && chargei.amount == 500);
        tx.commit();
    }
    // 1000 on the untouched line and 500 - 200 = 300 on the closed one.
    EXPECT_EQ(getunpaid(db, "A01"), Decimal(1300));
    EXPECT_EQ(getunpaid(db, ""), Decimal());
    EXPECT_EQ(getunpaid(db, "B10"), Decimal());

    Console console(site);
    EXPECT_EQ(console.show("A01"), "");
    EXPECT_EQ(console.member.name, "王大明");
    EXPECT_EQ(console.member.status, "入會");
    EXPECT_EQ(console.member.unpaid, Decimal(1300));
    EXPECT_EQ(console.openLines.size(), 1); // the closed line is not offered for payment

    EXPECT_EQ(console.show("A02"), "");
    // The console was built before this setting changed, so the test relies on show reading it
    // afresh at each call.
    site.settings().set(setting::warnOfInactiveMember, true);
    EXPECT_EQ(console.show("A02"), "S 會員A02已休會");
    // The warning does not stop the member from being loaded: the status is already that of A02.
    EXPECT_EQ(console.member.status, "休會");
    EXPECT_EQ(console.show("B10"), "S 會員B10已退會");
    EXPECT_EQ(statusText(0), "");
    EXPECT_EQ(statusText(5), "");
}

TEST_P(ConsoleTest, PaysTickedLinesAndClosesThosePaidInFull)
{
    raise("C001", "A01", {{"M", 1000}, {"M", 600}});
    Console console(site);
    console.show("A01");
    console.enterPayment();
    EXPECT_EQ(console.panel.due, Decimal(1600));
    // Ticking applies all that the line owes, 1000, and setApplied puts a part, 100, on the other.
    // Settled and cash both follow the sum, 1100.
    console.tick(0, true);
    console.setApplied(1, 100);
    EXPECT_EQ(console.panel.settled, Decimal(1100));
    EXPECT_EQ(console.panel.cash, Decimal(1100));
    // Cash and change are set together because confirm weighs them against what is settled: 1200 -
    // 100 = 1100. Cash alone would not add up.
    console.panel.cash = 1200; // the member hands over 1200 and gets 100 back
    console.panel.change = 100;
    const auto done = console.confirm();
    ASSERT_FALSE(done.refused()) << done.message().toStdString();

    EXPECT_EQ(paid(), (QStringList{"1000*", "100"}));
    // A successful confirm returns the number of the stored payment, which leads to its header
    // here and to its lines below.
    const Row header = *db.find(paycharge.cashino, *done);
    EXPECT_EQ(header[paycharge.insource], "前檯繳費");
    EXPECT_EQ(header[paycharge.schno], "早班");
    EXPECT_EQ(header[paycharge.cashpay], Decimal(1100)); // the drawer keeps cash less change
    EXPECT_EQ(header[paycharge.totpay], Decimal(1100));
    EXPECT_EQ(header[paycharge.datadate], site.clock().today());
    EXPECT_EQ(db.count(from(paychai).where(paychai.cashino == *done && paychai.insource == "前檯繳費")), 2);
    EXPECT_EQ(db.lookUp(charge.pamount, charge.tradeno == "C001"), Decimal(1100));
    // The panel is cleared, the member's unpaid total follows, and the line paid in full leaves the list.
    EXPECT_EQ(console.panel.cash, Decimal());
    // 1600 - 1100 = 500, all of it on the second line, which stays open.
    EXPECT_EQ(console.member.unpaid, Decimal(500));
    EXPECT_EQ(console.openLines.size(), 1);
}

TEST_P(ConsoleTest, RefusesWhenTendersOrLinesDoNotAddUpToWhatIsSettled)
{
    raise("C001", "A01", {{"M", 1000}});
    const QString refusal = "S 沖帳金額不等於應收金額，請確認款項後再存檔";
    Console console(site);
    console.show("A01");
    console.enterPayment();

    console.tick(0, true); // 1000 on the line, typed cash 500: the line would close on 500
    console.panel.cash = 500;
    // Leaving the cash box makes settled follow the tender, 500, but the line keeps its 1000. The
    // two no longer agree, so confirm refuses.
    console.leave(Tender::Cash);
    EXPECT_EQ(console.panel.settled, Decimal(500));
    EXPECT_EQ(console.confirm().message(), refusal);

    console.enterPayment();
    // The card exceeds the 1000 ticked by 200. Cash stops at 0 instead of going negative, and the
    // excess shows as a change of 1000 - 1200 = -200.
    console.panel.card = 1200; // card above the ticked total: cash 0 and the change negative
    console.tick(0, true);
    EXPECT_EQ(console.panel.cash, Decimal());
    EXPECT_EQ(console.panel.change, Decimal(-200));
    EXPECT_EQ(console.confirm().message(), refusal);
    EXPECT_EQ(console.panel.card, Decimal(1200)); // left as it was, to be put right
    EXPECT_EQ(paid(), QStringList{"0"});
    EXPECT_EQ(db.count(from(paycharge)), 0);

    // The mode is changed with the console already open, and it is confirm that refuses it, so the
    // setting is read at that point.
    site.settings().set(setting::paymentNumbers.mode, '1');
    console.clearTenders();
    console.enterPayment();
    EXPECT_EQ(console.confirm().message(), "S繳費單號不可為自定");
}

TEST_P(ConsoleTest, SpreadsTheTendersOverTheLinesInListOrder)
{
    raise("C001", "A01", {{"M", 300}, {"M", 500}, {"M", 200}});
    Console console(site);
    console.show("A01");
    console.enterPayment();
    console.panel.cash = 600;
    // Leaving the box takes the typed 600 as the amount settled, which autoSpread then hands out:
    // 300 closes the first line, the remaining 300 goes to the 500, and nothing is left for the
    // 200. Only the line covered in full gets the tick.
    console.leave(Tender::Cash);
    console.autoSpread();
    QStringList applied;
    for (const Row& line : console.openLines)
        applied << line[amount2].toString() + (line[chmk] == 1 ? "*" : "");
    EXPECT_EQ(applied, (QStringList{"300*", "300", "0"}));
    ASSERT_FALSE(console.confirm().refused());
    EXPECT_EQ(paid(), (QStringList{"300*", "300", "0"}));
}

// The two lines agree in slip, item and amount, so only the position in the list says which was
// ticked. Crediting by those values alone could hit the first line or both.
TEST_P(ConsoleTest, PaysTheListedLineOfTwoThatShareAKey)
{
    raise("C001", "A01", {{"M", 400}, {"M", 400}});
    Console console(site);
    console.show("A01");
    console.enterPayment();
    console.tick(1, true);
    ASSERT_FALSE(console.payInCash().refused());
    EXPECT_EQ(paid(), (QStringList{"0", "400*"}));
}

TEST_P(ConsoleTest, SplitsTheTaxAtTheConsolesRate)
{
    raise("C001", "A01", {{"M", 1050}});
    site.settings().set(setting::defaultTax, DefaultTax::Added);
    // The charge already contains the tax: at 5 the 1050 splits into 1000 and 50. A custom rate of
    // 0 is used as it stands and gives no tax, and the total is 1050 either way.
    for (const auto& [custom, tax] : std::vector<std::pair<Decimal, Decimal>>{{5, 50}, {0, 0}}) {
        site.settings().set(setting::useCustomTaxRate, true);
        site.settings().set(setting::customTaxRate, custom);
        Console console(site);
        console.show("A01");
        console.enterPayment();
        console.setApplied(0, 105 * 10);
        const auto done = console.confirm();
        ASSERT_FALSE(done.refused()) << done.message().toStdString();
        const Row header = *db.find(paycharge.cashino, *done);
        EXPECT_EQ(header[paycharge.tax], tax);
        EXPECT_EQ(header[paycharge.totamo], Decimal(1050));
        Transaction tx(db);
        // Reopens the line for the next pass. Left closed, it would not be offered, and setApplied
        // would have no line to work on.
        tx.update(chargei, {{chargei.payamo, 0}, {chargei.clsmark, 0}}, chargei.tradeno == "C001");
        tx.commit();
    }
}

TEST_P(ConsoleTest, TwoStationsPayingOneLineAtOnceCreditOnlyWhatItOwes)
{
    raise("C001", "A01", {{"M", 1000}, {"M", 300}});
    // Declared before the console built on its site, so it is destroyed after that console.
    const auto other = otherWorkstation();
    Console here(site);
    Console there(other->site);
    // The list holds pointers because an initializer list of consoles would copy them, and the
    // calls would change the copies.
    for (Console* console : {&here, &there}) {
        console->show("A01");
        console->enterPayment();
    }
    // Parts of what the line owes stand together.
    here.setApplied(0, 400);
    // Both consoles read the line while nothing was paid. The second confirm still succeeds, since
    // the stored 400 and its 600 come to exactly the 1000 owed.
    there.setApplied(0, 600);
    ASSERT_FALSE(here.confirm().refused());
    ASSERT_FALSE(there.confirm().refused());
    EXPECT_EQ(paid(), (QStringList{"1000*", "0"}));

    for (Console* console : {&here, &there}) {
        // Entering the payment reads the lines again. The console called here last saw 600 open on
        // the first line, which the other has since paid, so index 0 is now the line of 300 for
        // both.
        console->enterPayment();
        console->tick(0, true);
    }
    ASSERT_FALSE(here.confirm().refused());
    // A copy, taken to show that a refused confirm leaves the panel's figures as they were, unlike
    // a successful one, which clears them.
    const PaymentPanel before = there.panel;
    const Outcome<QString> refused = there.confirm();
    ASSERT_TRUE(refused.refused());
    EXPECT_EQ(refused.refusal().message, "S 收費單 C001 的科目 M 已於其他工作站繳款,請重新查詢");
    EXPECT_EQ(there.panel.settled, before.settled);
    EXPECT_EQ(there.panel.cash, before.cash);
    // The list shows the line as stored now, still ticked with what was applied.
    EXPECT_EQ(there.openLines[0][chargei.payamo], Decimal(300));
    EXPECT_EQ(there.openLines[0][amount2], Decimal(300));
    EXPECT_EQ(paid(), (QStringList{"1000*", "300*"}));
    // The two partial payments and the first 300. The refused confirm stored no payment.
    EXPECT_EQ(db.count(from(paycharge)), 3);
}

TEST_P(ConsoleTest, OffersForCheckInTheRegistrationsWithLessonsLeftInClassesNotFinished)
{
    addRow(sclass, {{sclass.sclassno, "S1"}, {sclass.scname, "晨泳"}, {sclass.stype, ClassStatus::Running}});
    addRow(sclass, {{sclass.sclassno, "S2"}, {sclass.scname, "瑜珈"}, {sclass.stype, ClassStatus::Finished}});
    addRow(sclass, {{sclass.sclassno, "S3"}, {sclass.scname, "舞蹈"}, {sclass.stype, ClassStatus::Registering}});
    const auto registration = [&](const char* number, const char* sclassno, int times, int attended) {
        addRow(classreg, {{classreg.regidno, number},
                          {classreg.sclassno, sclassno},
                          {classreg.ctmno, "A01"},
                          {classreg.times, times},
                          {classreg.rqty, attended}});
    };
    registration("R1", "S1", 10, 3);
    registration("R2", "S2", 10, 3); // finished class
    registration("R3", "S3", 8, 8);  // every lesson used
    registration("R4", "S3", 8, 2);
    const Rows list = classCheckInList(db, "A01");
    QStringList offered;
    for (const Row& row : list)
        offered << QString(row[classreg.regidno]) + " " + QString(row[sclass.scname]);
    // R1 has 10 - 3 = 7 lessons left and R4 has 8 - 2 = 6. A class still registering counts as not
    // finished.
    EXPECT_EQ(offered, (QStringList{"R1 晨泳", "R4 舞蹈"}));

    // A gift lesson counts twice over: the attended total goes from 2 to 3, and the separate count
    // of gifts to 1.
    countConsoleLesson(site, "R4", true);
    EXPECT_EQ(db.lookUp(classreg.rqty, classreg.regidno == "R4"), Decimal(3));
    EXPECT_EQ(db.lookUp(classreg.srqty, classreg.regidno == "R4"), Decimal(1)); // as a gift
}

TEST_P(ConsoleTest, DropsASalesCreditOnEnteringThePayment)
{
    Console console(site);
    console.state = ConsoleState::Sale;
    console.panel.due = 300;
    // In the sale state, leaving the cash box with nothing paid turns the 300 due into credit.
    console.leave(Tender::Cash);
    EXPECT_EQ(console.panel.credit, Decimal(300));
    console.show("A01");
    // Entering the payment switches the state and starts from fresh figures. A01 has no charges in
    // this test, so leaving the cash box again gives no change.
    console.enterPayment();
    console.leave(Tender::Cash);
    EXPECT_EQ(console.panel.change, Decimal());
    EXPECT_EQ(stateText(console.state), "繳費作業");
}

} // namespace
} // namespace kesta
