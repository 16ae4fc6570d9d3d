/*
 * Tests the development records (apo), the monthly target sheets (apogo) and the report printed
 * from the records. The plain tests call the month and weekend rules directly; the others run on
 * both engines, work the screens through the clerk and read the stored rows back through db. New
 * records and sheets take their lines from the fixture's aposamp rows and their numbers from its
 * prefixes, so a change to either changes what the tests expect.
 */
#include "crm/crm_desk.h"
#include "crm/reports/development_print.h"
#include "crm/rules/development.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

// The sample rows get line_no 1 to 4. The two of page A01 become the lines of apoitem on a new
// record, and the A04 row is the one line expected in apoitemg4. The prefixes lead to the first
// numbers D00001 and G00001.
class Development : public CrmDesk {
protected:
    Development()
    {
        site.settings().set(setting::developmentNumbers.prefix, "D");
        site.settings().set(setting::targetNumbers.prefix, "G");
        int number = 0;
        for (const auto& [page, middle, detail] : {std::tuple("A01", "突發來店", "網路"),
                                                   {"A01", "電話", "網路"},
                                                   {"A04", "初回來店者屬性", "網路"},
                                                   {"B01", "不用", "不用"}})
            addRow(aposamp, {{aposamp.funno, page},
                             {aposamp.fname, "來客"},
                             {aposamp.mname, middle},
                             {aposamp.iname, detail},
                             {aposamp.line_no, ++number}});
    }
};
KESTA_ON_BOTH_ENGINES(Development);

TEST(DevelopmentRules, MonthKeysNameTheirMonthInTheSitesYears)
{
    // A key is a four-digit year and a two-digit month. In the site's years 2026 is 2026 - 1911 =
    // 115, filled to 0115, so February gives 011502.
    EXPECT_EQ(monthKeyOf(Date(2026, 2, 5), true), "011502");
    EXPECT_EQ(monthKeyOf(Date(2026, 2, 5), false), "202602");
    EXPECT_EQ(monthOfKey("011502", true), Date(2026, 2, 1));
    // Year 113 is 2024, a leap year, hence 29 days. Month 13 and an empty key give 0 days instead
    // of an error.
    EXPECT_EQ(daysOfMonthKey("011302", true), 29);
    EXPECT_EQ(daysOfMonthKey("202502", false), 28);
    EXPECT_EQ(daysOfMonthKey("202613", false), 0);
    EXPECT_EQ(daysOfMonthKey("", false), 0);
}

TEST(DevelopmentRules, WeekendsAreTheDaysOffThatEachCountForTheirWorkedPart)
{
    // June 2024 begins on a Saturday and ends on a Sunday, so it has five of both: ten rows,
    // numbered by pkno in date order.
    Rows june = weekendDays("202406", false);
    ASSERT_EQ(june.size(), 10);
    EXPECT_EQ(june[0][apogholi.holdate], Date(2024, 6, 1));
    EXPECT_EQ(june[0][apogholi.holdnote], "星期六");
    EXPECT_EQ(june[9][apogholi.holdate], Date(2024, 6, 30));
    EXPECT_EQ(june[9][apogholi.holdnote], "星期日");
    EXPECT_EQ(june[9][apogholi.pkno], 10);
    EXPECT_EQ(workingDays(30, june), 20);
    // Half of this day is now worked, so the days off add up to 9.5 and 30 - 9.5 = 20.5 remain.
    // With 0 calendar days the result is 0, not a negative number.
    june[3][apogholi.dqty] = Decimal::parseLeading(u"0.5");
    EXPECT_EQ(workingDays(30, june), Decimal::parseLeading(u"20.5"));
    EXPECT_EQ(workingDays(0, june), 0);
    EXPECT_TRUE(weekendDays("202413", false).empty());
}

TEST_P(Development, ARecordBeginsFromTheTemplateAndCopiesAnother)
{
    clerk.open("apo").press("newbtn").type("建檔日期", "");
    EXPECT_EQ(clerk.text("開發單號"), "D00001");
    EXPECT_THAT(clerk.column("中類別", "apoitem"), ElementsAre("突發來店", "電話"));
    clerk.type("業務代號", "S1").typeCell(0, "詢問", "5", "apoitem").typeCell(0, "成功(APO)", "2", "apoitem");
    clerk.turnTo("來店管理").typeCell(0, "即時入會", "1", "apoitem4");
    clerk.press("savebtn");

    const Row record = db.find(apo.tradeno, "D00001").value();
    // The highest line numbers are kept on the head by list: two lines in apoitem, one in
    // apoitem4, none in the list that imaxno2 stands for.
    EXPECT_EQ(record[apo.imaxno1], 2);
    EXPECT_EQ(record[apo.imaxno4], 1);
    EXPECT_EQ(record[apo.imaxno2], 0);
    const Rows first = db.rows(apoitem_v.query("D00001"));
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1][apoitem.pkno], 2);
    EXPECT_EQ(first[0][apoitem.rqty], 5);
    EXPECT_EQ(first[0][apoitem.salesno], "S1");
    EXPECT_EQ(first[0][apoitem.datadate], site.today());

    // The copy replaces the template lines that the new record began with, which is why it asks
    // first. It needs D00001 already saved as its source.
    clerk.press("newbtn")
        .press("複製")
        .answer("是否刪除重新抓入", Answer::Yes)
        .type("開發單號", "D00001")
        .press("okbtn");
    EXPECT_EQ(clerk.text("業務代號"), "S1");
    clerk.press("savebtn");
    const Rows copied = db.rows(apoitem_v.query("D00002"));
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0][apoitem.rqty], 5);
    EXPECT_EQ(db.rows(apoitem4_v.query("D00002"))[0][apoitem4.miqty], 1);
    // Two lines of the source and two of the copy: the template lines were replaced, not added to.
    EXPECT_EQ(db.count(from(apoitem)), 4);
}

