/*
 * Works the ticket screens as a clerk would, by captions, cells and keys, and compares the texts
 * shown, the rows stored and the output printed with what is expected. The fixture lays down one
 * ticket type, five tickets and a buyer, and registers the screens of tickets, charges, payments,
 * master data and members, since a sale leads on into its payments. Messages are acknowledged or
 * answered at the point where they come up, so the order of the calls is part of each test.
 */
#include "fees/charges/screens/charges_screens.h"
#include "fees/payments/screens/payments_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "platform/db/engine/engine_counts.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"
#include "tickets/rules/till.h"
#include "tickets/screens/tickets_screens.h"
#include "tickets/stored_rows.h"

namespace kesta {
namespace {

using testing::ElementsAre;

// Stored rows are compared as texts, one for each row, with the columns joined by a bar; an empty
// column leaves nothing between its bars.
class TicketScreens : public SiteTest {
protected:
    TicketScreens()
    {
        addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.tickname, "成人票"}, {ticket.ttype, 1}});
        // These five tickets belong to issue P00001, but no header of that issue is stored here. A
        // test that needs the header adds it itself.
        for (const char* number : {"A001", "A002", "A003", "A004", "A005"})
            addRow(tpubitem, {{tpubitem.pubno, "P00001"},
                              {tpubitem.tnum, number},
                              {tpubitem.ticketno, "T1"},
                              {tpubitem.tradeqty, 1},
                              {tpubitem.saleprice, 120},
                              {tpubitem.ctmno, "M1"}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
    }
    QStringList stored(const Query& query, const Columns& columns) { return storedRows(db, query, columns); }
    // Ordered by number, so the first entry is A001, which several tests read by its index.
    QStringList stamps()
    {
        return stored(from(tpubitem).orderBy({tpubitem.tnum}), {tpubitem.tnum, tpubitem.btradeno, tpubitem.backdate});
    }

    // As a member it is built before the constructor's body runs, so the screens are registered
    // before the rows above are stored.
    Clerk clerk{*this, {addTicketScreens, addChargeScreens, addPaymentScreens, addMasterDataScreens, addMemberScreens}};
};
// Supplies the engines for every TEST_P of this fixture, including those in the later namespace
// blocks.
KESTA_ON_BOTH_ENGINES(TicketScreens);

// A save without a code is refused and leaves the entry open, so the name typed before it is still
// there when the code follows. The row must hold the choice as its number 2 and the first tier's
// quantity, price and days.
TEST_P(TicketScreens, ATicketTypeIsKeptWithItsTiersAndFound)
{
    clerk.open("ticket").press("新增").type("票券名稱", "兒童票").press("存檔").acknowledge("請輸入票券代號");
    clerk.type("票券代號", "T2").choose("票面類別", "半　票").type("標準售價", "80").type("loqty1", "10");
    clerk.type("loprice1", "70").type("atvday1", "30").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_THAT(stored(from(ticket).where(ticket.ticketno == "T2"), {ticket.tickname, ticket.ttype, ticket.listprice,
                                                                     ticket.loqty1, ticket.loprice1, ticket.atvday1}),
                ElementsAre("兒童票|2|80|10|70|30"));
    clerk.press("查詢").choose("票面類別", "半　票").press("確定");
    EXPECT_EQ(clerk.text("票券代號"), "T2");
    clerk.press("離開");
    // T1 was stored with type 1 and T2 was entered as 2; the picker must show their names and not
    // the numbers.
    EXPECT_THAT(clerk.open("seekticket").column("票面類別"), ElementsAre("全票", "半票"));
    clerk.press("離開");
}

// Codes are turned into capitals, so "c1" and "C1" are the same code and the save is refused until
// the second is changed.
TEST_P(TicketScreens, AProjectCodeStandsOnceAndItsPickerShowsTheDescription)
{
    clerk.open("case").press("修改").typeCell(0, "專案代號", "c1").typeCell(0, "專案名稱", "暑期");
    clerk.typeCell(1, "專案代號", "C1").press("存檔").acknowledge("專案代號 [ C1 ] 有重複");
    clerk.typeCell(1, "專案代號", "C2").press("存檔").acknowledge("存檔完畢");
    // The trailing underscore is needed because case is a keyword of the language.
    EXPECT_THAT(stored(from(case_).orderBy({case_.caseno}), {case_.caseno, case_.casename}),
                ElementsAre("C1|暑期", "C2|"));
}

// One collection through scan, batch, save, edit and delete. A repeated scan is accepted into the
// list and refused at the save, and after each stored step the stamps must match the lines that
// are left.
TEST_P(TicketScreens, ACollectionByScanAndBatchStampsItsTicketsAndReleasesThemOnEditAndDelete)
{
    clerk.open("tickback").press("新增").press("刷條碼");
    clerk.type("條碼編號", "A001").type("條碼編號", "NONE").acknowledge("無此票卷號碼資料");
    clerk.type("條碼編號", "A001").press("結束");
    clerk.press("存檔").acknowledge("「A001」已在此單據內重覆回收");
    // Ctrl+Delete removes the line of the cell that has the focus, here the second A001.
    clerk.goToCell(1, "票券號碼").key(Qt::Key_Delete, Qt::ControlModifier);
    // Nine numbers from A002 would run to A010, and tickets are issued up to A005, so the batch is
    // refused as a whole. Three numbers give A002 to A004.
    clerk.press("整批建立").type("起始號碼", "A002").type("數　　量", "9").press("產生");
    clerk.acknowledge("票卷號碼不正確").type("數　　量", "3").press("產生");
    EXPECT_THAT(clerk.column("票券號碼"), ElementsAre("A001", "A002", "A003", "A004"));
    // The scanned line brought its price of 120 along, while the batch lines carry none.
    EXPECT_EQ(clerk.text("面額總額"), "120");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const QString number = clerk.text("回收單號");
    // Two numberings are stored. line_no is counted anew from 1 to 4, but pkno keeps what each
    // line was given when it was added: the deleted repeat had 2, and that number is not given out
    // again.
    EXPECT_THAT(stored(from(tbitem).orderBy({tbitem.line_no}),
                       {tbitem.line_no, tbitem.tnum, tbitem.ticketno, tbitem.saleprice, tbitem.ctmno, tbitem.pkno}),
                ElementsAre("1|A001|T1|120|M1|1", "2|A002||0||3", "3|A003||0||4", "4|A004||0||5"));
    // The header's counter is 5, the highest pkno given out, although the quantity is 4. The next
    // line added would otherwise repeat a number.
    EXPECT_THAT(stored(from(tickback), {tickback.tqty, tickback.totamo, tickback.imaxno}), ElementsAre("4|120|5"));
    EXPECT_EQ(stamps()[0], "A001|" + number + "|2026-03-16");

    // Index 3 is A004. Saving the edit must release that ticket and leave the other three stamped.
    clerk.press("修改").goToCell(3, "票券號碼").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.press("存檔");
    EXPECT_THAT(stamps(), ElementsAre("A001|" + number + "|2026-03-16", "A002|" + number + "|2026-03-16",
                                      "A003|" + number + "|2026-03-16", "A004||", "A005||"));

    clerk.press("刪除").answer("確定刪除", Answer::Yes);
    EXPECT_THAT(stamps(), ElementsAre("A001||", "A002||", "A003||", "A004||", "A005||"));
    EXPECT_TRUE(db.rows(from(tbitem)).empty());
}

// The number is drawn inside the save's transaction, so a refusal that comes later in it must undo
// the counter too. Otherwise each refused save would leave a gap in the numbers.
TEST_P(TicketScreens, ACollectionRefusedInItsSaveLeavesTheNumberForTheNextSave)
{
    site.settings().set(setting::collectExpiredTickets, true);
    {
        Transaction tx(db);
        // Makes A001 expire the day before, with the setting on warning, so that the save stops
        // for a message before its transaction begins.
        tx.update(tpubitem, {{tpubitem.usedate, Date(2026, 3, 15)}}, tpubitem.tnum == "A001");
        tx.commit();
    }
    clerk.open("tickback").press("新增").press("刷條碼");
    clerk.type("條碼編號", "A001").type("條碼編號", "A002").press("結束");
    // The warning comes before the save's transaction; meanwhile another desk collects A002, which the save then
    // finds under the writer lock, after the number, which the refusal gives back.
    clerk.press("存檔");
    addRow(tbitem, {{tbitem.tbackno, "Z00001"}, {tbitem.tnum, "A002"}, {tbitem.ticketno, "T1"}});
    clerk.acknowledge("A001超過有效日期").acknowledge("「A002」已重覆回收");
    EXPECT_TRUE(db.rows(from(tickback)).empty());
    // The counter had no row before this save, and must have none after it.
    EXPECT_EQ(db.lookUp(mqseqno.tbseqno, {}), "");
    EXPECT_EQ(stamps()[0], "A001||");

    // With A002 off the list the same collection is saved again. The warning for A001 comes a
    // second time, as the collection is still new, and the number is the very first one.
    clerk.goToCell(1, "票券號碼").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.press("存檔").acknowledge("A001超過有效日期").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(clerk.text("回收單號"), "X00001");
    EXPECT_THAT(stored(from(mqseqno), {mqseqno.tbseqno}), ElementsAre("X00001"));
    // The other desk's line is untouched, and X00001 holds A001 alone.
    EXPECT_THAT(stored(from(tbitem).orderBy({tbitem.tbackno}), {tbitem.tbackno, tbitem.tnum}),
                ElementsAre("X00001|A001", "Z00001|A002"));
    EXPECT_EQ(stamps()[0], "A001|X00001|2026-03-16");
}

// A counter that lags behind the stored documents must not lead to a number used twice. The row
// stored below takes X00001, which the counter would give next, so the save has to go on to
// X00002.
TEST_P(TicketScreens, ACollectionSavedAfterAnotherDeskStoredTheCountersNextNumberTakesTheOneAfter)
{
    clerk.open("tickback").press("新增").press("刷條碼");
    clerk.type("條碼編號", "A001").press("結束");
    // Typed at another desk while this one was scanning, without moving the counter.
    addRow(tickback, {{tickback.tbackno, "X00001"}});
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    EXPECT_EQ(clerk.text("回收單號"), "X00002");
    // The other desk's header still shows quantity 0: it was not overwritten.
    EXPECT_THAT(stored(from(tickback).orderBy({tickback.tbackno}), {tickback.tbackno, tickback.tqty}),
                ElementsAre("X00001|0", "X00002|1"));
    EXPECT_EQ(stamps()[0], "A001|X00002|2026-03-16");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// On a server a collection's save waits for its tickets' expiry, for its beginning with the tickets held elsewhere and
// its number, and for its commit with every write, once a collection before it took its rows' ids.
TEST_P(TicketScreens, ACollectionsSaveWaitsForItsExpiryItsNumberAndItsCommit)
{
    // Collects two tickets in a batch and returns how many round trips to the database the save
    // took.
    const auto collect = [&](const char* first) {
        clerk.open("tickback").press("新增").press("整批建立");
        clerk.type("起始號碼", first).type("數　　量", "2").press("產生");
        // Taken after the batch is made and read before the screen is left, so neither is counted
        // as part of the save.
        const EngineCounts before = engineCounts();
        clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
        const EngineCounts saving = engineCounts() - before;
        clerk.press("離開");
        return saving.roundTrips;
    };
    // A first run whose count is dropped, because it also fetches the ids for the rows, which the
    // second finds ready.
    collect("A001");
    // An engine that does not answer over the wire has no round trips to count, hence 0.
    EXPECT_EQ(collect("A003"), db.answersOverTheWire() ? 3 : 0);
    EXPECT_THAT(stored(from(tbitem).orderBy({tbitem.tnum}), {tbitem.tbackno, tbitem.tnum}),
                ElementsAre("X00001|A001", "X00001|A002", "X00002|A003", "X00002|A004"));
    EXPECT_THAT(stamps(), ElementsAre("A001|X00001|2026-03-16", "A002|X00001|2026-03-16", "A003|X00002|2026-03-16",
                                      "A004|X00002|2026-03-16", "A005||"));
}

// Numbers are tested at three points: when scanned or made in a batch, when typed into a cell, and
// at the save. The totals follow the quantity of each line and not the number of lines.
TEST_P(TicketScreens, AnIssueMakesItsTicketsByScanAndBatchAndRefusesNumbersOtherIssuesHold)
{
    db.rows(from(ticket)); // the type T1 has a face value of 100
    {
        Transaction tx(db);
        tx.update(ticket, {{ticket.tprice, Decimal(100)}}, ticket.ticketno == "T1");
        tx.commit();
    }
    clerk.open("tickpub").press("新增").type("票券代號", "T1").type("有效日期", "2026/12/31").press("刷條碼");
    // The second scan of B001 raises its line to quantity 2 and adds no new line.
    clerk.type("包裝號碼", "PK1").type("條碼編號", "B001").type("條碼編號", "B001");
    clerk.type("條碼編號", "A001").acknowledge("此票券號碼已在發行單號:P00001中存在");
    clerk.press("結束").press("整批建立").type("起始號碼", "B001").type("數　　量", "2").press("產生");
    // B001 is already on the list, so the batch of B001 and B002 is refused whole. The quantity of
    // 2 stays in the window, and from B002 it makes B002 and B003.
    clerk.acknowledge("此批票券號碼已產生過").type("起始號碼", "B002").type("包裝號碼", "PK2").press("產生");
    EXPECT_THAT(clerk.column("票券號碼"), ElementsAre("B001", "B002", "B003"));
    // Quantities 2, 1 and 1 make 4 tickets, at a face value of 100 each 400.
    EXPECT_EQ(clerk.text("合計張數"), "4");
    EXPECT_EQ(clerk.text("面額總額"), "400");
    // A number that stands on another line is refused in the cell itself. A005 belongs to another
    // issue and passes the cell, to be refused at the save by its line number.
    clerk.typeCell(2, "票券號碼", "B001").acknowledge("票券號碼重複");
    clerk.typeCell(2, "票券號碼", "A005");
    clerk.press("存檔").acknowledge("項次3,票券代號已存在");
    clerk.typeCell(2, "票券號碼", "B003").press("存檔").answer("是否繼續", Answer::No);
    const QString number = clerk.text("發行單號");
    // Type and last valid day were entered once in the header and must be on each line; the
    // package differs between scan and batch.
    EXPECT_THAT(stored(from(tpubitem).where(tpubitem.pubno == number).orderBy({tpubitem.line_no}),
                       {tpubitem.tnum, tpubitem.ticketno, tpubitem.tradeqty, tpubitem.packnum, tpubitem.usedate,
                        tpubitem.pkno}),
                ElementsAre("B001|T1|2|PK1|2026-12-31|1", "B002|T1|1|PK2|2026-12-31|2", "B003|T1|1|PK2|2026-12-31|3"));
    EXPECT_THAT(stored(from(tickpub).where(tickpub.pubno == number), {tickpub.tqty, tickpub.totamo, tickpub.imaxno}),
                ElementsAre("4|400|3"));

    clerk.press("刪除").answer("刪除", Answer::Yes);
    EXPECT_FALSE(db.exists(from(tpubitem).where(tpubitem.pubno == number)));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// A ticket can be on one take-out at a time. The first take-out gets A001 by scan and A002 and
// A003 by batch; the second tries A003 and must give it up.
TEST_P(TicketScreens, ATakeOutStampsItsTicketsAndNoOtherTakeOutMayHoldThem)
{
    clerk.open("tickrec").press("新增").press("刷條碼").type("條碼編號", "A001").type("條碼編號", "A009");
    clerk.acknowledge("無此票卷號碼資料").press("結束").press("整批建立").type("起始號碼", "A002");
    clerk.type("數　　量", "2").press("產生");
    // The batch lines show no type, while the scanned line took it from its ticket.
    EXPECT_THAT(clerk.column("票券種類"), ElementsAre("全票", "", ""));
    EXPECT_EQ(clerk.text("合計張數"), "3");
    // Yes goes straight on to a new take-out, so the next scans belong to a second document.
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::Yes);
    // An empty condition will do, since one take-out is stored at this point. The number has to be
    // taken now, as the second save adds another.
    const QString first = db.lookUp(tickrec.tradeno, Condition());
    clerk.press("刷條碼").type("條碼編號", "A003").type("條碼編號", "A004").press("存檔");
    clerk.acknowledge("「A003」已重覆領用").goToCell(0, "票券號碼").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const QString second = clerk.text("領用單號");
    EXPECT_THAT(stored(from(tpubitem).orderBy({tpubitem.tnum}), {tpubitem.tnum, tpubitem.ctradeno}),
                ElementsAre("A001|" + first, "A002|" + first, "A003|" + first, "A004|" + second, "A005|"));
    EXPECT_THAT(stored(from(tickrec).orderBy({tickrec.tradeno}), {tickrec.tickcount}), ElementsAre("3", "1"));

    // Deletes the second take-out, which is the one on the screen. A004 must be free again, while
    // A003 keeps the stamp of the first, although it was scanned here too.
    clerk.press("刪除").answer("刪除", Answer::Yes);
    EXPECT_EQ(db.lookUp(tpubitem.ctradeno, tpubitem.tnum == "A004"), "");
    EXPECT_EQ(db.lookUp(tpubitem.ctradeno, tpubitem.tnum == "A003"), first);
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// What a sale still owes is its total less the cash and the discount of its payments. Changing a
// payment in its own screen must therefore change the sums kept on the sale as well.
TEST_P(TicketScreens, ASaleWhosePaymentIsEditedOrDeletedOwesWhatNoPaymentCovers)
{
    {
        Transaction tx(db);
        // List price and member price are set alike, so two tickets come to 240 whichever of the
        // two applies.
        tx.update(ticket, {{ticket.listprice, Decimal(120)}, {ticket.vipprice, Decimal(120)}}, ticket.ticketno == "T1");
        tx.commit();
    }
    clerk.open("tsale").press("新增").press("刷條碼").type("條碼編號", "A001").type("條碼編號", "A002").press("結束");
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    // 200 in cash and a discount of 40 cover the 240, so the next attempt to pay is turned away.
    clerk.press("繳費").type("現金", "200").type("折讓", "40").press("確定").acknowledge("存檔完成");
    clerk.press("繳費").acknowledge("此張銷售單已繳款");

    // The payment slip screen deletes the till's payment: the sale is due again whole, and is paid again.
    clerk.open("paycharge2").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_THAT(stored(from(tsale), {tsale.moneypay, tsale.discount}), ElementsAre("0|0"));
    clerk.press("closebtn").press("繳費");
    EXPECT_EQ(clerk.text("未收"), "240");
    clerk.type("現金", "150").press("確定").acknowledge("存檔完成");
    // The new payment stands alone: nothing of the deleted 200 and 40 may be left in the sums.
    EXPECT_THAT(stored(from(tsale), {tsale.moneypay, tsale.discount}), ElementsAre("150|0"));

    // Edited, the payment puts on the sale what it pays now.
    clerk.open("paycharge2").press("修改").type("本次收現", "100").type("折　　讓", "20").press("存檔");
    clerk.answer("是否存檔", Answer::Yes);
    EXPECT_THAT(stored(from(paycharge), {paycharge.cashpay, paycharge.dispay}), ElementsAre("100|20"));
    // The edited amounts replace the earlier 150 and are not added to it, so 240 less 100 and 20
    // leaves the 120 due that the till shows below.
    EXPECT_THAT(stored(from(tsale), {tsale.moneypay, tsale.discount}), ElementsAre("100|20"));
    clerk.press("closebtn").press("繳費");
    EXPECT_EQ(clerk.text("未收"), "120");
}

// Prices, part payments, change and printing of one sale. The three tickets are priced in
// different ways on purpose: one by scan and two by batch.
TEST_P(TicketScreens, ASaleByScanAndBatchIsPaidAtTheTillInTwoParts)
{
    {
        Transaction tx(db);
        // The scan is expected to take the price of 80, for the buyer on the ticket, and a batch
        // of two reaches the first tier, whose price is 90.
        tx.update(ticket,
                  {{ticket.listprice, Decimal(100)},
                   {ticket.vipprice, Decimal(80)},
                   {ticket.loqty1, Decimal(2)},
                   {ticket.loprice1, Decimal(90)}},
                  ticket.ticketno == "T1");
        tx.commit();
    }
    clerk.open("tsale").press("新增").press("刷條碼").type("條碼編號", "A001").press("結束");
    clerk.press("整批建立").type("起始號碼", "A002").type("票卷代號", "T1").type("數　　量", "2");
    EXPECT_EQ(clerk.text("單　　價"), "90");
    clerk.press("產生");
    EXPECT_THAT(clerk.column("單價"), ElementsAre("80", "90", "90"));
    clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No);
    const QString number = clerk.text("銷售單號");
    // 80 and twice 90 make 260. The tax is contained in that total, as 248 and 12 add up to it.
    EXPECT_THAT(stored(from(tsale), {tsale.totqty, tsale.tamount, tsale.amount, tsale.tax}),
                ElementsAre("3|260|248|12"));
    EXPECT_EQ(db.lookUp(tpubitem.stradeno, tpubitem.tnum == "A003"), number);

    // 100 in cash and 30 of discount settle 130 of the 260 and leave 130.
    clerk.press("繳費").type("現金", "100").type("折讓", "30").press("確定").acknowledge("存檔完成");
    clerk.press("繳費");
    EXPECT_EQ(clerk.text("未收"), "130");
    clerk.type("現金", "200");
    EXPECT_EQ(clerk.text("找零金額"), "70");
    clerk.press("確定").acknowledge("存檔完成");
    clerk.press("繳費").acknowledge("此張銷售單已繳款");
    // Of the 200 handed over, 70 goes back, so 130 is what counts as paid. moneypay adds up the
    // cash of both payments, 100 and 130, while cashpay holds that of the last one.
    EXPECT_THAT(stored(from(tsale), {tsale.moneypay, tsale.discount, tsale.cashpay}), ElementsAre("230|30|130"));
    EXPECT_THAT(stored(from(paycharge).orderBy({paycharge.cashino}),
                       {paycharge.cashpay, paycharge.dispay, paycharge.totpay, paycharge.insource}),
                ElementsAre("100|30|130|票券", "130|0|130|票券"));
    // The lines below the two payments must add up to the whole sale, discount included.
    EXPECT_EQ(db.sum(paychai.tpay), Decimal(260));

    // Has to exist before the first printing, so that there is something to catch the output.
    CapturedOutput output;
    clerk.press("列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("A003"));
    EXPECT_TRUE(output.text().contains("248"));
    clerk.press("結束離開").open("pdtsales").tick("總計").press("印表列印");
    // The two tickets of the batch share type and price, and the report sets their numbers side by
    // side.
    EXPECT_TRUE(output.text().contains("A002,A003"));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// Looks for an issue through the number of one of its tickets. The search goes by the beginning of
// the number, and 130 issues make the list longer than what is in view.
TEST_P(TicketScreens, TheIssueBrowseListGoesToTheIssueOfATicketNumber)
{
    // Issues of one date stand in the order they were stored; the wanted one lies pages down among them.
    for (int issue = 1; issue <= 130; ++issue) {
        // Pads the number with zeros to five digits in base 10, so 12 becomes P00012.
        const QString number = QString("P%1").arg(issue, 5, 10, QChar('0'));
        addRow(tickpub, {{tickpub.pubno, number}, {tickpub.datadate, Date(2026, 3, issue > 5 ? 1 : 2)}});
        // These numbers are not padded, so Z12 is a whole number and also the beginning of Z120 to
        // Z129. The search must still stop at the issue of Z12.
        addRow(tpubitem, {{tpubitem.pubno, number}, {tpubitem.tnum, QString("Z%1").arg(issue)}});
    }
    clerk.open("tickpub").press("瀏灠").choose("排序欄位", "發行日期").choose("排序欄位", "票券號碼");
    clerk.type("速查", "Z12").press("確定");
    EXPECT_EQ(clerk.text("發行單號"), "P00012") << "the first ticket whose number begins with the text";
    clerk.press("瀏灠").choose("排序欄位", "發行日期").choose("排序欄位", "票券號碼").type("速查", "Z127");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("發行單號"), "P00127");
    clerk.press("瀏灠").choose("排序欄位", "票券號碼").type("速查", "Y").press("確定");
    EXPECT_EQ(clerk.text("發行單號"), "P00001") << "a number of no ticket leaves the list where it was";
}

// Each report is opened, printed and searched for a text that can come from nowhere but the rows
// it should have joined or the state it should have worked out.
TEST_P(TicketScreens, TheIssueAndUseReportsPrintTheirRows)
{
    // The fixture stored tickets of this issue without its header, which the report by issue
    // needs.
    addRow(tickpub, {{tickpub.pubno, "P00001"}, {tickpub.datadate, Date(2026, 3, 1)}});
    addRow(tbitem, {{tbitem.tbackno, "B1"},
                    {tbitem.tnum, "A001"},
                    {tbitem.ticketno, "T1"},
                    {tbitem.datadate, Date(2026, 3, 2)},
                    {tbitem.ctmno, "M1"},
                    {tbitem.tradeqty, 1}});
    CapturedOutput output;
    clerk.open("pdtickpub").press("印表列印");
    EXPECT_TRUE(output.text().contains("A005"));
    EXPECT_TRUE(output.text().contains("未領用"));
    clerk.press("結束離開").open("pdtback").tick("依班別小計").press("印表列印");
    // The line holds the buyer's code M1; the name shows that the report looked it up.
    EXPECT_TRUE(output.text().contains("王小明"));
    // The one collected line is dated 2 March, so a period from the 3rd has nothing to print,
    // which must be told in a message.
    clerk.type("查詢期間 從", "2026/03/03").press("印表列印").acknowledge("查無資料");
    clerk.press("結束離開").open("pdtktot");
    const auto captions = [this] {
        QStringList texts;
        // Reads the labels of the front window anew on each call. findChildren also returns labels
        // that are hidden, so the check that the old caption is gone means its text was replaced.
        for (const QLabel* label : clerk.front().findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    EXPECT_TRUE(captions().contains("發行日期 從"));
    clerk.choose("統計方式", "異動統計");
    EXPECT_TRUE(captions().contains("異動日期 從"));
    EXPECT_FALSE(captions().contains("發行日期 從"));
    clerk.press("印表列印");
    EXPECT_TRUE(output.text().contains("成人票"));
    clerk.press("結束離開").open("ptickrec").press("印表列印");
    EXPECT_TRUE(output.text().contains("未使用"));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// The window is opened by another screen, which hands in a ticket and a proposed amount and gets
// back what was taken. A discount counts as taken: 150 in cash and 50 of discount return 200.
TEST_P(TicketScreens, TheSurchargeWindowProposesTheAmountAndHandsBackWhatWasTaken)
{
    clerk.open("getmoney4", {.more = TillRequest{.surchargedTicket = "A001", .proposed = 200}});
    EXPECT_EQ(clerk.text("現金"), "200");
    EXPECT_EQ(clerk.text("總計"), "200");
    EXPECT_FALSE(clerk.isShown("找零金額"));
    clerk.type("現金", "150").type("折讓", "50").press("確定").acknowledge("存檔完成");
    ASSERT_TRUE(clerk.result());
    // any_cast throws if the type differs from the one stored, so this also fixes that the window
    // hands back a Decimal.
    EXPECT_EQ(std::any_cast<Decimal>(clerk.result()->more), Decimal(200));
    // The buyer M1 was not part of the request; it comes from the row of ticket A001.
    EXPECT_THAT(stored(from(paycharge), {paycharge.ctmno, paycharge.cashpay, paycharge.dispay, paycharge.totpay}),
                ElementsAre("M1|150|50|200"));
    EXPECT_THAT(stored(from(paychai), {paychai.tpay, paychai.clsnote}), ElementsAre("200|補差價"));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// Two small windows that answer their caller: one with the rows ticked, the other with a number
// that no collection has yet.
TEST_P(TicketScreens, ThePackagePickerHandsBackTheTickedTicketsAndATypedNumberMustBeNew)
{
    // The caller supplies the rows and their order. A count of 2 ticks from the top, so the order
    // by number decides that A001 and A002 are chosen.
    clerk.open("looktpubitem", {.rows = db.rows(from(tpubitem).orderBy({tpubitem.tnum}))});
    clerk.type("張數", "2").press("更新");
    clerk.press("okbtn");
    ASSERT_TRUE(clerk.result());
    const Rows chosen = std::any_cast<Rows>(clerk.result()->more);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1][tpubitem.tnum], "A002");

    clerk.open("looktpubitem", {.rows = db.rows(from(tpubitem))}).press("全選").press("okbtn");
    EXPECT_EQ(std::any_cast<Rows>(clerk.result()->more).size(), 5);

    addRow(tickback, {{tickback.tbackno, "B0001"}});
    // The refusal leaves the window open with its field, so a free number can be typed over the
    // taken one.
    clerk.open("gettbackno").type("回收單號", "B0001").press("okbtn").acknowledge("此編號已存在檔內");
    clerk.type("回收單號", "B0002").press("okbtn");
    EXPECT_EQ(clerk.result()->key, "B0002");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// The keypad works on the quantity as a text: a digit is put behind what is there, so 1 and then 5
// gives 15. Backspace has to come first to replace it.
TEST_P(TicketScreens, TheQuantityKeypadExtendsTheStartingQuantity)
{
    struct Case {
        Decimal start;
        QStringList presses;
        QString shown;
        // Chooses between the button that confirms and the one that quits.
        bool confirms;
        Decimal result;
    };
    // 26 scaled by one decimal is 2.6 and is shown rounded as 3. Minus stops at 0, and plus on an
    // emptied field counts from 0 to 1. Quitting drops the 72 on display and hands back 1, not the
    // 7 it started with.
    const std::vector<Case> cases{
        {1, {"key5"}, "15", true, 15},
        {1, {"backspace", "key5"}, "5", true, 5},
        {Decimal::fromScaled(26, 1), {}, "3", true, 3},
        {1, {"minus"}, "0", true, 0},
        {0, {"minus"}, "0", true, 0},
        {1, {"backspace", "plus"}, "1", true, 1},
        {7, {"key2"}, "72", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses.join(' ').toStdString());
        clerk.open("qtyadd", {.more = c.start});
        for (const QString& button : c.presses)
            clerk.press(button);
        EXPECT_EQ(clerk.text("數量"), c.shown);
        clerk.press(c.confirms ? "okbtn" : "quitbtn");
        ASSERT_TRUE(clerk.result());
        EXPECT_EQ(std::any_cast<Decimal>(clerk.result()->more), c.result);
    }
    // Letters typed into the field are not taken, so "12ab" counts as 12.
    clerk.open("qtyadd", {.more = Decimal(1)}).type("數量", "12ab").press("okbtn");
    EXPECT_EQ(std::any_cast<Decimal>(clerk.result()->more), Decimal(12));
}

} // namespace
} // namespace kesta
