/*
 * Drives attendances through saving, checkout, editing and deletion against a database seeded with
 * one member, two fee items and two bookings. A test builds a Document in memory, save() numbers
 * and stores it and reads it back, and the charge slip it gained is then paid through pay() or
 * payOnScreen(). Both ways of paying credit the same charge lines, so the tests compare slip,
 * payment and attendance after each step. An attendance has to be saved before it can be paid or
 * removed, because those steps look it up in the database. The last tests check the day board,
 * check-in and quick booking with rows of their own.
 */
#include "bookings/rules/attendances.h"
#include "bookings/rules/bookings.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/money/rewrite_checks.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

// The keys seeded here are repeated in the helpers: attendance() uses M1 and B00001, and
// payOnScreen() uses M1. A change to one of them has to be made in both places.
class AttendanceRules : public SiteTest {
protected:
    AttendanceRules()
    {
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "課程費"}});
        addRow(costi, {{costi.itemno, "F2"}, {costi.itemname, "器材費"}});
        addRow(boclass, {{boclass.tradeno, "B00001"}, {boclass.ctmno, "M1"}, {boclass.bodate, Date(2026, 5, 4)}});
        // A second booking of the same member, so that an attendance can be moved to it and a
        // rival attendance can then try to take it.
        addRow(boclass, {{boclass.tradeno, "B00002"}, {boclass.ctmno, "M1"}});
    }

    // Builds an attendance in memory only. A fee line gets just its item, amount and due date; the
    // member stays blank on the line and is expected to be there after save(). A null Date()
    // stands for a fee without a due date.
    Document attendance(const std::vector<std::tuple<QString, int, Date>>& fees)
    {
        Document document{Row(inclass), {Rows(initem_v.query().shape())}};
        document.header[inclass.ctmno] = "M1";
        document.header[inclass.btradeno] = "B00001";
        document.header[inclass.datadate] = Date(2026, 5, 4);
        for (const auto& [item, amount, due] : fees) {
            Row& line = document[initem].add();
            line[initem.itemno] = item;
            line[initem.amount] = amount;
            line[initem.exdate] = due;
        }
        return document;
    }

    /// What the screen's save does: number, tidy, number the slip, then store in one transaction.
    Verdict save(Document& document, const QStringList& collections = {})
    {
        // Only a new header takes a number, so a re-save keeps the one that the booking points to.
        // The number is taken before the transaction opens and is therefore not part of what a
        // refusal undoes.
        if (document.header.isNew())
            document.header[inclass.tradeno] = *takeNumber(site, numbering::bookedAttendance());
        tidyLines(document, attendanceDetails());
        // Both refusals below return before commit(), and the tests count on nothing written
        // through tx surviving that.
        Transaction tx(db);
        if (const Verdict numbered = numberChargeSlip(tx, site, document); numbered.refused())
            return numbered;
        if (const Verdict stored = storeAttendance(tx, document, collections); stored.refused())
            return stored;
        tx.commit();
        // Gives the caller the stored state, including the keys assigned on the way, so that the
        // next edit starts from real rows. After a refusal this is not reached and the caller
        // still holds its rejected edits.
        document = readDocument(db, *db.reread(document.header), attendanceDetails());
        return {};
    }

    // Erases what the database holds, not what the caller holds: header and lines are read again
    // inside the transaction, so unsaved edits in the document have no influence. The header must
    // belong to a stored attendance, because the result of reread() is dereferenced.
    Verdict remove(const Document& document)
    {
        Transaction tx(db);
        if (const Verdict erased =
                eraseAttendance(tx, readDocument(db, *db.reread(document.header), attendanceDetails()));
            erased.refused())
            return erased;
        tx.commit();
        return {};
    }

    // Sorted by line_no because the tests address the lines by index. An unknown slip number gives
    // an empty result.
    Rows chargeLines(const QString& slip)
    {
        return db.rows(from(chargei).where(chargei.tradeno == slip).orderBy({chargei.line_no}));
    }

    /// A payment slip of the member in cash on the charge line, with the line's closing tick.
    Verdict payOnScreen(const Row& chargeLine, Decimal amount, const SettlementMarks& marks,
                        ChargeLineState::Code tick = ChargeLineState::Open)
    {
        Document slip = emptyPayment();
        slip.header[paycharge.cashino] = *takeNumber(site, numbering::payment());
        slip.header[paycharge.ctmno] = "M1";
        slip.header[paycharge.cashpay] = amount;
        slip.header[paycharge.datadate] = site.today();
        // The cash amount has to be in the header before this runs on it.
        addUpTenders(slip.header);
        Row& line = addPaymentLine(slip[paychai], chargeLine);
        // The only line credits the same amount that the header takes in cash, so nothing of the
        // payment is left unassigned.
        line[paychai.tpay] = amount;
        line[paychai.clsmark] = tick;
        Transaction tx(db);
        const Verdict verdict = savePayment(tx, site, slip, {.marks = marks});
        tx.commit();
        return verdict;
    }

    // Takes the attendance number, not the slip number. The row passed on holds only the tenders;
    // payAttendance() chooses the lines to credit and returns the change and the number of the
    // payment.
    Outcome<CheckoutResult> pay(const QString& number, int cash, int card = 0)
    {
        Row tenders(paycharge);
        tenders[paycharge.cashpay] = cash;
        tenders[paycharge.crdpay] = card;
        return payAttendance(site, number, tenders);
    }
};
KESTA_ON_BOTH_ENGINES(AttendanceRules);

