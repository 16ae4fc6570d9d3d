/*
 * Drives the picking screens through a scripted clerk: the slip with its dialog for bringing in
 * open requisition lines, the bar code field that fills that dialog, and the front desk that hands
 * out ticked lines at once. The fixture stores three requisitions, and a test then types into a
 * screen and compares the columns shown, the stored rows and the picked quantities. Steps within a
 * test build on each other, as the screens stay open and the database keeps what earlier steps
 * saved.
 */
#include "framework/library/numbering.h"
#include "requisition/rules/open_lines.h"

#include "requisition_desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class PickingDialogs : public RequisitionDesk {
protected:
    PickingDialogs()
    {
        addRequested("R00001", 1, "P01", 5);
        addRequested("R00001", 2, "P02", 1);
        // Dated 20 March, after the working day of 16 March, so this line stays out of the dialog
        // until the period's end is moved.
        addRequested("R00002", 1, "P03", 2, 0, 20);
        // `addRequested` writes member A01 only, so the requisition of A02 is stored row by row,
        // with the header that `requisitionFaults` asks for.
        addRow(gpreq, {{gpreq.tradeno, "R00003"}, {gpreq.ctmno, "A02"}});
        addRow(gpreqi, {{gpreqi.tradeno, "R00003"},
                        {gpreqi.pkno, 1},
                        {gpreqi.ctmno, "A02"},
                        {gpreqi.goodno, "P01"},
                        {gpreqi.tradeqty, 1},
                        {gpreqi.datadate, Date(2026, 3, 2)}});
        // Check-in 2 is the latest of A01 in G1; the scan test has order 1 refused and order 2
        // accepted against it.
        addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, "A01"}, {ctmgpitem.inorder, 2}});
    }

    /// Member, requisition, group and order of six characters each.
    void useBarcode(bool withOrder)
    {
        const std::array parts{setting::barcodeMember, setting::barcodeRequisition, setting::barcodeGroup,
                               setting::barcodeCheckInOrder};
        for (int index = 0; index < 4; ++index) {
            site.settings().set(parts[index].present, index < 3 || withOrder);
            // Positions count from 1, so the parts start at 1, 7, 13 and 19, and shorter values
            // must be padded with blanks to six characters.
            site.settings().set(parts[index].start, 1 + 6 * index);
            site.settings().set(parts[index].length, 6);
        }
    }
};
KESTA_ON_BOTH_ENGINES(PickingDialogs);

TEST_P(PickingDialogs, TheFirstKeyTypedAtOnceInTheListIsKept)
{
    clerk.open("gmop");
    for (int run = 0; run < 20; ++run) {
        clerk.press("新增").type("會員代號", "A01").press("代未領").press("資料代入");
        // The lines come in with 5 and 1 still open, so 4 and 7 can only be there if both first
        // keys reached their cells.
        clerk.clickThenType(0, "實領數", "4").keyThenType(Qt::Key_Down, "7").press("確定");
        EXPECT_THAT(clerk.column("實領數"), ElementsAre("4", "7")) << run;
        clerk.key(Qt::Key_F4);
    }
}

TEST_P(PickingDialogs, BringOpenLinesIntoAPickingSlip)
{
    // The line typed by hand draws on no requisition; it stays first in the slip and later shows a
    // blank requisition number.
    clerk.open("gmop").press("新增").type("會員代號", "A01").typeCell(0, "品項代號", "P03").press("代未領");
    EXPECT_EQ(clerk.screenId(), "gpadd");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre());
    clerk.press("資料代入");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("R00001", "R00001")) << "R00002 lies after today";
    clerk.type("查詢期間 從", "").type("至", "2026-03-31").press("資料代入");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("R00001", "R00001", "R00002"));
    // Without a member the dialog lists the open lines of other members too, here R00003 of A02.
    clerk.type("會員代號", "").press("資料代入");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("R00001", "R00001", "R00002", "R00003"));
    // Row 1 loses its tick and stays behind; row 0 takes 2 of its 5, row 2 keeps its open 2, and
    // row 3 takes 3 although only 1 was requested.
    clerk.typeCell(1, "選擇", "").typeCell(0, "實領數", "2").typeCell(3, "實領數", "3").press("確定");

    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("", "R00001", "R00002", "R00003"));
    EXPECT_THAT(clerk.column("實領數"), ElementsAre("1", "2", "2", "3"));
    EXPECT_EQ(clerk.text("會員代號"), "A01") << "the typed line has no member yet";
    clerk.press("存檔").answer("存檔完成", Answer::No);
    // R00003 was requested by A02, yet its picking line is stored under A01, the member of the
    // slip.
    EXPECT_THAT(stored({gmopi.line_no, gmopi.pkno, gmopi.ctmno, gmopi.ptradeno, gmopi.ppkno, gmopi.tradeqty}),
                ElementsAre("1 1 A01  0 1", "2 2 A01 R00001 1 2", "3 3 A01 R00002 1 2", "4 4 A01 R00003 1 3"));
    EXPECT_EQ(db.lookUp(gmop.imaxno, gmop.tradeno == "K00001"), 4);
    EXPECT_EQ(pickedOf("R00003", 1), 3) << "over-picking is allowed";
    EXPECT_EQ(requisitionFaults(db), QStringList());

    // Leaving the dialog without bringing anything in gives a message and must not touch the lines
    // already in the slip.
    clerk.press("修改").press("代未領").press("結束").acknowledge("無資料代入");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("", "R00001", "R00002", "R00003"));
}

