/*
 * Runs a long random mix of cashier and ticket actions against one database and checks after each
 * step that stamps, sales and payments still agree. The test adds two ticket types and their
 * numbered tickets, then hands the ticket clerk's methods to the cashier as extra actions, so both
 * work on the same tables. Each step reports its action's name and result, and these pairs show at
 * the end that the run reached the outcomes it has to cover.
 */
#include "schema/schema.h"
#include "support/money/module_checks.h"
#include "support/money/module_steps.h"
#include "support/money/money_checks.h"
#include "support/site/site_test.h"
#include "tickets/rules/sale.h"

namespace kesta {
namespace {

using testing::IsEmpty;
using Result = RandomCashier::Result;

/// Beside the stamps, every ticket payment is on its sale, and no sale is paid beyond its total.
QStringList ticketPaymentFaults(const Reader& db)
{
    QStringList faults;
    // Both sums run over the whole table. The discount counts as paid because payment lines
    // include it: 200 in cash with a discount of 20 gives lines of 220, against 200 in moneypay
    // and 20 in discount.
    const Decimal paid = db.sum(paychai.tpay, paychai.insource == "票券");
    const Decimal owed = db.sum(tsale.moneypay) + db.sum(tsale.discount);
    if (paid != owed)
        faults += QString("the ticket payments hold %1, the sales %2").arg(paid.toString(), owed.toString());
    for (const Row& sale : db.rows(from(tsale))) {
        if (dueOnSale(sale) < Decimal())
            faults += sale[tsale.tradeno] + " is paid beyond its total";
    }
    return faults;
}

class RandomTickets : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomTickets);

TEST_P(RandomTickets, EveryStampNamesItsDocumentAndEveryTicketPaymentIsOnItsSale)
{
    RandomCashier::furnish(db);
    addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.listprice, 150}, {ticket.itemno, "F0"}});
    addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.listprice, 80}});
    site.settings().set(setting::ticketSaleItem, "F1");
    // Indexes 0, 3, 6 and so on become T2, the rest T1, so sales mix a type with its own item and
    // one without.
    for (int index = 0; index < TicketClerk::ticketCount; ++index)
        addRow(tpubitem, {{tpubitem.pubno, "P1"},
                          {tpubitem.tnum, TicketClerk::ticketNumber(index)},
                          {tpubitem.ticketno, index % 3 ? "T1" : "T2"},
                          {tpubitem.tradeqty, 1}});
    RandomCashier cashier(site, 2027);
    TicketClerk clerk(site);
    // The inner lambda copies the method pointer, which ends with this call, but refers to the
    // clerk, who must outlive the last step.
    const auto as = [&clerk](Result (TicketClerk::*run)(QRandomGenerator&)) {
        return [&clerk, run](QRandomGenerator& random) { return (clerk.*run)(random); };
    };
    cashier.foreignSources = {"票券"};
    cashier.extras = {{"sell tickets", 4, as(&TicketClerk::sell)},
                      {"edit ticket sale", 2, as(&TicketClerk::editSale)},
                      {"delete ticket sale", 1, as(&TicketClerk::deleteUnpaidSale)},
                      {"pay tickets", 4, as(&TicketClerk::pay)},
                      {"sell at the desk", 2, as(&TicketClerk::sellAtDesk)},
                      {"collect tickets", 2, as(&TicketClerk::collect)},
                      {"collect at the desk", 1, as(&TicketClerk::collectAtDesk)},
                      {"delete collection", 1, as(&TicketClerk::deleteCollection)}};
    std::set<std::pair<QString, Result>> met;
    for (int number = 1; number <= 300; ++number) {
        const auto [name, result] = cashier.step();
        met.emplace(name, result);
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        // Stops at the first faulty step, as later ones build on the same rows.
        ASSERT_THAT(moneyFaults(db), IsEmpty());
        ASSERT_THAT(ticketFaults(db) + ticketPaymentFaults(db), IsEmpty());
    }
    // Without this, a run whose sales were all refused would pass with nothing to check.
    for (const auto& wanted :
         std::initializer_list<std::pair<QString, Result>>{{"sell tickets", Result::Stored},
                                                           {"sell tickets", Result::Refused},
                                                           {"pay tickets", Result::Stored},
                                                           {"pay tickets", Result::Refused},
                                                           {"sell at the desk", Result::Stored},
                                                           {"collect tickets", Result::Stored},
                                                           {"collect at the desk", Result::Stored}})
        EXPECT_TRUE(met.contains(wanted)) << wanted.first.toStdString() << int(wanted.second);
}

} // namespace
} // namespace kesta