TEST_P(AttendanceRules, FeeLinesBecomeAChargeSlipWhoseLinesCarryTheirPknoAndTheBookingIsAttended)
{
    // A first line without a fee item does not keep the others from being charged.
    Document document = attendance({{"", 50, Date()}, {"F1", 1000, Date(2026, 5, 10)}, {"F2", 200, Date()}});
    ASSERT_FALSE(save(document).refused());
    // Copied because save() reads the header again; the last step below looks for this number once
    // the slip is gone.
    const QString slip = document.header[inclass.gtradeno];
    ASSERT_FALSE(slip.isEmpty());
    const Rows lines = chargeLines(slip);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][chargei.itemno], "F1");
    EXPECT_EQ(lines[0][chargei.pkno], document[initem][1][initem.pkno]);
    EXPECT_EQ(lines[1][chargei.amount], Decimal(200));
    EXPECT_EQ(db.lookUp(charge.tamount, charge.tradeno == slip), Decimal(1200));
    EXPECT_EQ(db.lookUp(charge.ctmno, charge.tradeno == slip), "M1");
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == "B00001"), document.header[inclass.tradeno]);
    // attendance() left the line's member blank; it was filled in during the save.
    EXPECT_EQ(document[initem][2][initem.ctmno], "M1");

    // Moving the attendance to another booking releases the first.
    document.header[inclass.btradeno] = "B00002";
    ASSERT_FALSE(save(document).refused());
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == "B00001"), "");
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == "B00002"), document.header[inclass.tradeno]);

    // Another attendance cannot take that booking, and stores nothing.
    Document other = attendance({{"F1", 300, Date()}});
    other.header[inclass.btradeno] = "B00002";
    EXPECT_EQ(save(other).refusal().message, "S此會員已報到");
    EXPECT_EQ(db.count(from(inclass)), 1);
    EXPECT_EQ(db.count(from(charge)), 1);

    // Without a charged line the slip goes.
    for (Row& line : document[initem])
        line[initem.itemno] = "";
    ASSERT_FALSE(save(document).refused());
    EXPECT_FALSE(db.exists(from(charge).where(charge.tradeno == slip)));
    EXPECT_TRUE(chargeLines(slip).empty());
}

