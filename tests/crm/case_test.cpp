/*
 * Checks how contact cases are numbered, logged, printed and searched, working the screens through
 * the clerk of CrmDesk. A case is a header in serve with its handling lines in servitem; the save
 * stores both under one number, and the printout reads them back by it. The age rule is tested by
 * itself, without a database.
 */
#include "crm/crm_desk.h"
#include "crm/rules/cases.h"
#include "framework/library/numbering.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

// The next number joins the prefix from the settings to the counter's digits plus one: A00041 with
// prefix B gives B00042.
class Cases : public CrmDesk {
protected:
    Cases()
    {
        site.settings().set(setting::caseNumbers.prefix, "B");
        Transaction tx(db);
        setCounter(tx, mqseqno.serseqno, "A00041");
        tx.commit();
    }
};
KESTA_ON_BOTH_ENGINES(Cases);

TEST(CaseRules, AgeIsInWholeYearsAndZeroWithoutABirthDate)
{
    const Date at(2026, 3, 16);
    EXPECT_EQ(yearsOld(Date(2000, 3, 16), at), 26);
    // The birthday is a day away, so the year under way does not count yet.
    EXPECT_EQ(yearsOld(Date(2000, 3, 17), at), 25);
    EXPECT_EQ(yearsOld(Date(2000, 2, 29), at), 26);
    EXPECT_EQ(yearsOld(Date(), at), 0);
    // A birth date after the given day yields 0 and not a negative age.
    EXPECT_EQ(yearsOld(Date(2027, 1, 1), at), 0);
}

TEST_P(Cases, ACaseIsNumberedWithItsHandlingLogAndPrintedWhole)
{
    // Born on 17 March 1990, the member turns 36 the day after the site's 16 March 2026, so the
    // age below is 35.
    addMember("A10", "王小華", {{ctm.sex, Sex::Company}, {ctm.birthdate, Date(1990, 3, 17)}});
    clerk.open("serve").press("newbtn");
    EXPECT_EQ(clerk.text("往來編號"), "B00042");
    // Another desk takes the number shown on screen. The save must move on to B00043 instead of
    // failing or overwriting this row.
    addRow(serve, {{serve.serveno, "B00042"}});
    clerk.type("客戶代號", "A001");
    EXPECT_EQ(clerk.text("聯絡電話"), "02-2345");
    EXPECT_EQ(clerk.text("客戶名稱"), "王大明");
    // A phone number changed by hand outlives a change of customer, while sex and age follow the
    // new one.
    clerk.type("聯絡電話", "07-1").type("客戶代號", "A10");
    EXPECT_EQ(clerk.text("聯絡電話"), "07-1");
    EXPECT_EQ(clerk.text("性別"), "公司");
    EXPECT_EQ(clerk.text("年齡"), "35");
    // Years are typed in the Republic's count: 115 + 1911 = 2026.
    clerk.typeCell(0, "處理日期", "115/03/16").press("stativebtn").type("stative", "已回覆").press("okbtn");
    // A second line is entered and left without a date; the save drops it, so one line is stored.
    clerk.typeCell(1, "處理日期", "").goToCell(1, "項次");
    clerk.press("savebtn");

    const Row stored = db.find(serve.serveno, "B00043").value();
    EXPECT_EQ(stored[serve.incedate], site.today());
    EXPECT_EQ(stored[serve.ctmno], "A10");
    const Rows lines = db.rows(servitem_v.query("B00043"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][servitem.stative], "已回覆");

    CapturedOutput output;
    clerk.press("prnbtn").press("螢幕預視");
    EXPECT_TRUE(output.text().contains("已回覆"));
    EXPECT_TRUE(output.text().contains("公司"));
    EXPECT_EQ(output.last().job.rows[0][serve.ctmno], "A10");
    clerk.press("exitbtn");
    clerk.open("pservefmt", {.key = "B00042"}).press("螢幕預視");
    EXPECT_EQ(output.last().job.variables.value("cServeno"), "B00042");
    // This case has neither customer nor log lines, yet it prints one row, with the sex blank.
    EXPECT_EQ(output.last().job.rows.size(), 1);
    EXPECT_EQ(output.last().job.variables.value("cSex").toString(), "");
}

TEST_P(Cases, TheSearchFindsByNumberFileCustomerAndDate)
{
    addMember("A1", "林一");
    addRow(serve,
           {{serve.serveno, "C1"}, {serve.ctmno, "A1"}, {serve.fileno, "F-100"}, {serve.incedate, site.today()}});
    addRow(serve,
           {{serve.serveno, "C2"}, {serve.ctmno, "A10"}, {serve.fileno, "F-200"}, {serve.incedate, site.today()}});
    addRow(serve, {{serve.serveno, "C3"}, {serve.ctmno, "A1"}, {serve.incedate, Date(2026, 1, 1)}});
    clerk.open("serve").press("seabtn").type("客戶代號", "A1").press("okbtn");
    // The customer code matches by its beginning, so A1 finds A10's case as well. C3 is A1's too
    // but dated January, and is left out.
    EXPECT_THAT(clerk.column("往來編號"), ElementsAre("C1", "C2"));
    clerk.pick("C2");
    EXPECT_EQ(clerk.text("往來編號"), "C2");
    // The file number matches anywhere within it: "100" finds F-100.
    clerk.press("seabtn").type("案件編號", "100").press("okbtn").pick("C1");
    EXPECT_EQ(clerk.text("往來編號"), "C1");
    // Asked for by its number, C3 is found despite its date, and a single match opens without a
    // list.
    clerk.press("seabtn").type("往來編號", "C3").press("okbtn");
    EXPECT_EQ(clerk.text("往來編號"), "C3");
    clerk.press("seabtn").press("quitbtn");
    EXPECT_EQ(clerk.text("往來編號"), "C3");
}

} // namespace
} // namespace kesta
