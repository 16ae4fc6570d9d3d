/*
 * Checks that saving and deleting picking slips moves the picked quantity of the requisition lines
 * they draw on by the right amount. Slips are built in memory or read back as a document of header
 * and lines, changed there, and saved inside a transaction; `pickedOf` then shows the effect.
 * `requisitionFaults` closes the tests by comparing the picked quantities with the sums of the
 * stored lines.
 */
#include "requisition/rules/picking.h"

#include "requisition_site.h"

namespace kesta {
namespace {

class PickedQuantities : public RequisitionSite {
protected:
    PickedQuantities()
    {
        addRequested("R00001", 1, "P01", 5);
        addRequested("R00001", 2, "P02", 2);
    }

    /// A slip with one line for each (requisition, pkno, quantity).
    static Document slip(const QString& number, const std::vector<std::tuple<QString, int, int>>& lines)
    {
        Document slip{Row(gmop), {Rows(gmopi)}};
        slip.header[gmop.tradeno] = number;
        slip.header[gmop.ctmno] = "A01";
        for (const auto& [requisition, pkno, quantity] : lines) {
            Row& line = slip[gmopi].add();
            line[gmopi.ptradeno] = requisition;
            line[gmopi.ppkno] = pkno;
            // Lines that draw on the P02 requisition line say P01 as well: the picked quantity
            // follows `ptradeno` and `ppkno`, not the goods code.
            line[gmopi.goodno] = "P01";
            line[gmopi.tradeqty] = quantity;
        }
        tidyLines(slip, pickingDetails());
        return slip;
    }

    void store(Document& edited)
    {
        Transaction tx(db);
        // When the save throws, the commit is not reached, so a refused slip changes nothing.
        savePickingSlip(tx, edited);
        tx.commit();
    }

    Document stored(const QString& number) const
    {
        // The slip must be stored already, as the header found is taken without a check.
        return readDocument(db, db.find(gmop.tradeno, number).value(), pickingDetails());
    }
};
KESTA_ON_BOTH_ENGINES(PickedQuantities);

TEST_P(PickedQuantities, FollowEverySaveAndDelete)
{
    // Two lines draw on the same requisition line, so 3 + 1 = 4. The line on the unknown GONE and
    // the one without a requisition have nothing to add to and must not stop the save.
    Document first = slip("M00001", {{"R00001", 1, 3}, {"R00001", 1, 1}, {"R00001", 2, 2}, {"GONE", 1, 4}, {"", 0, 1}});
    store(first);
    EXPECT_EQ(pickedOf("R00001", 1), 4);
    EXPECT_EQ(pickedOf("R00001", 2), 2);

    Document edited = stored("M00001");
    edited[gmopi][0][gmopi.tradeqty] = 5;
    // Index 2 is the line that held 2 of R00001/2, so that quantity falls back to 0.
    edited[gmopi].removeAt(2);
    store(edited);
    EXPECT_EQ(pickedOf("R00001", 1), 6) << "3 became 5, beside the 1 of the second line";
    EXPECT_EQ(pickedOf("R00001", 2), 0);

    Document unchanged = stored("M00001");
    // Saving adds only the difference to what is stored; adding the lines anew would give 12.
    store(unchanged);
    EXPECT_EQ(pickedOf("R00001", 1), 6);

    // A delete takes off what is stored, not what an out-of-date screen lists.
    Document listed = stored("M00001");
    listed[gmopi][0][gmopi.tradeqty] = 1;
    {
        Transaction tx(db);
        deletePickingSlip(tx, stored("M00001"));
        tx.commit();
    }
    EXPECT_EQ(pickedOf("R00001", 1), 0);
    EXPECT_FALSE(db.find(gmop.tradeno, "M00001"));
    EXPECT_EQ(db.count(from(gmopi)), 0);
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

TEST_P(PickedQuantities, MayPassWhatWasRequestedAndFailWithTheTransaction)
{
    Document more = slip("M00001", {{"R00001", 1, 7}});
    store(more);
    EXPECT_EQ(pickedOf("R00001", 1), 7);
    {
        // This transaction ends with its scope and without a commit, so the slip's 2 must not stay
        // on top of the 7.
        Transaction tx(db);
        Document second = slip("M00002", {{"R00001", 1, 2}});
        savePickingSlip(tx, second);
    }
    EXPECT_EQ(pickedOf("R00001", 1), 7) << "rolled back with the slip";
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

TEST_P(PickedQuantities, RefuseASlipChangedElsewhere)
{
    Document first = slip("M00001", {{"R00001", 1, 2}});
    store(first);
    Document here = stored("M00001");
    // Both documents are read from the same stored state. The first save makes the other reading
    // out of date, so the second throws and the quantity stays at 3 instead of becoming 4.
    Document there = stored("M00001");
    there[gmopi][0][gmopi.tradeqty] = 3;
    store(there);
    here[gmopi][0][gmopi.tradeqty] = 4;
    EXPECT_THROW(store(here), ConflictError);
    EXPECT_EQ(pickedOf("R00001", 1), 3);
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

} // namespace
} // namespace kesta
