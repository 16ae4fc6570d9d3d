/*
 * Tests the visit files of members (ctmrec) with their lists of contacts, visits and products. The
 * rules on margin, ownership and searching are called directly; the rest goes through the two
 * screens, ctmrec for the whole file and ctmrec2 for the file of one given member. What a screen
 * saves is read back from the tables, and several tests write rows or settings behind an open
 * screen or between two openings, so their order of steps matters.
 */
#include "crm/crm_desk.h"
#include "crm/rules/visit_files.h"
#include "platform/db/engine/engine_counts.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class VisitFiles : public CrmDesk {
protected:
    // Gives the codes in the order of the query. A search without a condition yields no query and
    // looks the same here as one that found nothing, so that case is tested on findVisitFiles
    // itself.
    QStringList found(const VisitFileSearch& search)
    {
        QStringList codes;
        if (const auto query = findVisitFiles(search))
            for (const Row& row : db.rows(*query))
                codes << row[ctmrec.ctmno];
        return codes;
    }
};
KESTA_ON_BOTH_ENGINES(VisitFiles);

TEST(VisitFileRules, TheMarginIsWorkedOutOnlyWhileItIsZero)
{
    Row line(ctmsitem);
    line[ctmsitem.qprice] = 100;
    line[ctmsitem.dprice] = 80;
    fillMargin(line);
    EXPECT_EQ(line[ctmsitem.pamount], 20);
    // The margin is already 100 - 80 = 20, so the new price of 50 does not turn it into 50. A
    // margin entered by hand is kept in the same way.
    line[ctmsitem.dprice] = 50;
    fillMargin(line);
    EXPECT_EQ(line[ctmsitem.pamount], 20);
}

TEST_P(VisitFiles, TheOwnerRuleHoldsOnlyWhereFilesAreLockedToTheirSalesperson)
{
    Row owned(ctmrec);
    owned[ctmrec.salesno] = "S1";
    // The spaces around the code must not matter once the lock is on and the owner is compared.
    site.session().user = " S1 ";
    EXPECT_FALSE(mayChangeVisitFile(site, owned, false).refused());
    site.settings().set(setting::visitsLockedToOwner, true);
    EXPECT_FALSE(mayChangeVisitFile(site, owned, true).refused());
    // S10 begins with S1 but is another person. The last argument chooses between the messages for
    // changing and deleting.
    site.session().user = "S10";
    EXPECT_EQ(mayChangeVisitFile(site, owned, false).refusal().message, "S 權限不足，您不是此單的主要業務，不可修改");
    EXPECT_EQ(mayChangeVisitFile(site, owned, true).refusal().message, "S 權限不足，您不是此單的主要業務，不可刪除");
    // A file without an owner is locked as well, not open to everybody.
    owned[ctmrec.salesno] = "";
    EXPECT_TRUE(mayChangeVisitFile(site, owned, false).refused());
}

TEST_P(VisitFiles, TheFirstGivenConditionDecidesAndMemberConditionsNeedAMember)
{
    addMember("A002", "王小明", {{ctm.tel1, "03-02"}, {ctm.ctmname2, "大明公司"}});
    addMember("A003", "李四", {{ctm.tel1, "02-9"}, {ctm.addressc, "台北市"}});
    addFile("A001", {{ctmrec.salesno, "S10"}, {ctmrec.mcontact, "甲"}});
    addFile("A002", {{ctmrec.salesno, "S1"}});
    addFile("A003", {{ctmrec.salesno, "S1"}});
    addFile("X9", {{ctmrec.salesno, "S1"}, {ctmrec.mcontact, "甲乙"}});

    // The name decides and the staff is ignored, or A002 of S1 would be missing.
    EXPECT_THAT(found({.namePart = "王", .staff = "S10"}), ElementsAre("A001", "A002"));
    // The staff comes before the phone, so A002 and X9 are found although neither has a number
    // beginning with 02.
    EXPECT_THAT(found({.staff = "S1", .phoneBeginning = "02"}), ElementsAre("A002", "A003", "X9"));
    // A002 has 02 inside its number, not at the beginning. X9 has no member and so no phone to
    // match.
    EXPECT_THAT(found({.phoneBeginning = "02"}), ElementsAre("A001", "A003"));
    // The contact is on the file itself, so X9 is found without a member.
    EXPECT_THAT(found({.contactPart = "甲"}), ElementsAre("A001", "X9"));
    // The underscore stands for one character, as in SQL's LIKE, and matches both 王大明 and 王小明.
    EXPECT_THAT(found({.namePart = "王_明"}), ElementsAre("A001", "A002"));
    EXPECT_THAT(found({.companyPart = "大明"}), ElementsAre("A002"));
    EXPECT_THAT(found({.addressPart = " 台北 "}), ElementsAre("A003"));
    EXPECT_FALSE(findVisitFiles({}));
}

