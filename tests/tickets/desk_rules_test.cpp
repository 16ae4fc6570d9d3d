// The rules of the two front desks: what a ticket entered for use gives, which tickets a confirmation collects, and
// how the desk's sale prices, totals and stores its lines.

#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "support/site/site_test.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

// Each test gets a new folder and database with two ticket kinds and three members, on either
// engine, and calls the rules directly with no widget between. `issue` stores the tickets a test
// works on, and `store` takes a sale all the way from its check to the commit.
class DeskRules : public SiteTest {
protected:
    DeskRules()
    {
        // A has a member price and ten days of validity counted from the sale. B has neither, so
        // even a member pays its list price of 60.
        addRow(ticket, {{ticket.ticketno, "A"}, {ticket.listprice, 100}, {ticket.vipprice, 80}, {ticket.atvday, 10}});
        addRow(ticket, {{ticket.ticketno, "B"}, {ticket.listprice, 60}});
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.chgmode, MemberStatus::Joined}});
        addRow(ctm, {{ctm.ctmno, "M4"}, {ctm.chgmode, MemberStatus::Rejoined}});
        // A member on file whose status earns no member price: M2 pays 100 for A where M1 pays 80.
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.chgmode, 2}});
    }
    // The extra values go behind the four fixed ones, so a caller passes only columns that those
    // four do not set.
    Row issue(const QString& number, const QString& type, const std::vector<Assignment>& more = {})
    {
        std::vector<Assignment> values{
            {tpubitem.pubno, "P1"}, {tpubitem.tnum, number}, {tpubitem.ticketno, type}, {tpubitem.tradeqty, 1}};
        values.insert(values.end(), more.begin(), more.end());
        return addRow(tpubitem, values);
    }
    // The kind goes with the number because one number can be issued under two kinds: `N1/A` and
    // `N1/B` are two tickets.
    static QStringList numbers(const Rows& tickets)
    {
        QStringList found;
        for (const Row& ticket : tickets)
            found += ticket[tpubitem.tnum] + '/' + ticket[tpubitem.ticketno];
        return found;
    }
    // The check runs before a number is taken, so a sale refused there uses none up. A sale
    // refused by the save itself leaves the transaction uncommitted, and nothing of it stays
    // stored.
    Verdict store(Document& sale, const QString& member)
    {
        if (const Verdict tested = checkDeskSale(db, site, sale); tested.refused())
            return tested;
        sale.header[tsale.tradeno] = *takeNumber(site, numbering::ticketSale());
        sale.header[tsale.datadate] = site.today();
        Transaction tx(db);
        const Verdict saved = saveDeskSale(tx, site, sale, member, site.decimals());
        if (!saved.refused())
            tx.commit();
        return saved;
    }
};
KESTA_ON_BOTH_ENGINES(DeskRules);

