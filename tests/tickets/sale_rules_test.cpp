/*
 * Takes ticket sales through their whole life on a real database: pricing the lines, stamping the
 * tickets, editing, deleting and paying. The fixture's sale() builds a document in memory, save()
 * stores it and stamps its tickets in one transaction, and pay() settles a stored sale and yields
 * the payment slip. The tests then read tickets, sales and payment lines back to see what was
 * really written. A sale must be saved before it can be paid, and each line needs its ticket
 * number before it takes its defaults. The last tests cover quantity tiers and the surcharge on
 * expired tickets, which need no sale.
 */
#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/rules/price_tiers.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"

namespace kesta {
namespace {

// Type A has its own item, a member price and 30 days of validity. Type B has none of these, so
// what it shows comes from the site's settings or stays empty. M1 is a current member and M3 a
// withdrawn one, and the tests count on that difference.
class SaleRules : public SiteTest {
protected:
    SaleRules()
    {
        addRow(ticket, {{ticket.ticketno, "A"},
                        {ticket.tickname, "成人"},
                        {ticket.listprice, 150},
                        {ticket.vipprice, 120},
                        {ticket.itemno, "X"},
                        {ticket.atvday, 30}});
        addRow(ticket, {{ticket.ticketno, "B"}, {ticket.tickname, "兒童"}, {ticket.listprice, 100}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.chgmode, MemberStatus::Joined}});
        addRow(ctm, {{ctm.ctmno, "M3"}, {ctm.chgmode, MemberStatus::Withdrawn}});
        // Type B names no item, so its sales are booked under this one; the till test expects Y
        // for B01.
        site.settings().set(setting::ticketSaleItem, "Y");
        for (const char* number : {"001", "002", "003"})
            issue(number, "A");
        // This date is already past on the site's day, which makes OLD the ticket that a sale
        // refuses and a surcharge is paid for.
        issue("OLD", "A", Date(2026, 3, 15));
        issue("B01", "B");
    }
    // Without a date the ticket has no expiry of its own, and a sale may give it one.
    void issue(const QString& number, const QString& type, Date validUntil = {})
    {
        addRow(tpubitem, {{tpubitem.pubno, "P1"},
                          {tpubitem.tnum, number},
                          {tpubitem.ticketno, type},
                          {tpubitem.usedate, validUntil},
                          {tpubitem.tradeqty, 1}});
    }
    // Stores nothing. The detail rows take their shape from the view's query, so the document can
    // be filled before any line exists in the database.
    Document sale(const QString& number, std::vector<std::pair<QString, QString>> lines)
    {
        Document made{Row(tsale), {Rows(tsitem_v.query().shape())}};
        startSale(site.settings(), made.header);
        made.header[tsale.tradeno] = number;
        made.header[tsale.datadate] = site.today();
        for (const auto& [tnum, member] : lines) {
            Row& line = appendTicketLine(made, ticketDocumentKind(TicketDocument::Sale), tsale.imaxno);
            // Number and member go in before the defaults are taken, because the price and
            // validity are looked up from the ticket that the line names.
            line[tsitem.tnum] = tnum;
            line[tsitem.ctmno] = member;
            takeSaleLineDefaults(db, site.settings(), line, site.today());
        }
        return made;
    }
    // Commits only when the verdict is no refusal. A refused save, or one that throws, leaves
    // without a commit, so the tests can go on and expect the tickets unchanged.
    Verdict save(Document& document)
    {
        Transaction tx(db);
        Verdict verdict = saveSale(tx, site, document, site.today());
        if (!verdict.refused())
            tx.commit();
        return verdict;
    }
    // Dereferences the result unchecked, so the number must belong to an issued ticket.
    Row ticketRow(const QString& number) { return *findTicketByNumber(db, number); }
    Row tenders(Decimal cash, Decimal card = {}, Decimal discount = {})
    {
        Row row(paycharge);
        row[paycharge.cashpay] = cash;
        row[paycharge.crdpay] = card;
        row[paycharge.dispay] = discount;
        return row;
    }
    // Gives the slip number on success and the message on refusal, so a test can compare either
    // one directly. The payer is M1 in each call.
    QString pay(const QString& number, Row given)
    {
        const Outcome<QString> paid = payTicketSale(site, number, {.member = "M1", .tenders = given});
        return paid.refused() ? paid.refusal().message : *paid;
    }
};
KESTA_ON_BOTH_ENGINES(SaleRules);

TEST_P(SaleRules, TheTaxIsTakenOutOfTheTotalAtTheSalesRate)
{
    // The expected figures follow from a rate of 5%: 1000 / 1.05 is 952.38, which leaves 47.62 as
    // tax, or 952 and 48 without decimals. A total of 10 gives 9.52, which rounds to 10 and leaves
    // no tax. Under the other two kinds the whole total stays net.
    struct Case {
        Decimal total;
        int kind;
        int decimals;
        Decimal net, tax;
    };
    for (const Case& c :
         std::vector<Case>{{1000, TaxKind::Apart, 0, 952, 48},
                           {1000, TaxKind::Apart, 2, Decimal::fromScaled(95238, 2), Decimal::fromScaled(4762, 2)},
                           {10, TaxKind::Apart, 0, 10, 0},
                           {1000, TaxKind::Included, 0, 1000, 0},
                           {1000, TaxKind::ZeroRated, 0, 1000, 0}}) {
        Document made = sale("S1", {});
        made.header[tsale.taxmark] = c.kind;
        made.header[tsale.taxrate] = 17; // ignored while the site sets no rates of its own
        // The line is added by hand, without a ticket, so that its price is exactly the case's
        // total.
        Row& line = made[tsitem].add();
        line[tsitem.tradeqty] = 1;
        line[tsitem.saleprice] = c.total;
        addUpSale(site.settings(), made, c.decimals);
        EXPECT_EQ(made.header[tsale.tamount], c.total);
        EXPECT_EQ(made.header[tsale.amount], c.net) << c.total.toString().toStdString() << " " << c.kind;
        EXPECT_EQ(made.header[tsale.tax], c.tax);
    }
}

TEST_P(SaleRules, ASaleStampsItsTicketsAndAnEditOrADeleteReleasesThem)
{
    site.settings().set(setting::ticketValidFromSale, true);
    {
        Transaction tx(db);
        // Ticket 003 is sold to M3 and released again. Clearing the stamp leaves the buyer on the
        // ticket, which the price check below depends on.
        const SaleParticulars earlier{100, "M3"};
        stampTicket(tx, TicketDocument::Sale, {"003"}, false, {site.today(), "OLD1"}, &earlier);
        clearTicketStamp(tx, TicketDocument::Sale, {"003"}, false, "OLD1");
        tx.commit();
    }
    Document first = sale("S1", {{"001", "M1"}, {"002", ""}, {"003", ""}});
    // The member on the line does not lower the price: 001 goes to M1 and still costs 150. What
    // counts is the buyer already on the ticket, so 003 costs 120 though its line names nobody.
    EXPECT_EQ(first[tsitem][0][tsitem.saleprice], Decimal(150));
    EXPECT_EQ(first[tsitem][2][tsitem.saleprice], Decimal(120))
        << "a ticket that names a buyer sells at the member price";
    EXPECT_EQ(first[tsitem][1][tsitem.atvdate], site.today().addDays(30));
    ASSERT_FALSE(save(first).refused());
    EXPECT_EQ(ticketRow("001")[tpubitem.stradeno], "S1");
    EXPECT_EQ(ticketRow("001")[tpubitem.ctmno], "M1");
    EXPECT_EQ(ticketRow("002")[tpubitem.usedate], site.today().addDays(30));
    // 150 for each of 001 and 002 plus 120 for 003.
    EXPECT_EQ(db.lookUp(tsale.tamount, tsale.tradeno == "S1"), Decimal(420));

    // S1 already holds 002, so the whole sale is refused, B01 included.
    Document other = sale("S2", {{"002", ""}, {"B01", ""}});
    EXPECT_EQ(save(other).message(), "S 票卷號碼「002」已重覆銷售");
    other = sale("S2", {{"OLD", ""}});
    EXPECT_EQ(save(other).message(), "S票券:OLD已超過有效期限");

    // The edit starts from the stored sale, and the line removed is that of 001. Saving compares
    // what is left with what is stored, and so frees that ticket.
    Document edited = readDocument(db, *db.find(tsale.tradeno, "S1"), saleDetails());
    edited[tsitem].removeAt(0);
    ASSERT_FALSE(save(edited).refused());
    EXPECT_EQ(ticketRow("001")[tpubitem.stradeno], "");
    EXPECT_EQ(ticketRow("001")[tpubitem.ctmno], "M1") << "an edit keeps the buyer";

    Transaction tx(db);
    deleteSale(tx, site, readDocument(db, *db.find(tsale.tradeno, "S1"), saleDetails()));
    tx.commit();
    EXPECT_EQ(ticketRow("002")[tpubitem.stradeno], "");
    EXPECT_EQ(ticketRow("002")[tpubitem.saleprice], Decimal());
    // The table is empty for all sales, which also shows that the two refused saves of S2 left no
    // lines behind.
    EXPECT_FALSE(db.exists(from(tsitem)));
}

TEST_P(SaleRules, ASaleReadBeforeAnotherDeskChangedItStampsTheTicketsOfTheLinesItLeavesStored)
{
    Document first = sale("S1", {{"001", ""}});
    ASSERT_FALSE(save(first).refused());
    // Each call reads a fresh copy, so two copies stand for two desks that do not see each other's
    // changes.
    const auto read = [&] { return readDocument(db, *db.find(tsale.tradeno, "S1"), saleDetails()); };
    const auto add = [&](Document& document, const QString& number) {
        Row& line = appendTicketLine(document, ticketDocumentKind(TicketDocument::Sale), tsale.imaxno);
        line[tsitem.tnum] = number;
        takeSaleLineDefaults(db, site.settings(), line, site.today());
    };
    const auto stampedOn = [&](const QString& number) { return ticketRow(number)[tpubitem.stradeno]; };
    // Lists the whole table in line number order, so a lost, doubled or renumbered line shows up
    // in the comparison.
    const auto lines = [&] {
        QStringList held;
        for (const Row& line : db.rows(from(tsitem).orderBy({tsitem.pkno})))
            held += line[tsitem.tradeno] + " " + line[tsitem.tnum] + " " + line[tsitem.pkno].toString();
        return held;
    };

    // Two desks add a ticket each to the sale that both have open.
    Document here = read();
    Document there = read();
    add(there, "002");
    ASSERT_FALSE(save(there).refused());
    add(here, "003");
    ASSERT_FALSE(save(here).refused());
    EXPECT_THAT(lines(), testing::ElementsAre("S1 001 1", "S1 002 2", "S1 003 3"));
    for (const char* number : {"001", "002", "003"})
        EXPECT_EQ(stampedOn(number), "S1") << number;
    EXPECT_EQ(db.lookUp(tsale.tamount, tsale.tradeno == "S1"), Decimal(450));

    // A line that another desk took off is not written back by a save that still shows it.
    here = read();
    there = read();
    there[tsitem].removeAt(0);
    ASSERT_FALSE(save(there).refused());
    add(here, "B01");
    // The copy still shows 001, which is no longer stored. The save throws instead of giving a
    // verdict, nothing is committed, and so neither 001 nor the newly added B01 is stamped.
    EXPECT_THROW(std::ignore = save(here), ConflictError);
    EXPECT_EQ(stampedOn("001"), "");
    EXPECT_EQ(stampedOn("B01"), "");

    // A delete takes the lines that another desk added since the sale was read.
    here = read();
    there = read();
    add(there, "B01");
    ASSERT_FALSE(save(there).refused());
    Transaction tx(db);
    // The copy passed in lacks B01, yet its line goes and its stamp is cleared too. Otherwise the
    // ticket would name a sale that no longer exists.
    deleteSale(tx, site, here);
    tx.commit();
    EXPECT_THAT(lines(), testing::IsEmpty());
    for (const char* number : {"002", "003", "B01"})
        EXPECT_EQ(stampedOn(number), "") << number;
}

// The limit meant is the expiry date, not a quantity. With both settings on, the ticket of the
// joined member M1 gets no date, while that of the withdrawn M3 gets the type's 30 days from the
// sale.
TEST_P(SaleRules, MembersWhoPayByChargeModeOneOrFourBuyTicketsWithoutLimit)
{
    site.settings().set(setting::ticketValidFromSale, true);
    site.settings().set(setting::memberTicketsNeverExpire, true);
    Document made = sale("S1", {{"001", "M1"}, {"002", "M3"}});
    ASSERT_FALSE(save(made).refused());
    EXPECT_TRUE(ticketRow("001")[tpubitem.usedate].isEmpty());
    EXPECT_EQ(ticketRow("002")[tpubitem.usedate], site.today().addDays(30));
}

TEST_P(SaleRules, TheTillSpreadsEachPaymentOverTheGroupsAfterTheEarlierOnes)
{
    // A/X holds 001 and 002 at 150 each; B/Y holds B01 at 100.
    Document made = sale("S1", {{"001", ""}, {"002", ""}, {"B01", ""}});
    made.header[tsale.taxmark] = TaxKind::Apart;
    ASSERT_FALSE(save(made).refused());
    // Tickets of the same type and item form one group: A/X is worth 300 and B/Y 100. Names and
    // numbers are strung together with a comma after each, the last included.
    const std::vector<TicketGroup> groups = saleGroups(db, site.settings(), "S1", 0);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].note, "成人001,成人002,");
    EXPECT_EQ(groups[0].count, Decimal(2));
    EXPECT_EQ(groups[1].itemno, "Y");
    EXPECT_EQ(groups[1].numbers, "B01,");

    // 10 in cash and 420 by card make 430 for a sale of 400. The change of 30 is more than the
    // cash given, so the payment is refused.
    EXPECT_EQ(pay("S1", tenders(10, 420)), "S 找零金額不可大於現金,請檢查收款金額");
    // 200 in cash and the discount of 20 cover 220 of the first group's 300. The second payment
    // therefore begins with the 80 still open there and only then reaches B/Y.
    const QString first = pay("S1", tenders(200, 0, 20));
    const QString second = pay("S1", tenders(500));
    const auto lines = [&](const QString& slip) {
        QStringList shown;
        for (const Row& line : db.rows(from(paychai).where(paychai.cashino == slip).orderBy({paychai.line_no})))
            shown +=
                QString("%1/%2 %3 = %4 + %5 (%6)")
                    .arg(line[paychai.ticketno], line[paychai.itemno], line[paychai.tpay].toString(),
                         line[paychai.saleprice].toString(), line[paychai.taxprice].toString(), line[paychai.tradeno]);
        return shown;
    };
    // Each line splits its own amount at 5%: 220 / 1.05 rounds to 210 and leaves 10, 80 gives 76
    // and 4, 100 gives 95 and 5. The brackets are empty because these lines carry no sale number.
    EXPECT_EQ(lines(first), QStringList({"A/X 220 = 210 + 10 ()"}));
    EXPECT_EQ(lines(second), QStringList({"A/X 80 = 76 + 4 ()", "B/Y 100 = 95 + 5 ()"}));
    const Row slip = *db.find(paycharge.cashino, second);
    // Of the 500 handed over only the 180 still due is recorded; the change of 320 appears nowhere
    // on the slip.
    EXPECT_EQ(slip[paycharge.cashpay], Decimal(180));
    EXPECT_EQ(slip[paycharge.totpay], Decimal(180));
    EXPECT_EQ(slip[paycharge.insource], "票券");
    const Row paid = *db.find(tsale.tradeno, "S1");
    // Moneypay adds up over the payments, 200 + 180, and leaves the discount to its own column.
    // Cashpay holds only the latest payment's 180.
    EXPECT_EQ(paid[tsale.moneypay], Decimal(380));
    EXPECT_EQ(paid[tsale.discount], Decimal(20));
    EXPECT_EQ(paid[tsale.cashpay], Decimal(180));
    EXPECT_TRUE(dueOnSale(paid).isZero());

    site.settings().store(setting::paymentNumbers.mode, "1");
    EXPECT_EQ(pay("S1", tenders(0)), "S繳費單號不可為自定");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(SaleRules, ARunIsPricedByTheTierItsQuantityFallsIn)
{
    // Adds a ticket type with four tiers. Tier prices fall from 90 to 60 and member prices from 40
    // to 10, all different, so a result tells which tier was used. Z's second tier is given a
    // price of 0. Tiers count from 1 and the arrays from 0.
    const auto type = [&](const QString& code, std::array<int, 4> lows, std::array<int, 4> days = {}) {
        std::vector<Assignment> values{
            {ticket.ticketno, code}, {ticket.listprice, 100}, {ticket.vipprice, 90}, {ticket.atvday, 7}};
        for (int tier = 1; tier <= 4; ++tier) {
            values.push_back({ticket.loqty(tier), lows[tier - 1]});
            values.push_back({ticket.loprice(tier), tier == 2 && code == "Z" ? 0 : 100 - 10 * tier});
            values.push_back({ticket.mprice(tier), 50 - 10 * tier});
            values.push_back({ticket.tierDays(tier), days[tier - 1]});
        }
        addRow(ticket, values);
    };
    type("F", {10, 20, 30, 40}, {10, 20, 30, 40});
    type("O", {10, 0, 0, 0}, {15, 0, 0, 0});
    type("L", {0, 5, 0, 0}, {0, 9, 0, 0});
    type("Z", {10, 20, 30, 0});
    type("N", {0, 0, 0, 0});
    addRow(ctm, {{ctm.ctmno, "M4"}, {ctm.chgmode, MemberStatus::Rejoined}});
    struct Case {
        QString type, member;
        qint64 quantity;
        Decimal price;
        int days;
    };
    // A tier's low bound belongs to it, so 20 of F cost 80, while 9 lie below the first tier and
    // take the list price and the type's 7 days. The highest tier set has no upper end: O still
    // costs 90 at 500. Joined and rejoined members get the member price, the withdrawn M3 does
    // not. L pairs a tier price with the type's own days, Z returns its zeros as they are, and an
    // empty type gives 0 for both.
    for (const Case& c : std::vector<Case>{{"F", "", 20, 80, 20},
                                           {"F", "", 9, 100, 7},
                                           {"F", "", 45, 60, 40},
                                           {"F", "M1", 20, 30, 20},
                                           {"F", "M4", 45, 10, 40},
                                           {"F", "M3", 20, 80, 20},
                                           {"O", "", 10, 90, 15},
                                           {"O", "", 500, 90, 15},
                                           {"O", "", 9, 100, 7},
                                           {"L", "", 3, 90, 7},
                                           {"N", "M1", 50, 90, 7},
                                           {"Z", "", 25, 0, 0},
                                           {"", "", 5, 0, 0}}) {
        SCOPED_TRACE((c.type + " " + c.member + " " + QString::number(c.quantity)).toStdString());
        EXPECT_EQ(tierPrice(db, c.type, c.member, c.quantity), c.price);
        EXPECT_EQ(tierValidityDays(db, c.type, c.quantity), c.days);
    }
    // With this option the 0 in Z's second tier counts as unset, and the first tier's 90 is taken.
    EXPECT_EQ(tierPrice(db, "Z", "", 25, EmptyTier::TakesTheOneBefore), Decimal(90));
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(SaleRules, AnExpiredTicketsSurchargeGoesByItsDaysOverAndIsPaidOnOneLine)
{
    const auto& tiers = setting::surchargeTiers;
    const int days[]{3, 10, 30};
    const int amounts[]{50, 100, 300};
    for (int row = 0; row < 3; ++row) {
        site.settings().set(tiers[row].days, days[row]);
        site.settings().set(tiers[row].surcharge, Decimal(amounts[row]));
    }
    // The first two day limits are the last day of their tier, so 3 days cost 50 and 4 cost 100.
    // The third works the other way and applies only beyond 30 days, which leaves 11 to 30 without
    // a surcharge.
    for (const auto& [over, surcharge] :
         std::vector<std::pair<int, int>>{{0, 50}, {3, 50}, {4, 100}, {10, 100}, {11, 0}, {30, 0}, {31, 300}})
        EXPECT_EQ(expiredSurcharge(site.settings(), over), Decimal(surcharge)) << over;

    site.settings().set(setting::surchargeItem, "Z9");
    {
        Transaction tx(db);
        // The payment call is given no member, so the M1 on the slip can only come from the
        // ticket.
        tx.update(tpubitem, {{tpubitem.ctmno, QString("M1")}}, tpubitem.tnum == "OLD");
        tx.commit();
    }
    // The variable hides the fixture's method of the same name, so the call needs this->.
    Row tenders = this->tenders(80, 0, 25);
    // The amount booked is what was tendered, 80 + 25 = 105, not one of the tiers set above. It is
    // split at 5% into 100 and 5.
    const Outcome<QString> paid = payTicketSurcharge(site, "OLD", tenders);
    ASSERT_FALSE(paid.refused());
    const Row slip = *db.find(paycharge.cashino, *paid);
    EXPECT_EQ(slip[paycharge.ctmno], "M1");
    EXPECT_EQ(slip[paycharge.cashpay], Decimal(80));
    EXPECT_EQ(slip[paycharge.totpay], Decimal(105));
    // Source and sale number stay empty, so this money is not counted among the payments for
    // ticket sales.
    EXPECT_EQ(slip[paycharge.insource], "");
    const Row line = *db.find(paychai.cashino, *paid);
    EXPECT_EQ(line[paychai.itemno], "Z9");
    EXPECT_EQ(line[paychai.clsnote], "補差價");
    EXPECT_EQ(line[paychai.tpay], Decimal(105));
    EXPECT_EQ(line[paychai.saleprice], Decimal(100));
    EXPECT_EQ(line[paychai.taxprice], Decimal(5));
    EXPECT_EQ(line[paychai.tradeno], "");
}

} // namespace
} // namespace kesta