TEST_P(AttendanceRules, CheckoutPaysInPartsKeepsWhatThePaymentScreenPaidAndAResaveLosesNothing)
{
    // Two lines alike in item, amount and due date: a payment matched by these values alone could
    // land on the wrong one.
    Document document = attendance({{"F1", 1000, Date(2026, 5, 10)}, {"F1", 1000, Date(2026, 5, 10)}});
    ASSERT_FALSE(save(document).refused());
    const QString slip = document.header[inclass.gtradeno];
    const QString number = document.header[inclass.tradeno];
    EXPECT_EQ(unpaidOfAttendance(db, document.header), Decimal(2000));

    // Cash 1500 on 1200 owed... first a part: 600 in cash and 100 by card.
    const auto first = pay(number, 600, 100);
    ASSERT_FALSE(first.refused()) << first.refusal().message.toStdString();
    EXPECT_EQ(first->change, Decimal());
    Rows lines = chargeLines(slip);
    // 600 + 100 = 700 fits into the first line's 1000, so the second line gets nothing yet.
    EXPECT_EQ(lines[0][chargei.payamo], Decimal(700));
    EXPECT_EQ(lines[1][chargei.payamo], Decimal());
    EXPECT_EQ(db.lookUp(paycharge.insource, paycharge.cashino == first->payment), "上課報到");
    EXPECT_EQ(db.sum(paychai.tpay, paychai.cashino == first->payment), Decimal(700));

    // The payment screen pays 300 on the same line meanwhile: it closes.
    ASSERT_FALSE(payOnScreen(lines[0], 300, {.closing = SettlementMarks::Closing::WhenPaid}).refused());
    // 700 + 300 fills the first line, which leaves the 1000 of the second.
    EXPECT_EQ(unpaidOfAttendance(db, document.header), Decimal(1000));

    // The rest with 1200 in cash: 200 change, and the second line of the same item and date is the one paid.
    const auto second = pay(number, 1200);
    ASSERT_FALSE(second.refused());
    EXPECT_EQ(second->change, Decimal(200));
    // The payment stores the cash that was kept, 1200 - 200 = 1000, and not what was handed over.
    EXPECT_EQ(db.lookUp(paycharge.cashpay, paycharge.cashino == second->payment), Decimal(1000));
    lines = chargeLines(slip);
    EXPECT_EQ(lines[0][chargei.payamo], Decimal(1000));
    EXPECT_EQ(lines[1][chargei.payamo], Decimal(1000));
    EXPECT_EQ(lines[1][chargei.clsmark], Decimal(ChargeLineState::Closed));
    // The slip adds up all three payments: 700 + 300 + 1000.
    EXPECT_EQ(db.lookUp(charge.pamount, charge.tradeno == slip), Decimal(2000));
    const Document paid = readDocument(db, *db.reread(document.header), attendanceDetails());
    // What was paid has to show on the attendance's lines as well as on the charge lines.
    EXPECT_EQ(paid[initem][0][initem.payamo], Decimal(1000));
    EXPECT_EQ(paid[initem][1][initem.payamo], Decimal(1000));
    EXPECT_TRUE(pay(number, 10).refused());

    // A re-save keeps every payment; dropping or re-keying a paid line, or deleting, is refused.
    document = paid;
    document[initem][0][initem.rem] = "備註";
    ASSERT_FALSE(save(document).refused());
    EXPECT_EQ(chargeLines(slip)[0][chargei.payamo], Decimal(1000));
    EXPECT_FALSE(chargeLines(slip)[0][chargei.actdate].isEmpty());
    document[initem][1][initem.itemno] = "F2";
    EXPECT_TRUE(save(document).refused());
    // The refused save left F2 in the document. Reading it again makes the missing line the only
    // difference in the next case.
    document = readDocument(db, *db.reread(document.header), attendanceDetails());
    document[initem].removeAt(0);
    EXPECT_TRUE(save(document).refused());
    // remove() reads the attendance again, so it meets both paid lines although one was taken out
    // of the document.
    EXPECT_TRUE(remove(document).refused());
}

TEST_P(AttendanceRules, AnAttendanceChangedAfterItsCheckoutKeepsItsLinesIdentitiesAndRecords)
{
    Document document = attendance({{"F1", 1000, Date(2026, 5, 10)}, {"F2", 500, Date(2026, 5, 10)}});
    ASSERT_FALSE(save(document).refused());
    const QString number = document.header[inclass.tradeno];
    // 1200 fills the first line's 1000 and puts the other 200 on the second line.
    ASSERT_FALSE(pay(number, 1200).refused());
    // Taken after the payment and before the edit: an equal list after the save shows that the
    // edit left these identities as they were.
    const QStringList ledger = ledgerIdentities(db);

    // A remark, a paid line charging more, and a fee added.
    document[initem][0][initem.rem] = "備註";
    document[initem][1][initem.amount] = 800;
    Row& added = document[initem].add();
    added[initem.itemno] = "F1";
    added[initem.amount] = 300;
    added[initem.exdate] = Date(2026, 5, 11);
    // This document was read before the checkout, so the amounts paid that it carries are out of
    // date. The save must still keep the 1000 and 200 already credited.
    ASSERT_FALSE(save(document).refused());
    QStringList lines;
    // Each entry reads "amount paid": "800 200" is the second line, raised from 500, with its
    // earlier 200 still credited.
    for (const Row& line : chargeLines(document.header[inclass.gtradeno]))
        lines += line[chargei.amount].toString() + u' ' + line[chargei.payamo].toString();
    EXPECT_THAT(lines, testing::ElementsAre("1000 1000", "800 200", "300 0"));
    EXPECT_EQ(ledgerIdentities(db), ledger);
    // Exactly the rest: 800 - 200 = 600 on the second line and 300 on the added one.
    ASSERT_FALSE(pay(number, 900).refused());
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
    EXPECT_THAT(everyPaymentEditedAndDeletedFaults(site), testing::IsEmpty());
}

