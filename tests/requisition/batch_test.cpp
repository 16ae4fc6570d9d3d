/*
 * Tests making one requisition per member from a list of members and a list of items, first by
 * calling makeBatchRequisitions directly and then through the gpreqall screen. The fixture puts
 * A01 and A02 with two items into group G1 and leaves B01 outside it. The tests check refusals,
 * that a failed batch leaves nothing behind, the numbering, and what is carried from group and
 * member to the slips.
 */
#include "requisition/rules/batch_requisitions.h"

#include "requisition_desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class BatchRequisitions : public RequisitionDesk {
protected:
    BatchRequisitions()
    {
        // With two decimals the group's total of 1 * 0.334 + 2 * 1 = 2.334 becomes 2.33 on each
        // requisition.
        site.settings().set(setting::amountDecimals, 2);
        for (const auto& [code, height] : {std::pair{"A01", "180"}, {"A02", "140"}, {"B01", "190"}}) {
            Transaction tx(db);
            tx.update(ctm, {{ctm.udfcap3, "身高"}, {ctm.udffld3, height}, {ctm.rem, "備註" + QString(code)}},
                      ctm.ctmno == code);
            tx.commit();
        }
        for (const QString member : {"A01", "A02"})
            addRow(ctmgpitem, {{ctmgpitem.groupno, "G1"}, {ctmgpitem.ctmno, member}});
        for (const auto& [line, goods, quantity, price] : {std::tuple{5, "P01", 1, "0.334"}, {2, "P02", 2, "1"}})
            addRow(ctmgpitemg, {{ctmgpitemg.groupno, "G1"},
                                {ctmgpitemg.line_no, line},
                                {ctmgpitemg.goodno, goods},
                                {ctmgpitemg.tradeqty, quantity},
                                {ctmgpitemg.saleprice, Decimal::parse(QString(price)).value()},
                                {ctmgpitemg.rem, "not carried"}});
    }

    static Rows items(const std::vector<QString>& goods)
    {
        Rows items(gpreqi);
        for (const QString& code : goods)
            items.add()[gpreqi.goodno] = code;
        return items;
    }
    static Rows members(const std::vector<QString>& codes)
    {
        Rows members(Columns{ctm.ctmno, ctm.rem});
        for (const QString& code : codes)
            members.add()[ctm.ctmno] = code;
        return members;
    }
};
KESTA_ON_BOTH_ENGINES(BatchRequisitions);

TEST_P(BatchRequisitions, RefuseWhatWouldMakeEmptyOrTypedRequisitions)
{
    struct Case {
        std::vector<QString> members, goods;
        QString refusal;
    };
    for (const Case& each : std::vector<Case>{
             {{}, {"P01"}, "S 無會員明細"},
             {{"", ""}, {"P01"}, "S 無會員明細"},
             {{"A01"}, {""}, "S 無品項明細"},
             {{"A01"}, {}, "S 無品項明細"},
         }) {
        const auto made = makeBatchRequisitions(site, {.members = members(each.members), .items = items(each.goods)});
        ASSERT_TRUE(made.refused());
        EXPECT_EQ(made.refusal().message, each.refusal);
    }
    // In mode '1' the batch is refused as a whole, since it needs serial numbers to give each slip
    // its own.
    site.settings().set(setting::requisitionNumbers.mode, '1');
    const auto typed = makeBatchRequisitions(site, {.members = members({"A01"}), .items = items({"P01"})});
    ASSERT_TRUE(typed.refused());
    EXPECT_EQ(typed.refusal().message, "S 請先將領用申請單改為流水號，否則無法整批產生");
    EXPECT_EQ(db.count(from(gpreq)), 0);
    EXPECT_EQ(db.count(from(gpreqi)), 0);

    // A total too wide for its column fails the last member's requisition, and with it the whole batch.
    site.settings().set(setting::requisitionNumbers.mode, '0');
    // The local name hides the helper of the same name, even in its own initialiser, hence the
    // class qualifier.
    Rows members = BatchRequisitions::members({"A01", "A02"});
    Rows wide = items({"P01"});
    // With the price below, the total comes to 999,999,999 * 99,999 = 99,998,999,900,001.
    wide[0][gpreqi.tradeqty] = 999'999'999;
    wide[0][gpreqi.saleprice] = 99'999;
    EXPECT_THROW((void)makeBatchRequisitions(site, {.members = members, .items = wide}), WriteError);
    EXPECT_EQ(db.count(from(gpreq)), 0);
    EXPECT_EQ(db.count(from(gpreqi)), 0);
}

