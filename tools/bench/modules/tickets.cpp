#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"

#include <tuple>

namespace kesta {

namespace {

/// The collections' bar, which has no print.
QStringList collectionBar()
{
    QStringList bar = recordBar();
    bar.removeOne("列印(P)");
    return bar;
}

QString benchTicket(int number)
{
    return "K" + zeroFilled(number, 7);
}

/// That many tickets issued and sold on the site, in sales of a hundred; the first half is collected, in collections
/// of a hundred.
void addTickets(const SitePlace& place, int count)
{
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
}

/// Counted from the middle, where the uncollected tickets begin.
QString uncollectedTicket(int count, int offset)
{
    return benchTicket(count / 2 + 1 + offset);
}

/// How many tickets the site of the ticket cases has.
int ticketCount(bool large)
{
    return large ? amounts.tickets : 900;
}

/// The site with its tickets, made once and kept; with `writes`, a copy of it to write on, since the repetitions of
/// each process collect the same tickets.
SitePlace ticketSite(BenchContext& context, bool large, bool writes = false)
{
    const int count = ticketCount(large);
    const SitePlace site = context.sites.kept(large ? context.large : context.small, "tickets",
                                              [count](const SitePlace& place) { addTickets(place, count); });
    return writes ? context.sites.copy(site, "copy") : site;
}

Repetition ticketDesk(BenchContext& context, bool large, std::function<double(Desk&, int count, int)> body,
                      bool writes = false)
{
    const int count = ticketCount(large);
    return atDesk(ticketSite(context, large, writes),
                  [count, body](Desk& desk, int repetition) { return body(desk, count, repetition); });
}

/// What a ticket desk does with a scanned number by the engine's library alone: the ticket read on its number's
/// index, with its kind's name and unit on the kind's; the line added to those of the desk's list, and its boxes
/// filled, painted in a plain window of the desk's widgets.
struct BareTicketDesk {
    BareTicketDesk(const SitePlace& place, const ScreenShape& shape) : connection(Bare::open(place)), screen(shape) {}

