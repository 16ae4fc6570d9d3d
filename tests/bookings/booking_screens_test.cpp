/*
 * Plays a desk clerk who books, checks in, collects tickets and takes payment through the real
 * screens, then compares what the screens show with what the tables hold. The fixture stores one
 * member, one charge item, one teacher, one time slot and two uncollected tickets, and the tests
 * name them by their literal keys. A booking, its attendance, the charge slip and the payment
 * refer to each other by number, so a test reads a number once and follows it from table to table.
 * Several tests change rows behind an open screen, as another station would, to show that the
 * screen reads them again.
 */
#include "bookings/rules/month_grid.h"
#include "bookings/screens/bookings_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/screens/payments_screens.h"
#include "framework/library/numbering.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {
namespace {

// The clerk is a member, so it is constructed before the constructor's body stores the rows.
// Screens are opened by the tests, after both, and so find the rows.
class BookingScreens : public SiteTest {
protected:
    BookingScreens()
    {
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.chgmode, 1}});
        addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "課程費"}});
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林老師"}});
        addRow(timesec, {{timesec.tsecno, "T1"}, {timesec.begsec, "09:00"}, {timesec.endsec, "10:00"}});
        // Both tickets are of type K1 and neither has a collection number, so either can be
        // collected. A test that wants an expired ticket or one in a package adds its own.
        for (const char* number : {"A001", "A002"})
            addRow(tpubitem, {{tpubitem.tnum, number}, {tpubitem.ticketno, "K1"}, {tpubitem.saleprice, 100}});
    }

    Clerk clerk{*this,
                {addBookingScreens, addTicketScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens,
                 addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(BookingScreens);

TEST_P(BookingScreens, AQuickBookingWithoutAMemberOrASlotIsRefusedAndKeepsWhatWasTyped)
{
    // Nothing is filled in yet, and the complaint is about the member, so the member is checked
    // before the slot. The focus goes to the field complained of.
    clerk.open("boclassc").press("預約存檔").acknowledge("會員代號不可為空白");
    EXPECT_EQ(clerk.focused(), "ctmno");
    clerk.type("會員代號", "M1").type("quickteacher", "S1").press("預約存檔").acknowledge("時段代號不可為空白");
    EXPECT_EQ(clerk.focused(), "quickslot");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    EXPECT_EQ(clerk.text("quickteacher"), "S1");
    EXPECT_EQ(db.count(from(boclass)), 0);
    // Only the slot is typed here. The save can succeed only if the member typed earlier is still
    // in its field, and a successful save then empties the form.
    clerk.type("quickslot", "T1").press("預約存檔").acknowledge("存檔成功");
    EXPECT_EQ(db.lookUp(boclass.tsecno, boclass.ctmno == "M1"), "T1");
    EXPECT_EQ(clerk.text("會員代號"), "");
}

TEST_P(BookingScreens, AQuickBookingIsCheckedInChargedPaidAtTheCheckoutAndThenShowsAttended)
{
    clerk.open("boclassc");
    clerk.type("會員代號", "M1").type("quickteacher", "S1").type("quickslot", "T1").type("建檔人員", "S1");
    clerk.press("預約存檔").acknowledge("存檔成功");
    const auto booking = db.first(from(boclass));
    ASSERT_TRUE(booking);
    // The one teacher typed, S1, must reach two columns of the booking, while the date stays null
    // because none was entered.
    EXPECT_EQ((*booking)[boclass.psalesno], "S1");
    EXPECT_EQ((*booking)[boclass.tsalesno], "S1");
    EXPECT_EQ((*booking)[boclass.bodate], Date());

    Transaction tx(db);
    // The booking was stored without a date, so today's is written straight into the table before
    // the board queries for it. The condition names the booking by the number just read.
    tx.update(boclass, {{boclass.bodate, site.today()}}, boclass.tradeno == (*booking)[boclass.tradeno]);
    tx.commit();
    clerk.press("查詢資料");
    ASSERT_EQ(clerk.column("會員代號", "bookings").size(), 1);
    EXPECT_EQ(clerk.column("起迄時間", "bookings")[0], "09:00~10:00");

    // Return on a member's cell starts the check-in. The attendance arrives with the member and
    // the booking number filled in, and the next button brings over the teacher from the booking.
    clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    EXPECT_EQ(clerk.text("預約單號"), (*booking)[boclass.tradeno]);
    clerk.press("代預約單");
    EXPECT_EQ(clerk.text("教師代號"), "S1");
    // A001 is typed twice on purpose: the second entry is turned away and must not be listed
    // again, so adding A002 gives exactly two tickets in the order typed.
    clerk.press("票券明細").type("票券號碼", "A001").type("票券號碼", "A001").acknowledge("已在本次回收明細中");
    clerk.type("票券號碼", "A002");
    EXPECT_EQ(clerk.text("票券明細"), "A001,A002");
    clerk.press("確定").acknowledge("存檔完成");
    EXPECT_EQ(clerk.text("實收票券"), "2");
    clerk.typeCell(0, "科目代號", "F1").typeCell(0, "金額", "800");
    EXPECT_EQ(clerk.text("應收合計"), "800");
    // Answering No keeps the saved attendance on the screen, which the checkout button below then
    // works on.
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const auto attendance = db.first(from(inclass));
    ASSERT_TRUE(attendance);
    // The slip number stored in the attendance is the key to its charge lines, and is used for
    // every check of the slip from here on.
    const QString slip = (*attendance)[inclass.gtradeno];
    EXPECT_EQ((*attendance)[inclass.tqty], Decimal(2));
    // An empty condition filters nothing, which is enough here because this check-in stored the
    // only ticket collection.
    EXPECT_EQ(db.lookUp(tickback.intradeno, Condition()), (*attendance)[inclass.tradeno]);
    EXPECT_EQ(db.count(from(tpubitem).where(!isEmpty(tpubitem.btradeno))), 2);
    EXPECT_EQ(db.lookUp(chargei.amount, chargei.tradeno == slip), Decimal(800));

    clerk.press("結帳作業");
    EXPECT_EQ(clerk.text("收費單號"), slip);
    EXPECT_EQ(clerk.text("上課單號"), (*attendance)[inclass.tradeno]);
    EXPECT_EQ(clerk.text("未收"), "800");
    // 1000 in cash against 800 due leaves 200 in change. The slip, the attendance's line and the
    // payment must each record the 800 kept and not the 1000 handed over.
    clerk.type("現金", "1000");
    EXPECT_EQ(clerk.text("找零金額"), "200");
    clerk.press("確定").acknowledge("存檔完成");
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == slip), Decimal(800));
    EXPECT_EQ(db.lookUp(initem.payamo, initem.tradeno == (*attendance)[inclass.tradeno]), Decimal(800));
    EXPECT_EQ(db.lookUp(paycharge.cashpay, paycharge.insource == "上課報到"), Decimal(800));
    // With nothing left to collect, a second checkout ends in a message and opens no payment.
    clerk.press("結帳作業").acknowledge("此單據已繳費完成");
    {
        // The capture lasts for this block only, so the texts looked for come from this one
        // printout.
        CapturedOutput output;
        clerk.press("列印").press("印表列印");
        EXPECT_TRUE(output.text().contains("課程費"));
        EXPECT_TRUE(output.text().contains("王小明"));
        clerk.press("結束離開");
    }
    clerk.press("離開");

    // Back on the board, which has queried again: the booking is attended.
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == (*booking)[boclass.tradeno]),
              (*attendance)[inclass.tradeno]);
    clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return).acknowledge("此會員已報到");
    clerk.press("結束作業");

    // The paid attendance cannot be deleted. Its payment deleted, it can be changed, and then deleted with its slip,
    // which releases its booking: the date of the last payment that the line keeps is no payment.
    clerk.open("inclass", {.cell = {9, 49}});
    // The question about the slip comes first and the refusal only after Yes, so the check that
    // follows matters: agreeing must not have removed anything.
    clerk.press("刪除").answer("刪除此單據會連同收費單號:" + slip + "一同刪除", Answer::Yes).acknowledge("已有繳費");
    EXPECT_TRUE(db.exists(from(inclass)));
    // Deleting the payment puts the slip's paid amount back to zero, which is what opens the
    // attendance to the change and the deletion below.
    clerk.press("closebtn").open("paycharge2").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == slip), Decimal());
    clerk.press("closebtn").open("inclass", {.cell = {9, 49}});
    // The due date is changed on the attendance's line but looked up on the slip's line: saving an
    // attendance carries its lines over to the slip.
    clerk.press("修改").typeCell(0, "預計收款日", site.today().addDays(1).toString(site.dateStyle()));
    clerk.press("存檔");
    EXPECT_EQ(db.lookUp(chargei.exdate, chargei.tradeno == slip), site.today().addDays(1));
    EXPECT_EQ(db.lookUp(initem.payamo, initem.tradeno == (*attendance)[inclass.tradeno]), Decimal());
    clerk.press("刪除").answer("一同刪除", Answer::Yes);
    EXPECT_FALSE(db.exists(from(inclass)));
    EXPECT_FALSE(db.exists(from(initem)));
    EXPECT_FALSE(db.exists(from(charge)));
    EXPECT_FALSE(db.exists(from(chargei)));
    EXPECT_FALSE(db.exists(from(paycharge)));
    // An empty attendance number makes the booking open again; left filled, it would go on being
    // refused as already checked in.
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == (*booking)[boclass.tradeno]), "");
}

