/*
 * Drives the screens that look members up and checks both what they list and what they hand back.
 * The constructor stores three members, and the tests lean on how their codes, names, phones and
 * kinds sort and match. A test opens a screen through clerk, picks or searches, then reads the
 * result, whose row must hold columns the list did not show. Row ids are compared with a fresh
 * read of the database, so the row handed back must be the stored one.
 */
#include "members/member_desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class MemberLookups : public MemberDesk {
protected:
    MemberLookups()
    {
        // No sex is given here, so 性別 lists blank for this member. The lower-case code matters as
        // well: "b1" sorts after "B2" by character, where an order that ignores case would put it
        // first.
        addMember("b1", "陳一", {{ctm.tel1, "02-9"}, {ctm.ckindno, "C"}, {ctm.udfcap7, "身高"}, {ctm.udffld7, "170"}});
        addMember("B2", "王二", {{ctm.tel1, "02-1"}, {ctm.ckindno, "E"}, {ctm.sex, Sex::Company}});
        addMember("A1", "林三", {{ctm.tel1, "03"}, {ctm.ckindno, "A"}, {ctm.sex, Sex::Female}});
    }
};
KESTA_ON_BOTH_ENGINES(MemberLookups);

TEST_P(MemberLookups, ThePickerStartsAtWhatWasTypedAndTheBrowseListAtTheQuickSearch)
{
    clerk.open("seekctm", {.key = "B"});
    EXPECT_THAT(clerk.column("客戶會員代號"), ElementsAre("B2", "b1"));
    clerk.press("quitbtn").open("meb").press("browbtn");
    EXPECT_THAT(clerk.column("性別"), ElementsAre("女", "公司", ""));
    // By kind the order is A (A1), C (b1), E (B2). No kind begins with "B", so the quick search
    // lands on the next one up, C, and confirming hands back b1.
    clerk.choose("排序欄位", "會員類別").type("速查", "B").press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "b1");
}

// The browse list reads the columns it shows, sorts by and works its sex's name from; the member chosen comes whole.
TEST_P(MemberLookups, TheBrowseListHandsBackTheWholeMemberItChose)
{
    clerk.open("lookmebbrs").choose("排序欄位", "會員名稱");
    // Names sort 王, 林, 陳. That is not code point order, where 林 (U+6797) comes before 王 (U+738B).
    EXPECT_THAT(clerk.column("性別"), ElementsAre("公司", "女", ""));
    clerk.pick("b1");
    const Row chosen = clerk.result().value().row;
    EXPECT_EQ(chosen[ctm.ctmname], "陳一");
    EXPECT_EQ(chosen[ctm.udffld7], "170");
    EXPECT_EQ(chosen.id(), (*db.first(from(ctm).where(ctm.ctmno == "b1"))).id());
}

TEST_P(MemberLookups, ThePickerHandsBackTheWholeMemberItChoseThoughItListsTwoColumns)
{
    clerk.open("seekctm", {.key = "B"}).pick("b1");
    const Row chosen = clerk.result().value().row;
    EXPECT_EQ(clerk.result()->key, "b1");
    EXPECT_EQ(chosen[ctm.ctmname], "陳一");
    EXPECT_EQ(chosen[ctm.tel1], "02-9");
    EXPECT_EQ(chosen[ctm.udffld7], "170");
    EXPECT_EQ(chosen.id(), (*db.first(from(ctm).where(ctm.ctmno == "b1"))).id());
}

TEST_P(MemberLookups, AMemberDeletedSinceThePickerListedItIsRefusedAndAnotherCanBePicked)
{
    // The picker has to list b1 before the transaction deletes it; opened afterwards it would have
    // nothing stale to refuse.
    clerk.open("seekctm", {.key = "B"});
    {
        Transaction tx(db);
        tx.remove(ctm, ctm.ctmno == "b1");
        tx.commit();
    }
    clerk.pick("b1").acknowledge("本筆資料已被其他使用者刪除");
    // The refusal leaves no result and keeps the picker open, which is why B2 can be picked
    // without opening it again.
    EXPECT_FALSE(clerk.result());
    clerk.pick("B2");
    EXPECT_EQ(clerk.result().value().key, "B2");
}

