/*
 * Works the group screen, its selection and copy dialogs, and the period and birthday lists as a
 * clerk would, then checks the tables and the printed rows. The tests share three members, A1 to
 * A3, whose sex, birthday, address, category and old group let the criteria tell them apart. They
 * are written as A3, A1, A2, so a result in code order cannot come from the order of writing.
 * Groups are typed through the screen or written straight to the tables, and reports are read from
 * the latest captured job.
 */
#include "members/member_desk.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class Groups : public MemberDesk {
protected:
    Groups()
    {
        site.settings().set(setting::groupNumbers.prefix, "G");
        addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "陳教練"}});
        addRow(ckind, {{ckind.ckindno, "學生"}});
        addMember("A3", "張三",
                  {{ctm.birthdate, Date(1990, 3, 1)}, {ctm.sex, Sex::Company}, {ctm.addressc, "台北市大安區"}});
        addMember("A1", "王一",
                  {{ctm.birthdate, Date(1980, 3, 31)},
                   {ctm.sex, Sex::Male},
                   {ctm.ckindno, "學生"},
                   {ctm.groupno, "OLD"},
                   {ctm.chgmode, MemberStatus::Withdrawn}});
        addMember("A2", "李二", {{ctm.sex, Sex::Female}, {ctm.groupno, "OLD"}, {ctm.parentno, "A1"}});
    }

    // Writes a group without the screen. Lines are numbered from 1 in the order given and take the
    // staff code from the stored header, so the two agree. Members are not checked, which lets a
    // test list a code that has no member record.
    void addGroup(const QString& number, Date date, const QStringList& members, std::vector<Assignment> values = {})
    {
        values.insert(values.end(), {{ctmgroup.groupno, number}, {ctmgroup.datadate, date}});
        const Row group = addRow(ctmgroup, values);
        for (int line = 1; const QString& member : members)
            addRow(ctmgpitem, {{ctmgpitem.groupno, number},
                               {ctmgpitem.datadate, date},
                               {ctmgpitem.line_no, line++},
                               {ctmgpitem.salesno, group[ctmgroup.salesno]},
                               {ctmgpitem.ctmno, member},
                               {ctmgpitem.note1, "原註"}});
    }

    static QStringList texts(const Rows& rows, const Column& column)
    {
        QStringList all;
        for (const Row& row : rows)
            all << row.value(column).toString();
        return all;
    }
    QStringList membersOf(const QString& group) { return texts(db.rows(ctmgpitem_v.query(group)), ctmgpitem.ctmno); }
    QStringList previewed(const Column& column)
    {
        clerk.press("螢幕預視");
        return texts(output.last().job.rows, column);
    }

    CapturedOutput output;
};
KESTA_ON_BOTH_ENGINES(Groups);

TEST_P(Groups, AGroupIsSavedWithItsThreeListsWrittenBackPrintedAndDeleted)
{
    site.settings().set(setting::requisitionShowsPrices, true);
    addRow(goods, {{goods.goodno, "CAP"}});
    clerk.open("ctmgroup").press("新增").type("組別名稱", "晨泳隊").type("輔導業務", "S1");
    // The middle line has a note but no member. It shows an empty sex on the screen and is dropped
    // at the save, so the group ends with A3 and A2.
    clerk.typeCell(0, "會員代號", "A3").typeCell(1, "備註1", "沒有會員的一行").typeCell(2, "會員代號", "A2");
    EXPECT_THAT(clerk.column("性別"), ElementsAre("公司", "", "女"));
    clerk.turnTo("指導明細").typeCell(0, "業務代號", "S1");
    clerk.turnTo("領用明細").typeCell(0, "品項代號", "CAP").typeCell(0, "數量", "3").typeCell(0, "單價", "120");
    EXPECT_THAT(clerk.column("總價"), ElementsAre("360"));
    // The write-back is refused while the new group is still being entered, and goes through once
    // it has been saved.
    clerk.press("組別回存").acknowledge("查詢狀態才能回存").press("存檔");

    EXPECT_THAT(membersOf("G00001"), ElementsAre("A3", "A2"));
    // The date and the staff code belong to the header, and both member lines carry them after the
    // save. The other two lists are each checked for one of the two.
    EXPECT_EQ(db.count(from(ctmgpitem).where(ctmgpitem.salesno == "S1" && ctmgpitem.datadate == site.today())), 2);
    EXPECT_EQ(db.lookUp(ctmgpitems.datadate, ctmgpitems.groupno == "G00001"), site.today());
    EXPECT_EQ(db.lookUp(ctmgpitemg.salesno, ctmgpitemg.groupno == "G00001"), "S1");
    EXPECT_FALSE(clerk.isUsable("複製"));

    clerk.press("組別回存").acknowledge("存檔完成");
    // Just the listed members change: A2 moves from OLD to the new group, A3 gets its first one,
    // and A1 keeps OLD.
    EXPECT_THAT(texts(db.rows(ctm_v.query()), ctm.groupno), ElementsAre("OLD", "G00001", "G00001"));
    clerk.press("列印");
    EXPECT_THAT(previewed(ctm.ctmname), ElementsAre("張三", "李二"));
    EXPECT_TRUE(output.text().contains("陳教練"));

    clerk.press("結束離開").press("刪除").answer("確定刪除", Answer::Yes);
    for (const Table* table : std::vector<const Table*>{&ctmgroup, &ctmgpitem, &ctmgpitems, &ctmgpitemg})
        EXPECT_EQ(db.count(from(*table)), 0);
}