TEST_P(BookingScreens, AnAttendanceNamedByAPaymentLineOfNothingIsDeletedOnceThatPaymentIs)
{
    // With this setting off, a payment line of zero is stored instead of dropped. The test depends
    // on such a line existing.
    site.settings().set(setting::dropZeroPaymentLines, false);
    // A second slip of 100 for the same member gives the payment something real to settle, so that
    // it can be saved with nothing put against the attendance's slip.
    addRow(charge, {{charge.tradeno, "C9"}, {charge.ctmno, "M1"}, {charge.tamount, 100}});
    addRow(chargei, {{chargei.tradeno, "C9"},
                     {chargei.line_no, 1},
                     {chargei.ctmno, "M1"},
                     {chargei.itemno, "F1"},
                     {chargei.amount, 100},
                     {chargei.exdate, site.today()}});
    clerk.open("inclass", {.cell = {9, 49}}).press("新增").type("會員代號", "M1");
    clerk.typeCell(0, "科目代號", "F1").typeCell(0, "金額", "800");
    clerk.typeCell(0, "預計收款日", site.today().toString(site.dateStyle()));
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const QString slip = db.lookUp(inclass.gtradeno, Condition());
    ASSERT_FALSE(slip.isEmpty());

    // The attendance's line is brought and left at nothing; the other slip is paid.
    clerk.press("closebtn").open("paycharge2").press("新增").type("會員代號", "M1").press("代未繳單").press("確定");
    // The order in which the two unpaid slips are brought in is not assumed. The attendance's own
    // row is found by its number, and with two rows the other is 1 - own: if own is 1, the other
    // is 0.
    const int own = int(clerk.column("收費單號").indexOf(slip));
    ASSERT_EQ(clerk.column("收費單號").size(), 2);
    clerk.typeCell(own, "本次沖帳", "0").typeCell(1 - own, "本次沖帳", "100").type("本次收現", "100").press("存檔");
    clerk.answer("存檔完成,是否繼續", Answer::No);
    // The payment holds a line for the slip although the slip's paid amount is still zero, so the
    // amount alone cannot tell whether a payment names it.
    EXPECT_EQ(db.count(from(paychai).where(paychai.tradeno == slip)), 1);
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == slip), Decimal());

    clerk.press("closebtn").open("inclass", {.cell = {9, 49}});
    // The refusal rests on the payment line that names the slip, since nothing has been paid on
    // it.
    clerk.press("刪除").answer("一同刪除", Answer::Yes).acknowledge("已有繳費");
    clerk.press("closebtn").open("paycharge2").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    clerk.press("closebtn").open("inclass", {.cell = {9, 49}});
    clerk.press("刪除").answer("一同刪除", Answer::Yes);
    EXPECT_FALSE(db.exists(from(inclass)));
    EXPECT_FALSE(db.exists(from(chargei).where(chargei.tradeno == slip)));
    // C9 had its 100 paid by the same payment, so deleting that payment must return this slip to
    // unpaid as well.
    EXPECT_EQ(db.lookUp(chargei.payamo, chargei.tradeno == "C9"), Decimal());
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// The day's bookings need nothing of the criteria's boxes: on a server they are read in the message of the last codes
// that those boxes go up to, and the opening waits once.
TEST_P(BookingScreens, TheBoardOpensOnTheDaysBookingsReadWithTheLastCodesOfItsCriteria)
{
    addRow(boclass, {{boclass.tradeno, "Y00001"},
                     {boclass.ctmno, "M1"},
                     {boclass.tsecno, "T1"},
                     {boclass.tsalesno, "S1"},
                     {boclass.bodate, site.today()}});
    // Tomorrow's booking is there to be left out: each column checked below must hold one entry
    // only.
    addRow(boclass, {{boclass.tradeno, "Y00002"}, {boclass.ctmno, "M1"}, {boclass.bodate, site.today().addDays(1)}});
    // The counters run on, so the cost of opening is the difference between two readings.
    // Statements executed between them for any other purpose would be counted too.
    const EngineCounts before = engineCounts();
    clerk.open("boclassc");
    const EngineCounts opening = engineCounts() - before;
    // Five statements share one message, hence one round trip on a server. An engine that does not
    // answer over the wire makes none.
    EXPECT_EQ(opening.roundTrips, db.answersOverTheWire() ? 1 : 0);
    EXPECT_EQ(opening.statements, 5);
    EXPECT_THAT(clerk.column("會員名稱", "bookings"), testing::ElementsAre("王小明"));
    EXPECT_THAT(clerk.column("起迄時間", "bookings"), testing::ElementsAre("09:00~10:00"));
    EXPECT_THAT(clerk.column("教師名稱", "bookings"), testing::ElementsAre("林老師"));
}

