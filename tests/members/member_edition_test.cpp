/*
 * Takes a clerk through two layouts of the member screen, meb2 and meb3, and checks both what the
 * screen shows and what reaches the tables. A member is spread over its main record, a ctm2 row
 * and several lists, which have to be written and deleted together. Risk, age and overdue charges
 * are worked out from other records and the date, so the tests that check them fix the clock
 * first.
 */
#include "framework/library/menus.h"
#include "members/member_desk.h"
#include "platform/db/engine/engine_counts.h"

namespace kesta {
namespace {

class MemberEdition : public MemberDesk {
protected:
    // With this mode set the tests type the code of a new member themselves, and a save without
    // one is refused.
    MemberEdition()
    {
        site.settings().set(setting::memberNumbers.mode, '1');
        addRow(ckind, {{ckind.ckindno, "一般"}});
        addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "月費"}, {costi.eamt, 1500}});
    }
    // The code column is passed in because each table has a ctmno column of its own.
    int count(const Table& table, const TextColumn& member, const QString& code)
    {
        return int(db.count(from(table).where(member == code)));
    }
};
KESTA_ON_BOTH_ENGINES(MemberEdition);

TEST_P(MemberEdition, TheFirstLayoutKeepsTheStatusHistoryAndThePlansAndADeleteTakesThemAll)
{
    clerk.open("meb2").press("新增");
    EXPECT_EQ(clerk.text("性別"), "男");
    clerk.press("存檔").acknowledge("編號不可空白");
    clerk.type("會員代號", "M1").choose("會員類別", "一般").type("ctmname", "林美玲").type("簡稱", "愛游泳的美玲");
    clerk.type("加入日期", "2026/01/05").choose("異動狀況", "休會").type("異動日期", "2026/02/01");
    // The status is recorded twice on purpose; the history must still end up with a single line
    // for it.
    clerk.tick("記錄").tick("記錄").type("入會方式", "介紹").type("教練代號", "C9");
    // A history line without a status and a plan line without an item are dropped at the save, so
    // each list keeps one line.
    clerk.turnTo("會籍資料").typeCell(1, "備註", "沒有狀態的一行");
    clerk.turnTo("收費方式").typeCell(0, "科目代號", "F1").typeCell(0, "年", "2026").typeCell(1, "備註 一", "沒有科目");
    clerk.press("存檔");

    const Row her = stored("M1");
    EXPECT_EQ(her[ctm.chgmode], MemberStatus::Suspended);
    EXPECT_EQ(db.lookUp(ctm2.inway, ctm2.ctmno == "M1"), "介紹");
    // The join method is stored in ctm2, beside the main record, and a member has one row there.
    EXPECT_EQ(count(ctm2, ctm2.ctmno, "M1"), 1);
    const Rows history = db.rows(ctmiitem_v.query("M1"));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0][ctmiitem.instatus], "休會");
    EXPECT_EQ(history[0][ctmiitem.line_no], 1);
    EXPECT_EQ(history[0][ctmiitem.ichgdate], Date(2026, 2, 1));
    const Rows plans = db.rows(mebplani_v.query("M1"));
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0][mebplani.amount], 0); // a plan's amount is typed here
    EXPECT_EQ(plans[0][mebplani.planyear], 2026);
    // The short name typed above has six characters, and the plan keeps the first five.
    EXPECT_EQ(plans[0][mebplani.shortname], "愛游泳的美");

    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    for (const auto& [table, member] : std::vector<std::pair<const Table*, const TextColumn*>>{
             {&ctm, &ctm.ctmno}, {&ctm2, &ctm2.ctmno}, {&ctmiitem, &ctmiitem.ctmno}, {&mebplani, &mebplani.ctmno}})
        EXPECT_EQ(count(*table, *member, "M1"), 0) << qPrintable(table->name());

    // The code is free again after the delete. Its new holder must start with empty lists and one
    // ctm2 row, or it would inherit what the former member left behind.
    clerk.open("meb2").press("新增").type("會員代號", "M1").type("ctmname", "新的持有人").press("存檔");
    EXPECT_EQ(db.count(from(ctmiitem)), 0);
    EXPECT_EQ(db.count(from(mebplani)), 0);
    EXPECT_EQ(count(ctm2, ctm2.ctmno, "M1"), 1);
    // A code in use is refused as soon as it is typed, before any save.
    clerk.press("新增").type("會員代號", "M1").acknowledge("此編號已存在檔內");
}