TEST_P(VisitFiles, AFileIsMadeForAMemberWithItsListsAndFoundAgain)
{
    addRow(ctm2, {{ctm2.ctmno, "A001"}, {ctm2.posiname, "經理"}});
    addRow(kd::goods, {{kd::goods.goodno, "G1"}, {kd::goods.goodname, "跑步機"}});
    addFile("A000");
    clerk.open("ctmrec").press("新增");
    EXPECT_EQ(clerk.text("處理狀況"), "成功");
    // A member that already has a file is refused on entry, before anything is saved.
    clerk.type("客戶會員代號", "A000").acknowledge("此編號已存在檔內");
    clerk.type("客戶會員代號", "A001");
    EXPECT_EQ(clerk.text("mcontact"), "王太太");
    EXPECT_EQ(clerk.text("mmobile"), "0912");
    EXPECT_EQ(clerk.text("客戶會員名稱"), "王大明");
    // Entering the code again fills in the member's details but must not replace a contact typed
    // by hand.
    clerk.type("mcontact", "王先生").type("客戶會員代號", "A001");
    EXPECT_EQ(clerk.text("mcontact"), "王先生");

    clerk.turnTo("聯絡資料").typeCell(0, "聯絡人姓名", "小王").typeCell(1, "聯絡人姓名", "老王");
    clerk.turnTo("洽談記錄").typeCell(0, "洽談摘要", "初次拜訪").goToCell(0, "負責業務").key(Qt::Key_F2).pick("S10");
    clerk.press("rmemobtn").type("rmemo", "談了很久").press("okbtn");
    clerk.turnTo("推銷產品").typeCell(0, "品項代號", "G1").typeCell(0, "客報價", "100").typeCell(0, "同業價", "80");
    // A product line without an item code is dropped on saving, so one line is stored below.
    clerk.typeCell(1, "品名說明", "沒有品項的一行");
    clerk.press("savebtn");

    const Row stored = file("A001");
    // The job title was not typed; it comes from the member's row in ctm2.
    EXPECT_EQ(stored[ctmrec.posin], "經理");
    EXPECT_EQ(stored[ctmrec.mcontact], "王先生");
    EXPECT_EQ(stored[ctmrec.datadate], site.today());
    EXPECT_EQ(db.count(from(ctmcitem).where(ctmcitem.ctmno == "A001")), 2);
    const Row visit = db.find(ctmritem.ctmno, "A001").value();
    EXPECT_EQ(visit[ctmritem.salesname], "陳業務");
    EXPECT_EQ(visit[ctmritem.rmemo], "談了很久");
    EXPECT_EQ(visit[ctmritem.line_no], 1);
    const Rows products = db.rows(from(ctmsitem));
    ASSERT_EQ(products.size(), 1);
    EXPECT_EQ(products[0][ctmsitem.pamount], 20);

    clerk.press("topbtn").press("seabtn").type("客戶會員名稱", "大明").press("okbtn");
    EXPECT_EQ(clerk.text("客戶會員代號"), "A001");
    clerk.press("topbtn").press("browbtn").choose("排序欄位", "客戶會員名稱");
    // A000 has no member, so its name is empty and sorts first.
    EXPECT_THAT(clerk.column("客戶會員名稱"), ElementsAre("", "王大明"));
    clerk.type("速查", "王").press("okbtn");
    EXPECT_EQ(clerk.text("客戶會員代號"), "A001");
    clerk.turnTo("聯絡資料");
    EXPECT_THAT(clerk.column("聯絡人姓名"), ElementsAre("小王", "老王"));
}

