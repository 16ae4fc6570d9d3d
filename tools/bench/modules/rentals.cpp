#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "framework/library/numbering.h"
#include "rentals/rules/rental_slips.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Published goods, 5,000 on the large site, and a rental of one of them by each member.
void rentOneItemEach(Sample& sample)
{
    Transaction tx(sample.site.db());
    constexpr int published = 50;
    for (int number = 1; number <= published; ++number)
        addRow(tx, goods,
               {{goods.goodno, "RB" + zeroFilled(number, 3)},
                {goods.goodname, "租借器材"},
                {goods.kindno, "租借器材"},
                {goods.quantity, 100},
                {goods.omark, 1}});
    for (int number = 0; const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.indate}))) {
        Document rental{Row(borrow), {}};
        rental.lines.emplace_back(britem);
        rental.header[borrow.tradeno] = *takeNumber(tx, sample.site, numbering::rental());
        rental.header[borrow.tradedate] = member[ctm.indate];
        rental.header[borrow.ctmno] = member[ctm.ctmno];
        rental.header[borrow.pretdate] = member[ctm.indate].addDays(7);
        Row& line = rental[britem].add();
        line[britem.goodno] = "RB" + zeroFilled(number++ % published + 1, 3);
        line[britem.tradeqty] = 1;
        tidyLines(rental, rentalDetails());
        givePermanentNumbers(rental, rentalDetails());
        saveRental(tx, rental);
    }
    tx.commit();
}

double pageBoard(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("brcontrol");
    return timed([&] {
        desk.clerk.press(repetition % 2 ? "最前" : "最後");
        desk.paint();
    });
}

double openRentals(Desk& desk, int)
{
    return openAndDraw(desk, "borrow");
}

double browseRentalsByName(Desk& desk, int repetition)
{
    return resort(desk, "lookbrwbrs", "借貨單號", "會員名稱", repetition);
}

/// The texts of the board's 56 tiles and its page count, its first page or its last, by the engine's library alone:
/// the published goods counted and the page read on the index of the mark and the code, each with its borrower's name
/// on the code's index. The last page holds what is left over from the full pages before it, as the board's does.
QStringList boardPage(Bare& bare, int tiles, bool last)
{
    const int count = bare.query("SELECT count(*) FROM kd.goods WHERE omark = 1").front().value(0).toInt();
    const int pages = (count + tiles - 1) / tiles;
    const auto page =
        bare.query(QString("SELECT g.goodno, g.goodname, g.ctmno, m.ctmname, g.btradeno, g.bedate FROM kd.goods g "
                           "LEFT JOIN kd.ctm m ON %1 = %2 WHERE g.omark = 1 ORDER BY %3 %4, g.%5 %4 LIMIT %6")
                       .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("g", goods.ctmno), bare.keyOf("g", goods.goodno),
                            last ? "DESC" : "", bare.rowId())
                       .arg(last && count % tiles ? count % tiles : tiles));
    QStringList texts{QString("目前頁數:%1/%2").arg(last ? pages : 1).arg(pages)};
    for (qsizetype n = 0; n < tiles; ++n) {
        if (n >= qsizetype(page.size())) {
            texts << QString();
            continue;
        }
        const QStringList& good = page[last ? page.size() - 1 - n : n];
        QString text = "貨號:" + good[0] + "\n貨名:" + good[1];
        if (!good[4].isEmpty()) {
            // The sites write dates by the years of the Republic, as 114.07.06.
            const QDate due = QDate::fromString(good[5], Qt::ISODate);
            text += "\n會員:" + good[2] + '/' + good[3] +
                    QString("\n有效止日:%1.%2.%3")
                        .arg(due.year() - 1911, 3, 10, QChar('0'))
                        .arg(due.month(), 2, 10, QChar('0'))
                        .arg(due.day(), 2, 10, QChar('0'));
        }
        texts << text;
    }
    return texts;
}

/// The board turned by the engine's library alone: its page read as `boardPage` reads it, and the texts put on the
/// board's 56 tiles, of the board's size and eight to a line, painted. The window shows the first page before the
/// clock, as the board opens on it.
Repetition barePageBoard(const SitePlace& place)
{
    constexpr int tiles = 56;
    auto screen = std::make_shared<BareScreen>(ScreenShape{.choices = 1,
                                                           .buttons = 5,
                                                           .tools = tiles,
                                                           .labels = 5,
                                                           .toolSize = {160, 84},
                                                           .toolsPerLine = 8,
                                                           .flatTools = true});
    return bare(place, [screen](Bare& bare, int repetition) {
        if (repetition == 0)
            screen->show(boardPage(bare, tiles, false));
        return timed([&] { screen->show(boardPage(bare, tiles, repetition % 2 == 0)); });
    });
}