TEST_P(BatchRequisitions, GiveEachMemberOnlyItsOwnNumberCodeAndRemark)
{
    // The rows of one member's requisition are written again for the next: nothing of the first may stay behind.
    Rows members = BatchRequisitions::members({"A01", "A02", "B01"});
    // The remark is taken from the rows passed in, not from the stored member: A02 has 備註A02 in
    // the database but gets no remark here.
    members[0][ctm.rem] = "先到";
    members[2][ctm.rem] = "後到";
    ASSERT_FALSE(makeBatchRequisitions(site, {.members = members, .items = items({"P01", "P02"})}).refused());
    EXPECT_THAT(stored({gpreq.tradeno, gpreq.ctmno, gpreq.imaxno, gpreq.remark}),
                ElementsAre("Q00001 A01 2 先到", "Q00002 A02 2", "Q00003 B01 2 後到"));
    EXPECT_THAT(stored({gpreqi.tradeno, gpreqi.pkno, gpreqi.ctmno, gpreqi.goodno}),
                ElementsAre("Q00001 1 A01 P01", "Q00001 2 A01 P02", "Q00002 1 A02 P01", "Q00002 2 A02 P02",
                            "Q00003 1 B01 P01", "Q00003 2 B01 P02"));
}

TEST_P(BatchRequisitions, AreMadeForTheMembersOfAGroupByTheirCustomFields)
{
    clerk.open("gpreqall").type("組別代號", "G1");
    // A01 has 180 and passes, A02 has 140 and does not; B01 has 190 but is not in the group.
    clerk.type("stextbox1", "身高").choose("combo1", ">").type("stextbox2", "150");
    clerk.press("帶入會員");
    EXPECT_THAT(clerk.column("會員代號", "members"), ElementsAre("A01"));
    EXPECT_THAT(clerk.column("品項代號", "items"), ElementsAre("P02", "P01"));

    // Clearing the field name drops the condition, so A02 joins; answering No keeps the items
    // already listed.
    clerk.type("stextbox1", "").press("帶入會員").answer("品項明細已有資料", Answer::No);
    EXPECT_THAT(clerk.column("會員代號", "members"), ElementsAre("A01", "A02"));
    // Cell row 2 is a third row without a goods code, so it is left out and each slip keeps imaxno
    // 2.
    clerk.turnTo("品項名細").typeCell(0, "有效止日", "2026-06-30").typeCell(2, "品項代號", "");
    clerk.press("存檔").answer("存檔完成", Answer::No);

    EXPECT_THAT(stored({gpreq.tradeno, gpreq.ctmno, gpreq.imaxno, gpreq.amount, gpreq.remark}),
                ElementsAre("Q00001 A01 2 2.33 備註A01", "Q00002 A02 2 2.33 備註A02"));
    // Lines are numbered from 1 again instead of keeping the group's 2 and 5, and the remark on
    // the group's items stays behind.
    EXPECT_THAT(
        stored({gpreqi.tradeno, gpreqi.pkno, gpreqi.groupno, gpreqi.goodno, gpreqi.evdate, gpreqi.gprem}),
        ElementsAre("Q00001 1 G1 P02 2026-06-30", "Q00001 2 G1 P01", "Q00002 1 G1 P02 2026-06-30", "Q00002 2 G1 P01"));
    EXPECT_EQ(clerk.screenId(), "");
}

} // namespace
} // namespace kesta