TEST_P(Development, ATargetSheetNeedsItsMonthAndCountsItsWorkingDays)
{
    clerk.open("apogo").press("newbtn");
    EXPECT_EQ(clerk.text("目標單號"), "G00001");
    EXPECT_THAT(clerk.column("細類別", "apoitemg4"), ElementsAre("網路"));
    // Saving with an empty month is refused; entering the empty field then fills in the current
    // month.
    clerk.type("月　　份", "").press("savebtn").acknowledge("月份未輸入");
    clerk.goTo("月　　份");
    EXPECT_EQ(clerk.text("月　　份"), "011503");
    // June 2026 begins on a Monday: eight days of weekend.
    clerk.type("月　　份", "011506").turnTo("公休").goTo("日曆天數");
    EXPECT_EQ(clerk.text("日曆天數"), "30");
    clerk.press("週休複製");
    EXPECT_THAT(clerk.column("說        明"),
                ElementsAre("星期六", "星期日", "星期六", "星期日", "星期六", "星期日", "星期六", "星期日"));
    EXPECT_EQ(clerk.text("工作天數"), "22.0");
    // The first Saturday drops to half a day and Wednesday 10 June is added as a ninth row: 7.5 +
    // 1 = 8.5 days off, and 30 - 8.5 = 21.5.
    clerk.typeCell(0, "基數", "0.5").typeCell(8, "公休日期", "115/06/10");
    EXPECT_EQ(clerk.text("工作天數"), "21.5");
    clerk.turnTo("來店管理").typeCell(0, "即時入會", "8", "apoitemg4");
    clerk.press("savebtn");

    const Row sheet = db.find(apogo.tradeno, "G00001").value();
    EXPECT_EQ(sheet[apogo.monthno], "011506");
    EXPECT_EQ(sheet[apogo.hwkday], Decimal::parseLeading(u"21.5"));
    // The added day counts too, and the rows of both lists carry the month of their sheet.
    EXPECT_EQ(sheet[apogo.imaxno6], 9);
    const Rows days = db.rows(apogholi_v.query("G00001"));
    ASSERT_EQ(days.size(), 9);
    EXPECT_EQ(days[8][apogholi.pkno], 9);
    EXPECT_EQ(days[8][apogholi.monthno], "011506");
    EXPECT_EQ(db.rows(apoitemg4_v.query("G00001"))[0][apoitemg4.monthno], "011506");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(Development, ThePrintAddsUpTheMonthOverEveryRecordAndCountsTheMembersOfItsDate)
{
    // Stores a head and one line under the same number and date. The line's iname is 35 characters
    // long, so that the print has something to cut to 15.
    const auto record = [&](const QString& number, Date date, int enquiries) {
        addRow(apo, {{apo.tradeno, number}, {apo.datadate, date}, {apo.salesno, "S1"}});
        addRow(apoitem, {{apoitem.tradeno, number},
                         {apoitem.datadate, date},
                         {apoitem.line_no, 1},
                         {apoitem.pkno, 1},
                         {apoitem.fname, "來客"},
                         {apoitem.mname, "電話"},
                         {apoitem.iname, QString(35, u'網')},
                         {apoitem.rqty, enquiries}});
    };
    record("D1", Date(2026, 1, 31), 3);
    record("D2", Date(2026, 1, 5), 4);
    record("D3", Date(2025, 12, 31), 100);
    // One member joined in December, one on the date of D1 but withdrew, and one the day before
    // it. Each of the three counts checked below comes to 1.
    addMember("A002", "十二月", {{ctm.datadate, Date(2025, 12, 3)}});
    addMember("A003", "退了", {{ctm.datadate, Date(2026, 1, 31)}, {ctm.chgmode, MemberStatus::Withdrawn}});
    addMember("A004", "昨天", {{ctm.datadate, Date(2026, 1, 30)}});

    const ReportJob job = developmentPrint(site, "D1").value();
    // The lines of D1 and D2 have the same names and fall together into one row.
    ASSERT_EQ(job.rows.size(), 1);
    // Finds a cell by column name, as the report's columns are not declared here. An unknown name
    // gives an empty Value, so the comparison fails instead of the lookup.
    const auto cell = [&](const QString& name) {
        for (const ColumnRef& column : job.rows.columns())
            if (column->name() == name)
                return job.rows[0].value(*column);
        return Value();
    };
    // D1 and D2 are both of January 2026: 3 + 4 = 7. The 100 of D3 belongs to December and stays
    // out.
    EXPECT_EQ(cell("nmqty1").toNumber(), 7);
    EXPECT_EQ(cell("iname").toString(), QString(15, u'網'));
    EXPECT_EQ(cell("title3").toString(), "本月詢問");
    EXPECT_EQ(job.variables.value("nBefqty").toNumber(), 1);
    EXPECT_EQ(job.variables.value("nNowdbqty").toNumber(), 1);
    EXPECT_EQ(job.variables.value("nBdqty").toNumber(), 1);
    EXPECT_EQ(job.variables.value("cSalesname").toString(), "林業務");

    CapturedOutput output;
    clerk.open("apo").press("endbtn");
    clerk.press("topbtn").press("prnbtn").press("螢幕預視");
    EXPECT_TRUE(output.text().contains("本月詢問"));
}

} // namespace
} // namespace kesta