TEST_P(DeskRules, ATicketEnteredForUseIsRefusedWarnedOrSurchargedBySetting)
{
    const Date yesterday(2026, 3, 15), today(2026, 3, 16);
    struct Case {
        std::vector<Assignment> ticket;
        bool refuseUnsold, surcharge, collectExpired;
        QString refusal, warning;
        int days;
    };
    // A ticket already collected is refused whatever the settings. One that ends today is still
    // good. One that ended on 6 March is 10 days over on the 16th, which the surcharge setting
    // turns into a warning with 10 days to charge. Without a surcharge, the last setting alone
    // decides between refusal and a plain warning with 0 days.
    const std::vector<Case> cases{
        {{{tpubitem.btradeno, "C1"}}, false, false, true, "S 此票卷號碼已回收", "", 0},
        {{}, true, false, true, "S  票券號碼:X1尚未做銷售", "", 0},
        {{{tpubitem.salesdate, yesterday}}, true, false, true, "", "", 0},
        {{{tpubitem.usedate, today}}, false, true, false, "", "", 0},
        {{{tpubitem.usedate, Date(2026, 3, 6)}}, false, true, false, "", "S 票券號碼:X1超過有效日期", 10},
        {{{tpubitem.usedate, yesterday}}, false, false, false, "S 票券號碼:X1超過有效日期", "", 0},
        {{{tpubitem.usedate, yesterday}}, false, false, true, "", "S 票券號碼:X1超過有效日期", 0},
    };
    for (size_t at = 0; at < cases.size(); ++at) {
        const Case& tried = cases[at];
        SCOPED_TRACE(at);
        site.settings().set(setting::refuseUnsoldTickets, tried.refuseUnsold);
        site.settings().set(setting::expiredTicketSurcharge, tried.surcharge);
        site.settings().set(setting::collectExpiredTickets, tried.collectExpired);
        // The row is built in memory and not stored: the check judges the row, the settings and
        // the day it is given.
        Row ticket(tpubitem);
        ticket[tpubitem.tnum] = "X1";
        for (const Assignment& value : tried.ticket)
            ticket.set(*value.column, value.value);
        const DeskTicketCheck check = checkDeskTicket(site.settings(), ticket, {}, today);
        EXPECT_EQ(check.refusal, tried.refusal);
        EXPECT_EQ(check.warning, tried.warning);
        EXPECT_EQ(check.surchargeDays, tried.days);
    }
    // Nothing else is wrong with this ticket under the last case's settings, so the refusal can
    // come only from the list of numbers already taken.
    Row taken(tpubitem);
    taken[tpubitem.tnum] = "X1";
    EXPECT_EQ(checkDeskTicket(site.settings(), taken, {{"X1"}}, today).refusal, "S 票券號碼:X1已在本次回收明細中");
}

TEST_P(DeskRules, APackageIsTakenUpToItsFirstExpiredTicketWhereExpiredTicketsAreRefused)
{
    Rows ticked(tpubitem);
    ticked.add(issue("P1", "A"));
    ticked.add(issue("P2", "A", {{tpubitem.usedate, Date(2026, 3, 1)}}));
    ticked.add(issue("P3", "A"));
    site.settings().set(setting::expiredTicketSurcharge, true);
    site.settings().set(setting::collectExpiredTickets, false);
    // P1 is already on the list, so it is reported and passed over. P2 is expired and ends the
    // taking, which is why P3 is not taken although it is valid. The surcharge setting does not
    // help P2 here, as it would a ticket entered singly.
    PackageTaking taking = takePackageTickets(site.settings(), ticked, {{"P1"}}, site.today());
    EXPECT_THAT(numbers(taking.taken), ElementsAre());
    EXPECT_THAT(taking.messages, ElementsAre("S 票券號碼:P1已在本次回收明細中", "S 票券號碼:P2超過有效日期"));
    site.settings().set(setting::collectExpiredTickets, true);
    taking = takePackageTickets(site.settings(), ticked, {}, site.today());
    EXPECT_THAT(numbers(taking.taken), ElementsAre("P1/A", "P2/A", "P3/A"));
}