TEST_P(MemberLookups, SeveralHitsGoThroughTheChooserWhichOnlyTheMemberEditionLeavesWithABlank)
{
    clerk.open("ctmsfmt").type("電話", "02").press("確定");
    EXPECT_THAT(clerk.column("專屬欄位"), ElementsAre("", "身高=170"));
    clerk.pick("陳一");
    EXPECT_EQ(clerk.result().value().row[ctm.tel1], "02-9");

    clerk.open("ctmsfmt").type("電話", "02").press("確定").press("quitbtn");
    EXPECT_FALSE(clerk.result());
    // Leaving this chooser still yields a result, one with an empty key, so value() succeeds here
    // where ctmsfmt gives no result at all.
    clerk.open("ctmsfmt2").type("電話", "02").press("確定").press("quitbtn");
    EXPECT_EQ(clerk.result().value().key, "");
}

// The search's chooser reads the columns it shows and those it works the member's own fields from; the member chosen
// among its hits, or its one hit, comes whole.
TEST_P(MemberLookups, TheSearchHandsBackTheWholeMemberThoughItsChooserListsItsOwnColumns)
{
    clerk.open("ctmsfmt").type("電話", "02").press("確定");
    EXPECT_THAT(clerk.column("專屬欄位"), ElementsAre("", "身高=170"));
    clerk.pick("陳一");
    const Row chosen = clerk.result().value().row;
    EXPECT_EQ(chosen[ctm.ckindno], "C");
    EXPECT_EQ(chosen.id(), (*db.first(from(ctm).where(ctm.ctmno == "b1"))).id());

    // "03" begins one member's phone, so the search returns A1 without a chooser to pick from.
    clerk.open("ctmsfmt").type("電話", "03").press("確定");
    EXPECT_EQ(clerk.result().value().key, "A1");
    EXPECT_EQ(clerk.result().value().row[ctm.ckindno], "A");
}

TEST_P(MemberLookups, TheSearchTakesOneKindOfCriterionAtATime)
{
    // With this setting on, the typed "b1" must still find the code stored in lower case.
    site.settings().set(setting::capitalKeys, true);
    clerk.open("ctmsfmt").press("確定").acknowledge("未輸入任何條件式").type("電話", "0");
    // A single character in the phone is enough to lock the other kinds of criterion; clearing it
    // frees them again.
    EXPECT_FALSE(clerk.isUsable("客戶會員名稱") || clerk.isUsable("stextbox1") || clerk.isUsable("combo9"));

    clerk.type("電話", "").type("stextbox4", "170").type("stextbox1", "身高");
    EXPECT_FALSE(clerk.isUsable("電話"));
    clerk.press("確定").acknowledge("輸入不完全").type("stextbox1", "");
    clerk.press("scmdbtn3").pick("身高").type("客戶會員代號", "b1").press("確定");
    EXPECT_EQ(clerk.result().value().key, "b1");
}

TEST_P(MemberLookups, TemplatesAreKeptAndFoundByAPartOfAnyCaption)
{
    // Template A holds 身高 as a field's value and not as a caption, so the search for "身" further
    // down must list FIT alone, by its twentieth caption.
    addRow(cap, {{cap.exno, "A"}, {cap.udffld3, "身高"}});
    clerk.open("cap").press("新增").type("範例代號", "FIT").type("udfcap20", "赤腳身高").press("存檔");
    clerk.press("查詢").press("quitbtn");
    EXPECT_EQ(clerk.text("範例代號"), "FIT");

    clerk.press("查詢").type("欄位名稱", "身").press("確定");
    EXPECT_THAT(clerk.column("範例代號"), ElementsAre("FIT"));
    clerk.press("quitbtn");
    EXPECT_EQ(clerk.text("範例代號"), "A");
}

} // namespace
} // namespace kesta
