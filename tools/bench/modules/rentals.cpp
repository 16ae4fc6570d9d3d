#include "bench/modules/bench_module.h"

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
                 [](Context& c) { return atDesk(c.small, pageBoard); }},
                {"open-rentals", 7, [](Context& c) { return atDesk(c.large, openRentals); },
                 [](Context& c) { return atDesk(c.small, openRentals); }},
                {"browse-rentals", 5, [](Context& c) { return atDesk(c.large, browseRentalsByName); },
                 [](Context& c) { return atDesk(c.small, browseRentalsByName); }},
            },
    };
}

} // namespace kesta