TEST_P(AttendanceRules, CheckoutAsksNothingForALineThatThePaymentScreenClosedWithABalance)
{
    Document document = attendance({{"F1", 1000, Date(2026, 5, 10)}, {"F2", 500, Date(2026, 5, 10)}});
    ASSERT_FALSE(save(document).refused());
    const QString number = document.header[inclass.tradeno];
    // The payment screen pays 300 of the first line and closes it: the other 700 is waived.
    ASSERT_FALSE(
        payOnScreen(chargeLines(document.header[inclass.gtradeno])[0], 300, {}, ChargeLineState::Closed).refused());
    // Only the second line counts. The first has 300 of 1000 paid, but being closed it owes
    // nothing.
    EXPECT_EQ(unpaidOfAttendance(db, document.header), Decimal(500));

    // 1000 in cash: 500 change, and the slip takes only what its line credits.
    const auto paid = pay(number, 1000);
    ASSERT_FALSE(paid.refused()) << paid.refusal().message.toStdString();
    EXPECT_EQ(paid->change, Decimal(500));
    EXPECT_EQ(db.lookUp(paycharge.totpay, paycharge.cashino == paid->payment), Decimal(500));
    EXPECT_EQ(db.sum(paychai.tpay, paychai.cashino == paid->payment), Decimal(500));
    // With the second line paid, the waived 700 does not keep the attendance open for another
    // payment.
    EXPECT_EQ(pay(number, 10).refusal().message, "S 此單據已繳費完成，無須再做繳費動作");
}

TEST_P(AttendanceRules, AnUnpaidAttendanceIsDeletedWithItsSlipAndReleasesItsBooking)
{
    Document document = attendance({{"F1", 500, Date()}});
    // Starts with a different intradeno, so the check after the save shows that it was
    // overwritten.
    addRow(tickback, {{tickback.tbackno, "K1"}, {tickback.intradeno, "PREVIEW"}});
    ASSERT_FALSE(save(document, {"K1"}).refused());
    const QString number = document.header[inclass.tradeno];
    // The row holds just the first ten characters of the attendance number, so comparing with the
    // whole number could fail.
    EXPECT_EQ(db.lookUp(tickback.intradeno, tickback.tbackno == "K1"), number.left(10));
    const QString slip = document.header[inclass.gtradeno];
    ASSERT_FALSE(remove(document).refused());
    EXPECT_FALSE(db.exists(from(charge).where(charge.tradeno == slip)));
    EXPECT_FALSE(db.exists(from(inclass).where(inclass.tradeno == number)));
    EXPECT_FALSE(db.exists(from(initem).where(initem.tradeno == number)));
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == "B00001"), "");
    // The row handed in as a collection outlives the attendance, unlike the slip and the fee
    // lines.
    EXPECT_TRUE(db.exists(from(tickback).where(tickback.tbackno == "K1")));
}

TEST_P(AttendanceRules, TypedChargeNumbersRefuseEverySave)
{
    site.settings().set(setting::chargeNumbers.mode, '1');
    // This check stands apart from the save() helper, which does not call it, so it is tested
    // directly.
    EXPECT_TRUE(checkAttendanceNumbering(site).refused());
}

