/*
 * Posts rentals and returns from two threads at once and checks that no stock movement gets lost.
 * Each thread runs work under its own desk digit, so slip numbers do not clash while both change
 * the same two goods in the same store. The figures are read only after both threads have joined.
 */
#include "rentals/rentals_fixture.h"

#include <thread>

namespace kesta {
namespace {

class TwoDesks : public RentalsTest {
protected:
    /// Lends and takes back both items again and again, on slips of its own.
    void work(int desk, int steps) const
    {
        // Each desk opens its own Database, so the two threads do not share one.
        Database db(location, containers);
        for (int step = 0; step < steps; ++step) {
            // Desk 1 at step 7 gets B1007, and its return below R1007.
            const QString rental = QString("B%1%2").arg(desk).arg(step, 3, 10, QChar('0'));
            Document slip{Row(borrow), {}};
            slip.lines.emplace_back(britem);
            slip.header[borrow.tradeno] = rental;
            slip.header[borrow.stno] = "A";
            for (const char* item : {"G1", "G2"}) {
                Row& line = slip[britem].add();
                line[britem.goodno] = item;
                line[britem.tradeqty] = 2;
            }
            tidyLines(slip, rentalDetails());
            givePermanentNumbers(slip, rentalDetails());
            Transaction lend(db);
            saveRental(lend, slip);
            lend.commit();

            Document back{Row(retbor), {}};
            back.lines.emplace_back(retitem);
            back.header[retbor.tradeno] = "R" + rental.mid(1);
            back.header[retbor.otradeno] = rental;
            back.header[retbor.stno] = "A";
            Row& line = back[retitem].add();
            line[retitem.goodno] = step % 2 ? "G1" : "G2";
            line[retitem.returqty] = 1;
            tidyLines(back, returnDetails());
            Transaction give(db);
            saveReturn(give, back);
            give.commit();
        }
    }

    const Location location = site.location();
    const std::vector<const Container*> containers = db.containers();
};
KESTA_ON_BOTH_ENGINES(TwoDesks);

TEST_P(TwoDesks, PostingAtOnceLosesNothing)
{
    constexpr int steps = 15;
    std::thread first([&] { work(1, steps); });
    std::thread second([&] { work(2, steps); });
    first.join();
    second.join();
    // Each step lends 4 and takes back 1, leaving 3 out: 20 - 2 * 15 * 3 = -70, so posting must
    // let stock go below zero.
    EXPECT_EQ(quantityOf("G1") + quantityOf("G2"), 20 - 2 * steps * 3);
    EXPECT_EQ(db.count(from(britem)), 4 * steps);
    expectInStep();
}

} // namespace
} // namespace kesta