TEST_P(BookingScreens, ACheckInRereadsTheBookingThatAnotherStationHasJustAttended)
{
    addRow(boclass, {{boclass.tradeno, "Y00001"}, {boclass.ctmno, "M1"}, {boclass.bodate, site.today()}});
    clerk.open("boclassc");
    ASSERT_EQ(clerk.column("會員代號", "bookings").size(), 1);
    Transaction tx(db);
    // The board still lists the booking as open while the table now gives it an attendance number.
    // Only a fresh read at the check-in can lead to the refusal.
    tx.update(boclass, {{boclass.intradeno, "U00009"}}, boclass.tradeno == "Y00001");
    tx.commit();
    clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return).acknowledge("此會員已報到");
    EXPECT_EQ(clerk.screenId(), "boclassc");
}

// The new attendance shows the member as stored at the check-in, not as the board listed them.
TEST_P(BookingScreens, ACheckInShowsTheMembersNameAndPhonesAsStoredNow)
{
    addRow(boclass, {{boclass.tradeno, "Y00001"}, {boclass.ctmno, "M1"}, {boclass.bodate, site.today()}});
    clerk.open("boclassc");
    ASSERT_EQ(clerk.column("會員名稱", "bookings"), QStringList{"王小明"});
    Transaction tx(db);
    // The phones are empty until now and the name differs from the one listed, so each value
    // checked below can only come from a read made after this commit.
    tx.update(ctm, {{ctm.ctmname, "王大明"}, {ctm.tel1, "02-2345"}, {ctm.motel2, "0912-345"}}, ctm.ctmno == "M1");
    tx.commit();
    clerk.goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
    ASSERT_EQ(clerk.screenId(), "inclass");
    EXPECT_EQ(clerk.text("ctmno_name"), "王大明");
    EXPECT_EQ(clerk.text("會員電話"), "02-2345");
    EXPECT_EQ(clerk.text("行動電話"), "0912-345");
    // Another member typed in its place is read as usual.
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}, {ctm.chgmode, 1}});
    // M2 has no phone stored, so the empty field shows that M1's number was cleared and not left
    // standing beside the new name.
    clerk.type("會員代號", "M2");
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");
    EXPECT_EQ(clerk.text("會員電話"), "");
}

