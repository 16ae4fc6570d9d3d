#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "support/money/money_checks.h"
#include "support/money/random_cashier.h"
#include "support/site/site_test.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/desk.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"

namespace kesta {
namespace {

using testing::IsEmpty;
using Result = RandomCashier::Result;

constexpr int ticketCount = 40;

QString ticketNumber(int index)
{
    return QString("N%1").arg(index, 3, 10, QChar('0'));
}

/// Sells, pays, edits, deletes and collects tickets at random beside the cashier's own work.
class TicketClerk {
    const Condition unpaid = isEmpty(tsale.moneypay) && isEmpty(tsale.discount);

public:
    explicit TicketClerk(Site& site) : site_(site) {}

    Result sell(QRandomGenerator& random)
    {
        Document sale{Row(tsale), {Rows(tsitem_v.query().shape())}};
        startSale(site_.settings(), sale.header);
        sale.header[tsale.datadate] = site_.today();
        addTickets(random, sale, TicketDocument::Sale);
        return store(sale, numbering::ticketSale(), tsale.tradeno, [this](Transaction& tx, Document& document) {
            return saveSale(tx, site_, document, site_.today());
        });
    }

    Result editSale(QRandomGenerator& random)
    {
        std::optional<Document> sale = anyDocument(random, tsale, saleDetails(), unpaid);
        if (!sale)
            return Result::Idle;
        if (!(*sale)[tsitem].empty() && random.bounded(2) == 0)
            (*sale)[tsitem].removeAt(random.bounded((*sale)[tsitem].size()));
        addTickets(random, *sale, TicketDocument::Sale);
        return store(*sale, numbering::ticketSale(), tsale.tradeno, [this](Transaction& tx, Document& document) {
            return saveSale(tx, site_, document, site_.today());
        });
    }

    Result deleteUnpaidSale(QRandomGenerator& random)
    {
        std::optional<Document> sale = anyDocument(random, tsale, saleDetails(), unpaid);
        if (!sale)
            return Result::Idle;
        Transaction tx(site_.db());
        deleteSale(tx, site_, *sale);
        tx.commit();
        return Result::Stored;
    }

    Result pay(QRandomGenerator& random)
    {
        std::optional<Document> sale = anyDocument(random, tsale, saleDetails(), Condition());
        if (!sale)
            return Result::Idle;
        const Decimal due = dueOnSale(sale->header);
        TillPayment payment{.member = QString("R%1").arg(random.bounded(4)), .tenders = Row(paycharge)};
        const auto part = [&](int most) { return Decimal(10 * random.bounded(most)); };
        payment.tenders[paycharge.cashpay] = part(40);
        payment.tenders[paycharge.crdpay] = random.bounded(3) == 0 ? part(20) : Decimal();
        payment.tenders[paycharge.dispay] = random.bounded(4) == 0 ? std::min(part(5), due) : Decimal();
        const Outcome<QString> paid = payTicketSale(site_, sale->header[tsale.tradeno], payment);
        return paid.refused() ? Result::Refused : Result::Stored;
    }

    Result sellAtDesk(QRandomGenerator& random)
    {
        const QString member = QString("R%1").arg(random.bounded(4));
        Document sale = newDeskSale(site_.settings());
        if (random.bounded(2) == 0)
            addTileLine(site_.db(), site_, sale, random.bounded(2) ? "T1" : "T2", member);
        addScannedDeskTickets(site_.db(), site_, sale, ticketNumber(random.bounded(ticketCount)), member);
        sale.header[tsale.datadate] = site_.clock().today();
        if (checkDeskSale(site_.db(), site_, sale).refused())
            return Result::Refused;
        return store(sale, numbering::ticketSale(), tsale.tradeno, [this, member](Transaction& tx, Document& document) {
            return saveDeskSale(tx, site_, document, member);
        });
    }

    Result collectAtDesk(QRandomGenerator& random)
    {
        std::vector<TicketRef> entries;
        for (int count = random.bounded(1, 4); count > 0; --count)
            entries.push_back({ticketNumber(random.bounded(ticketCount))});
        const Rows tickets = collectableTickets(site_.db(), site_.settings(), entries, site_.today());
        if (tickets.empty())
            return Result::Idle;
        Document collection =
            deskCollection(tickets, {.date = site_.today(), .collector = "S1", .member = "R1", .equipment = "G1"});
        return store(collection, numbering::ticketCollection(), tickback.tbackno,
                     [this](Transaction& tx, Document& document) { return saveCollection(tx, site_, document); });
    }

