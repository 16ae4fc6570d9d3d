/*
 * Sells tickets through a Console without any screen and checks what a confirmed sale leaves in
 * the tables. A typical test scans numbers or adds tiles into console->sale, puts a tender on
 * console->panel, calls leave so that change or credit is worked out, then confirms. One confirm
 * can write a sale, a payment, a charge for the part on credit and a collection for the lines
 * marked so, which is why the tests compare those tables with each other. A refused confirm must
 * write none of them and keep the sale's lines. The settings on site steer rounding, numbering and
 * fee items, so they are set before the step that reads them.
 */
#include "frontdesk/rules/console_tickets.h"

#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

// The fixture is built anew for each test, so N001 to N004 start unsold every time and the counts
// can be taken over whole tables.
class ConsoleSaleTest : public SiteTest {
protected:
    ConsoleSaleTest()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}, {ctm.ctmname, "王大明"}, {ctm.chgmode, 1}});
        addRow(costi, {{costi.itemno, "F0"}});
        addRow(costi, {{costi.itemno, "F1"}});
        addRow(costi, {{costi.itemno, "F9"}});
        // T1 has a member price and a fee item of its own: with A01 shown a T1 costs 120, not 150,
        // and its payment line is booked on F0.
        addRow(ticket, {{ticket.ticketno, "T1"},
                        {ticket.tickname, "全票"},
                        {ticket.listprice, 150},
                        {ticket.vipprice, 120},
                        {ticket.itemno, "F0"}});
        // T2 has neither a member price nor an item, so it sells at its list price of 80 and is
        // booked on the item of ticketSaleItem, F1.
        addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.tickname, "半票"}, {ticket.listprice, 80}});
        for (const auto& [number, type] : {std::pair{"N001", "T1"}, {"N002", "T1"}, {"N003", "T2"}, {"N004", "T2"}})
            addRow(tpubitem, {{tpubitem.tnum, number}, {tpubitem.ticketno, type}, {tpubitem.tradeqty, 1}});
        site.settings().set(setting::ticketSaleItem, "F1");
        // The part of a sale left on credit becomes a charge line on this item.
        site.settings().set(setting::ticketOnAccountItem, "F9");
        site.session().shift = "早班";
    }

    /// A console with the member shown and these numbers scanned into its sale.
    std::unique_ptr<Console> selling(Site& at, const QStringList& numbers)
    {
        auto console = std::make_unique<Console>(at);
        console->show("A01");
        console->enterSale();
        // scan answers with an empty message when it takes the ticket. A refusal fails the test
        // and names the number, but the numbers after it are still scanned.
        for (const QString& number : numbers)
            EXPECT_THAT(console->scan(number), testing::IsEmpty()) << number.toStdString();
        return console;
    }

    // Puts each payment line into one string, as "type/item paid of full, count tickets: note", so
    // that a test can compare all lines at once. It reads the whole table, so it suits a test that
    // makes a single payment.
    QStringList paymentLines() const
    {
        QStringList out;
        for (const Row& line : db.rows(from(paychai).orderBy({paychai.line_no})))
            out << QString("%1/%2 %3 of %4, %5 tickets: %6")
                       .arg(line.value(paychai.ticketno).toString(), line.value(paychai.itemno).toString(),
                            line.value(paychai.tpay).toString(), line.value(paychai.gprice).toString(),
                            line.value(paychai.tickqty).toString(), line.value(paychai.clsnote).toString());
        return out;
    }
};
KESTA_ON_BOTH_ENGINES(ConsoleSaleTest);