TEST_P(MemberEdition, TheSecondLayoutRequiresItsFieldsAndShowsWhatOthersKeep)
{
    setNow({2026, 1, 1});
    addMember("M2", "王大明", {{ctm.birthdate, Date(1990, 5, 1)}});
    // This visit lies 10 days before the clock's today, which is still close enough for risk B.
    addRow(mindata, {{mindata.ctmno, "M2"}, {mindata.tradedate, Date(2025, 12, 22)}});
    addRow(svevent, {{svevent.ctmno, "M2"}, {svevent.tradedate, Date(2025, 12, 1)}, {svevent.askmemo, "舊的留言"}});
    addRow(svevent, {{svevent.ctmno, "M2"}, {svevent.tradedate, Date(2025, 12, 20)}, {svevent.askmemo, "新的留言"}});
    addRow(charge, {{charge.tradeno, "C1"}, {charge.pwayno, "P1"}, {charge.pamount, 300}});
    addRow(payway, {{payway.pwayno, "P1"}, {payway.pwname, "月繳"}});
    addRow(chargei, {{chargei.tradeno, "C1"},
                     {chargei.ctmno, "M2"},
                     {chargei.amount, 500},
                     {chargei.payamo, 200},
                     {chargei.exdate, Date(2025, 12, 31)}});

    clerk.open("meb3");
    EXPECT_EQ(clerk.text("risk"), "B");
    // 2026 - 1990 = 36, although the birthday in May is still to come: the age goes by calendar
    // years.
    EXPECT_EQ(clerk.text("age"), "36");
    clerk.turnTo("留言記錄");
    EXPECT_EQ(clerk.column("通知內容"), (QStringList{"新的留言", "舊的留言"}));
    clerk.turnTo("收費方式");
    // The plan name is reached in two steps, from the charge line to its charge by trade number
    // and from there to the payment record by plan number.
    EXPECT_EQ(clerk.column("付款方案", "chargei"), QStringList{"月繳"});
    EXPECT_EQ(clerk.column("目前未收"), QStringList{"300"});
    // The line ran out on 31 December, the day before today, so it is marked overdue.
    EXPECT_EQ(clerk.column("逾期"), QStringList{"V"});

    clerk.press("新增").press("存檔").acknowledge("會員代號不可為空白");
    clerk.type("ctmno", "M3").press("存檔").acknowledge("會員名稱不可為空白");
    clerk.type("ctmname", "陳小華").press("存檔").acknowledge("會員類別不可為空白");
    // Choosing this status also fills in the category, so the next save gets past the category
    // check without one being chosen.
    clerk.choose("異動狀況", "移籍");
    EXPECT_EQ(clerk.text("ckindno"), "移籍");
    clerk.press("存檔").acknowledge("會員生日不可為空白");
    clerk.type("birthdate", "2025/12/31").press("存檔").acknowledge("入會日期不可為空白");
    // Born on the last day of 2025 and already 1 on the first day of 2026.
    EXPECT_EQ(clerk.text("age"), "1");
    clerk.type("indate", "2026/01/01").turnTo("收費方式").type("付款方式", "銀行").type("銀行帳號", "1234");
    clerk.type("銀行名稱", "台銀").press("存檔").acknowledge("銀行相關資料必需建立完整");
    clerk.type("分行名稱", "城中").press("存檔");

    const Row him = stored("M3");
    EXPECT_EQ(him[ctm.chgmode], MemberStatus::Transferred);
    EXPECT_EQ(him[ctm.ckindno], "移籍");
    EXPECT_EQ(him[ctm.datadate], Date(2026, 1, 1));
    EXPECT_EQ(count(ctm2, ctm2.ctmno, "M3"), 1);
    // The new member has no visit, which counts as A.
    EXPECT_EQ(clerk.text("risk"), "A");

    site.settings().set(setting::loginRequired, true);
    // The right is withheld on the cell of the value record screen. The member screen stays
    // usable, and the refusal comes when its button tries to open the other one.
    site.session().rights.set(cellOfScreen("mrvalue"), Rights().withhold(Right::Open));
    clerk.press("數值建立").acknowledge("使用權限不足");
}

