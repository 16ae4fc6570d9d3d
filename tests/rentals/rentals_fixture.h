/*
 * Seeds a site with a small rental catalogue and gives tests the steps to post, re-read and erase
 * slips on it. lend and giveBack build a Document and hand it to post, which saves it in one
 * committed transaction; stored and remove start from the database instead. expectInStep
 * recomputes from the stored slip lines what the stock figures should be. It counts on the opening
 * quantities set in the constructor, so stock moved by anything but rental and return slips makes
 * it fail.
 */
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
        // Store A holds the whole quantity of each item and B gets no stock rows, so totals and
        // store figures agree from the start. expectInStep has these opening figures, 10 for A and
        // 0 elsewhere, written into it.
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G1"}, {dgoods.quantity, 10}});
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G2"}, {dgoods.quantity, 10}});
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G3"}, {dgoods.quantity, 10}});
    }

    // lend ignores pkno; giveBack writes it to bpkno, the rental line the return points at, and
    // writes the default 0 as well.
    struct Line {
        QString item;
        Decimal quantity;
        int pkno = 0;
    };

    // An empty header and one empty set of lines, each laid out by its table; callers reach the
    // lines by indexing the document with that same table.
    static Document slip(const Table& header, const Table& lines)
    {
        Document document{Row(header), {}};
        document.lines.emplace_back(lines);
        return document;
    }

    // Posts a rental dated today with pretdate seven days later, so 16 March gives 23 March.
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

    // Posts a return against the given rental. The member is always M1, whoever rented, and the
    // store may differ from the one that lent.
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

    // The document is changed in place, so the caller's copy holds the tidied lines and numbers
    // afterwards. If save throws, commit is not reached and the exception goes on to the test.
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
        // Matches on the view's first key alone. The slip must exist, as the row found is
        // dereferenced at once.
        return readDocument(db, *db.first(view.query().where(*view.keys.at(0) == number)), details);
    }

    // Erases the slip as it stands in the database, not as the test last held it, so erase sees
    // what later steps have changed.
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

    /// What every step must leave behind, for stock that started at 10 of each item in store A: the open quantities
    /// of the rental lines are out, and the return lines on no rental line are back in; each return line is on a line
    /// of its rental and its goods or on none, and each rental line has back what the lines on it bring.
    void expectInStep()
    {
        std::map<std::pair<QString, QString>, Decimal> back; // by store and goods
        std::map<std::pair<QString, int>, Decimal> returned; // by rental slip and line
        for (const Row& line : db.rows(from(retitem))) {
            const Row header = *db.first(from(retbor).where(retbor.tradeno == line[retitem.tradeno]));
            const QString rental = header[retbor.otradeno];
            switch (line[retitem.reached].toInt()) {
            // Counts towards the rental line it names; slip, line number and goods must all match
            // a stored line.
            case ReturnReach::Line:
                EXPECT_TRUE(
                    db.exists(from(britem).where(britem.tradeno == rental && britem.pkno == line[retitem.bpkno] &&
                                                 britem.goodno == line[retitem.goodno])))
                    << line[retitem.tradeno].toStdString() << " names a line that is not there";
                returned[{rental, line[retitem.bpkno].toInt()}] += line[retitem.returqty];
                break;
            case ReturnReach::NoLine:
                back[{header[retbor.stno], line[retitem.goodno]}] += line[retitem.returqty];
                break;
            // The rental line is gone, and with it the quantity it held out, so this return adds
            // to neither map.
            case ReturnReach::LineGone:
                break;
            default:
                ADD_FAILURE() << line[retitem.tradeno].toStdString() << " does not say where it went";
            }
        }
        // Example: with 2 of G1 still out from A and 1 brought into B on no rental line, the goods
        // row must say 10 - 2 + 1 = 9, store A 8 and store B 1.
        for (const Row& item : db.rows(from(goods))) {
            const QString code = item[goods.goodno];
            Decimal open;
            std::map<QString, Decimal> openAt;
            for (const Row& line : db.rows(from(britem).where(britem.goodno == code))) {
                open += openRentalQuantity(line);
                // The store comes from the rental's header. Reading openAt below gives zero for a
                // store that has no rentals.
                openAt[db.lookUp(borrow.stno, borrow.tradeno == line[britem.tradeno])] += openRentalQuantity(line);
            }
            Decimal in;
            for (const auto& [place, quantity] : back)
                in += place.second == code ? quantity : Decimal();
            EXPECT_EQ(item[goods.quantity], 10 - open + in) << code.toStdString();
            for (const Row& place : db.rows(from(dgoods).where(dgoods.goodno == code))) {
                const QString store = place[dgoods.stno];
                const Decimal start = store == "A" ? 10 : 0;
                EXPECT_EQ(place[dgoods.quantity], start - openAt[store] + back[std::pair(store, code)])
                    << code.toStdString() << " at " << store.toStdString();
            }
            // Goods that name a rental slip must have a line there with some quantity not yet
            // returned, and the same member as that slip. An empty btradeno is not checked
            // further.
            if (const QString slip = item[goods.btradeno]; !slip.isEmpty()) {
                EXPECT_TRUE(db.exists(from(britem).where(britem.tradeno == slip && britem.goodno == code &&
                                                         britem.tradeqty > britem.retqty)))
                    << code.toStdString() << " names " << slip.toStdString();
                EXPECT_EQ(item[goods.ctmno], db.lookUp(borrow.ctmno, borrow.tradeno == slip));
            }
        }
        for (const Row& line : db.rows(from(britem))) {
            // A line without returns gets zero from the map. The extra parentheses keep the comma
            // inside the braces from splitting the macro's arguments.
            EXPECT_EQ(line[britem.retqty], (returned[{line[britem.tradeno], line[britem.pkno].toInt()}]))
                << line[britem.tradeno].toStdString();
            // Needed on its own, as a negative sum of returns would still equal a negative retqty.
            EXPECT_GE(line[britem.retqty], 0) << line[britem.tradeno].toStdString();
        }
    }

    Clerk clerk{*this, {addRentalScreens, addMasterDataScreens, addMemberScreens}};
};

} // namespace kesta
