/*
 * Works the requisition and picking slip screens the way a clerk does: typing, copying, searching,
 * editing and deleting, and then compares the stored rows. The two slips meet in the requisition
 * line's picked quantity, which picking changes and which editing a requisition must leave alone.
 * Titles and button texts find the fields, so they must match the screens to the character.
 */
#include "requisition_desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class SlipScreens : public RequisitionDesk {};
KESTA_ON_BOTH_ENGINES(SlipScreens);

TEST_P(SlipScreens, ARequisitionIsTypedCopiedAndKeepsItsPickedQuantity)
{
    site.settings().set(setting::requisitionShowsPrices, true);
    site.settings().set(setting::priceDecimals, 3);
    site.settings().set(setting::amountDecimals, 2);
    clerk.open("gpreq").press("新增");
    EXPECT_EQ(clerk.text("申請單號"), "Q00001");
    clerk.type("會員代號", "A01");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    // Amounts are rounded line by line: 1 at 0.334 gives 0.33, and two such lines give 0.66.
    // Rounding only the sum of 0.668 would give 0.67.
    clerk.typeCell(0, "品項代號", "P01").typeCell(0, "數量", "1").typeCell(0, "單價", "0.334");
    // Ctrl+D copies the line into row 1, so the next line is typed into row 2.
    clerk.goToCell(0, "項次").key(Qt::Key_D, Qt::ControlModifier);
    // A line with quantity 0 is not stored, which leaves two lines and a highest number of 2.
    clerk.typeCell(2, "品項代號", "P02").typeCell(2, "數量", "0");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored({gpreq.tradeno, gpreq.ctmno, gpreq.datadate, gpreq.imaxno, gpreq.amount}),
                ElementsAre("Q00001 A01 2026-03-16 2 0.66"));
    EXPECT_THAT(stored({gpreqi.line_no, gpreqi.pkno, gpreqi.goodno, gpreqi.ctmno, gpreqi.datadate}),
                ElementsAre("1 1 P01 A01 2026-03-16", "2 2 P01 A01 2026-03-16"));

    // A picking saved while the requisition stands open for editing stays.
    clerk.press("修改").typeCell(1, "數量", "3");
    {
        Transaction tx(db);
        // The screen read this line while its `shipqty` was 0; a save that wrote back the whole
        // row as read would wipe out the 1.
        tx.update(gpreqi, {{gpreqi.shipqty, 1}}, gpreqi.pkno == 2);
        tx.commit();
    }
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored({gpreqi.pkno, gpreqi.tradeqty, gpreqi.shipqty}), ElementsAre("1 1 0", "2 3 1"));

    clerk.press("新增");
    EXPECT_EQ(clerk.text("申請單號"), "Q00002");
}