TEST_P(DeskRules, AConfirmationCollectsEachEntryAsAcceptedInStoredOrderAndDropsWhatOthersCollected)
{
    // With the kind in the key, the two N1 tickets are told apart and both can be collected.
    site.settings().set(setting::ticketKeyHasType, true);
    issue("N2", "A");
    issue("N1", "B");
    issue("N1", "A");
    issue("N3", "A", {{tpubitem.btradeno, "C9"}});
    // N1/A stands twice and N3 already bears another collection's number. The result has N1/A
    // once, no N3, and the order in which the tickets were issued, not the order of entry.
    const std::vector<TicketRef> entries{{"N1", "A"}, {"N2", "A"}, {"N3", "A"}, {"N1", "B"}, {"N1", "A"}};
    const Rows tickets = collectableTickets(db, site.settings(), entries, site.today());
    EXPECT_THAT(numbers(tickets), ElementsAre("N2/A", "N1/B", "N1/A"));

    // The equipment code is longer than a line keeps: it comes back as its first ten characters,
    // `EQUIPMENT-`.
    Document collection = deskCollection(
        tickets, {.date = Date(2026, 3, 10), .collector = "S1", .member = "M1", .equipment = "EQUIPMENT-LONG-CODE"});
    collection.header[tickback.tbackno] = "K1";
    {
        Transaction tx(db);
        ASSERT_FALSE(saveCollection(tx, site, collection).refused());
        tx.commit();
    }
    QStringList lines;
    for (const Row& line : db.rows(from(tbitem).orderBy({tbitem.line_no})))
        lines += QStringList{line[tbitem.line_no].toString(), line[tbitem.tnum], line[tbitem.ticketno],
                             line[tbitem.goodno], line[tbitem.salesno]}
                     .join('|');
    EXPECT_THAT(lines, ElementsAre("1|N2|A|EQUIPMENT-|S1", "2|N1|B|EQUIPMENT-|S1", "3|N1|A|EQUIPMENT-|S1"));
    // The saved collection has stamped all three tickets, so the same entries now give nothing to
    // collect.
    EXPECT_TRUE(collectableTickets(db, site.settings(), entries, site.today()).empty());
}

TEST_P(DeskRules, ATypedCollectionNumberThatAnotherDeskStoredMeanwhileIsRefusedAndStoresNothing)
{
    issue("N1", "A");
    issue("N2", "A");
    // Both calls use the number K1, as when two desks type the same one. A refused save is not
    // committed.
    const auto collect = [&](const QString& ticket) {
        Document collection = deskCollection(collectableTickets(db, site.settings(), {{ticket, "A"}}, site.today()),
                                             {.date = site.today(), .collector = "S1"});
        collection.header[tickback.tbackno] = "K1";
        Transaction tx(db);
        const Verdict saved = saveCollection(tx, site, collection);
        if (!saved.refused())
            tx.commit();
        return saved;
    };
    ASSERT_FALSE(collect("N1").refused());
    const Verdict second = collect("N2");
    ASSERT_TRUE(second.refused());
    EXPECT_EQ(second.refusal().message, "S此編號已存在檔內");
    EXPECT_EQ(db.count(from(tickback)), 1);
    EXPECT_EQ(db.count(from(tbitem)), 1);
    // The second ticket must stay free to be collected under another number, so its stamp has to
    // be blank still.
    EXPECT_TRUE(db.rows(from(tpubitem).where(tpubitem.tnum == "N2"))[0][tpubitem.btradeno].trimmed().isEmpty());
}

TEST_P(DeskRules, TheDeskPricesByTheMembersStatusAndRoundsEachLineAmount)
{
    // M1 gets A's member price. M4 has a member's status too, but B has no such price and falls
    // back to 60. An unknown kind gives a default price, not an error.
    EXPECT_EQ(deskPrice(db, "A", "M1"), Decimal(80));
    EXPECT_EQ(deskPrice(db, "A", "M2"), Decimal(100));
    EXPECT_EQ(deskPrice(db, "B", "M4"), Decimal(60));
    EXPECT_EQ(deskPrice(db, "Z", "M1"), Decimal());

    // Each line is rounded before the sum: 3 × 10.5 = 31.5 becomes 32 and 10.5 becomes 11,
    // together 43. Rounding only the sum would give 42.
    site.settings().set(setting::priceDecimals, 1);
    site.settings().set(setting::amountDecimals, 0);
    Document sale = newDeskSale(site.settings());
    for (const int quantity : {3, 1}) {
        Row& line = sale[tsitem].add();
        line[tsitem.tradeqty] = quantity;
        line[tsitem.saleprice] = 10.5_d;
    }
    addUpDeskSale(site.settings(), sale, 0, 0);
    EXPECT_EQ(sale.header[tsale.tamount], Decimal(43));

    site.settings().set(setting::amountDecimals, 2);
    sale[tsitem].clear();
    addTileLine(db, site, sale, "A", "M2");
    addTileLine(db, site, sale, "A", "M2");
    addUpDeskSale(site.settings(), sale, 2, 0);
    // The price includes 5% tax: 200 × 5 / 105 = 9.5238, kept to four places. The net amount is
    // 200 − 9.5238 = 190.4762, rounded to the two amount decimals.
    EXPECT_EQ(sale.header[tsale.tax].toString(), "9.5238");
    EXPECT_EQ(sale.header[tsale.amount].toString(), "190.48");
}