// A window that the board opened may have stored bookings: the list is read again as it was last read, and kept in
// the order that the clerk chose.
TEST_P(BookingScreens, AfterTheAttendancesTheBoardListsWhatIsStoredNowInTheSameOrder)
{
    addRow(sales, {{sales.salesno, "S2"}, {sales.salesname, "王老師"}});
    // Stores a booking for today under the given number and teacher. It is called once before the
    // board opens and once while the attendance window covers it.
    const auto book = [this](const QString& number, const QString& teacher) {
        addRow(boclass, {{boclass.tradeno, number},
                         {boclass.ctmno, "M1"},
                         {boclass.tsalesno, teacher},
                         {boclass.bodate, site.today()}});
    };
    book("Y00001", "S1");
    clerk.open("boclassc").press("教師排序").press("上課報到");
    ASSERT_EQ(clerk.screenId(), "inclass");
    book("Y00002", "S2");
    // Closes the attendance window without saving, which returns to the board and makes it read
    // its list again.
    clerk.run([&] { clerk.screen().quit(); });
    ASSERT_EQ(clerk.screenId(), "boclassc");
    // 王老師 belongs to Y00002, the booking stored last, yet comes first. The list has therefore
    // picked up the new row and is not merely in order of number or of storing.
    EXPECT_EQ(clerk.column("教師名稱", "bookings"), (QStringList{"王老師", "林老師"}));
}

