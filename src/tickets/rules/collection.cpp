#include "tickets/rules/collection.h"

#include "framework/library/numbering.h"
#include "schema/schema.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

const TicketDocumentKind& collectionKind()
{
    return ticketDocumentKind(TicketDocument::Collection);
}

/// One ticket at the price and with the buyer of the issued ticket, or at none.
void takeTicketParticulars(Row& line, const std::optional<Row>& issued)
{
    line[tbitem.tradeqty] = 1;
    line[tbitem.saleprice] = issued ? (*issued)[tpubitem.saleprice] : Decimal();
    line[tbitem.ctmno] = issued ? (*issued)[tpubitem.ctmno] : QString();
}

Row& addLine(Document& collection)
{
    return appendTicketLine(collection, collectionKind(), tickback.imaxno);
}

} // namespace

const Details& collectionDetails()
{
    static const Details details{Detail{
        .view = tbitem_v,
        .dropIf = isEmpty(tbitem.tnum),
        .stamped = {tbitem.datadate, tbitem.deptno, tbitem.salesno, tbitem.caseno},
        .counter = &tickback.imaxno,
    }};
    return details;
}

Document newCollection(Date date)
{
    Document collection{Row(tickback), {Rows(tbitem_v.query().shape())}};
    collection.header[tickback.datadate] = date;
    return collection;
}

Outcome<QStringList> checkCollection(const Reader& db, const Site& site, const Document& collection)
{
    const Row& header = collection.header;
    if (header[tickback.tbackno].trimmed().isEmpty() && header.isNew() &&
        !isAutomatic(site, numbering::ticketCollection()))
        return Refusal{"S 回收單號不可為空白"};
    const Rows& lines = collection[tbitem];
    const bool byType = ticketsKeyedByType(site.settings());
    if (const Verdict repeated = repeatedTicketsVerdict(collectionKind(), lines, byType, ListOrder::Numbers);
        repeated.refused())
        return repeated.refusal();
    // Another collection's hold on a ticket is tested by the save, under the writer lock, so that two stations cannot
    // collect one ticket. It is tested here first only where the expiry test has something to tell: a collection that
    // cannot be stored is neither refused for an expired ticket nor warned of one.
    if (!header.isNew())
        return QStringList();
    const QStringList expired = expiredTickets(db, lines, tbitem.tnum, site.today());
    if (expired.isEmpty())
        return expired;
    if (const Verdict held = heldTicketsVerdict(
            collectionKind(), ticketsOnOtherDocuments(db, collectionKind(), lines, header[tickback.tbackno], byType));
        held.refused())
        return held.refusal();
    if (site.settings().isOff(setting::collectExpiredTickets))
        return Refusal{"S票券:" + expired.first() + "已超過有效期限"};
    return expired;
}

QString expiredWarning(const QString& number)
{
    return "S 票券號碼:" + number + "超過有效日期";
}

void takeCollectedNumber(const Reader& db, Row& line)
{
    takeTypeOfNumber(db, collectionKind(), line);
    if (!line[tbitem.tnum].trimmed().isEmpty())
        line[tbitem.tradeqty] = 1;
}

void takeCollectedType(const Reader& db, const Settings& settings, Row& line)
{
    takeTicketParticulars(line, findTicket(db, lineTicket(collectionKind(), line), ticketsKeyedByType(settings)));
}

Outcome<Row> addScannedTicket(const Reader& db, Document& collection, const QString& number,
                              const std::optional<Query>& ticketRead)
{
    const std::optional<Row> issued = ticketRead && !number.trimmed().isEmpty()
                                          ? db.first(ticketRead->where(isTicket({number}, false)))
                                          : findTicketByNumber(db, number);
    if (!issued)
        return Refusal{"S 無此票卷號碼資料"};
    Row& line = addLine(collection);
    line[tbitem.tnum] = (*issued)[tpubitem.tnum];
    line[tbitem.ticketno] = (*issued)[tpubitem.ticketno];
    takeTicketParticulars(line, issued);
    return *issued;
}