TEST_P(Groups, ASelectionReplacesTheMemberListWithWhoeverStaysTicked)
{
    addGroup("G1", site.today(), {"A2"});
    const auto select = [this]() -> Clerk& { return clerk.press("select").answer("重新代入", Answer::Yes); };
    clerk.open("ctmgroup").press("修改");
    // With no line left ticked there is nothing to bring in, and the old list stays although the
    // clerk agreed to replace it.
    select().press("確定").press("toggle").key(Qt::Key_Return).acknowledge("無資料代入");
    EXPECT_THAT(clerk.column("會員代號"), ElementsAre("A2"));

    // Quitting the tick list returns to the criteria with their values still typed. The steps
    // below therefore build on each other and must blank a criterion to drop it.
    const auto found = [this] {
        const QStringList codes = clerk.press("確定").column("對象代號");
        clerk.press("quitbtn");
        return codes;
    };
    select().choose("生日月份", "3");
    EXPECT_THAT(found(), ElementsAre("A1", "A3"));
    clerk.type("地址", "大安");
    EXPECT_THAT(found(), ElementsAre("A3"));
    // Month 0 asks for members without a birthdate, here A2, while an empty month sets no
    // condition.
    clerk.type("地址", "").type("生日月份", "0");
    EXPECT_THAT(found(), ElementsAre("A2"));
    clerk.type("生日月份", "").choose("會員類別", "學生");
    EXPECT_THAT(found(), ElementsAre("A1"));
    clerk.press("quitbtn").acknowledge("無資料代入");

    // The list comes up as A1, A2, A3. A2 is unticked and A1 is added again on a fourth line, so
    // the group gets A1 twice: duplicates are kept. The saved lines stand in code order, although
    // the grid held A1, A3, A1.
    select().press("確定").typeCell(1, "是否列印", "").typeCell(3, "對象代號", "A1").typeCell(3, "是否列印", "V");
    clerk.press("確定").press("存檔");
    EXPECT_THAT(membersOf("G1"), ElementsAre("A1", "A1", "A3"));
}

TEST_P(Groups, AListIsCopiedFromAnotherGroupOrFromTheMemberRecords)
{
    addGroup("G1", Date(2025, 9, 1), {"A3", "A1"},
             {{ctmgroup.groupname, "去年"},
              {ctmgroup.salesno, "S1"},
              {ctmgroup.term, "114上"},
              {ctmgroup.edate, Date(2026, 1, 31)}});
    clerk.open("ctmgroup")
        .press("新增")
        .press("複製")
        .type("目前組別", "NONE")
        .press("確定")
        .acknowledge("此目前組別無資料");
    clerk.press("複製").type("組別單號", "G1");
    EXPECT_FALSE(clerk.isUsable("目前組別"));
    clerk.press("確定").press("存檔");

    const Row copy = *db.find(ctmgroup.groupno, "G00001");
    // The joined text starts with the staff code because the name is blank: a copy takes staff,
    // term and end date, but not the name.
    EXPECT_EQ(copy[ctmgroup.groupname] + copy[ctmgroup.salesno] + copy[ctmgroup.term], "S1114上");
    EXPECT_EQ(copy[ctmgroup.edate], Date(2026, 1, 31));
    EXPECT_THAT(texts(db.rows(ctmgpitem_v.query("G00001")), ctmgpitem.note1), ElementsAre("原註", "原註"));

    clerk.press("修改")
        .press("複製")
        .type("目前組別", "OLD")
        .press("確定")
        .answer("重新抓入", Answer::Yes)
        .press("存檔");
    // No group record is called OLD; it stands only in the member records. Copying by it replaces
    // the list with the members that carry it, the withdrawn A1 included.
    EXPECT_THAT(membersOf("G00001"), ElementsAre("A1", "A2"));
    EXPECT_THAT(membersOf("G1"), ElementsAre("A3", "A1"));
}

