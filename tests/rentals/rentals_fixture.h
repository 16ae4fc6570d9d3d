#pragma once

#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "rentals/rules/rental_slips.h"
#include "rentals/rules/rental_stock.h"
#include "rentals/screens/rentals_screens.h"
#include "support/clerk/clerk.h"

namespace kesta {

using testing::ElementsAre;
using testing::IsEmpty;

/// Two members, three goods of which two are published, and two stores, on 16 March 2026.
class RentalsTest : public SiteTest {
protected:
    RentalsTest()
    {
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        site.settings().set(setting::rentalNumbers.prefix, "B");
        site.settings().set(setting::returnNumbers.prefix, "R");
        site.settings().set(setting::giftNumbers.prefix, "G");
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}, {ctm.tel1, "02-2345678"}});
        addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "林美玲"}});
        addRow(stock, {{stock.stno, "A"}, {stock.stname, "總倉"}});
        addRow(stock, {{stock.stno, "B"}, {stock.stname, "分倉"}});
        addRow(goods, {{goods.goodno, "G1"},
                       {goods.goodname, "網球拍"},
                       {goods.unit, "支"},
                       {goods.quantity, 10},
                       {goods.listprice, 50},
                       {goods.gbarcode, "4710001"},
                       {goods.omark, 1}});
        addRow(goods, {{goods.goodno, "G2"},
                       {goods.goodname, "羽球拍"},
                       {goods.unit, "支"},
                       {goods.quantity, 10},
                       {goods.gbarcode, "4710002"},
                       {goods.omark, 1}});
        addRow(goods, {{goods.goodno, "G3"}, {goods.goodname, "置物櫃鎖"}, {goods.quantity, 10}});
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G1"}, {dgoods.quantity, 10}});
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G2"}, {dgoods.quantity, 10}});
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G3"}, {dgoods.quantity, 10}});
    }

    struct Line {
        QString item;
        Decimal quantity;
        int pkno = 0;
    };

    static Document slip(const Table& header, const Table& lines)
    {
        Document document{Row(header), {}};
        document.lines.emplace_back(lines);
        return document;
    }

    void lend(const QString& number, const QString& store, const std::vector<Line>& lines, const QString& member = "M1")
    {
        Document rental = slip(borrow, britem);
        rental.header[borrow.tradeno] = number;
        rental.header[borrow.ctmno] = member;
        rental.header[borrow.stno] = store;
        rental.header[borrow.tradedate] = site.today();
        rental.header[borrow.pretdate] = site.today().addDays(7);
        for (const Line& line : lines) {
            Row& row = rental[britem].add();
            row[britem.goodno] = line.item;
            row[britem.tradeqty] = line.quantity;
        }
        post(rental, rentalDetails(), saveRental);
    }

    void giveBack(const QString& number, const QString& rental, const QString& store, const std::vector<Line>& lines)
    {
        Document back = slip(retbor, retitem);
        back.header[retbor.tradeno] = number;
        back.header[retbor.otradeno] = rental;
        back.header[retbor.ctmno] = "M1";
        back.header[retbor.stno] = store;
        back.header[retbor.pretdate] = site.today();
        for (const Line& line : lines) {
            Row& row = back[retitem].add();
            row[retitem.goodno] = line.item;
            row[retitem.returqty] = line.quantity;
            row[retitem.bpkno] = line.pkno;
        }
        post(back, returnDetails(), saveReturn);
    }

    void post(Document& document, const Details& details, void (*save)(Transaction&, Document&))
    {
        tidyLines(document, details);
        givePermanentNumbers(document, details);
        Transaction tx(db);
        save(tx, document);
        tx.commit();
    }

    /// The slip as stored, to be edited and saved again.
    Document stored(const View& view, const Details& details, const QString& number)
    {
        return readDocument(db, *db.first(view.query().where(*view.keys.at(0) == number)), details);
    }

    void remove(const View& view, const Details& details, const QString& number,
                void (*erase)(Transaction&, const Document&))
    {
        const Document document = stored(view, details, number);
        Transaction tx(db);
        erase(tx, document);
        tx.commit();
    }

    Decimal quantityOf(const QString& item) { return db.lookUp(goods.quantity, goods.goodno == item); }
    Decimal quantityAt(const QString& store, const QString& item)
    {
        return db.lookUp(dgoods.quantity, dgoods.stno == store && dgoods.goodno == item);
    }
    QString renterOf(const QString& item)
    {
        const Row item_ = *db.first(from(goods).where(goods.goodno == item));
        return QStringList{item_[goods.ctmno], item_[goods.btradeno], item_[goods.bbdate].toString(site.dateStyle()),
                           item_[goods.bedate].toString(site.dateStyle())}
            .join(' ')
            .trimmed();
    }
    /// Each rental line as "slip item lent returned closed".
    QStringList rentalLines()
    {
        QStringList all;
        for (const Row& line : db.rows(from(britem).orderBy({britem.tradeno, britem.pkno})))
            all << QString("%1 %2 %3 %4 %5")
                       .arg(line[britem.tradeno], line[britem.goodno], line[britem.tradeqty].toString(),
                            line[britem.retqty].toString(), line[britem.closemark])
                       .trimmed();
        return all;
    }

    /// What every step must leave behind, for stock that started at 10 of each item in store A.
    void expectInStep()
    {
        for (const Row& item : db.rows(from(goods))) {
            const QString code = item[goods.goodno];
            Decimal open;
            std::map<QString, Decimal> openAt;
            for (const Row& line : db.rows(from(britem).where(britem.goodno == code))) {
                open += openRentalQuantity(line);
                openAt[db.lookUp(borrow.stno, borrow.tradeno == line[britem.tradeno])] += openRentalQuantity(line);
            }
            EXPECT_EQ(item[goods.quantity], 10 - open) << code.toStdString();
            for (const Row& place : db.rows(from(dgoods).where(dgoods.goodno == code)))
                EXPECT_EQ(place[dgoods.quantity], (place[dgoods.stno] == "A" ? 10 : 0) - openAt[place[dgoods.stno]])
                    << code.toStdString() << " at " << place[dgoods.stno].toStdString();
            if (const QString slip = item[goods.btradeno]; !slip.isEmpty()) {
                EXPECT_TRUE(db.exists(from(britem).where(britem.tradeno == slip && britem.goodno == code &&
                                                         britem.tradeqty > britem.retqty)))
                    << code.toStdString() << " names " << slip.toStdString();
                EXPECT_EQ(item[goods.ctmno], db.lookUp(borrow.ctmno, borrow.tradeno == slip));
            }
        }
        for (const Row& line : db.rows(from(britem))) {
            Decimal returned;
            for (const Row& back : db.rows(from(retitem).where(retitem.bpkno == line[britem.pkno] &&
                                                               retitem.goodno == line[britem.goodno]))) {
                if (db.lookUp(retbor.otradeno, retbor.tradeno == back[retitem.tradeno]) == line[britem.tradeno])
                    returned += back[retitem.returqty];
            }
            EXPECT_EQ(line[britem.retqty], returned) << line[britem.tradeno].toStdString();
        }
    }

    Clerk clerk{*this, {addRentalScreens, addMasterDataScreens, addMemberScreens}};
};

} // namespace kesta