    std::shared_ptr<Bare> connection;
    BareScreen screen;
    std::vector<QStringList> lines;
};

/// A plain window of the collection screen's widgets, its lines in a table of the grid's columns at their widths, nine
/// lines high.
ScreenShape collectionShape()
{
    return {.boxes = 12,
            .buttons = 6,
            .tools = 16,
            .labels = 13,
            .tables = {{"項次", "票券號碼", "票券代號", "票券名稱", "回收數量", "單位", "單價", "總價", "會員代號",
                        "會員名稱", "設備代號", "設備名稱", "教師代號", "教師名稱", "課程代號", "課程名稱", "序"}},
            .widths = {{{&tbitem.line_no},
                        {&tbitem.tnum, 14, true},
                        {&tbitem.ticketno, 0, true},
                        {&ticket.tickname, 16},
                        {&tbitem.tradeqty},
                        {&ticket.unit, 4},
                        {&tbitem.saleprice},
                        {&tbitem.saleprice},
                        {&tbitem.ctmno, 0, true},
                        {&ctm.ctmname, 10},
                        {&tbitem.goodno, 0, true},
                        {&goods.goodname, 12},
                        {&tbitem.tsalesno, 0, true},
                        {&sales.salesname, 8},
                        {&tbitem.schjno},
                        {&schjob.schjname, 12},
                        {&tbitem.pkno, 4}}},
            .tableLines = 9,
            .gridLines = true,
            .toolCaptions = collectionBar()};
}

/// A collection's line as its grid shows it: one ticket of its kind, at the price it was sold for, to its buyer.
QStringList collectionLine(int line, const QString& number, const QString& kind, const QString& kindName,
                           const QString& unit, const QString& price, const QString& member, const Decimals& decimals)
{
    const Decimal sold = Decimal::parseLeading(price);
    return {QString::number(line),
            number,
            kind,
            kindName,
            Decimal(1).toGrouped(decimals.quantity),
            unit,
            sold.toGrouped(decimals.price),
            sold.toGrouped(decimals.amount),
            member,
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QString::number(line)};
}

/// The columns of a scanned ticket and of its kind, read on the ticket number's index, as a floor reads them.
QStringList scannedTicket(Bare& bare, const QString& columns, const QString& number)
{
    const auto found = bare.query(QString("SELECT %1 FROM mq.tpubitem t LEFT JOIN mq.ticket k ON %2 = %3 WHERE %4 = ? "
                                          "LIMIT 1")
                                      .arg(columns, bare.keyOf("k", ticket.ticketno),
                                           bare.keyOf("t", tpubitem.ticketno), bare.keyOf("t", tpubitem.tnum)),
                                  {number});
    if (found.empty())
        throw Error("No ticket " + number);
    return found.front();
}

/// A collection's line for each ticket scanned, on `tickback`, in a table like the screen's grid:
/// the ticket read on its number's index with its kind's name and unit, the line added with what the grid shows of it,
/// and the collection's count and value. The bench's tickets have no buyer, whose name the screen would read too.
Repetition bareScanTicket(const SitePlace& place, int count)
{
    auto desk = std::make_shared<BareTicketDesk>(place, collectionShape());
    const Decimals decimals = Workstation(place.folder).site.decimals();
    return [desk, count, decimals](int repetition) {
        const QString number = uncollectedTicket(count, repetition);
        return timed([&] {
            Bare& bare = *desk->connection;
            const QStringList row = scannedTicket(bare, "t.ticketno, t.saleprice, t.ctmno, k.tickname, k.unit", number);
            desk->lines.push_back(collectionLine(int(desk->lines.size()) + 1, number, row.value(0), row.value(3),
                                                 row.value(4), row.value(1), row.value(2), decimals));
            Decimal value;
            for (const QStringList& line : desk->lines)
                value += Decimal::parseLeading(line.value(7));
            // The scanned number's box emptied, and the collection's count and value.
            desk->screen.show({QString(), QString::number(desk->lines.size()), value.toGrouped(decimals.amount)},
                              {desk->lines});
        });
    };
}

/// The collection screen's boxes that take typing while a collection is edited, its date and three codes, in the
/// order of the window's boxes; none while browsing.
QList<bool> collectionTyped(bool editing)
{
    QList<bool> typed(12, false);
    typed[1] = typed[3] = typed[6] = typed[9] = editing;
    return typed;
}

/// The scan and the batch beside the form and the grid's three buttons for its lines, enabled while editing only.
QList<bool> collectionButtons(bool editing)
{
    return QList<bool>(5, editing);
}

/// A collection of a hundred tickets saved by the engine's library alone: the tickets' expiry read on the numbers'
/// index before the transaction, as the clerk is warned of an expired ticket with no lock held; then one transaction:
/// its number taken by setting the counter past it where the counter stands as read and the number is free, in one
/// statement, the tickets that another collection holds already sought on the numbers' index, on a server the rows'
/// ids taken ahead, the collection and its hundred lines written and the tickets marked collected in one statement on
/// their numbers' index, on a server in three round trips in all; then the saved collection painted in a plain window
/// of the screen's widgets, its lines in a table like the screen's grid, the window turned from editing to browsing as
/// the screen is: the bar's commands and the buttons enabled or disabled and the boxes made read-only. Each line holds
/// its ticket's number and the batch's kind, which the case leaves blank, so that it finds no ticket of that number and
/// kind to take a price and a buyer from: each line is at no price, to nobody, as the case's lines are.
Repetition bareCollectHundred(const SitePlace& place, int count)
{
    constexpr int hundred = 100;
    auto desk = std::make_shared<BareTicketDesk>(place, collectionShape());
    Decimals decimals;
    QString today;
    {
        const Workstation station(place.folder);
        decimals = station.site.decimals();
        today = station.site.today().toQDate().toString("yyyy-MM-dd");
    }
    return [desk, count, today, decimals](int repetition) {
        Bare& bare = *desk->connection;
        // The last tickets, which none of the program's repetitions collects.
        QStringList numbers;
        for (int ticket = 0; ticket < hundred; ++ticket)
            numbers << benchTicket(count - hundred * (repetition + 1) + ticket + 1);
        const QString inNumbers = QStringList(hundred, "?").join(", ");
        // The collection made by the batch, being edited: only the save and its undo among the bar's commands, the
        // scan and the batch, the date and the three codes open to typing.
        desk->screen.enable(recordBar(true), collectionTyped(true), collectionButtons(true));
        paintChanges();
        // The number that the new collection shows, from the counter as it stands before the clock, as the screen
        // shows it when the collection is begun.
        const auto seen = bare.query("SELECT tbseqno FROM mq.mqseqno LIMIT 1");
        const QString last = seen.empty() ? QString() : seen[0].value(0);
        const QString collection = "B" + zeroFilled(last.mid(1, 5).toInt() + 1, 5);
        return timed([&] {
            // The tickets' expiry first, with no lock held: a new collection refuses an expired ticket, or asks
            // whether to go on with one, before it takes its number, and the clerk's answer holds up no other desk.
            for (const QStringList& ticket : bare.query(QString("SELECT usedate FROM mq.tpubitem t WHERE %1 IN (%2)")
                                                            .arg(bare.keyOf("t", tpubitem.tnum), inNumbers),
                                                        numbers)) {
                // The empty date, which a server stores as the earliest of all, is no limit.
                const QString until = ticket.value(0);
                if (!until.isEmpty() && !until.startsWith(u'-') && until < today)
                    throw Error("A ticket of the collection has expired");
            }
            // Then the writer lock, the counter set past the number in one statement where it still stands where
            // the collection read it and no collection has the number (one typed past the counter), the tickets that
            // another collection holds sought, whose answer decides whether the save goes on, and, where the engine
            // numbers a row only as it stores it, the ids of the collection and its lines taken from their
            // sequences, as the saved collection is edited again by them: all in the round trip of the beginning.
            // Then every write with the commit, as nothing of them is read.
            using Step = Bare::Step;
            std::vector<Step> checks{
                {QString("UPDATE mq.mqseqno SET tbseqno = ? WHERE tbseqno = ? AND NOT EXISTS (SELECT 1 FROM "
                         "mq.tickback b WHERE %1 = ?) RETURNING 1")
                     .arg(bare.keyOf("b", tickback.tbackno)),
                 {{collection, last, collection}}},
                {QString("SELECT tnum, ticketno FROM mq.tbitem t WHERE %1 IN (%2) AND %3 <> ?")
                     .arg(bare.keyOf("t", tbitem.tnum), inNumbers, bare.keyOf("t", tbitem.tbackno)),
                 {numbers + QStringList{collection}}}};
            const std::optional<Step> ids = bare.idsAhead({{"mq.tickback", 1}, {"mq.tbitem", int(numbers.size())}});
            if (ids)
                checks.push_back(*ids);
            const auto checked = bare.together(checks, Bare::Around::beginning);
            if (checked[0].empty())
                throw Error("Another desk has moved the counter of the collections, or taken its number");
            if (!checked[1].empty())
                throw Error("The ticket " + checked[1].front().value(0) + " is in another collection");
            // The ids as the server gives them, the collection's first and then its lines' in their order, each
            // row's last value.
            const auto idOf = [&](std::size_t row) { return ids ? checked[2][row].value(1) : QString(); };
            std::vector<QStringList> head{{collection, today, QString::number(hundred), QString::number(hundred)}};
            if (ids)
                head[0] << idOf(0);
            std::vector<QStringList> written, lines;
            written.reserve(hundred);
            for (int line = 0; line < hundred; ++line) {
                QStringList& values = written.emplace_back();
                values.reserve(7);
                values << QString::number(line + 1) << numbers[line] << "1" << QString::number(line + 1) << collection
                       << today;
                if (ids)
                    values << idOf(std::size_t(line) + 1);
                lines.push_back(collectionLine(line + 1, numbers[line], {}, {}, {}, {}, {}, decimals));
            }
            const auto numbered = [&](const QString& insert) { return ids ? bare.withRowId(insert) : insert; };
            bare.together(
                {{numbered("INSERT INTO mq.tickback (tbackno, datadate, tqty, imaxno) VALUES (?, ?, ?, ?)"), head},
                 {numbered("INSERT INTO mq.tbitem (line_no, tnum, tradeqty, pkno, tbackno, datadate) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
                  written},
                 // The tickets take the same stamp, all in one statement, as the program stamps them.
                 {QString("UPDATE mq.tpubitem SET backdate = ?, btradeno = ? WHERE %1 IN (%2)")
                      .arg(bare.sortKey("tnum"), inNumbers),
                  {QStringList{today, collection} + numbers}}},
                Bare::Around::committing);
            // The question whether to go on is answered before it is painted, in the case as here. The saved
            // collection is browsed: the bar's commands turn, the boxes are read-only.
            desk->screen.enable(recordBar(false), collectionTyped(false), collectionButtons(false));
            desk->screen.show({collection, today, QString::number(hundred)}, {lines});
        });
    };
}

/// A stored date as a date box shows it: the empty date, which a server stores as the earliest of all, shows nothing.
QString boxDate(const QString& stored)
{
    return stored.isEmpty() || stored.startsWith(u'-') ? QString() : shownDate(stored);
}

/// The use desk takes the ticket: its kind and its kind's name, its buyer and its dates shown as the desk's boxes show
/// them, its number added to the list of those taken and counted, in a plain window of the desk's widgets beside its
/// three pick lists of the equipment, the staff and the courses by name, which it reads and paints when it opens, as
/// the desk does.
Repetition bareScanUseDesk(const SitePlace& place, int count)
{
    auto desk = std::make_shared<BareTicketDesk>(
        place, ScreenShape{.boxes = 17,
                           .buttons = 5,
                           .tools = 5,
                           .labels = 18,
                           .memos = 1,
                           .tables = {{"名稱", "代號"}, {"名稱", "代號"}, {"名稱", "代號"}},
                           .tableLines = 8,
                           .panel = true});
    Bare& bare = *desk->connection;
    std::vector<std::vector<QStringList>> lists;
    for (const auto& [table, name, code] : {std::tuple("kd.goods", &goods.goodname, &goods.goodno),
                                            std::tuple("kd.sales", &sales.salesname, &sales.salesno),
                                            std::tuple("co.schjob", &schjob.schjname, &schjob.schjno)})
        lists.push_back(bare.query(QString("SELECT t.%1, t.%2 FROM %3 t ORDER BY %4, t.%5")
                                       .arg(name->name(), code->name(), table, bare.keyOf("t", *name), bare.rowId())));
    desk->screen.show({}, std::move(lists));
    return [desk, count](int repetition) {
        const QString number = uncollectedTicket(count, repetition);
        return timed([&] {
            Bare& bare = *desk->connection;
            // What the desk shows of the ticket: its kind and its kind's name, its buyer, and the dates it was bought
            // on and is valid until. The bench's tickets have no buyer, whose name the desk would read too.
            const QStringList row =
                scannedTicket(bare, "t.ticketno, k.tickname, t.ctmno, t.salesdate, t.usedate", number);
            desk->lines.push_back({number});
            QStringList taken;
            for (const QStringList& line : desk->lines)
                taken << line.value(0);
            QStringList texts{QString(),
                              row.value(0),
                              row.value(1),
                              row.value(2),
                              QString(),
                              boxDate(row.value(3)),
                              boxDate(row.value(4)),
                              "共" + QString::number(desk->lines.size()) + "張"};
            texts.resize(17);
            texts << taken.join(',');
            desk->screen.show(texts);
        });
    };
}

/// The sale desk looks for an unsold ticket of the number, then a package of it, on their indexes, finds neither, and
/// empties its box for the scanner, which holds the caret.
Repetition bareScanSaleDesk(const SitePlace& place, int count)
{
    auto desk = std::make_shared<BareTicketDesk>(
        place, ScreenShape{.boxes = 7,
                           .buttons = 7,
                           .tools = 22,
                           .labels = 8,
                           .tables = {{"票卷號碼", "票券代號", "票券名稱", "數量", "單價", "金額", "包號", "備註"}},
                           .panel = true});
    // The caret stands in the number's box, as in the desk's box for the scanner.
    desk->screen.holdCaret(0);
    const QString today = Workstation(place.folder).site.today().toQDate().toString("yyyy-MM-dd");
    return [desk, count, today](int repetition) {
        const QString number = uncollectedTicket(count, repetition);
        Bare& bare = *desk->connection;
        // The number is in the box before the clock starts, as the scanner puts it there.
        desk->screen.show({number});
        return timed([&] {
            // Both seeks at once, on a server in one round trip, as the desk sends them.
            std::vector<Bare::Step> seeks;
            for (const Column* code : {&tpubitem.tnum, &tpubitem.packnum})
                seeks.push_back(
                    {QString("SELECT * FROM mq.tpubitem t WHERE %1 = ? AND salesdate = ?").arg(bare.keyOf("t", *code)),
                     {{number, today}}});
            for (const std::vector<QStringList>& found : bare.together(seeks))
                if (!found.empty())
                    throw Error("The ticket " + number + " is on sale");
            // The desk says so in a message, which the clerk answers before it is painted, in the case as here, and
            // empties the box for the next number.
            desk->screen.show({});
        });
    };
}

double scanTicket(Desk& desk, int count, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("tickback").press("新增").press("刷條碼");
    // The number is in the box before the clock starts, as the scanner puts it there; the key that ends it starts
    // the clock, as at the desks.
    clerk.choose("條碼編號", uncollectedTicket(count, repetition));
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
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
    // Sought before the clock, as the clerk's hand is on it already.
    QAbstractButton& save = clerk.button("存檔");
    const double ms = timed([&] {
        clerk.press(save);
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

/// The uncollected tickets' picker as it comes up on a workspace of 1366 by 700 pixels, opened at the ticket that the
/// case opens it at: its page of 60 from that number on, of the tickets with no date of collection, on the numbers'
/// index.
Repetition barePickUncollected(const SitePlace& place, int count)
{
    return barePickerAt(place, {{470, 87, 426, 482}, {485, 127, 396, 392}, "票券資料選擇視窗"},
                        {"票卷號碼", "有效日期", "數量", "包裝號碼"}, "mq.tpubitem",
                        {&tpubitem.tnum, &tpubitem.usedate, &tpubitem.tradeqty, &tpubitem.packnum}, {0, 9, 0, 0},
                        {.condition = [](const Bare& bare) { return "t.backdate = " + bare.emptyDate(); },
                         .from = uncollectedTicket(count, count / 4)});
}

/// The use desk takes an uncollected ticket; the sale desk looks for an unsold ticket, then a package, of a number
/// that every ticket holder has bought.
double scanAtTicketDesk(Desk& desk, int count, int repetition, bool sale)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open(sale ? "tsalecount" : "tickbackc");
    // The number is in the box before the clock starts, as the scanner puts it there; the key that ends it starts
    // the clock, as at the other desks.
    clerk.choose(sale ? "票卷號碼" : "票券號碼", uncollectedTicket(count, repetition));
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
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
                 [](Context& c) { return bareScanTicket(ticketSite(c, true), ticketCount(true)); },
                 [](Context& c) { return ticketDesk(c, false, scanTicket); }},
                {"collect-100-tickets", 3, [](Context& c) { return ticketDesk(c, true, collectHundred, true); },
                 [](Context& c) { return bareCollectHundred(ticketSite(c, true, true), ticketCount(true)); },
                 [](Context& c) { return ticketDesk(c, false, collectHundred, true); }},
                {"scan-use-desk", 21,
                 [](Context& c) {
                     return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
                 },
                 [](Context& c) { return bareScanUseDesk(ticketSite(c, true), ticketCount(true)); },
                 [](Context& c) {
                     return ticketDesk(c, false,
                                       [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, false); });
                 }},
                {"scan-sale-desk", 21,
                 [](Context& c) {
                     return ticketDesk(c, true, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
                 },
                 [](Context& c) { return bareScanSaleDesk(ticketSite(c, true), ticketCount(true)); },
                 [](Context& c) {
                     return ticketDesk(c, false, [](Desk& d, int n, int r) { return scanAtTicketDesk(d, n, r, true); });
                 }},
                {"pick-ticket", 7, [](Context& c) { return ticketDesk(c, true, pickUncollected); },
                 [](Context& c) { return barePickUncollected(ticketSite(c, true), ticketCount(true)); },
                 [](Context& c) { return ticketDesk(c, false, pickUncollected); }},
            },
    };
}

} // namespace kesta