    Result collect(QRandomGenerator& random)
    {
        Document collection = newCollection(site_.today());
        addTickets(random, collection, TicketDocument::Collection);
        return store(collection, numbering::ticketCollection(), tickback.tbackno,
                     [this](Transaction& tx, Document& document) { return saveCollection(tx, site_, document); });
    }

    Result deleteCollection(QRandomGenerator& random)
    {
        std::optional<Document> collection = anyDocument(random, tickback, collectionDetails(), Condition());
        if (!collection)
            return Result::Idle;
        Transaction tx(site_.db());
        kesta::deleteCollection(tx, site_, *collection);
        tx.commit();
        return Result::Stored;
    }

private:
    void addTickets(QRandomGenerator& random, Document& document, TicketDocument kind)
    {
        const TicketDocumentKind& lines = ticketDocumentKind(kind);
        for (int count = random.bounded(1, 4); count > 0; --count) {
            Row& line =
                appendTicketLine(document, lines, kind == TicketDocument::Sale ? tsale.imaxno : tickback.imaxno);
            line[lines.lineNumber] = ticketNumber(random.bounded(ticketCount));
            if (kind == TicketDocument::Sale) {
                takeSaleLineDefaults(site_.db(), site_.settings(), line, site_.today());
            } else {
                line[tbitem.tradeqty] = 1;
                line[tbitem.ticketno] = site_.db().lookUp(tpubitem.ticketno, tpubitem.tnum == line[tbitem.tnum]);
            }
        }
    }

    std::optional<Document> anyDocument(QRandomGenerator& random, const Table& table, const Details& details,
                                        const Condition& where)
    {
        const Rows headers = site_.db().rows(from(table).where(where));
        if (headers.empty())
            return std::nullopt;
        return readDocument(site_.db(), headers[random.bounded(headers.size())], details);
    }

    Result store(Document& document, const Numbering& numbers, const TextColumn& key,
                 const std::function<Verdict(Transaction&, Document&)>& save)
    {
        if (document.header.isNew()) {
            const Outcome<QString> number = takeNumber(site_, numbers);
            if (number.refused())
                return Result::Refused;
            document.header[key] = *number;
        }
        Transaction tx(site_.db());
        if (save(tx, document).refused())
            return Result::Refused;
        tx.commit();
        return Result::Stored;
    }

    Site& site_;
};

/// Every stamp names a stored document whose lines hold the ticket, and no ticket is on two sales or collections.
QStringList ticketFaults(const Reader& db)
{
    QStringList faults;
    for (const TicketDocument kind : {TicketDocument::TakeOut, TicketDocument::Sale, TicketDocument::Collection}) {
        const TicketDocumentKind& document = ticketDocumentKind(kind);
        for (const Row& ticket : db.rows(from(tpubitem).where(!isEmpty(document.stampNumber)))) {
            const Condition holds =
                document.lineDocument == ticket[document.stampNumber] && document.lineNumber == ticket[tpubitem.tnum];
            if (!db.exists(from(document.lines).where(holds)))
                faults += ticket[tpubitem.tnum] + " names " + ticket[document.stampNumber] + ", which lacks it";
        }
        QHash<QString, QString> holder;
        for (const Row& line : db.rows(from(document.lines))) {
            const QString number = line[document.lineNumber];
            if (number.trimmed().isEmpty())
                continue;
            if (holder.contains(number) && holder[number] != line[document.lineDocument])
                faults += number + " is on " + holder[number] + " and " + line[document.lineDocument];
            holder[number] = line[document.lineDocument];
        }
    }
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
    for (int index = 0; index < ticketCount; ++index)
        addRow(tpubitem, {{tpubitem.pubno, "P1"},
                          {tpubitem.tnum, ticketNumber(index)},
                          {tpubitem.ticketno, index % 3 ? "T1" : "T2"},
                          {tpubitem.tradeqty, 1}});
    RandomCashier cashier(site, 2027);
    TicketClerk clerk(site);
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
        ASSERT_THAT(moneyFaults(db), IsEmpty());
        ASSERT_THAT(ticketFaults(db), IsEmpty());
    }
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
