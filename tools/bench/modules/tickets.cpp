#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"

namespace kesta {

namespace {

QString benchTicket(int number)
{
    return "K" + zeroFilled(number, 7);
}

/// A copy of the site with that many tickets issued and sold, in sales of a hundred; the first half is collected, in
/// collections of a hundred.
SitePlace withTickets(BenchContext& context, const SitePlace& from, const QString& name, int count)
{
    const SitePlace place = context.sites.copy(from, name);
    Workstation desk(place.folder);
    Transaction tx(desk.db);
    Row type(ticket);
    type[ticket.ticketno] = "BT";
    type[ticket.listprice] = 100;
    tx.insert(type);
    for (int number = 1; number <= count; ++number) {
        const QString sale = "Q" + zeroFilled((number - 1) / 100 + 1, 6);
        const QString collection = number <= count / 2 ? "W" + zeroFilled((number - 1) / 100 + 1, 6) : QString();
        Row one(tpubitem);
        one[tpubitem.pubno] = "BENCH";
        one[tpubitem.ticketno] = "BT";
        one[tpubitem.tnum] = benchTicket(number);
        one[tpubitem.tradeqty] = 1;
        one[tpubitem.pkno] = number;
        one[tpubitem.salesdate] = Date(2026, 3, 1);
        one[tpubitem.stradeno] = sale;
        one[tpubitem.saleprice] = 100;
        if (!collection.isEmpty()) {
            one[tpubitem.backdate] = Date(2026, 3, 2);
            one[tpubitem.btradeno] = collection;
        }
        tx.insert(one);
        Row sold(tsitem);
        sold[tsitem.tradeno] = sale;
        sold[tsitem.tnum] = one[tpubitem.tnum];
        sold[tsitem.ticketno] = "BT";
        sold[tsitem.tradeqty] = 1;
        sold[tsitem.saleprice] = 100;
        sold[tsitem.pkno] = (number - 1) % 100 + 1;
        tx.insert(sold);
        if (!collection.isEmpty()) {
            Row used(tbitem);
            used[tbitem.tbackno] = collection;
            used[tbitem.tnum] = one[tpubitem.tnum];
            used[tbitem.ticketno] = "BT";
            used[tbitem.tradeqty] = 1;
            used[tbitem.pkno] = (number - 1) % 100 + 1;
            tx.insert(used);
        }
    }
    tx.commit();
    context.sites.analyse(place);
    return place;
}

/// Counted from the middle, where the uncollected tickets begin.
QString uncollectedTicket(int count, int offset)
{
    return benchTicket(count / 2 + 1 + offset);
}

Repetition ticketDesk(BenchContext& context, bool large, std::function<double(Desk&, int count, int)> body)
{
    const int count = large ? amounts.tickets : 900;
    const SitePlace place =
        withTickets(context, large ? context.large : context.small, large ? "tickets_large" : "tickets_small", count);
    return atDesk(place, [count, body](Desk& desk, int repetition) { return body(desk, count, repetition); });
}

double scanTicket(Desk& desk, int count, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("tickback").press("新增").press("刷條碼");
    const double ms = timed([&] {
        clerk.type("條碼編號", uncollectedTicket(count, repetition));
        desk.paint();
    });
    if (clerk.column("票券號碼").size() != repetition + 1)
        throw Error("The scanned ticket made no line");
    return ms;
}

double collectHundred(Desk& desk, int count, int repetition)
{
    Clerk& clerk = desk.clerk;
    clerk.open("tickback").press("新增").press("整批建立");
    clerk.type("起始號碼", uncollectedTicket(count, 100 * repetition)).type("數　　量", "100").press("產生");
    const double ms = timed([&] {
        clerk.press("存檔");
        clerk.answer("是否繼續", Answer::No);
    });
    if (clerk.column("票券號碼").size() != 100)
        throw Error("The collection does not hold a hundred tickets");
    desk.closeScreen();
    return ms;
}

double pickUncollected(Desk& desk, int count, int)
{
    const double ms = timed([&] {
        desk.clerk.open("seektpubitem2", {.key = uncollectedTicket(count, count / 4)});
        desk.paint();
    });
    if (desk.clerk.column("票卷號碼").isEmpty())
        throw Error("The picker lists no ticket");
    desk.closeScreen();
    return ms;
}

/// The use desk takes an uncollected ticket; the sale desk looks for an unsold ticket, then a package, of a number
/// that every ticket holder has bought.
double scanAtTicketDesk(Desk& desk, int count, int repetition, bool sale)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open(sale ? "tsalecount" : "tickbackc");
    const double ms = timed([&] {
        clerk.type(sale ? "票卷號碼" : "票券號碼", uncollectedTicket(count, repetition));
        if (sale)
            clerk.acknowledge("查無此號碼");
        desk.paint();
    });
    if (!sale && clerk.text("ptnumcount") != "共" + QString::number(repetition + 1) + "張")
        throw Error("The desk took no ticket");
    return ms;
}

} // namespace

/// Tickets at their desks.
BenchModule ticketBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"scan-ticket", 21, [](Context& c) { return ticketDesk(c, true, scanTicket); },
                 [](Context& c) { return ticketDesk(c, false, scanTicket); }},
                {"collect-100-tickets", 3, [](Context& c) { return ticketDesk(c, true, collectHundred); },
                 [](Context& c) { return ticketDesk(c, false, collectHundred); }},
                {"scan-use-desk", 21,
                 [](Context& c) {
                     return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
                 },
                 [](Context& c) {
                     return ticketDesk(c, false,
                                       [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
                 }},
                {"scan-sale-desk", 21,
                 [](Context& c) {
                     return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
                 },
                 [](Context& c) {
                     return ticketDesk(c, false, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
                 }},
                {"pick-ticket", 7, [](Context& c) { return ticketDesk(c, true, pickUncollected); },
                 [](Context& c) { return ticketDesk(c, false, pickUncollected); }},
            },
    };
}

} // namespace kesta