TEST_P(AttendanceRules, TheBoardListsTheDayFiltersByRangesAndCreatorAndSortsStably)
{
    addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林老師"}});
    addRow(sales, {{sales.salesno, "S2"}, {sales.salesname, "王老師"}});
    addRow(timesec, {{timesec.tsecno, "T1"}, {timesec.begsec, "09:00 "}, {timesec.endsec, "10:00"}});
    const Date day(2026, 6, 1);
    // The three bookings differ on purpose: this one has a teacher and a creator, the next a
    // teacher only, the last neither.
    addRow(boclass, {{boclass.tradeno, "B00010"},
                     {boclass.bodate, day},
                     {boclass.tsalesno, "S1"},
                     {boclass.tsecno, "T1"},
                     {boclass.psalesno, "S2"}});
    addRow(boclass,
           {{boclass.tradeno, "B00011"}, {boclass.bodate, day}, {boclass.tsalesno, "S2"}, {boclass.tsecno, "T1"}});
    addRow(boclass, {{boclass.tradeno, "B00012"}, {boclass.bodate, day}});
    Rows rows = bookingsOfDay(db, day);
    ASSERT_EQ(rows.size(), 3);
    // The slot's start is stored with a trailing blank, which must not show up in the joined text.
    EXPECT_EQ(rows[0][boardTimes], "09:00~10:00");
    sortBoard(rows, BoardOrder::Teacher);
    // The booking without a teacher comes first. Then S2 precedes S1, so the codes do not decide
    // the order, and neither do Unicode code points, by which 林 would come before 王.
    EXPECT_EQ(rows[0][boclass.tradeno], "B00012");
    EXPECT_EQ(rows[1][boclass.tradeno], "B00011"); // 王 before 林

    // Blank "from" ends keep the bookings without a teacher or slot.
    BoardCriteria criteria{.courses = {"", "ZZ"},
                           .teachers = {"", "S9"},
                           .equipment = {"", "ZZ"},
                           .slots = {"", "T9"},
                           .dates = {day, day}};
    EXPECT_EQ(bookingsWithin(db, criteria).size(), 3);
    criteria.creator = "S2";
    // The creator is matched against psalesno. B00011 has S2 as its teacher, not as its creator,
    // and drops out.
    EXPECT_EQ(bookingsWithin(db, criteria).size(), 1);

    // Check-in re-reads the booking.
    EXPECT_FALSE(bookingToCheckIn(db, "B00010").refused());
    Transaction tx(db);
    tx.update(boclass, {{boclass.intradeno, "I1"}}, boclass.tradeno == "B00010");
    tx.commit();
    EXPECT_EQ(bookingToCheckIn(db, "B00010").refusal().message, "S此會員已報到");
}

TEST_P(AttendanceRules, AQuickBookingNeedsAMemberAndASlotAndIsNumberedFromTheSeries)
{
    Row inputs(boclass);
    inputs[boclass.psalesno] = "S2";
    const qint64 before = db.count(from(boclass));
    // The inputs build up from pass to pass. In the first both member and slot are missing and the
    // member is reported, which fixes the order of the checks; in the second only the slot is
    // missing.
    for (const auto& [member, refusal] :
         {std::pair("", "S 會員代號不可為空白"), std::pair("M1", "S 時段代號不可為空白")}) {
        inputs[boclass.ctmno] = member;
        EXPECT_EQ(storeQuickBooking(site, inputs).refusal().message, refusal);
    }
    EXPECT_EQ(db.count(from(boclass)), before);
    // A slot of a single blank counts as missing.
    inputs[boclass.tsecno] = " ";
    EXPECT_TRUE(storeQuickBooking(site, inputs).refused());
    inputs[boclass.tsecno] = "T1";
    const auto number = storeQuickBooking(site, inputs);
    ASSERT_FALSE(number.refused());
    // Three refusals came before this call, and the series still begins at one.
    EXPECT_TRUE(number->endsWith("00001")) << "a refused booking takes no number";
    const auto stored = db.find(boclass.tradeno, *number);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[boclass.psalesno], "S2");
    EXPECT_EQ((*stored)[boclass.datadate], site.today());
    // The inputs carry no time; it is filled in on storing, so only its length can be checked.
    EXPECT_EQ((*stored)[boclass.dtime].size(), 5);
    site.settings().set(setting::bookingNumbers.mode, '1');
    // The same inputs were stored a moment ago, so the numbering mode alone causes this refusal.
    EXPECT_EQ(storeQuickBooking(site, inputs).refusal().message, "S 請先將預約單號調為流水號");
}

} // namespace
} // namespace kesta