TEST_P(MemberEdition, TheSecondLayoutShowsTheNextContactsDateWhetherTheMemberHasContactsOrNot)
{
    addMember("M2", "王大明");
    addMember("M3", "陳小華");
    addMember("M4", "林小美");
    // M2 has a contact record with two lines, M3 a record without lines and M4 none. The date must
    // not depend on lines being there, and must turn blank at M4 instead of keeping M3's.
    addRow(ctmrec, {{ctmrec.ctmno, "M2"}, {ctmrec.nextdate, Date(2026, 2, 1)}});
    addRow(ctmritem, {{ctmritem.ctmno, "M2"}, {ctmritem.line_no, 1}});
    addRow(ctmritem, {{ctmritem.ctmno, "M2"}, {ctmritem.line_no, 2}});
    addRow(ctmrec, {{ctmrec.ctmno, "M3"}, {ctmrec.nextdate, Date(2026, 3, 1)}});
    clerk.open("meb3").turnTo("洽談記錄");
    // Items in braces are evaluated from left to right, so each press moves on one member before
    // its date is read.
    const QStringList shown = {clerk.text("nextdate"), clerk.press("下筆").text("nextdate"),
                               clerk.press("下筆").text("nextdate")};
    EXPECT_EQ(shown, (QStringList{"115.02.01", "115.03.01", ""}));
}

// The risk comes of the member's latest visit, whatever order the visits were written in, and is read in the member's
// own statement: a step costs the same whether the member has visits or not.
TEST_P(MemberEdition, TheSecondLayoutsRiskIsReadWithTheMemberFromItsLatestVisit)
{
    setNow({2026, 1, 20});
    addMember("M2", "王大明");
    addMember("M3", "陳小華");
    addMember("M4", "林小美");
    // M2's latest visit is written first and M3's last, so neither the first nor the last row
    // written can pass for the latest visit in both cases.
    addRow(mindata, {{mindata.ctmno, "M2"}, {mindata.tradedate, Date(2026, 1, 12)}});
    addRow(mindata, {{mindata.ctmno, "M2"}, {mindata.tradedate, Date(2025, 12, 1)}});
    addRow(mindata, {{mindata.ctmno, "M3"}, {mindata.tradedate, Date(2025, 11, 1)}});
    addRow(mindata, {{mindata.ctmno, "M3"}, {mindata.tradedate, Date(2026, 1, 18)}});
    // Returns the number of statements that one press sends, as the difference between the
    // engine's running counts before and after it.
    const auto step = [&](const char* command) {
        const EngineCounts before = engineCounts();
        clerk.press(command);
        return (engineCounts() - before).statements;
    };
    clerk.open("meb3");
    EXPECT_EQ(clerk.text("risk"), "B");
    const qint64 toVisited = step("下筆");
    EXPECT_EQ(clerk.text("risk"), "");
    // M4 has no visits and M3 has two, yet the step must cost the same: a separate query made just
    // for one of them would show up here.
    EXPECT_EQ(step("下筆"), toVisited);
    EXPECT_EQ(clerk.text("risk"), "A");
    // The member with its latest visit, its open charge lines, its messages and its contacts.
    EXPECT_EQ(toVisited, 4);
    // A visit written since shows at the member's next reading.
    addRow(mindata, {{mindata.ctmno, "M4"}, {mindata.tradedate, Date(2026, 1, 13)}});
    // M4 is already on the screen, so the clerk steps away and back to have it read again. The new
    // visit is 7 days old and gives B.
    clerk.press("上筆").press("下筆");
    EXPECT_EQ(clerk.text("risk"), "B");
}

} // namespace
} // namespace kesta