TEST_P(ConsoleSaleTest, SellsWithAGiftATicketCollectedAtOnceAndTheRestOnCredit)
{
    auto console = selling(site, {"N001", "N002", "N003"});
    // The mark is written straight into the line, so followGift has to be told which line changed.
    console->sale.lines[1][sendmk] = 1; // ticked 贈 in the grid
    console->followGift(1);
    console->sale.setCollect(2, true);
    console->addTile("T2", false, false); // no number: sold, stamps nothing
    // 120 for N001, nothing for the gift N002, 80 for N003 and 80 for the tile.
    EXPECT_EQ(console->panel.due, Decimal(280));
    console->panel.cash = 200;
    // Leaving the cash box settles the rest: 280 less 200 puts 80 on credit.
    console->leave(Tender::Cash);
    EXPECT_EQ(console->panel.credit, Decimal(80));
    ASSERT_FALSE(console->confirm().refused());

    const Row sale = db.first(from(tsale)).value();
    EXPECT_EQ(sale[tsale.tamount], Decimal(280));
    EXPECT_EQ(sale[tsale.moneypay], Decimal(280)); // the credit is collected as a charge, not again here
    EXPECT_EQ(sale[tsale.cashpay], Decimal(200));
    // The gift adds nothing to the due, yet its sale line keeps the 120 it would have cost. The
    // ticket itself is stamped with a sale price of zero further down.
    EXPECT_EQ(db.lookUp(tsitem.taxamt, tsitem.tnum == "N002"), Decimal(120));
    // Four lines are sold but only three tickets are stamped, because the tile's line has no
    // number to find a ticket by.
    EXPECT_EQ(db.count(from(tpubitem).where(tpubitem.stradeno == sale[tsale.tradeno] && tpubitem.ctmno == "A01")), 3);
    EXPECT_EQ(db.lookUp(tpubitem.saleprice, tpubitem.tnum == "N002"), Decimal());

    const Row payment = db.first(from(paycharge)).value();
    EXPECT_EQ(payment[paycharge.insource], "票卷");
    EXPECT_EQ(payment[paycharge.totpay], Decimal(200));
    EXPECT_EQ(payment[paycharge.tunpay], Decimal(80));
    EXPECT_EQ(payment[paycharge.schno], "早班");
    // Lines are grouped by ticket type and the 200 fills them in order: 120 settles T1, and the 80
    // left goes against the 160 of T2. The gift counts among T1's two tickets without raising its
    // amount.
    EXPECT_EQ(paymentLines(), (QStringList{"T1/F0 120 of 120, 2 tickets: 全票N001,全票N002,",
                                           "T2/F1 80 of 160, 2 tickets: 半票N003,半票,"}));
    // 120 / 1.05 is 114.28, kept as 114.
    EXPECT_EQ(db.lookUp(paychai.saleprice, paychai.ticketno == "T1"), Decimal(114)); // tax taken out at 5%

    const Row credit = db.first(from(chargei)).value();
    EXPECT_EQ(credit[chargei.itemno], "F9");
    EXPECT_EQ(credit[chargei.amount], Decimal(80));
    EXPECT_EQ(credit[chargei.rem], "櫃檯簽帳銷售單號" + sale.value(tsale.tradeno).toString());
    EXPECT_EQ(console->member.unpaid, Decimal(80));

    const Row collection = db.first(from(tbitem)).value();
    EXPECT_EQ(collection[tbitem.tnum], "N003");
    // The collection keeps the line number of the sale, where N003 was the third line, though it
    // is the only ticket collected.
    EXPECT_EQ(collection[tbitem.line_no], Decimal(3));
    EXPECT_EQ(db.lookUp(tickback.schno, tickback.tbackno == collection[tbitem.tbackno]), "早班");
    EXPECT_EQ(db.lookUp(tpubitem.btradeno, tpubitem.tnum == "N003"), collection[tbitem.tbackno]);
    // A ticket collected within a sale counts as collected for the typed collection too, so it
    // cannot be taken twice by going the other way.
    EXPECT_EQ(collectTypedTicket(site, "N003").message(), "S此票券已回收!");

    EXPECT_TRUE(console->sale.lines.empty());
    EXPECT_EQ(console->panel.due, Decimal());
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
}

TEST_P(ConsoleSaleTest, GivesChangeFromTheCashOnly)
{
    auto console = selling(site, {"N003"});
    console->panel.cash = 100;
    console->leave(Tender::Cash);
    EXPECT_EQ(console->panel.change, Decimal(20));
    ASSERT_FALSE(console->confirm().refused());
    // The payment and the sale store the 80 kept, not the 100 handed over, so the 20 of change
    // appears in neither.
    EXPECT_EQ(db.lookUp(paycharge.cashpay, paycharge.insource == "票卷"), Decimal(80));
    EXPECT_EQ(db.lookUp(paycharge.totpay, paycharge.insource == "票卷"), Decimal(80));
    EXPECT_EQ(db.lookUp(tsale.cashpay, tsale.tamount == 80), Decimal(80));
    // Nothing was left on credit, so no charge slip is made.
    EXPECT_EQ(db.count(from(charge)), 0);

    // N003 is sold by now, so the second sale needs another ticket.
    console = selling(site, {"N004"});
    console->panel.card = 100;
    console->leave(Tender::Card);
    // 100 by card for a due of 80 would mean 20 of change, but there is no cash in the sale to
    // give it from.
    EXPECT_EQ(console->confirm().message(), "S 找零金額不可大於現金,請檢查收款金額");
    EXPECT_EQ(console->sale.lines.size(), 1); // refused: the sale waits to be put right
}