TEST_P(VisitFiles, AFileOpensWithItsListsReadTogetherAndItsJobTitlesWithIt)
{
    addRow(posin, {{posin.line_no, 1}, {posin.posiname, "經理"}});
    addRow(posin, {{posin.line_no, 2}, {posin.posiname, "總經理"}});
    addRow(kd::goods, {{kd::goods.goodno, "G1"}, {kd::goods.goodname, "跑步機"}});
    addFile("A001", {{ctmrec.posin, "總經理"}});
    addRow(ctmcitem, {{ctmcitem.ctmno, "A001"}, {ctmcitem.line_no, 1}, {ctmcitem.atten, "小王"}});
    addRow(ctmritem, {{ctmritem.ctmno, "A001"}, {ctmritem.line_no, 1}, {ctmritem.rnote, "初次拜訪"}});
    addRow(ctmsitem, {{ctmsitem.ctmno, "A001"}, {ctmsitem.line_no, 1}, {ctmsitem.goodno, "G1"}});
    addRow(ctmaitem, {{ctmaitem.ctmno, "A001"}, {ctmaitem.line_no, 1}, {ctmaitem.goodname, "對手機"}});
    addRow(ctmgitem, {{ctmgitem.ctmno, "A001"}, {ctmgitem.line_no, 1}, {ctmgitem.goodname, "舊機"}});
    // Counts the round trips to the engine rather than the statements, since several statements
    // may travel together.
    const auto opening = [&] {
        const EngineCounts before = engineCounts();
        clerk.open("ctmrec");
        return (engineCounts() - before).roundTrips;
    };
    // Past the first opening, which prepares the statements: on a server the file with the job titles and the staff,
    // then its five lists.
    opening();
    clerk.press("closebtn");
    // An engine that does not answer over the wire makes no round trips at all.
    EXPECT_EQ(opening(), db.answersOverTheWire() ? 2 : 0);
    // The pages show that rows read together reached their own lists. The name of the product
    // offered comes from the goods table; the other two lists hold their names themselves.
    EXPECT_EQ(clerk.text("posin"), "總經理");
    clerk.turnTo("聯絡資料");
    EXPECT_THAT(clerk.column("聯絡人姓名"), ElementsAre("小王"));
    clerk.turnTo("洽談記錄");
    EXPECT_THAT(clerk.column("洽談摘要"), ElementsAre("初次拜訪"));
    clerk.turnTo("推銷產品");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("跑步機"));
    clerk.turnTo("競爭產品");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("對手機"));
    clerk.turnTo("原有產品");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("舊機"));
    clerk.turnTo("基本資料").press("editbtn").choose("posin", "經理").press("savebtn");
    EXPECT_EQ(file("A001")[ctmrec.posin], "經理");
}

TEST_P(VisitFiles, TheConsoleOpensTheMembersFileOrTheFirst)
{
    addFile("A000");
    addFile("A001");
    clerk.open("ctmrec", {.member = "A001"});
    EXPECT_EQ(clerk.text("客戶會員代號"), "A001");
    clerk.press("closebtn").open("ctmrec", {.member = "B9"});
    // B9 has no file, so the screen shows the first one and stays ready for a new file.
    EXPECT_EQ(clerk.text("客戶會員代號"), "A000");
    EXPECT_TRUE(clerk.isUsable("newbtn"));
}

TEST_P(VisitFiles, AMemberHasOneFileAlsoWhenAnotherWorkstationMadeItMeanwhile)
{
    clerk.open("ctmrec").press("newbtn").type("客戶會員代號", "A001");
    // The file appears after the code was accepted on entry, so the check made on saving has to
    // catch it.
    addFile("A001");
    clerk.press("savebtn").acknowledge("此編號已存在檔內");
    EXPECT_EQ(db.count(from(ctmrec).where(ctmrec.ctmno == "A001")), 1);
    clerk.type("客戶會員代號", "").press("savebtn").acknowledge("編號不可空白");
}

TEST_P(VisitFiles, TheMemberEditionEditsItsMembersFileOrBeginsOneAndLeavesTheOtherLists)
{
    addMember("A002", "王小明");
    addFile("A001", {{ctmrec.salesno, "S1"}});
    addRow(ctmcitem, {{ctmcitem.ctmno, "A001"}, {ctmcitem.line_no, 1}, {ctmcitem.atten, "小王"}});

    // A002 has no file yet, so the screen begins one. Its outcome is stored as 0, whereas the full
    // screen starts a new file with 成功.
    clerk.open("ctmrec2", {.member = "A002"}).press("savebtn");
    EXPECT_EQ(file("A002")[ctmrec.datadate], site.today());
    EXPECT_EQ(file("A002")[ctmrec.contype], 0);

    // The lock is set between two openings. The file belongs to S1 and the current user is someone
    // else, so it opens with a message and cannot be saved.
    site.settings().set(setting::visitsLockedToOwner, true);
    clerk.open("ctmrec2", {.member = "A001"}).acknowledge("不可修改");
    EXPECT_FALSE(clerk.isUsable("savebtn"));
    clerk.press("closebtn");

    // The owner may edit, but the screen has to be opened again after the change of user.
    site.session().user = "S1";
    clerk.open("ctmrec2", {.member = "A001"}).typeCell(0, "洽談摘要", "回訪").press("nmemobtn");
    clerk.type("nmemo", "下週再訪").press("okbtn").press("savebtn");
    EXPECT_EQ(db.lookUp(ctmritem.nmemo, ctmritem.ctmno == "A001"), "下週再訪");
    clerk.press("delbtn").answer("是否確定刪除", Answer::Yes);
    // Deleting here takes the file and its visits along and leaves the contacts, which this screen
    // does not show.
    EXPECT_FALSE(db.find(ctmrec.ctmno, "A001"));
    EXPECT_FALSE(db.find(ctmritem.ctmno, "A001"));
    EXPECT_TRUE(db.find(ctmcitem.ctmno, "A001"));
}

} // namespace
} // namespace kesta