void addBatchTickets(const Reader& db, Document& collection, const QStringList& numbers, const QString& type)
{
    std::vector<TicketRef> tickets;
    for (const QString& number : numbers)
        tickets.push_back({number, type});
    const TicketRows issued(db, tickets, true, {tpubitem.saleprice, tpubitem.ctmno});
    for (const TicketRef& ticket : tickets) {
        Row& line = addLine(collection);
        line[tbitem.tnum] = ticket.number;
        line[tbitem.ticketno] = type.trimmed();
        const Row* found = issued.find(ticket);
        takeTicketParticulars(line, found ? std::optional(*found) : std::nullopt);
    }
    collection[tbitem].renumber(tbitem.line_no);
}

void addUpCollection(Document& collection, int amountDecimals)
{
    Decimal quantity, value;
    for (const Row& line : collection[tbitem]) {
        quantity += line[tbitem.tradeqty];
        value += line[tbitem.tradeqty] * line[tbitem.saleprice];
    }
    collection.header[tickback.tqty] = quantity;
    collection.header[tickback.totamo] = value.rounded(amountDecimals);
}

Verdict numberCollection(Transaction& tx, const Site& site, Document& collection)
{
    QString& number = collection.header[tickback.tbackno];
    if (!collection.header.isNew() || !number.trimmed().isEmpty())
        return {};
    const Outcome<QString> taken = takeNumber(tx, site, numbering::ticketCollection());
    if (taken.refused())
        return taken.refusal();
    number = *taken;
    return {};
}

void sendCollectionReadsAhead(const Reader& tx, const Document& collection)
{
    sendHeldAndStoredLinesAhead(tx, collectionKind(), collection[tbitem], collection.header[tickback.tbackno]);
}

Verdict saveCollection(Transaction& tx, const Site& site, Document& collection, const Details& details,
                       CollectionSave done)
{
    Row& header = collection.header;
    const QString number = header[tickback.tbackno].trimmed();
    if (number.isEmpty())
        return Refusal{"S 回收單號不可為空白"};
    // A number typed at the desk was free when it was typed; another desk may have stored it since.
    if (!done.keyTested && header.isNew() && tx.find(tickback.tbackno, number))
        return Refusal{"S此編號已存在檔內"};
    // An edit takes in the lines that another desk stored meanwhile, which are tidied with the rest.
    const bool takesStored = !header.isNew();
    takeTicketLinesAsStoredNow(tx, collection, details);
    const bool byType = ticketsKeyedByType(site.settings());
    if (!done.linesTidied || takesStored)
        tidyLines(collection, details);
    Rows& lines = collection[tbitem];
    // Lines that took in none stored meanwhile hold no more tickets than those tested.
    if (!done.repeatsTested || takesStored) {
        if (const Verdict repeated = repeatedTicketsVerdict(collectionKind(), lines, byType, ListOrder::Numbers);
            repeated.refused())
            return repeated;
    }
    // The tickets held by other collections, and the lines stored under the number whose tickets the save releases,
    // read together.
    const HeldAndStoredLines read = heldAndStoredLines(tx, collectionKind(), lines, number);
    if (const Verdict held =
            heldTicketsVerdict(collectionKind(), ticketsOnOtherDocuments(collectionKind(), lines, byType, read.held));
        held.refused())
        return held;
    addUpCollection(collection, site.decimals().amount);
    header[tickback.schno] = site.session().shift;

    restampTickets(tx, TicketDocument::Collection, lines, {header[tickback.datadate], number}, byType, {},
                   &read.stored);
    write(tx, collection);
    return {};
}

void deleteCollection(Transaction& tx, const Site& site, const Document& stored)
{
    const QString number = stored.header[tickback.tbackno].trimmed();
    releaseTickets(tx, TicketDocument::Collection, number, ticketsKeyedByType(site.settings()));
    eraseTicketDocument(tx, TicketDocument::Collection, number, stored);
}

} // namespace kesta