TEST_P(SlipScreens, APickingSlipDrawsOnRequisitionLinesThroughEditAndDelete)
{
    addRequested("R00001", 1, "P01", 5, 2);
    addRequested("R00001", 2, "P02", 1);
    // This earlier slip accounts for the 2 already picked, so the check at the end finds no
    // difference.
    addRow(gmop, {{gmop.tradeno, "K00000"}});
    addRow(gmopi, {{gmopi.tradeno, "K00000"}, {gmopi.ptradeno, "R00001"}, {gmopi.ppkno, 1}, {gmopi.tradeqty, 2}});
    clerk.open("gmop").press("新增");
    // Requisition number and line number together fill in the goods code and the quantity still
    // open, 5 - 2 = 3.
    clerk.type("會員代號", "A01").typeCell(0, "申請單號", "R00001").typeCell(0, "序", "1");
    EXPECT_THAT(clerk.column("品項代號"), ElementsAre("P01"));
    EXPECT_THAT(clerk.column("實領數"), ElementsAre("3"));
    clerk.typeCell(1, "申請單號", "R00001").typeCell(1, "序", "2").typeCell(1, "實領數", "4");
    clerk.press("存檔").answer("存檔完成", Answer::No);
    // The 2 of K00000 and the 3 picked here; the other line takes 4 although 1 was requested.
    EXPECT_EQ(pickedOf("R00001", 1), 5);
    EXPECT_EQ(pickedOf("R00001", 2), 4);
    EXPECT_THAT(stored({gmopi.tradeno, gmopi.line_no, gmopi.pkno, gmopi.ctmno, gmopi.goodno, gmopi.tradeqty},
                       gmopi.tradeno != "K00000"),
                ElementsAre("K00001 1 1 A01 P01 3", "K00001 2 2 A01 P02 4"));

    clerk.press("修改").typeCell(0, "實領數", "1").goToCell(1, "項次").key(Qt::Key_Delete, Qt::ControlModifier);
    clerk.press("存檔");
    EXPECT_EQ(pickedOf("R00001", 1), 3);
    EXPECT_EQ(pickedOf("R00001", 2), 0);
    EXPECT_EQ(requisitionFaults(db), QStringList());

    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    // Deleting takes off only this slip's 1. The 2 of K00000 stays, as does its single line.
    EXPECT_EQ(pickedOf("R00001", 1), 2);
    EXPECT_EQ(db.count(from(gmopi)), 1);
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(SlipScreens, RequisitionsAreFoundByMemberAndDateButListedAllWithoutTheirMember)
{
    // GONE is no stored member, and R00003 is dated before the working day of 16 March; the search
    // and the browse list treat these two differently.
    for (const auto& [number, member, day] :
         {std::tuple{"R00001", "A01", 16}, {"R00002", "GONE", 16}, {"R00003", "A01", 10}, {"R00004", "A02", 16}})
        addRow(gpreq, {{gpreq.tradeno, number}, {gpreq.ctmno, member}, {gpreq.datadate, Date(2026, 3, day)}});
    clerk.open("gpreq").press("查詢").type("會員代號", "A01").press("確定");
    // The title in the result list ends with a blank, unlike the slip's own field. R00003 is
    // missing because the period has not been widened yet.
    EXPECT_THAT(clerk.column("申請單號 "), ElementsAre("R00001"));
    clerk.pick("R00001");
    EXPECT_EQ(clerk.text("申請單號"), "R00001");
    clerk.press("查詢").type("會員代號", "").type("查詢申請日期範圍 從:", "2026-03-01").press("確定");
    // Sorted by date before number, so R00003 of 10 March comes first; R00002 is left out as its
    // member is not on file.
    EXPECT_THAT(clerk.column("申請單號 "), ElementsAre("R00003", "R00001", "R00004"));
    clerk.key(Qt::Key_Escape);
    EXPECT_EQ(clerk.text("申請單號"), "R00001") << "the search left blank, the first requisition shows";
    clerk.press("browbtn");
    // The browse list runs by number and also keeps R00002, whose member is missing.
    EXPECT_THAT(clerk.column("領用單號"), ElementsAre("R00001", "R00002", "R00003", "R00004"));
    EXPECT_THAT(clerk.column("異動狀況"), ElementsAre("", "", "", ""));
    clerk.pick("R00004");
    EXPECT_EQ(clerk.text("會員名稱"), "李大華");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(SlipScreens, TypedNumbersAreRefusedTwiceAndPricesHideWhereTheSiteWantsIt)
{
    addRow(gpreq, {{gpreq.tradeno, "T1"}, {gpreq.ctmno, "A01"}});
    // In this mode the clerk types the number, so a number already on file has to be refused at
    // entry.
    site.settings().set(setting::requisitionNumbers.mode, '1');
    clerk.open("gpreq").press("新增").type("申請單號", "T1").acknowledge("此編號已存在檔內");
    clerk.type("申請單號", "T2").type("會員代號", "A01").typeCell(0, "品項代號", "P01").typeCell(0, "數量", "2");
    // The setting that shows prices is not switched on here, and both price and total must
    // disappear.
    EXPECT_FALSE(clerk.isShown("單價"));
    EXPECT_FALSE(clerk.isShown("合計金額"));
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored({gpreq.tradeno}), ElementsAre("T1", "T2"));
}

// A quantity takes no decimals: its point is refused by the warning sound as it is typed, and the digits after it are
// taken as they come.
TEST_P(SlipScreens, APointTypedInAQuantityIsToldByTheWarningSound)
{
    clerk.open("gpreq").press("新增").type("會員代號", "A01").typeCell(0, "品項代號", "P01");
    // Reset after the other fields are filled, so only the sounds made while typing the quantity
    // count.
    desktop.bells = 0;
    clerk.goToCell(0, "數量").keys("1.5");
    EXPECT_EQ(desktop.bells, 1);
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored({gpreqi.goodno, gpreqi.tradeqty}), ElementsAre("P01 15"));
}

TEST_P(SlipScreens, APickingSlipCopiesAnotherAndAddsItsQuantitiesAgain)
{
    addRequested("R00001", 1, "P01", 5);
    clerk.open("gmop").press("新增").type("會員代號", "A01").typeCell(0, "申請單號", "R00001").typeCell(0, "序", "1");
    clerk.type("領用人員", "林小姐").press("存檔").answer("存檔完成", Answer::Yes);
    clerk.press("複製").type("申請單號", "K00001").press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "A01");
    EXPECT_EQ(clerk.text("領用人員"), "林小姐");
    // The copy takes the quantity of 5 as it stands, although nothing is open on the requisition
    // line any more.
    EXPECT_THAT(clerk.column("實領數"), ElementsAre("5"));
    clerk.press("存檔").answer("存檔完成", Answer::No);
    // The copy is a picking of its own: 5 + 5 = 10 on a line that requested 5.
    EXPECT_EQ(pickedOf("R00001", 1), 10);
    EXPECT_EQ(requisitionFaults(db), QStringList());
}

} // namespace
} // namespace kesta
