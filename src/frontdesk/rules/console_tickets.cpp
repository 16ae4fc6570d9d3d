#include "frontdesk/rules/console_tickets.h"

#include "fees/charges/rules/charge_slips.h"
#include "fees/payments/rules/payment_slips.h"
#include "fees/payments/rules/payment_tax.h"
#include "fees/payments/rules/tenders.h"
#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"
#include "schema/mq/tickets.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/desk.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"

namespace kesta {

namespace {

const TicketDocumentKind& collectionKind()
{
    return ticketDocumentKind(TicketDocument::Collection);
}

/// The collector that a collection names: the user's staff code where users log in.
QString collector(const Site& site)
{
    return site.settings()[setting::loginRequired] ? site.session().staffCode : QString();
}

/// A line of the sale stands for a ticket type; one without, such as a blank line added in the grid, is not sold.
const Details& collectedAtOnce()
{
    static const Details details{Detail{
        .view = tbitem_v,
        .dropIf = isEmpty(tbitem.ticketno),
        .stamped = {tbitem.datadate, tbitem.deptno, tbitem.salesno, tbitem.caseno},
        .counter = &tickback.imaxno,
    }};
    return details;
}

} // namespace

Outcome<QString> collectTypedTicket(Site& site, const QString& typed)
{
    if (!isAutomatic(site, numbering::ticketCollection()))
        return Refusal{"S請將回收單號選為流水號"};
    const QString number = typed.trimmed();
    if (number.isEmpty())
        return QString();
    const std::optional<Row> ticket = findTicketByNumber(site.db(), number);
    if (!ticket)
        return Refusal{"S 查無此票券編號"};
    if (isExpired((*ticket)[tpubitem.usedate], site.today()))
        return Refusal{"S此票券已超過有效期限"};
    if (!(*ticket)[tpubitem.backdate].isEmpty())
        return Refusal{"S此票券已回收!"};

    Document collection = newCollection(site.today());
    collection.header[tickback.salesno] = collector(site);
    Row& line = appendTicketLine(collection, collectionKind(), tickback.imaxno);
    line[tbitem.tnum] = (*ticket)[tpubitem.tnum];
    line[tbitem.ticketno] = (*ticket)[tpubitem.ticketno];
    line[tbitem.tradeqty] = 1;
    line[tbitem.saleprice] = (*ticket)[tpubitem.saleprice];
    line[tbitem.ctmno] = (*ticket)[tpubitem.ctmno];
    try {
        Transaction tx(site.db());
        // Tested again under the writer lock: another station may have collected it meanwhile.
        const std::optional<Row> now = findTicketByNumber(tx, number);
        if (!now || !(*now)[tpubitem.backdate].isEmpty())
            return Refusal{"S此票券已回收!"};
        const Outcome<QString> taken = takeNumber(tx, site, numbering::ticketCollection(), site.today());
        if (taken.refused())
            return taken.refusal();
        collection.header[tickback.tbackno] = *taken;
        if (const Verdict saved = saveCollection(tx, site, collection); saved.refused())
            return saved.refusal();
        tx.commit();
        return *taken;
    } catch (const WriteError&) {
        return Refusal{"S 存檔失敗，請重新動作"};
    }
}

namespace {

/// The consoles keep decimals of their own, for quantities, prices and amounts alike: the sale adds up in them too.
Decimals consoleDecimals(const Settings& settings)
{
    return {int(settings[setting::olderQuantityDecimals]), int(settings[setting::olderPriceDecimals]),
            int(settings[setting::cashDecimals])};
}

struct Series {
    Numbering numbering;
    const char* refusal;
};

/// Every number the sale may need comes from its series, whether or not this sale needs it.
Verdict checkSeries(const Site& site)
{
    const Series series[]{
        {numbering::ticketSale(), "S銷售單號不可為自訂"},
        {numbering::payment(), "S繳費單號不可為自定"},
        {numbering::ticketCollection(), "S回收單號不可為自定"},
        {numbering::charge(), "S收費單號不可為自定"},
    };
    for (const Series& one : series) {
        if (!isAutomatic(site, one.numbering))
            return Refusal{one.refusal};
    }
    return {};
}

/// What is settled, the tenders less the change, must be the amount due less the credit. Neither the change nor the
/// credit can be below nothing.
Verdict checkTenders(const PaymentPanel& p)
{
    if (p.change < Decimal() || p.credit < Decimal() || p.due - p.credit != p.tenders() - p.change)
        return Refusal{"S 沖帳金額不等於應收金額，請確認款項後再存檔"};
    return {};
}

/// The sale's document from the console's lines; lines without a ticket type are left out.
Document saleDocument(const Site& site, const ConsoleSale& request)
{
    Document sale = newDeskSale(site.settings());
    for (const Row& line : request.lines) {
        if (line[tsitem.ticketno].trimmed().isEmpty())
            continue;
        Row& kept = sale[tsitem].add();
        kept.copyFrom(line);
    }
    Row& header = sale.header;
    header[tsale.datadate] = site.clock().today();
    header[tsale.discount] = request.panel.discount;
    header[tsale.ckpay] = request.panel.cheque;
    // The drawer keeps the cash less the change it gave.
    header[tsale.cashpay] = std::max(request.panel.cash - request.panel.change, Decimal());
    // The credit is collected as a charge slip, so the back office counts the whole sale as paid.
    header[tsale.moneypay] = saleTotals(sale, consoleDecimals(site.settings()).amount).amount - request.panel.discount;
    return sale;
}

/// The tenders of the payment, the change taken out of the cash.
Outcome<Document> paymentSlip(const Site& site, const ConsoleSale& request)
{
    const PaymentPanel& p = request.panel;
    Document slip = emptyPayment();
    Row& header = slip.header;
    header[paycharge.cashpay] = p.cash;
    header[paycharge.checkpay] = p.cheque;
    header[paycharge.dispay] = p.discount;
    header[paycharge.crdpay] = p.card;
    if (const Outcome<Decimal> change = giveChangeFromCash(header, p.due - p.credit); change.refused())
        return change.refusal();
    header[paycharge.ctmno] = request.member;
    header[paycharge.taxmark] = defaultTaxKind(site.settings());
    header[paycharge.crdno] = p.cardNumber;
    const Cheque& c = p.chequeInfo;
    header[paycharge.checkno] = c.number;
    header[paycharge.paybank] = c.bank;
    header[paycharge.cashdate] = c.cashDate;
    header[paycharge.paydate] = c.receivedDate;
    header[paycharge.cashday] = c.days;
    header[paycharge.pcashdate] = c.expectedDate;
    header[paycharge.outplace] = c.outOfTown;
    header[paycharge.datadate] = site.clock().today();
    header[paycharge.insource] = consoleSaleSource;
    header[paycharge.schno] = site.session().shift;
    return slip;
}

/// The settled amount goes to the groups of ticket type and fee item in their order, each in full while it lasts.
void addPaymentLines(const Reader& tx, const Site& site, Document& slip, const Row& sale)
{
    Row& header = slip.header;
    const int decimals = consoleDecimals(site.settings()).amount;
    Decimal rest = header[paycharge.totpay];
    for (const TicketGroup& group : saleGroups(tx, site.settings(), sale[tsale.tradeno], decimals)) {
        if (rest <= Decimal())
            break;
        const Decimal paid = std::min(rest, group.amount);
        rest -= paid;
        if (paid <= Decimal())
            continue;
        Row& line = slip[paychai].add();
        line[paychai.itemno] = group.itemno;
        line[paychai.ticketno] = group.ticketno;
        line[paychai.insource] = consoleSaleSource;
        line[paychai.tradeqty] = 1;
        line[paychai.gprice] = group.amount;
        line[paychai.tpay] = paid;
        line[paychai.clsnote] = cutToWidth(group.note, paychai.clsnote.width());
        line[paychai.tnumrem] = group.numbers;
        line[paychai.tickqty] = group.count;
        line[paychai.ctmno] = header[paycharge.ctmno];
        line[paychai.datadate] = header[paycharge.datadate];
    }
    const Decimal rate = sale[tsale.taxrate];
    splitInWholeUnits(slip, rate.isZero() ? Decimal(standardTaxRate) : rate, decimals);
}

/// The credit, an ordinary receivable of the member.
void raiseCredit(Transaction& tx, const Site& site, const ConsoleSale& request, const QString& number,
                 const QString& saleNumber)
{
    const Date today = site.clock().today();
    Row header(charge);
    header[charge.tradeno] = number;
    header[charge.ctmno] = request.member;
    header[charge.datadate] = today;
    header[charge.tamount] = request.panel.credit;
    Rows lines(chargei);
    Row& line = lines.add();
    line[chargei.itemno] = site.settings()[setting::ticketOnAccountItem];
    line[chargei.amount] = request.panel.credit;
    line[chargei.ctmno] = request.member;
    line[chargei.datadate] = today;
    line[chargei.exdate] = today;
    line[chargei.rem] = "櫃檯簽帳銷售單號" + saleNumber;
    createChargeSlip(tx, header, lines);
}

/// The lines ticked for collection, each under its number on the sale.
Document collectionOf(const Site& site, const Rows& lines, const QString& member)
{
    Document collection = newCollection(site.clock().today());
    collection.header[tickback.salesno] = collector(site);
    for (const Row& sold : lines) {
        Row& line = appendTicketLine(collection, collectionKind(), tickback.imaxno);
        line[tbitem.line_no] = sold[tsitem.line_no];
        line[tbitem.tnum] = sold[tsitem.tnum];
        line[tbitem.ticketno] = sold[tsitem.ticketno];
        line[tbitem.saleprice] = sold[tsitem.saleprice];
        line[tbitem.tradeqty] = sold[tsitem.tradeqty];
        line[tbitem.ctmno] = member;
    }
    return collection;
}

} // namespace

Outcome<ConsoleSaleNumbers> sellAtConsole(Site& site, const ConsoleSale& request)
{
    if (request.member.trimmed().isEmpty())
        return Refusal{"S 請先選擇會員代號"};
    if (const Verdict series = checkSeries(site); series.refused())
        return series.refusal();
    if (const Verdict tenders = checkTenders(request.panel); tenders.refused())
        return tenders.refusal();

    Outcome<Document> slip = paymentSlip(site, request);
    if (slip.refused())
        return slip.refusal();
    Document sale = saleDocument(site, request);
    if (const Verdict tested = checkDeskSale(site.db(), site, sale); tested.refused())
        return tested.refusal();
    // The lines to collect at once, under the numbers that the save gives the sale's lines.
    Rows collected(sale[tsitem].shape());
    for (int at = 0; at < sale[tsitem].size(); ++at) {
        if (sale[tsitem][at][tsitem.pkno] == 1) {
            Row& line = collected.add(sale[tsitem][at]);
            line[tsitem.line_no] = at + 1;
        }
    }

    // Tested before any number is drawn, and again inside the transaction.
    Document collection = collectionOf(site, collected, request.member);
    if (const Verdict tested = checkTicketDuplicates(site.db(), collectionKind(), collection[tbitem], QString(),
                                                     ticketsKeyedByType(site.settings()), ListOrder::Numbers);
        tested.refused())
        return tested.refusal();

    // The numbers are taken in the sale's transaction, so that a refused sale leaves them to the next.
    Transaction tx(site.db());
    ConsoleSaleNumbers numbers;
    const struct {
        Numbering series;
        QString* number;
        bool needed;
    } draws[]{
        {numbering::ticketSale(), &numbers.sale, true},
        {numbering::payment(), &numbers.payment, true},
        {numbering::charge(), &numbers.charge, !request.panel.credit.isZero()},
        {numbering::ticketCollection(), &numbers.collection, !collected.empty()},
    };
    for (const auto& draw : draws) {
        if (!draw.needed)
            continue;
        const Outcome<QString> taken = takeNumber(tx, site, draw.series, site.clock().today());
        if (taken.refused())
            return taken.refusal();
        *draw.number = *taken;
    }
    sale.header[tsale.tradeno] = numbers.sale;
    slip->header[paycharge.cashino] = numbers.payment;
    collection.header[tickback.tbackno] = numbers.collection;

    if (const Verdict sold = saveDeskSale(tx, site, sale, request.member, consoleDecimals(site.settings()));
        sold.refused())
        return sold.refusal();
    slip->header[paycharge.tunpay] = request.panel.credit;
    slip->header[paycharge.ticketsale] = numbers.sale;
    addPaymentLines(tx, site, *slip, sale.header);
    if (const Verdict paid = savePayment(tx, site, *slip, {.tax = TaxRule::AsGiven, .posting = Posting::Never});
        paid.refused())
        return paid.refusal();
    if (!numbers.charge.isEmpty())
        raiseCredit(tx, site, request, numbers.charge, numbers.sale);
    if (!numbers.collection.isEmpty()) {
        if (const Verdict stored = saveCollection(tx, site, collection, collectedAtOnce()); stored.refused())
            return stored.refusal();
    }
    tx.commit();
    return numbers;
}

} // namespace kesta