TEST_P(ConsoleSaleTest, AddsUpInTheConsolesDecimalsWhereTheSitesTotalsHaveMore)
{
    site.settings().set(setting::amountDecimals, 2);
    site.settings().set(setting::olderPriceDecimals, 2);
    site.settings().set(setting::cashDecimals, 0);
    // The price is 75.4, finer than the whole units of cashDecimals but within the two decimals of
    // the other settings.
    addRow(ticket,
           {{ticket.ticketno, "T3"}, {ticket.tickname, "早鳥票"}, {ticket.listprice, Decimal::fromScaled(754, 1)}});
    auto console = selling(site, {});
    console->addTile("T3", false, false); // a tile adds up each line in the console's decimals
    console->addTile("T3", false, false);
    // Rounding comes before adding: 75 + 75 is 150, while 75.4 twice is 150.8 and would round to
    // 151.
    EXPECT_EQ(console->panel.due, Decimal(150));
    console->panel.cash = 150;
    console->leave(Tender::Cash);
    ASSERT_FALSE(console->confirm().refused());

    const Row sale = db.first(from(tsale)).value();
    EXPECT_EQ(sale[tsale.tamount], Decimal(150)); // 75 and 75, each line rounded to whole units
    EXPECT_EQ(sale[tsale.moneypay], Decimal(150));
    const Row payment = db.first(from(paycharge)).value();
    EXPECT_EQ(payment[paycharge.totpay], Decimal(150));
    EXPECT_EQ(payment[paycharge.totamo], payment[paycharge.amount] + payment[paycharge.tax]);
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
}

