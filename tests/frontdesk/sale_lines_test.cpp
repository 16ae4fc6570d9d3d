/*
 * Checks how a sale gathers its lines, from scanned ticket or package numbers and from tiles, and
 * how each line gets its price, validity and tax. The constructor stores two ticket types and
 * seven numbered tickets, among them an expired one and two sold ones. Each test fills the same
 * kind of sale object and reads its lines back as short strings.
 */
#include "frontdesk/rules/sale_lines.h"

#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class SaleLinesTest : public SiteTest {
protected:
    SaleLinesTest()
    {
        addRow(ticket, {{ticket.ticketno, "SW"},
                        {ticket.tickname, "游泳券"},
                        {ticket.listprice, 120},
                        {ticket.vipprice, 100},
                        {ticket.atvday, 30}});
        // This type has no member price and no days of validity, and its price of 80.5 makes
        // rounding visible.
        addRow(
            ticket,
            {{ticket.ticketno, "GYM"}, {ticket.tickname, "健身券"}, {ticket.listprice, Decimal::fromScaled(805, 1)}});
        issue("T1", "SW");
        issue("T2", "SW", "P1");
        issue("T3", "SW", "P1", Date(2026, 3, 1)); // expired
        issue("T4", "GYM", "P1", Date(2026, 6, 30));
        issue("T5", "SW", "", {}, Date(2026, 3, 2)); // sold
        issue("P9", "SW", "", {}, Date(2026, 3, 2)); // a sold ticket whose number is also a package's
        issue("T6", "SW", "P9");
    }

    // Stores one numbered ticket. A sold date takes it out of stock, and package is the number
    // under which several tickets are scanned at once.
    void issue(const QString& number, const QString& type, const QString& package = {}, Date validUntil = {},
               Date sold = {})
    {
        addRow(tpubitem, {{tpubitem.tnum, number},
                          {tpubitem.ticketno, type},
                          {tpubitem.packnum, package},
                          {tpubitem.usedate, validUntil},
                          {tpubitem.salesdate, sold}});
    }

    /// Each line as number, ticket, price and validity.
    QStringList shown() const
    {
        // A line from a tile has no ticket number and may have no date; simplified() closes those
        // gaps, so it reads "1 100".
        QStringList out;
        for (const Row& line : sale.lines)
            out << QString("%1 %2 %3 %4")
                       .arg(line[tsitem.line_no].toString(), line[tsitem.tnum], line[tsitem.saleprice].toString(),
                            line[tsitem.atvdate].toIso())
                       .simplified();
        return out;
    }

    SaleLines sale;
};
KESTA_ON_BOTH_ENGINES(SaleLinesTest);

TEST_P(SaleLinesTest, ScansTicketsAndPackagesLeavingOutTheExpiredAndTheRepeated)
{
    EXPECT_EQ(sale.scan(site, "T5", "", 0), QStringList{"S查無此號碼或該票卷已銷售"});
    EXPECT_EQ(sale.scan(site, "T1", "A01", 1), QStringList{});
    // P1 holds T2, T3 and T4. The expired T3 is named in the answer and the other two still join
    // the sale.
    EXPECT_EQ(sale.scan(site, "P1", "A01", 2), QStringList{"S票券:T3已超過有效期限"});
    EXPECT_EQ(sale.scan(site, "T1", "A01", 1), QStringList{"S票券:T1已在本次消費明細中"});
    EXPECT_EQ(sale.scan(site, "P9", "", 0), QStringList{}); // the package, since its ticket is sold
    // The member price for a joined member, the list price for a suspended one and for a type without one.
    EXPECT_EQ(shown(), (QStringList{"1 T1 100", "2 T2 120", "3 T4 80.5", "4 T6 120"}));
    // 100 + 120 + 80.5 + 120 = 420.5, which rounds up to 421 without decimals.
    EXPECT_EQ(sale.total(), Decimal::fromScaled(4205, 1));
    EXPECT_EQ(sale.total(0), Decimal(421));
}

TEST_P(SaleLinesTest, GivesTheValidityAtTheSaleWhereTheSiteAsksForIt)
{
    site.settings().set(setting::ticketValidFromSale, true);
    sale.scan(site, "T1", "", 0);
    sale.scan(site, "T4", "", 0);
    // The 30 days of T1's type run from the fixture's day: 2026-03-16 gives 2026-04-15. T4, whose
    // type has no such days, keeps the date stored on the ticket.
    EXPECT_EQ(shown(), (QStringList{"1 T1 120 2026-04-15", "2 T4 80.5 2026-06-30"}));
}

TEST_P(SaleLinesTest, AddsTilesAndMovesTheGiftsPrice)
{
    sale.addTile(site, "SW", "A02", true, false); // any member shown gets the member price
    sale.addTile(site, "GYM", "", false, true);
    // An unknown ticket type still gives a line, at a price of 0.
    sale.addTile(site, "NONE", "", false, false);
    EXPECT_EQ(shown(), (QStringList{"1 100", "2 0", "3 0"}));
    EXPECT_EQ(sale.lines[0][tsitem.pkno], 1);
    // A gift sells at 0 while its price waits in taxamt. Taking the gift mark off moves that
    // rounded 81 back into the price, not the 80.5 of the ticket type.
    EXPECT_EQ(sale.lines[1][tsitem.taxamt], Decimal(81)); // rounded to the price decimals
    EXPECT_EQ(sale.lines[0][tsitem.taxrate], Decimal(5));
    sale.setGift(1, false);
    sale.setGift(0, true);
    EXPECT_EQ(shown(), (QStringList{"1 0", "2 81", "3 0"}));
    // The remaining lines are numbered anew from 1.
    sale.remove(0);
    EXPECT_EQ(shown(), (QStringList{"1 81", "2 0"}));

    site.settings().set(setting::useCustomTaxRate, true);
    // A custom rate of 0 counts as not set and falls back to 5.
    site.settings().set(setting::customTaxRate, 0);
    EXPECT_EQ(tileTaxRate(site.settings()), Decimal(5));
    site.settings().set(setting::customTaxRate, 10);
    EXPECT_EQ(tileTaxRate(site.settings()), Decimal(10));
}

} // namespace
} // namespace kesta