TEST_P(BookingScreens, TwoDesksCheckingInOneBookingStoreOneAttendanceAndOneSlip)
{
    addRow(boclass, {{boclass.tradeno, "Y00001"}, {boclass.ctmno, "M1"}, {boclass.bodate, site.today()}});
    // The first desk opens its attendance while the booking is still free and holds 500 unsaved,
    // so its knowledge of the booking is out of date by the time it saves.
    clerk.open("boclassc").goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
    ASSERT_EQ(clerk.text("預約單號"), "Y00001");
    clerk.typeCell(0, "科目代號", "F1").typeCell(0, "金額", "500");

    const auto other = otherWorkstation();
    {
        // The second desk works through its own workstation and saves 800 first. It is closed at
        // the end of the block, before the first desk goes on.
        Clerk desk{*other, {addBookingScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens}};
        desk.open("boclassc").goToCell(0, "會員代號", "bookings").key(Qt::Key_Return);
        desk.typeCell(0, "科目代號", "F1").typeCell(0, "金額", "800");
        desk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    }
    const auto attendance = db.first(from(inclass));
    ASSERT_TRUE(attendance);

    // The first desk's save finds the booking attended and stores nothing, the numbering as it was.
    const QStringList next{peekNumber(site, numbering::bookedAttendance()), peekNumber(site, numbering::charge())};
    // The next numbers are peeked at before and after this save and must be equal, so a refused
    // save uses up neither an attendance number nor a slip number.
    clerk.press("存檔").acknowledge("此會員已報到");
    EXPECT_EQ(QStringList({peekNumber(site, numbering::bookedAttendance()), peekNumber(site, numbering::charge())}),
              next);
    EXPECT_EQ(db.count(from(inclass)), 1);
    EXPECT_EQ(db.count(from(charge)), 1);
    // 800 is the second desk's amount; finding 500 here would mean that the late save had
    // overwritten the slip.
    EXPECT_EQ(db.lookUp(chargei.amount, chargei.tradeno == (*attendance)[inclass.gtradeno]), Decimal(800));
    EXPECT_EQ(db.lookUp(boclass.intradeno, boclass.tradeno == "Y00001"), (*attendance)[inclass.tradeno]);
}