TEST_P(ConsoleSaleTest, ScannedTicketsFinerThanTheConsoleAreAskedAsTheSaleStoresThemWithTheRestOnAccount)
{
    site.settings().set(setting::amountDecimals, 2);
    site.settings().set(setting::olderPriceDecimals, 2);
    // The price is 33.33, so three tickets make 99.99 unrounded, which would be asked as 100 in
    // either case below.
    addRow(ticket,
           {{ticket.ticketno, "T4"}, {ticket.tickname, "團體票"}, {ticket.listprice, Decimal::fromScaled(3333, 2)}});
    for (const char* number : {"G1", "G2", "G3", "G4", "G5", "G6"})
        addRow(tpubitem, {{tpubitem.tnum, number}, {tpubitem.ticketno, "T4"}, {tpubitem.tradeqty, 1}});
    // With no decimals each line is 33 and the due 99; with one decimal each is 33.3 and the due
    // 99.9. Both cases run in the same database, so each needs tickets of its own.
    const struct {
        int decimals;
        QStringList numbers;
        Decimal due;
    } cases[]{{0, {"G1", "G2", "G3"}, 99}, {1, {"G4", "G5", "G6"}, Decimal::fromScaled(999, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        site.settings().set(setting::cashDecimals, c.decimals);
        auto console = selling(site, c.numbers);
        EXPECT_EQ(console->panel.due, c.due); // each line rounded, as the sale is stored
        console->panel.cash = 50;
        console->leave(Tender::Cash);
        EXPECT_EQ(console->panel.credit, c.due - 50);
        const Outcome<QString> paid = console->confirm();
        ASSERT_FALSE(paid.refused()) << paid.message().toStdString();

        // confirm returns the number of the payment, which picks out this case's rows from those
        // of the case before.
        const Row payment = db.first(from(paycharge).where(paycharge.cashino == *paid)).value();
        const Row sale =
            db.first(from(tsale).where(tsale.tradeno == db.lookUp(tsitem.tradeno, tsitem.tnum == c.numbers[0])))
                .value();
        EXPECT_EQ(payment[paycharge.totpay], Decimal(50));
        EXPECT_EQ(db.sum(paychai.tpay, paychai.cashino == *paid), Decimal(50));
        EXPECT_EQ(payment[paycharge.tunpay], c.due - 50);
        EXPECT_EQ(sale[tsale.tamount], c.due);
        // The remark of the charge line carries the sale's number, which is the way from a credit
        // back to its sale. The amounts are 49 and 49.9.
        EXPECT_EQ(db.sum(chargei.amount, chargei.rem == "櫃檯簽帳銷售單號" + sale[tsale.tradeno].trimmed()),
                  c.due - 50);
    }
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
}

TEST_P(ConsoleSaleTest, RefusesBeforeWritingAnything)
{
    // Each case starts from a sale of N001 that could be confirmed, and arrange then spoils one
    // thing. It runs after the scan, so the refusal has to come from confirm.
    const struct {
        const char* what;
        std::function<void(Console&)> arrange;
        QString refusal;
    } cases[] = {
        {"no member", [](Console& c) { c.member = {}; }, "S 請先選擇會員代號"},
        {"collections numbered by hand",
         [this](Console&) { site.settings().set(setting::ticketCollectionNumbers.mode, '1'); }, "S回收單號不可為自定"},
        {"tenders short of the due less the credit",
         [](Console& c) {
             // The due is 120, and 100 in cash with no credit leaves 20 unaccounted for.
             c.panel.cash = 100;
             c.panel.credit = 0;
         },
         "S 沖帳金額不等於應收金額，請確認款項後再存檔"},
        {"a copied line", [](Console& c) { c.sale.lines.add(c.sale.lines[0]); },
         "S 票卷號碼「N001」已在此單據內重覆銷售"},
        {"a ticket another collection holds",
         [this](Console& c) {
             // This row stays in the database after its case. The count below therefore looks at
             // tickback, the headers, and not at tbitem.
             addRow(tbitem, {{tbitem.tbackno, "B0"}, {tbitem.tnum, "N001"}});
             c.sale.setCollect(0, true);
         },
         "S 票卷號碼「N001」已重覆回收"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        auto console = selling(site, {"N001"});
        one.arrange(*console);
        EXPECT_EQ(console->confirm().message(), one.refusal);
        EXPECT_FALSE(console->sale.lines.empty());
        // Counts cannot be negative, so a sum of zero means that each table is empty.
        EXPECT_EQ(db.count(from(tsale)) + db.count(from(paycharge)) + db.count(from(tickback)), 0);
        // Numbering by hand is refused even when no line is to be collected, so it must be undone
        // before the next case.
        site.settings().set(setting::ticketCollectionNumbers.mode, '0');
    }
}

TEST_P(ConsoleSaleTest, OneTicketSoldAtTwoStationsAtOnceIsSoldOnce)
{
    // Declared before the consoles, so that the other station's site outlives the console built on
    // it.
    const auto other = otherWorkstation();
    auto here = selling(site, {"N001"});
    // Both stations scan before either confirms, so both scans succeed and only the check within
    // confirm can stop the second sale.
    auto there = selling(other->site, {"N001"});
    for (Console* console : {here.get(), there.get()})
        console->sale.setCollect(0, true);
    ASSERT_FALSE(here->confirm().refused());
    EXPECT_EQ(there->confirm().message(), "S 票卷號碼「N001」已重覆銷售");
    EXPECT_EQ(db.count(from(tsitem).where(tsitem.tnum == "N001")), 1);
    EXPECT_EQ(db.count(from(tbitem).where(tbitem.tnum == "N001")), 1);
    // The station that lost left no payment behind, nor a sale line or a collection.
    EXPECT_EQ(db.count(from(paycharge)), 1);
}

TEST_P(ConsoleSaleTest, CollectsATypedTicketOnce)
{
    addRow(tpubitem, {{tpubitem.tnum, "N009"}, {tpubitem.ticketno, "T1"}, {tpubitem.usedate, Date(2020, 1, 1)}});
    addRow(tpubitem, {{tpubitem.tnum, "N010"}, {tpubitem.ticketno, "T1"}, {tpubitem.saleprice, 150}});
    // The blanks around the number are dropped before the ticket is sought.
    const Outcome<QString> collected = collectTypedTicket(site, " N010 ");
    ASSERT_FALSE(collected.refused());
    const Row header = db.first(from(tickback)).value();
    EXPECT_EQ(header[tickback.totamo], Decimal(150));
    EXPECT_EQ(header[tickback.tqty], Decimal(1));
    EXPECT_EQ(header[tickback.schno], "早班");
    EXPECT_EQ(db.lookUp(tpubitem.btradeno, tpubitem.tnum == "N010"), *collected);
    EXPECT_EQ(collectTypedTicket(site, "N010").message(), "S此票券已回收!");
    EXPECT_EQ(collectTypedTicket(site, "N099").message(), "S 查無此票券編號");
    EXPECT_EQ(collectTypedTicket(site, "N009").message(), "S此票券已超過有效期限");
    // An empty text gives an empty message, so there is nothing to show the clerk.
    EXPECT_EQ(collectTypedTicket(site, "").message(), "");
    site.settings().set(setting::ticketCollectionNumbers.mode, '1');
    // The numbering is checked before the text, so even an empty text is answered with this
    // refusal.
    EXPECT_EQ(collectTypedTicket(site, "").message(), "S請將回收單號選為流水號");
    EXPECT_EQ(db.count(from(tickback)), 1);
}

} // namespace
} // namespace kesta
