/*
 * Lets a random cashier work through at least 300 steps on a small set of tickets and checks the
 * books after each one. A step that was not stored must leave the money snapshot as it was, and
 * after any step the fault lists must be empty. consoleSaleFaults writes each fault as a sentence,
 * so a failure names the ticket or document concerned.
 */
#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/money/random_cashier.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

using testing::IsEmpty;
using Result = RandomCashier::Result;

/// No ticket on two sales or two collections, every stamp on a document that holds the ticket, every sale counted as
/// paid, and every payment of a sale spread over its lines in full.
QStringList consoleSaleFaults(const Reader& db)
{
    QStringList faults;
    // Remembers for each ticket the last document that held it and reports the ticket when it
    // turns up again, even on the same document. Lines without a number are left out, or they
    // would all count as one ticket.
    const auto onOneDocument = [&](const Table& lines, const TextColumn& document, const TextColumn& number) {
        QHash<QString, QString> holder;
        for (const Row& line : db.rows(from(lines).where(!isEmpty(number)))) {
            const QString ticket = line.value(number).toString();
            if (holder.contains(ticket))
                faults += ticket + " is on " + holder[ticket] + " and " + line.value(document).toString();
            holder[ticket] = line.value(document).toString();
        }
    };
    onOneDocument(tsitem, tsitem.tradeno, tsitem.tnum);
    onOneDocument(tbitem, tbitem.tbackno, tbitem.tnum);
    // The opposite direction: from the stamps on a ticket to the documents they name. A blank
    // stamp makes no claim and is passed over.
    for (const Row& ticket : db.rows(from(tpubitem))) {
        const QString number = ticket.value(tpubitem.tnum).toString();
        if (!ticket[tpubitem.stradeno].isEmpty() &&
            !db.exists(from(tsitem).where(tsitem.tradeno == ticket[tpubitem.stradeno] && tsitem.tnum == number)))
            faults += number + " is stamped sold by a sale without it";
        if (!ticket[tpubitem.btradeno].isEmpty() &&
            !db.exists(from(tbitem).where(tbitem.tbackno == ticket[tpubitem.btradeno] && tbitem.tnum == number)))
            faults += number + " is stamped collected by a collection without it";
    }
    for (const Row& sale : db.rows(from(tsale))) {
        // What was paid and the discount must make up the amount sold: 150 sold at a discount of
        // 30 needs a moneypay of 120.
        if (sale[tsale.moneypay] + sale[tsale.discount] != sale[tsale.tamount] || sale[tsale.cashpay] < Decimal())
            faults += sale.value(tsale.tradeno).toString() + " is not settled as sold";
    }
    for (const Row& payment : db.rows(from(paycharge).where(paycharge.insource == "票卷"))) {
        const Decimal spread = db.sum(paychai.tpay, paychai.cashino == payment[paycharge.cashino]);
        if (spread != payment[paycharge.totpay] || payment[paycharge.cashpay] < Decimal())
            faults += payment.value(paycharge.cashino).toString() + " does not spread what it took";
    }
    return faults;
}

class RandomConsoleSales : public SiteTest {};
KESTA_ON_BOTH_ENGINES(RandomConsoleSales);

TEST_P(RandomConsoleSales, NoTicketIsSoldTwiceAndNoDollarGoesMissing)
{
    RandomCashier::furnish(db);
    addRow(ticket, {{ticket.ticketno, "T1"}, {ticket.listprice, 150}, {ticket.vipprice, 120}, {ticket.itemno, "F0"}});
    addRow(ticket, {{ticket.ticketno, "T2"}, {ticket.listprice, 80}});
    site.settings().set(setting::ticketSaleItem, "F1");
    site.settings().set(setting::ticketOnAccountItem, "F0");
    // Numbers N000 to N059. Every third one, starting with the first, is a T2, which makes 20 of
    // T2 and 40 of T1.
    for (int index = 0; index < 60; ++index)
        addRow(tpubitem, {{tpubitem.tnum, QString("N%1").arg(index, 3, 10, QChar('0'))},
                          {tpubitem.ticketno, index % 3 ? "T1" : "T2"},
                          {tpubitem.tradeqty, 1}});
    // The fixed seed repeats the same choices, so the step number in a failure's trace can be
    // reached again.
    RandomCashier cashier(site, 2029);
    cashier.sellsTickets = true;
    cashier.foreignSources = {"票卷"};
    std::set<std::pair<QString, Result>> met;
    QStringList before = moneySnapshot(db);
    // A sale on account is recognised by the text in the rem of its charge line, so a change of
    // that wording would make this count 0 and keep the loop running to its limit.
    const auto creditSales = [&] { return db.count(from(chargei).where(contains(chargei.rem, "櫃檯簽帳銷售單號"))); };
    const auto metAll = [&] {
        return met.contains({"console sale", Result::Stored}) && met.contains({"console sale", Result::Refused}) &&
               db.count(from(tbitem)) > 0 && creditSales() > 0;
    };
    // 300 steps, and on until every path has been met, so that which paths a seed meets early does not hang on how
    // the books stand.
    for (int number = 1; number <= 300 || (!metAll() && number <= 900); ++number) {
        const auto [name, result] = cashier.step();
        met.emplace(name, result);
        SCOPED_TRACE(QString("step %1: %2").arg(number).arg(name).toStdString());
        const QStringList after = moneySnapshot(db);
        ASSERT_TRUE(result == Result::Stored || after == before);
        ASSERT_THAT(moneyFaults(db, &cashier.typedApart), IsEmpty());
        ASSERT_THAT(consoleSaleFaults(db), IsEmpty());
        before = after;
    }
    // The loop also stops after step 900 with a path still unmet; these four checks then tell
    // which one it was.
    EXPECT_TRUE(met.contains({"console sale", Result::Stored}));
    EXPECT_TRUE(met.contains({"console sale", Result::Refused}));
    EXPECT_GT(db.count(from(tbitem)), 0);
    EXPECT_GT(creditSales(), 0);
}

} // namespace
} // namespace kesta