TEST_P(BookingScreens, ABookingIsNumberedAtItsSaveFoundByItsMemberPrintedAndDeletedThoughAttended)
{
    clerk.open("boclass", {.cell = {9, 48}}).press("新增");
    // The number cannot be typed, because it is given out at the save; after the save the field
    // shows the stored one.
    EXPECT_FALSE(clerk.isUsable("預約單號"));
    // Emptying the entry date does not leave it empty: today's date comes back, and that is what
    // gets stored.
    clerk.type("建檔日期", "");
    EXPECT_EQ(clerk.text("建檔日期"), site.today().toString(site.dateStyle()));
    clerk.type("會員代號", "M1").type("預約時段", "T1").type("教師代號", "S1");
    EXPECT_EQ(clerk.text("教師名稱"), "林老師");
    EXPECT_EQ(clerk.text("時段起時"), "09:00");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    const auto booking = db.first(from(boclass));
    ASSERT_TRUE(booking);
    EXPECT_EQ((*booking)[boclass.datadate], site.today());
    EXPECT_EQ(clerk.text("預約單號"), (*booking)[boclass.tradeno]);

    clerk.press("查詢").type("會員代號", "M1").press("確定");
    EXPECT_EQ(clerk.text("預約單號"), (*booking)[boclass.tradeno]);
    {
        CapturedOutput output;
        clerk.press("列印").press("印表列印");
        EXPECT_TRUE(output.text().contains("09:00"));
        clerk.press("結束離開");
    }
    Transaction tx(db);
    // The empty condition updates every booking, which here is the one just made. An attendance
    // number blocks a second check-in but must not block the deletion below.
    tx.update(boclass, {{boclass.intradeno, "U00001"}}, Condition());
    tx.commit();
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_FALSE(db.exists(from(boclass)));
}

TEST(MonthGrids, StartOnTheWeekdayOfTheFirstAndHoldTheMonthsDays)
{
    // Cells are counted from 1 with Sunday first, so the first cell equals the weekday of the 1st.
    EXPECT_EQ(monthGrid(2026, 3).firstCell, 1); // a Sunday
    EXPECT_EQ(monthGrid(2023, 2).firstCell, 4);
    // The 1st is in cell 4, so the 28th is in 4 + 28 - 1 = 31.
    EXPECT_EQ(monthGrid(2023, 2).cellOf(28), 31);
    EXPECT_EQ(monthGrid(2024, 2).days, 29);
    const MonthGrid saturday = monthGrid(2026, 8); // 1 August 2026 is a Saturday
    EXPECT_EQ(saturday.firstCell, 7);
    // A 31-day month that starts on Saturday reaches cell 7 + 31 - 1 = 37, so cell 38 lies past
    // its end and holds day 0.
    EXPECT_EQ(saturday.cellOf(31), 37);
    EXPECT_EQ(saturday.dayIn(38), 0);
    // The Roc style counts years from 1911: 2026 - 1911 = 115.
    EXPECT_EQ(shownYear(2026, DateStyle::Roc), 115);
}

