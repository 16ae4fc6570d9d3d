#include "bookings/rules/attendance_tickets.h"

#include "platform/core/text.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

bool isExpired(const Row& ticket, Date today)
{
    return !ticket[tpubitem.usedate].isEmpty() && ticket[tpubitem.usedate] < today;
}

bool refusesExpired(const Site& site)
{
    return site.settings().isOff(setting::collectExpiredTickets);
}

bool isListed(const std::vector<AcceptedTicket>& list, const QString& number)
{
    return std::ranges::any_of(list, [&](const AcceptedTicket& ticket) { return ticket.number == number; });
}

QString expiry(const Row& ticket)
{
    return "S 票券號碼:" + ticket[tpubitem.tnum].trimmed() + "超過有效日期";
}

} // namespace

Outcome<TicketEntry> enterTicketNumber(const Reader& db, const Site& site, const QString& entry,
                                       const std::vector<AcceptedTicket>& list)
{
    const QString number = cutToWidth(entry.trimmed(), tpubitem.tnum.width());
    const std::optional<Row> ticket = findTicketByNumber(db, number);
    if (!ticket)
        return Refusal{"S 查無此票卷號碼，請重新確認"};
    if (!(*ticket)[tpubitem.btradeno].trimmed().isEmpty())
        return Refusal{"S 此票卷號碼已回收"};
    if (site.settings()[setting::refuseUnsoldTickets] && (*ticket)[tpubitem.salesdate].isEmpty())
        return Refusal{"S  票券號碼:" + number + "尚未做銷售"};
    if (isListed(list, number))
        return Refusal{"S 票券號碼:" + number + "已在回收明細內"};
    TicketEntry accepted{{{number, (*ticket)[tpubitem.ticketno]}}, {}};
    if (isExpired(*ticket, site.today())) {
        if (refusesExpired(site))
            return Refusal{expiry(*ticket)};
        accepted.warning = expiry(*ticket);
    }
    return accepted;
}

Rows uncollectedTicketsOfPackage(const Reader& db, const QString& package)
{
    return db.rows(from(tpubitem)
                       .lookUp({ctm.ctmname}, ctm.ctmno == tpubitem.ctmno)
                       .where(tpubitem.packnum == package.trimmed() && isEmpty(tpubitem.btradeno))
                       .orderBy({tpubitem.tnum}));
}

TicketEntry enterPackageTickets(const Site& site, const Rows& chosen, const std::vector<AcceptedTicket>& list)
{
    TicketEntry entry;
    for (const Row& ticket : chosen) {
        const QString number = ticket[tpubitem.tnum].trimmed();
        if (isExpired(ticket, site.today())) {
            entry.warning = expiry(ticket);
            if (refusesExpired(site))
                break;
        }
        if (!isListed(list, number) && !isListed(entry.tickets, number))
            entry.tickets.push_back({number, ticket[tpubitem.ticketno]});
    }
    return entry;
}

Outcome<int> collectForAttendance(const Site& site, const CollectionFor& of, const QString& number,
                                  const std::vector<AcceptedTicket>& tickets)
{
    if (tickets.empty())
        return Refusal{"S 票券號碼不可為空白"};
    Transaction tx(site.db());
    Document collection = newCollection(of.date);
    Row& header = collection.header;
    header[tickback.tbackno] = number;
    header[tickback.salesno] = of.staff;
    header[tickback.intradeno] = cutToWidth(of.attendance, tickback.intradeno.width());
    for (const AcceptedTicket& accepted : tickets) {
        // Read again: another station may have collected it since it was entered.
        const std::optional<Row> ticket = findTicket(tx, {accepted.number, accepted.type}, true);
        if (!ticket || !(*ticket)[tpubitem.btradeno].trimmed().isEmpty() ||
            (isExpired(*ticket, site.today()) && refusesExpired(site)))
            continue;
        Row& line = collection[tbitem].add();
        line[tbitem.line_no] = collection[tbitem].size();
        line[tbitem.tnum] = accepted.number;
        line[tbitem.ticketno] = accepted.type;
        line[tbitem.tradeqty] = 1;
        line[tbitem.saleprice] = (*ticket)[tpubitem.saleprice];
        line[tbitem.ctmno] = of.member;
        line[tbitem.goodno] = cutToWidth(of.equipment, tbitem.goodno.width());
        line[tbitem.tsalesno] = of.teacher;
        line[tbitem.schjno] = of.course;
    }
    if (collection[tbitem].empty())
        return Refusal{"S 無可回收票卷資料，請確認"};
    const int taken = collection[tbitem].size();
    if (const Verdict saved = saveCollection(tx, site, collection); saved.refused())
        return saved.refusal();
    if (of.quantity)
        tx.update(tickback, {{tickback.tqty, *of.quantity}}, tickback.tbackno == number);
    tx.commit();
    return taken;
}

} // namespace kesta
