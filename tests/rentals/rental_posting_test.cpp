/*
 * Posts rentals and returns to the database without a screen and checks the stock, the rental
 * lines and the renter noted on the goods. Most tests lend, give back, take a copy of a slip with
 * stored, change it and post it. The copy does not follow the database, so what another desk posts
 * in between is missing from it, and some tests rest on that. A rental line reads as slip, goods,
 * lent, returned and closed mark; a renter as member, slip, day lent and day due. G1, G2 and G3
 * start at 10 in stock.
 */
#include "admin/rules/data_maintenance.h"
#include "platform/db/typed_sql.h"
#include "rentals/rentals_fixture.h"

namespace kesta {
namespace {

class RentalPosting : public RentalsTest {};
KESTA_ON_BOTH_ENGINES(RentalPosting);

TEST_P(RentalPosting, ARentalMovesStockAndAnEditMovesOnlyWhatChanged)
{
    lend("B1", "A", {{"G1", 5}});
    EXPECT_EQ(quantityOf("G1"), 5);
    EXPECT_EQ(quantityAt("A", "G1"), 5);
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    // Two of five come back, so 7 are in stock. Even a return in part clears the renter of the
    // goods.
    giveBack("R1", "B1", "A", {{"G1", 2}});
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 5 2 N"));
    EXPECT_EQ(renterOf("G1"), "");
    expectInStep();

    // Saved again as it stands: 3 back, 3 out.
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    post(rental, rentalDetails(), saveRental);
    EXPECT_EQ(quantityOf("G1"), 7);
    expectInStep();

    // To store B, which has no row yet, with a second item.
    rental = stored(borrow_v, rentalDetails(), "B1");
    // What moves is what is still out, not what was lent: A gets 3 back and stands at 10 again, B
    // goes to -3.
    rental.header[borrow.stno] = "B";
    rental[britem].add()[britem.goodno] = "G2";
    rental[britem][1][britem.tradeqty] = 2;
    post(rental, rentalDetails(), saveRental);
    EXPECT_EQ(quantityAt("A", "G1"), 10);
    EXPECT_EQ(quantityAt("B", "G1"), -3);
    EXPECT_EQ(quantityAt("B", "G2"), -2);
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    EXPECT_EQ(renterOf("G2"), "M1 B1 2026/03/16 2026/03/23");
    expectInStep();

    // The 3 of G1 and 2 of G2 still out go back to B, where the rental now is.
    remove(borrow_v, rentalDetails(), "B1", deleteRental);
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(quantityOf("G2"), 10);
    EXPECT_EQ(quantityAt("B", "G1"), 0);
    EXPECT_EQ(renterOf("G1"), "");
    EXPECT_EQ(renterOf("G2"), "");
}

TEST_P(RentalPosting, ReturnsReachTheLineTheyNameAndAreTakenBackByEditOrDelete)
{
    lend("B1", "A", {{"G1", 2}, {"G1", 3}, {"G2", 1}});
    // The third value names the line, here the second one of G1. R2 names none: the second line is
    // full by then, so its piece goes to the first, and that number is stored with the return.
    giveBack("R1", "B1", "A", {{"G1", 3, 2}});
    giveBack("R2", "B1", "A", {{"G1", 1}});
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 2 1 N", "B1 G1 3 3 Y", "B1 G2 1 0"));
    EXPECT_EQ(db.lookUp(retitem.bpkno, retitem.tradeno == "R2"), 1);
    expectInStep();

    // Over-returned: accepted, and closed.
    giveBack("R3", "B1", "A", {{"G2", 4}});
    EXPECT_THAT(rentalLines().last(), "B1 G2 1 4 Y");
    expectInStep();

    Document back = stored(retbor_v, returnDetails(), "R3");
    // The edit replaces the 4 of the first saving: 4 taken off and 1 put on leave 1, enough to
    // keep the line closed.
    back[retitem][0][retitem.returqty] = 1;
    post(back, returnDetails(), saveReturn);
    EXPECT_THAT(rentalLines().last(), "B1 G2 1 1 Y");
    expectInStep();

    // Deleting a return opens the line again, and the goods show as lent once more.
    remove(retbor_v, returnDetails(), "R1", deleteReturn);
    // A line that has had returns keeps the mark N at 0 returned, while one that had none has a
    // blank.
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 2 1 N", "B1 G1 3 0 N", "B1 G2 1 1 Y"));
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    EXPECT_EQ(renterOf("G2"), "");
    expectInStep();

    // A line of goods that the rental does not hold moves stock only.
    giveBack("R4", "B1", "B", {{"G3", 1}});
    EXPECT_EQ(quantityAt("B", "G3"), 1);
    // G3 had 10 in stock, and the piece that came back makes 11.
    EXPECT_EQ(quantityOf("G3"), 11);
}

TEST_P(RentalPosting, ARentalSavedLaterKeepsTheReturnsOfAnotherDesk)
{
    lend("B1", "A", {{"G1", 5}, {"G2", 1}});
    // Copied before the return, so this copy still has 0 returned on the line of G1.
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    giveBack("R1", "B1", "A", {{"G1", 5}});
    rental[britem][1][britem.tradeqty] = 2;
    post(rental, rentalDetails(), saveRental);
    // The 5 returned come from the database and not from the copy. Had the copy won, the line
    // would be open again with its goods in stock.
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 5 5 Y", "B1 G2 2 0"));
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(renterOf("G1"), "");
    expectInStep();

    // A closed line whose quantity is raised opens again, and its goods carry the rental.
    rental = stored(borrow_v, rentalDetails(), "B1");
    // 5 of 6 are back, so one is out and the line loses its closed mark.
    rental[britem][0][britem.tradeqty] = 6;
    post(rental, rentalDetails(), saveRental);
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 6 5 N", "B1 G2 2 0"));
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");

    // A line dropped frees its goods.
    rental = stored(borrow_v, rentalDetails(), "B1");
    rental[britem].removeAt(1);
    post(rental, rentalDetails(), saveRental);
    EXPECT_EQ(renterOf("G2"), "");
    expectInStep();
}

TEST_P(RentalPosting, OneItemSlipsNeedTheItemAsTheTileShowedIt)
{
    // Returns the text of the refusal, empty when the slip was accepted. Each call has a
    // transaction of its own, so the next one sees what it stored.
    const auto lendOne = [&](const QString& number, const QString& member) {
        Transaction tx(db);
        const Verdict verdict =
            lendOneItem(tx, {.number = number, .item = "G1", .member = member, .date = site.today()});
        tx.commit();
        return verdict.message();
    };
    const auto takeBack = [&](const QString& number, const QString& rental) {
        Transaction tx(db);
        const Verdict verdict = takeBackOneItem(
            tx, {.number = number, .item = "G1", .member = "M1", .rentalSlip = rental, .date = site.today()});
        tx.commit();
        return verdict.message();
    };
    EXPECT_EQ(lendOne("B1", "M1"), "");
    EXPECT_THAT(lendOne("B2", "M2").toStdString(), testing::HasSubstr("已被借出"));
    // G1 is out at this point as well, but the number in use is what gets reported.
    EXPECT_THAT(lendOne("B1", "M2").toStdString(), testing::HasSubstr("已存在"));
    EXPECT_EQ(quantityAt("", "G1"), -1);
    // B9 is not the slip that G1 is out on. The refusal leaves R1 unused, and the next call takes
    // it.
    EXPECT_THAT(takeBack("R1", "B9").toStdString(), testing::HasSubstr("已歸還"));
    EXPECT_EQ(takeBack("R1", "B1"), "");
    EXPECT_THAT(takeBack("R2", "B1").toStdString(), testing::HasSubstr("已歸還"));
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 1 1 Y"));
    EXPECT_EQ(db.lookUp(retitem.bpkno, retitem.tradeno == "R1"), 1);
    EXPECT_EQ(quantityAt("", "G1"), 0);
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(renterOf("G1"), "");

    // The board's return adds to what came back before.
    lend("B3", "", {{"G1", 3}});
    giveBack("R3", "B3", "", {{"G1", 1}});
    {
        // The return in part has cleared the renter of G1. It is put back here, since the board
        // takes an item back from the rental that the goods name.
        Transaction tx(db);
        stampRenter(tx, "G1", *tx.first(from(borrow).where(borrow.tradeno == "B3")));
        tx.commit();
    }
    EXPECT_EQ(takeBack("R4", "B3"), "");
    // One piece came back with R3 and one with R4, so 2 of 3 are returned and the line stays open.
    EXPECT_THAT(rentalLines().last(), "B3 G1 3 2 N");
    expectInStep();
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

// The unnamed namespace opened again is the same one, so the tests from here on join the suite
// above without a second instantiation.
TEST_P(RentalPosting, AReturnWhoseLineWasDroppedTakesNothingFromAnother)
{
    lend("B1", "A", {{"G1", 2}, {"G1", 3}});
    giveBack("R1", "B1", "A", {{"G1", 1, 2}});
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    rental[britem].removeAt(1);
    post(rental, rentalDetails(), saveRental);
    remove(retbor_v, returnDetails(), "R1", deleteReturn);
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 2 0"));
    // The dropped line gave back what was still out, and so settled what had come back on it.
    EXPECT_EQ(quantityOf("G1"), 8);
    expectInStep();
}

TEST_P(RentalPosting, ALineGivenOtherGoodsLendsThemAnew)
{
    lend("B1", "A", {{"G1", 5}});
    giveBack("R1", "B1", "A", {{"G1", 2}});
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    rental[britem][0][britem.goodno] = "G2";
    post(rental, rentalDetails(), saveRental);
    // The line starts again at 0 returned: the 2 that came back were G1 and do not count for G2.
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G2 5 0"));
    // 3 of the 5 were still out and go back on the change, which brings G1 to 10.
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(quantityOf("G2"), 5);
    remove(retbor_v, returnDetails(), "R1", deleteReturn);
    // R1 belongs to goods that the line no longer holds, so deleting it moves nothing.
    EXPECT_EQ(quantityOf("G1"), 10);
    expectInStep();

    // The same at a desk that had the rental open while another took all its goods back.
    lend("B2", "A", {{"G1", 5}});
    Document early = stored(borrow_v, rentalDetails(), "B2");
    giveBack("R2", "B2", "A", {{"G1", 5}});
    // The copy says that 5 of G1 are out, but none are. Going by the copy would raise G1 to 15.
    early[britem][0][britem.goodno] = "G2";
    post(early, rentalDetails(), saveRental);
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G2 5 0", "B2 G2 5 0"));
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(quantityOf("G2"), 0);
    expectInStep();
}

TEST_P(RentalPosting, LinesStoredBeforeTheirReachWasKeptAreTakenAsTheyNameTheirLine)
{
    lend("B1", "A", {{"G1", 3}, {"G2", 2}});
    // G3 is not on the rental, so that line of R1 reaches no rental line and moves stock only.
    giveBack("R1", "B1", "A", {{"G1", 1}, {"G3", 1}});
    giveBack("R2", "B1", "A", {{"G2", 1}});
    giveBack("R3", "B1", "A", {{"G2", 1}});
    // As an older version stored them, without the column: the structure update adds it, as not known.
    runSql(db, "ALTER TABLE kd.retitem DROP COLUMN reached");
    // The steps below need the column, so the test stops here if the update is refused.
    ASSERT_FALSE(updateStructure(site, {.keepsData = true}).refused());
    // Two lines of R1 and one each of R2 and R3.
    EXPECT_EQ(db.count(from(retitem).where(retitem.reached == ReturnReach::Unknown)), 4);
    // A deleted line takes the returns that name it along; the typed line of R1 was on none.
    remove(retbor_v, returnDetails(), "R3", deleteReturn);
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    // With R3 gone, 1 of the 2 pieces of G2 is out. Dropping the line gives it back, so G2 stands
    // at 10, and R2 is marked as having lost its line.
    rental[britem].removeAt(1);
    post(rental, rentalDetails(), saveRental);
    EXPECT_EQ(db.lookUp(retitem.reached, retitem.tradeno == "R2"), ReturnReach::LineGone);
    EXPECT_EQ(quantityOf("G2"), 10);
    remove(retbor_v, returnDetails(), "R2", deleteReturn);
    EXPECT_EQ(quantityOf("G2"), 10);
    remove(retbor_v, returnDetails(), "R1", deleteReturn);
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 3 0 N"));
    // R1 takes its G1 off the line that it names, which leaves 3 out, and its G3 out of stock
    // alone, from 11 to 10.
    EXPECT_EQ(quantityOf("G1"), 7);
    EXPECT_EQ(quantityOf("G3"), 10);
    expectInStep();
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(RentalPosting, AnEditedReturnThatClosesTheLineFreesItsGoods)
{
    lend("B1", "A", {{"G1", 2}});
    giveBack("R1", "B1", "A", {{"G1", 1}});
    Document rental = stored(borrow_v, rentalDetails(), "B1");
    // R1 has already cleared the renter. Saving the rental with one piece still out sets it again;
    // without this the last check would hold even if the edit did nothing.
    post(rental, rentalDetails(), saveRental);
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    Document back = stored(retbor_v, returnDetails(), "R1");
    back[retitem][0][retitem.returqty] = 2;
    post(back, returnDetails(), saveReturn);
    EXPECT_EQ(renterOf("G1"), "");
    expectInStep();
}

} // namespace
} // namespace kesta