TEST_P(BookingScreens, TheBoardsCalendarChoosesADayAndKeepsItAcrossMonthStepsOrGivesBackTheDateItWasGiven)
{
    setNow(Date(2026, 3, 5));
    clerk.open("boclassc").press("日曆");
    EXPECT_EQ(clerk.text("月份"), "3");
    // March 2026 begins in cell 1, so Container10 is the 10th. April begins in cell 4, so
    // Container3 is blank there and chooses nothing. Back in March, Container5 chooses the 5th,
    // and stepping to April must not move that choice into April.
    clerk.press("Container10").press("下月").press("Container3").press("上月").press("Container5").press("下月");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("quickdate"), Date(2026, 3, 5).toString(site.dateStyle()));
    // The 10th is chosen but then cancelled, so the field keeps the 5th it had before the calendar
    // opened.
    clerk.press("日曆").press("Container10").press("取消");
    EXPECT_EQ(clerk.text("quickdate"), Date(2026, 3, 5).toString(site.dateStyle()));
    // The blank cell leaves the choice alone, and Container4 is 1 April, the first cell in use.
    clerk.press("日曆").press("下月").press("Container3").press("Container4").press("確定"); // 3 is blank
    EXPECT_EQ(clerk.text("quickdate"), Date(2026, 4, 1).toString(site.dateStyle()));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(BookingScreens, AnAttendanceNumberedByDayQuestionsAnEmptyEntryDateAndShowsTheNumberOfTheDateTyped)
{
    // In this mode the number is made of the year, month and day followed by a two-digit count
    // within that day.
    site.settings().set(setting::bookedAttendanceNumbers.mode, '2');
    setNow(Date(2026, 3, 15));
    // This row is the first of 15 March 2026, year 115, so the new attendance on the same day is
    // offered 02.
    addRow(inclass, {{inclass.tradeno, "0115031501"}});
    clerk.open("inclass", {.cell = {9, 49}}).press("新增");
    EXPECT_EQ(clerk.text("上課單號"), "0115031502");
    // Ok sends the clerk back to the date, while Cancel lets the field stay empty. The save still
    // refuses it, so the seeded row remains the only attendance.
    clerk.type("建檔日期", "").answer("建檔日期未輸入", Answer::Ok);
    EXPECT_EQ(clerk.focused(), "datadate");
    clerk.key(Qt::Key_Return).answer("建檔日期未輸入", Answer::Cancel);
    clerk.press("存檔").acknowledge("建檔日期未輸入");
    EXPECT_EQ(db.count(from(inclass)), 1);

    // No attendance is numbered for 2 March yet, so the count begins again at 01, and the number
    // shown is the one stored.
    clerk.type("建檔日期", Date(2026, 3, 2).toString(site.dateStyle()));
    EXPECT_EQ(clerk.text("上課單號"), "0115030201");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_TRUE(db.exists(from(inclass).where(inclass.tradeno == "0115030201")));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(BookingScreens, TheAttendancesTicketWindowTakesNoSurchargeCollectsEachTicketAsAcceptedAndRunsTheDesksProgram)
{
    // The program has to be in the folder before the window opens, since the label is checked
    // straight after the opening. Its file is named for tickbackc although the screen opened is
    // tickbackc2.
    writeFile(site.folder().programs() + "/Scr_tickbackc.js", "ooKey.tqty_label.text = '張數';");
    setNow(Date(2026, 3, 15));
    site.settings().set(setting::expiredTicketSurcharge, true);
    // With the type in the key, A002 of K1 and A002 of K2 are two separate tickets, which is why
    // the number can appear twice in the list below.
    site.settings().set(setting::ticketKeyHasType, true);
    const Date lapsed(2026, 3, 1);
    addRow(tpubitem, {{tpubitem.tnum, "B001"}, {tpubitem.ticketno, "K1"}, {tpubitem.usedate, lapsed}});
    // A002 again, of another type, in a package with an expired ticket before it is the end of the package's taking.
    addRow(tpubitem, {{tpubitem.tnum, "A002"}, {tpubitem.ticketno, "K2"}, {tpubitem.packnum, "P1"}});
    addRow(tpubitem,
           {{tpubitem.tnum, "C001"}, {tpubitem.ticketno, "K2"}, {tpubitem.packnum, "P1"}, {tpubitem.usedate, lapsed}});
    // This row is never stored. It is handed to the window, which takes the attendance number,
    // member, teacher and date from it.
    Row attendance(inclass);
    attendance[inclass.tradeno] = "U00001";
    attendance[inclass.ctmno] = "M1";
    attendance[inclass.tsalesno] = "S1";
    attendance[inclass.psalesno] = "S1";
    attendance[inclass.datadate] = Date(2026, 3, 14);

    clerk.open("tickbackc2", {.row = attendance});
    EXPECT_EQ(clerk.text("tqty_label"), "張數");
    clerk.type("票券號碼", "B001").acknowledge("票券號碼:B001超過有效日期"); // refused, and no till opens
    EXPECT_EQ(clerk.screenId(), "tickbackc2");
    clerk.type("票券號碼", "A002").type("票券號碼", "P1");
    EXPECT_EQ(clerk.column("票卷號碼").size(), 2);
    // The package holds A002 of K2 and the expired C001. The first is accepted before C001 stops
    // the taking, and it stays accepted, making two tickets in all.
    clerk.press("全選").press("確定").acknowledge("票券號碼:C001超過有效日期");
    EXPECT_EQ(clerk.text("票券明細"), "A002,A002");
    EXPECT_EQ(clerk.text("回收數量"), "2");

    // A ticket collected by another station meanwhile is dropped; when none is left nothing is stored or handed back.
    Transaction tx(db);
    // The condition names only the number, so both tickets called A002 are marked as collected
    // elsewhere and nothing on the list is left to collect.
    tx.update(tpubitem, {{tpubitem.btradeno, "X99999"}}, tpubitem.tnum == "A002");
    tx.commit();
    clerk.press("確   定").acknowledge("無可回收票卷資料");
    EXPECT_EQ(clerk.screenId(), "tickbackc2");
    EXPECT_FALSE(db.exists(from(tickback)));
    Transaction back(db);
    // Emptying the collection number frees both tickets again for the second half of the test.
    back.update(tpubitem, {{tpubitem.btradeno, QString()}}, tpubitem.tnum == "A002");
    back.commit();

    site.settings().set(setting::collectExpiredTickets, true);
    // The same message appears as before, but with the setting on it is only a warning, and B001
    // is collected.
    clerk.type("票券號碼", "B001").acknowledge("超過有效日期");
    // The quantity typed, 5, is stored as it stands, whereas the window hands back the number of
    // tickets collected, 3.
    clerk.type("回收數量", "5").press("確   定").acknowledge("存檔完成");
    ASSERT_TRUE(clerk.result());
    EXPECT_EQ(std::any_cast<int>(clerk.result()->more), 3);
    const QString number = clerk.result()->key;
    EXPECT_EQ(db.lookUp(tickback.tqty, tickback.tbackno == number), Decimal(5));
    EXPECT_EQ(db.lookUp(tickback.intradeno, tickback.tbackno == number), "U00001");
    QStringList lines;
    for (const Row& line : db.rows(from(tbitem).orderBy({tbitem.line_no})))
        lines +=
            line[tbitem.tnum] + "/" + line[tbitem.ticketno] + "/" + line[tbitem.ctmno] + "/" + line[tbitem.tsalesno];
    // The two K1 tickets come before the K2 one, and every line carries the member and teacher of
    // the row handed in.
    EXPECT_EQ(lines, QStringList({"A002/K1/M1/S1", "B001/K1/M1/S1", "A002/K2/M1/S1"}));
    // The tickets are dated 14 March, the attendance's date, and not the 15th on which they are
    // collected.
    EXPECT_EQ(db.count(from(tpubitem).where(tpubitem.btradeno == number && tpubitem.backdate == Date(2026, 3, 14))), 3);
}

/// The booking board over the desktop of a main window that has grown, as a window manager maximises it.
class BookingBoardOverTheDesktop : public SiteTest {
protected:
    // The ground screen is added here beside the booking screens because the test opens it first
    // and then opens the board over it.
    Clerk clerk{*this,
                {Clerk::addGround, addBookingScreens, addTicketScreens, addChargeScreens, addPaymentScreens,
                 addMasterDataScreens, addMemberScreens},
                Clerk::InMainWindow{}};
};
KESTA_ON_BOTH_ENGINES(BookingBoardOverTheDesktop);

// The board shows whole as its calendar closes, the pointer resting off it on the desktop.
TEST_P(BookingBoardOverTheDesktop, ShowsWholeAsItsCalendarCloses)
{
    // The order matters: the window grows while only the desktop is open, and the pointer leaves
    // the board before the calendar covers it.
    clerk.open("ground").growWindow().open("boclassc").pointerAway().press("日曆");
    ASSERT_NE(clerk.screenId(), "boclassc");
    clerk.press("取消");
    ASSERT_EQ(clerk.screenId(), "boclassc");
    // A stale pixel would be a part of the board left unpainted where the calendar had been.
    EXPECT_EQ(clerk.stalePixels(), 0);
}

} // namespace
} // namespace kesta