TEST_P(DeskRules, AScanTakesATicketBeforeItsPackageAndKeepsItsValidityUnlessItsOwnBuyerNeverExpires)
{
    site.settings().set(setting::ticketValidFromSale, true);
    site.settings().set(setting::memberTicketsNeverExpire, true);
    // K1 is both a ticket's number and the number of a package holding K1 and K2. The scan must
    // take the one ticket and leave K2 alone.
    issue("K1", "A", {{tpubitem.packnum, "K1"}, {tpubitem.usedate, Date(2026, 4, 1)}});
    issue("K2", "A", {{tpubitem.packnum, "K1"}});
    issue("K3", "A", {{tpubitem.packnum, "PK"}, {tpubitem.ctmno, "M4"}});
    issue("K4", "A", {{tpubitem.packnum, "PK"}, {tpubitem.usedate, Date(2026, 3, 15)}});
    Document sale = newDeskSale(site.settings());
    EXPECT_THAT(addScannedDeskTickets(db, site, sale, "K1", "M1"), ElementsAre());
    // K3 is taken although K4 of the same package is refused, so a package can be sold in part.
    EXPECT_THAT(addScannedDeskTickets(db, site, sale, "PK", "M1"), ElementsAre("S票券:K4已超過有效期限"));
    EXPECT_THAT(addScannedDeskTickets(db, site, sale, "K1", "M1"), ElementsAre("S票券:K1已在本次銷費明細中"));
    EXPECT_THAT(addScannedDeskTickets(db, site, sale, "NO", "M1"), ElementsAre("S查無此號碼"));
    ASSERT_EQ(sale[tsitem].size(), 2);
    EXPECT_EQ(sale[tsitem][0][tsitem.saleprice], Decimal(80));
    // The line shows the ten days counted from today, 16 March, even for K3.
    EXPECT_EQ(sale[tsitem][1][tsitem.atvdate], Date(2026, 3, 26));

    ASSERT_FALSE(store(sale, "M1").refused());
    // K1 keeps its own 1 April, not the line's 26 March. K3 belonged to member M4 before the sale,
    // so it gets no end date at all, while its buyer changes to M1.
    EXPECT_EQ(db.lookUpValue(tpubitem.usedate, tpubitem.tnum == "K1").toDate(), Date(2026, 4, 1));
    EXPECT_TRUE(db.lookUpValue(tpubitem.usedate, tpubitem.tnum == "K3").toDate().isEmpty());
    EXPECT_EQ(db.lookUp(tpubitem.ctmno, tpubitem.tnum == "K3"), "M1");
}

TEST_P(DeskRules, OfTwoDesksSellingOneTicketTheSecondIsRefused)
{
    issue("T1", "A");
    Document first = newDeskSale(site.settings());
    Document second = newDeskSale(site.settings());
    addScannedDeskTickets(db, site, first, "T1", "");
    addScannedDeskTickets(db, site, second, "T1", "");
    // The check still passes, since neither sale is stored yet. Only the save, inside its
    // transaction, can see what the first desk has stored since.
    ASSERT_FALSE(checkDeskSale(db, site, second).refused());
    ASSERT_FALSE(store(first, "").refused());
    // This path goes round `store`, which would have given the number, so the sale gets one here.
    second.header[tsale.tradeno] = "X2";
    Transaction tx(db);
    const Verdict refused = saveDeskSale(tx, site, second, "", site.decimals());
    ASSERT_TRUE(refused.refused());
    EXPECT_EQ(refused.refusal().message, "S 票卷號碼「T1」已重覆銷售");
}

} // namespace
} // namespace kesta