TEST_P(Groups, TheSearchFindsGroupsWithoutStaffAndSchoolsCallThemClasses)
{
    addGroup("G1", site.today(), {}, {{ctmgroup.salesno, "S1"}});
    addGroup("G2", Date(2026, 1, 5), {});
    site.settings().set(setting::industry, Industry::School);
    site.settings().set(setting::loginRequired, true);
    site.session().rights.set({1, 2}, Rights("1110111111"));

    // Dates are typed in the Republic of China calendar, where year 115 is 2026, so G2 of 5
    // January falls inside the range.
    clerk.open("ctmgroup", {.cell = {1, 2}}).press("查詢").type("datadate_from", "115.01.01").press("確定");
    EXPECT_THAT(clerk.column("組別單號"), ElementsAre("G2", "G1"));
    EXPECT_EQ(clerk.pick("G2").text("班別序號"), "G2");
    clerk.press("查詢").type("組別單號", "G1");
    EXPECT_EQ(clerk.text("名稱"), "陳教練");
    clerk.type("組別單號", "G9").acknowledge("此資料不在檔內").press("確定");
    EXPECT_EQ(clerk.text("班別序號"), "G1");
    EXPECT_FALSE(clerk.isShown("班別存回"));
}

TEST_P(Groups, ThePeriodListRunsByDateUpToTodayAndKeepsLinesOfDeletedMembers)
{
    addGroup("G1", site.today(), {"A3", "A1"}, {{ctmgroup.gkind, "球隊"}});
    addGroup("G2", Date(2026, 1, 5), {"A2", "A15"});
    addGroup("G3", site.today().addDays(1), {"A2"});
    clerk.open("pdaygroup");
    // Lines run by group date and then by member code as text, so A15 comes before A2. A15 has no
    // member record and is still listed; G3 is dated tomorrow and is not.
    EXPECT_THAT(previewed(ctmgpitem.ctmno), ElementsAre("A15", "A2", "A1", "A3"));
    clerk.type("組別類別", "球隊");
    EXPECT_THAT(previewed(ctm.ctmname), ElementsAre("王一", "張三"));
}

TEST_P(Groups, TheBirthdayListStartsOnThisMonthAndIsNarrowedByEachCriterion)
{
    // Each case narrows a freshly opened report, so no criterion carries over. The first relies on
    // the test clock standing in March, when A1 and A3 were born. The last blanks the month
    // because A2 has no birthdate and would not pass it.
    const std::vector<std::pair<std::function<void()>, QStringList>> cases{
        {[] {}, {"A1", "A3"}},
        {[&] { clerk.choose("性別", "男"); }, {"A1"}},
        {[&] { clerk.tick("排除退會"); }, {"A3"}},
        {[&] { clerk.choose("會員類別", "學生"); }, {"A1"}},
        {[&] { clerk.type("生日月份", "00"); }, {"A2"}},
        {[&] { clerk.type("生日月份", "3"); }, {"A1", "A3"}},
        {[&] { clerk.type("生日月份", "").type("上層關係人代號", "A1"); }, {"A2"}},
    };
    for (const auto& [narrow, expected] : cases) {
        clerk.open("pbirth");
        narrow();
        EXPECT_EQ(previewed(ctm.ctmno), expected);
        clerk.press("結束離開");
    }
    clerk.open("pbirth")
        .type("生日月份", "三")
        .acknowledge("請輸入數字")
        .type("生日月份", "13")
        .press("螢幕預視")
        .acknowledge("查無資料");
}

} // namespace
} // namespace kesta
