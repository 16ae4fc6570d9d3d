/*
 * Fills the sample's rental desk in one transaction: equipment first, then rentals with some
 * returns, then courtesy gifts. The rentals build the equipment codes again from a number instead
 * of reading them back, so both places must keep the form R001. Rentals and gifts pick from up to
 * thirty members and are left out when there are none. Each draw takes the next value of the
 * step's one stream, so the order of the draws is part of the data.
 */
#include "sample/data/sample.h"

#include "framework/library/numbering.h"
#include "platform/core/text.h"
#include "rentals/rules/rental_slips.h"

namespace kesta {

namespace {

void addEquipment(Sample& sample, Transaction& tx)
{
    const QStringList names{"網球拍", "桌球拍", "籃球", "排球", "足球", "瑜珈磚", "彈力帶", "跳繩", "泳圈", "浮板"};
    for (int number = 1; number <= 60; ++number) {
        const QString code = "R" + zeroFilled(number, 3);
        // omark 1 also keeps these out of the goods that the requisitions step picks from, which
        // must have omark 0.
        addRow(tx, goods,
               {{goods.goodno, code},
                {goods.goodname, QString("%1 %2號").arg(names[(number - 1) % names.size()]).arg(number)},
                {goods.unit, "件"},
                {goods.kindno, "租借器材"},
                {goods.stocks, "器材室"},
                {goods.listprice, 50 * sample.between(1, 4)},
                {goods.quantity, 1},
                {goods.gbarcode, "479" + zeroFilled(number, 10)},
                {goods.omark, 1}});
        addRow(tx, dgoods, {{dgoods.stno, "B"}, {dgoods.goodno, code}, {dgoods.quantity, 1}});
    }
}

void lendAndReturn(Sample& sample, Transaction& tx, const QStringList& members)
{
    const Site& site = sample.site;
    for (int slip = 0; slip < 24; ++slip) {
        Document rental{Row(borrow), {}};
        rental.lines.emplace_back(britem);
        const Date date = site.today().addDays(-sample.between(0, 20));
        rental.header[borrow.tradeno] = *takeNumber(tx, site, numbering::rental());
        rental.header[borrow.tradedate] = date;
        rental.header[borrow.ctmno] = sample.oneOf(members);
        rental.header[borrow.pretdate] = date.addDays(7);
        rental.header[borrow.stno] = "B";
        for (int line = 0, lines = sample.between(1, 2); line < lines; ++line) {
            Row& row = rental[britem].add();
            // Each slip has two codes to itself, so no piece is lent twice: slip 0 has R001 and
            // R002, slip 23 has R047 and R048. More than 30 slips would run past the 60 pieces.
            row[britem.goodno] = "R" + zeroFilled(slip * 2 + line + 1, 3);
            row[britem.tradeqty] = 1;
            row[britem.saleprice] = 50;
        }
        tidyLines(rental, rentalDetails());
        givePermanentNumbers(rental, rentalDetails());
        saveRental(tx, rental);
        // Every third slip comes back, with its first line only, so the second line of a two-line
        // slip stays out. The return falls 1 to 6 days after the loan, within the 7 days agreed.
        if (slip % 3 != 0)
            continue;
        Document back{Row(retbor), {}};
        back.lines.emplace_back(retitem);
        back.header[retbor.tradeno] = *takeNumber(tx, site, numbering::rentalReturn());
        back.header[retbor.pretdate] = date.addDays(sample.between(1, 6));
        back.header[retbor.ctmno] = rental.header[borrow.ctmno];
        back.header[retbor.otradeno] = rental.header[borrow.tradeno];
        back.header[retbor.stno] = "B";
        Row& line = back[retitem].add();
        line[retitem.goodno] = rental[britem][0][britem.goodno];
        line[retitem.returqty] = 1;
        tidyLines(back, returnDetails());
        saveReturn(tx, back);
    }
}

void addGifts(Sample& sample, Transaction& tx, const QStringList& members)
{
    const QStringList natures{"婚宴", "開幕", "告別式", "新居落成", "滿月"};
    for (int record = 0; record < 12; ++record) {
        // Type 2 falls on records 2 and 7, the same ones that get 告別式 from natures, so the list's
        // order and this rule must change together. Record 7 also meets the test for 3, but the
        // first test wins, which leaves 3 to records 3 and 11.
        const int type = record % 5 == 2 ? 2 : record % 4 == 3 ? 3 : 1;
        const int amount = 1000 * sample.between(1, 6);
        // The first is of today, so that the period list has a gift on the day it offers.
        const int daysAgo = sample.between(0, 30);
        // Record 0 draws daysAgo without using it, so its exception does not shift the later
        // draws.
        addRow(tx, mpack,
               {{mpack.tradeno, *takeNumber(tx, sample.site, numbering::courtesyGift())},
                {mpack.datadate, sample.site.today().addDays(record == 0 ? 0 : -daysAgo)},
                {mpack.mpacktype, type},
                {mpack.obsdate, sample.site.today().addDays(sample.between(-20, 20))},
                {mpack.obsbtime, "18:00"},
                {mpack.obsetime, "21:00"},
                {mpack.mpackacy, natures[record % natures.size()]},
                {mpack.obsplace, sample.address()},
                {mpack.ctmno, sample.oneOf(members)},
                {mpack.courway, sample.chance(50) ? "專人送達" : "宅配"},
                {mpack.agentno1, "S01"},
                {mpack.gauditem1, type == 2 ? "花圈" : "花籃"},
                {mpack.amount1, amount},
                {mpack.gauditem2, "禮金"},
                {mpack.amount2, 1200},
                {mpack.tamount, amount + 1200}});
    }
}

void addRentals(Sample& sample)
{
    Transaction tx(sample.site.db());
    QStringList members;
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).limit(30)))
        members << member[ctm.ctmno];
    addEquipment(sample, tx);
    // oneOf needs at least one element: with none, between() would take a remainder by 0.
    if (!members.isEmpty()) {
        lendAndReturn(sample, tx, members);
        addGifts(sample, tx, members);
    }
    tx.commit();
}

} // namespace

const SampleStepRegistration registration({"rentals", {"master data", "members"}, addRentals});

} // namespace kesta
