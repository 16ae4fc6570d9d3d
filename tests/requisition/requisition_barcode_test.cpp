/*
 * Checks the bar code that joins member, requisition, group and check-in order: which requisition
 * it names, how settings cut and pad its parts, and what reading it back yields. The read result
 * then goes through the check-in check, so a part lost or cut on the way shows up as a refusal.
 * Settings have to be in place before a text is built or read.
 */
#include "requisition/rules/requisition_barcode.h"

#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class RequisitionBarcodes : public SiteTest {
protected:
    RequisitionBarcodes()
    {
        addRow(ctm, {{ctm.ctmno, "A01"}});
        addRow(ctmgroup, {{ctmgroup.groupno, "G1"}});
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}, {ctmgpitem.inorder, 12}});
        // The one requisition header stored here, so a code cut to "OLD" finds no requisition when
        // it is read back.
        addRow(gpreq, {{gpreq.tradeno, "OLDER"}});
    }

    /// The lengths of member, requisition, group and order, laid end to end; 0 switches a part off.
    void useLengths(std::array<int, 4> lengths)
    {
        const std::array parts{setting::barcodeMember, setting::barcodeRequisition, setting::barcodeGroup,
                               setting::barcodeCheckInOrder};
        // The step adds the length of the part just set, so lengths 4, 6, 3 and 3 start at 1, 5,
        // 11 and 14; a part of length 0 moves nothing.
        for (int index = 0, start = 1; index < 4; start += lengths[index++]) {
            settings.set(parts[index].present, lengths[index] > 0);
            settings.set(parts[index].start, start);
            // A part that is switched off keeps a length of 5, so it is its `present` flag alone
            // that must leave it out.
            settings.set(parts[index].length, lengths[index] > 0 ? lengths[index] : 5);
        }
    }

    Settings& settings = site.settings();
};
KESTA_ON_BOTH_ENGINES(RequisitionBarcodes);

TEST_P(RequisitionBarcodes, NameTheOldestOpenRequisitionOfTheGroup)
{
    // With 2 requested on each line, PICKED is complete and OTHER belongs to another group,
    // although both are earlier. OLDER, with 1 of 2 picked, is still open and comes before NEWER.
    for (const auto& [number, group, day, picked] :
         {std::tuple{"NEWER", "G1", 9, 0}, {"OLDER", "G1", 5, 1}, {"PICKED", "G1", 1, 2}, {"OTHER", "G2", 1, 0}}) {
        addRow(gpreqi, {{gpreqi.tradeno, number},
                        {gpreqi.ctmno, "A01"},
                        {gpreqi.groupno, group},
                        {gpreqi.datadate, Date(2026, 3, day)},
                        {gpreqi.tradeqty, 2},
                        {gpreqi.shipqty, picked}});
    }
    const GroupStanding standing(db, {"A01"});
    EXPECT_EQ(standing.barcode("A01", "G1"), (RequisitionBarcode{"A01", "OLDER", "G1", 12}));
    // A group without requisition or check-in keeps the member and group asked for, with a blank
    // number and order 0.
    EXPECT_EQ(standing.barcode("A01", "G3"), (RequisitionBarcode{"A01", "", "G3", 0}));
}

TEST_P(RequisitionBarcodes, ReadBackAsTheyWereBuilt)
{
    struct Case {
        std::array<int, 4> lengths;
        QString text;
        RequisitionBarcode read;
        bool passesCheckIn;
    };
    const RequisitionBarcode whole{"A01", "OLDER", "G1", 12};
    // A member length of 12 still yields ten characters. Lengths 4, 3, 3 and 1 cut OLDER to "OLD"
    // and 12 to "1", so the requisition reads back blank and order 1 fails the check-in. Order 12
    // without a group is refused as well, and so is the longest code, whose order reads back as 0.
    for (const Case& each : std::vector<Case>{
             {{0, 0, 0, 0}, "", {}, true},
             {{12, 0, 0, 0}, "A01       ", {"A01"}, true},
             {{4, 6, 3, 3}, "A01 OLDER G1 12 ", whole, true},
             {{4, 3, 3, 1}, "A01 OLDG1 1", {"A01", "", "G1", 1}, false},
             {{4, 0, 0, 2}, "A01 12", {"A01", "", "", 12}, false},
             {{10, 10, 10, 2}, "A01       OLDER     G1        12", {"A01", "OLDER", "G1", 0}, false},
         }) {
        SCOPED_TRACE(each.text.toStdString());
        useLengths(each.lengths);
        EXPECT_EQ(barcodeText(settings, whole, BarcodeOn::Receipt), each.text);
        // Trimming takes the padding off the last part, so reading must accept a text that ends
        // before the part's full length.
        const RequisitionBarcode read = readRequisitionBarcode(db, settings, each.text.trimmed());
        EXPECT_EQ(read, each.read);
        EXPECT_EQ(checkCheckIn(db, settings, read).refused(), !each.passesCheckIn);
    }
    useLengths({4, 0, 0, 3});
    // On the check-in slip the three-character order ends without its padding, which the receipt
    // text keeps as "12 ".
    EXPECT_EQ(barcodeText(settings, whole, BarcodeOn::CheckInSlip), "A01 12");
}

} // namespace
} // namespace kesta