TEST_P(PickingDialogs, AScanRefusesASlipOlderThanTheLatestCheckIn)
{
    useBarcode(true);
    clerk.open("gpadd", {.more = BringInOptions{.checksCheckIn = true}});
    // Order 1 is behind the stored 2: the scanned requisition still fills its field, but no lines
    // are listed.
    clerk.type("條碼編號", "A01   R00001G1    1").acknowledge("此條碼在分組報到中未找到資料");
    EXPECT_EQ(clerk.text("申請單號"), "R00001");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre());
    clerk.type("條碼編號", "A01   R00001G1    2");
    EXPECT_THAT(clerk.column("序"), ElementsAre("1", "2"));

    // The parts change while the dialog is open, and the next scan already follows them. A02 has
    // no check-in row, which does not matter once the order part is off.
    useBarcode(false);
    clerk.type("條碼編號", "A02   ");
    EXPECT_EQ(clerk.text("會員代號"), "A02");
    EXPECT_EQ(clerk.text("申請單號"), "");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("R00003"));
    // Six characters fill the member part exactly; an unknown member leaves the one scanned before
    // in place.
    clerk.type("條碼編號", "NOBODY");
    EXPECT_EQ(clerk.text("會員代號"), "A02");
}

TEST_P(PickingDialogs, TheFrontDeskHandsOutTheTickedLinesOnce)
{
    useBarcode(false);
    clerk.open("gmop2").type("會員編號", "X99").acknowledge("查無此會員代號");
    EXPECT_EQ(clerk.focused(), "ctmno");
    // No requisition R00009 is stored, and the open lines of A01 are listed all the same,
    // including the one dated after today.
    clerk.type("會員編號", "A01   R00009");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    EXPECT_THAT(clerk.column("選擇"), ElementsAre("V", "", ""));
    EXPECT_EQ(clerk.focused(), "pick");
    // Each ticked line goes out with its whole open quantity, 5 and 1, as one slip of two lines.
    clerk.typeCell(1, "選擇", "V").key(Qt::Key_P, Qt::AltModifier).acknowledge("存檔成功");
    EXPECT_THAT(stored({gmop.tradeno, gmop.ctmno, gmop.datadate, gmop.imaxno}), ElementsAre("K00001 A01 2026-03-16 2"));
    EXPECT_THAT(stored({gmopi.line_no, gmopi.pkno, gmopi.ptradeno, gmopi.ppkno, gmopi.goodno, gmopi.tradeqty}),
                ElementsAre("1 1 R00001 1 P01 5", "2 2 R00001 2 P02 1"));
    EXPECT_EQ(clerk.text("會員編號"), "");
    EXPECT_EQ(clerk.focused(), "ctmno");
    clerk.key(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(clerk.focused(), "goodno");
    clerk.key(Qt::Key_A, Qt::AltModifier);

    // Two desks list the same line; the second to pick is told, and sees what is left.
    clerk.type("會員編號", "A01");
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre("R00002"));
    // The clerk's list was read before this second workstation picks, so it still shows R00002 as
    // open when the clerk picks it.
    const auto other = otherWorkstation();
    ASSERT_FALSE(pickAtDesk(other->site, "A01", listOpenLines(other->db, {.member = "A01"})).refused());
    // Read after the other desk has saved, so it is the number that the clerk's own slip would
    // get.
    const QString next = peekNumber(site, numbering::picking());
    clerk.press("領取").acknowledge("已被其他櫃檯異動");
    EXPECT_EQ(peekNumber(site, numbering::picking()), next) << "the refusal leaves the number to the next slip";
    EXPECT_THAT(clerk.column("申請單號"), ElementsAre());
    clerk.press("領取").acknowledge("無任何可領取明細");
    // Picked once: 2 and not 4, with one slip from each desk.
    EXPECT_EQ(pickedOf("R00002", 1), 2);
    EXPECT_EQ(db.count(from(gmop)), 2);
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

} // namespace
} // namespace kesta