/// The screen made and opened on the first slip by the engine's library alone: the stores for the store's choice, the
/// slip on its number's index, with its member's name on the code's, and its lines on the number's, each with its
/// goods' name and unit on the goods' code's index, in a table of the screen's columns and ten lines high.
Repetition bareOpenRental(const SitePlace& place)
{
    return bare(place, [](Bare& bare, int) {
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            // Painted first when it is filled, as the screen is painted once, on its first slip.
            screen =
                std::make_unique<BareScreen>(ScreenShape{.boxes = 5,
                                                         .choices = 1,
                                                         .buttons = 4,
                                                         .tools = 17,
                                                         .labels = 10,
                                                         .memos = 1,
                                                         .tables = {{"品項代號", "品項名稱", "單位", "借出數量", "單價",
                                                                     "說明", "結案", "歸還數量", "實際歸還日", "序"}},
                                                         .widths = {{{&britem.goodno},
                                                                     {&goods.goodname},
                                                                     {&goods.unit},
                                                                     {&britem.tradeqty},
                                                                     {&britem.saleprice},
                                                                     {&britem.desc2},
                                                                     {&britem.closemark},
                                                                     {&britem.retqty},
                                                                     {&britem.retdate},
                                                                     {&britem.pkno}}},
                                                         .tableLines = 10},
                                             false);
            // The stores and the first slip need nothing of each other: on a server one round trip.
            const auto read =
                bare.together({{QString("SELECT s.stno, s.stname FROM kd.stock s ORDER BY %1, s.%2")
                                    .arg(bare.keyOf("s", stock.stno), bare.rowId())},
                               {QString("SELECT b.tradeno, b.tradedate, b.ctmno, m.ctmname, b.pretdate, b.stno, b.rem "
                                        "FROM kd.borrow b LEFT JOIN kd.ctm m ON %1 = %2 ORDER BY %3, b.%4 LIMIT 1")
                                    .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("b", borrow.ctmno),
                                         bare.keyOf("b", borrow.tradeno), bare.rowId())}});
            const std::vector<QStringList>& stores = read[0];
            const std::vector<QStringList>& slip = read[1];
            if (slip.empty())
                throw Error("No rental slip");
            auto lines = bare.query(QString("SELECT l.goodno, g.goodname, g.unit, l.tradeqty, l.saleprice, l.desc2, "
                                            "l.closemark, l.retqty, l.retdate, l.pkno FROM kd.britem l "
                                            "LEFT JOIN kd.goods g ON %1 = %2 WHERE %3 = ? ORDER BY l.pkno, l.%4")
                                        .arg(bare.keyOf("g", goods.goodno), bare.keyOf("l", britem.goodno),
                                             bare.keyOf("l", britem.tradeno), bare.rowId()),
                                    {slip[0].value(0)});
            QStringList texts = slip.front();
            for (const QStringList& store : stores) {
                if (store.value(0) == texts.value(5))
                    texts[5] = store.join(' ');
            }
            screen->show(texts, {std::move(lines)});
        });
    });
}

/// The first page of the slips in the order of the copies of their members' names that they keep, read off that
/// copy's index, each with its member's name on the code's.
std::vector<QStringList> rentalsByName(Bare& bare)
{
    return bare.query(QString("SELECT b.tradeno, b.tradedate, b.ctmno, m.ctmname, b.pretdate, b.rem FROM kd.borrow b "
                              "LEFT JOIN kd.ctm m ON %1 = %2 ORDER BY b.ctmname__copy, b.%3 LIMIT %4")
                          .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("b", borrow.ctmno), bare.rowId())
                          .arg(listPage));
}

/// That page read and painted in a plain table of the list's columns at the place and of the size of the browse
/// window's list. The list is up with its rows before the first clock, as the browse list comes up with a page of its
/// own before it is sorted anew.
double bareBrowseRentals(Bare& bare, BareList& list, int repetition)
{
    if (repetition == 0)
        list.show(rentalsByName(bare));
    return timed([&] { list.show(rentalsByName(bare)); });
}

} // namespace

/// Rental slips and the rental board.
BenchModule rentalBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "rentals",
                 .after = {"members"},
                 .fill = rentOneItemEach,
                 .copied = {{&borrow}, {&britem}},
                 .renumbered = {{&borrow.tradeno, u'M'}}},
            },
        .cases =
            {
                {"page-board", 7, [](Context& c) { return atDesk(c.large, pageBoard); },
                 [](Context& c) { return barePageBoard(c.large); },
                 [](Context& c) { return atDesk(c.small, pageBoard); }},
                {"open-rentals", 7, [](Context& c) { return atDesk(c.large, openRentals); },
                 [](Context& c) { return bareOpenRental(c.large); },
                 [](Context& c) { return atDesk(c.small, openRentals); }},
                {"browse-rentals", 11, [](Context& c) { return atDesk(c.large, browseRentalsByName); },
                 [](Context& c) {
                     auto list = std::make_shared<BareList>(
                         QStringList{"借貨單號", "借貨日期", "會員代號", "會員名稱", "預計歸還日", "備註"},
                         std::vector<const Column*>{&borrow.tradeno, &borrow.tradedate, &borrow.ctmno, &ctm.ctmname,
                                                    &borrow.pretdate, &borrow.rem},
                         std::vector<int>{0, 0, 0, 16, 0, 30});
                     // The browse window's list, as it comes up on a workspace of 1366 by 700 pixels.
                     list->overWorkspace({298, 147, 770, 392});
                     return bare(c.large, [list](Bare& b, int r) { return bareBrowseRentals(b, *list, r); });
                 },
                 [](Context& c) { return atDesk(c.small, browseRentalsByName); }},
            },
    };
}

} // namespace kesta
