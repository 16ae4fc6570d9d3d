// Rentals and returns made, edited and deleted at random, with the stock checked after every step.

#include "rentals/rentals_fixture.h"

#include <random>

namespace kesta {
namespace {

// Each step reads which rentals and returns are on file, draws an action and posts it, and
// expectInStep checks the outcome. One generator feeds the draws, so a draw added or dropped
// changes the steps after it.
class RandomRentals : public RentalsTest {
protected:
    int pick(int lowest, int highest) { return std::uniform_int_distribution(lowest, highest)(random); }
    template <class List>
    auto oneOf(const List& list)
    {
        // The list must not be empty: with size 0 the range would run from 0 to -1, which the
        // distribution does not allow.
        return list[pick(0, int(list.size()) - 1)];
    }
    QStringList numbers(const TextColumn& key)
    {
        QStringList all;
        for (const Row& row : db.rows(from(*key.table()).select({key})))
            all << row[key];
        return all;
    }
    QString item() { return oneOf(QStringList{"G1", "G2", "G3"}); }

    void newRental()
    {
        // A quantity of 0 can be drawn, so a rental may hold a line that lends nothing.
        std::vector<Line> lines;
        for (int n = pick(1, 3); n > 0; --n)
            lines.push_back({item(), pick(0, 3)});
        // Now and then under the typed number of a deleted rental that returns still name.
        QString number = QString("B%1").arg(++made);
        // A number is taken over only while no rental bears it, so lend is not given one in use.
        for (const QString& named : numbers(retbor.otradeno)) {
            if (!db.exists(from(borrow).where(borrow.tradeno == named)) && pick(0, 1) == 0)
                number = named;
        }
        lend(number, oneOf(QStringList{"A", "B"}), lines, oneOf(QStringList{"M1", "M2"}));
    }
    void editRental(const QString& number)
    {
        Document rental = stored(borrow_v, rentalDetails(), number);
        Rows& lines = rental[britem];
        switch (pick(0, 4)) {
        case 0:
            // Goods come back to the store of their return, which is that of the rental only until it moves.
            if (!db.exists(from(retbor).where(retbor.otradeno == number)))
                rental.header[borrow.stno] = oneOf(QStringList{"A", "B"});
            break;
        case 1:
            // The new quantity may be lower than what has already come back on the line.
            if (!lines.empty())
                lines[pick(0, lines.size() - 1)][britem.tradeqty] = pick(1, 4);
            break;
        case 2:
            lines.add()[britem.goodno] = item();
            lines[lines.size() - 1][britem.tradeqty] = pick(1, 2);
            break;
        case 3:
            // Removing the last line leaves a rental without lines, which newReturn passes over.
            if (!lines.empty())
                lines.removeAt(0);
            break;
        default:
            if (!lines.empty())
                lines[pick(0, lines.size() - 1)][britem.goodno] = item();
        }
        post(rental, rentalDetails(), saveRental);
    }
    void newReturn(const QString& rental)
    {
        const Rows lines = db.rows(from(britem).where(britem.tradeno == rental));
        if (lines.empty())
            return;
        const Row& line = lines[pick(0, lines.size() - 1)];
        // About half of the returns name the line by its pkno, the rest pass 0. The quantity may
        // exceed what is still out.
        std::vector<Line> back{{line[britem.goodno], pick(1, 2), pick(0, 1) ? line[britem.pkno].toInt() : 0}};
        // Now and then a line typed by hand, of goods that the rental may not hold.
        if (pick(0, 2) == 0)
            back.push_back({item(), 1});
        giveBack(QString("R%1").arg(++made), rental, db.lookUp(borrow.stno, borrow.tradeno == rental), back);
    }
    void editReturn(const QString& number)
    {
        Document back = stored(retbor_v, returnDetails(), number);
        if (!back[retitem].empty())
            back[retitem][0][retitem.returqty] = pick(1, 3);
        post(back, returnDetails(), saveReturn);
    }

    // The seed is fixed so that a failed step can be met again.
    std::mt19937 random{20260316};
    // Rentals and returns share this count, so B1 may be followed by R2 and then B3.
    int made = 0;
};
KESTA_ON_BOTH_ENGINES(RandomRentals);

TEST_P(RandomRentals, KeepStockReturnsAndRentersInStep)
{
    for (int step = 0; step < 120 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        const QStringList rentals = numbers(borrow.tradeno);
        const QStringList returns = numbers(retbor.tradeno);
        // Of ten draws, 0 to 2 make a rental, 3 and 4 edit one and 5 deletes one; 6 and 7 make a
        // return, 8 edits one and 9 deletes one. With no returns on file 8 and 9 make one instead,
        // and with no rentals a new one is the sole choice.
        const int action = rentals.empty() ? 0 : pick(0, 9);
        if (action <= 2)
            newRental();
        else if (action <= 4)
            editRental(oneOf(rentals));
        else if (action == 5)
            remove(borrow_v, rentalDetails(), oneOf(rentals), deleteRental);
        else if (action <= 7 || returns.empty())
            newReturn(oneOf(rentals));
        else if (action == 8)
            editReturn(oneOf(returns));
        else
            remove(retbor_v, returnDetails(), oneOf(returns), deleteReturn);
        expectInStep();
    }
}

} // namespace
} // namespace kesta
