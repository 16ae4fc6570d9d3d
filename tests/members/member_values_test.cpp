/*
 * Follows one member through three measurements and checks what each record works out from those
 * before it. The constructor sets up the items on their own screen, measure() enters a record, and
 * line() fetches one item's stored line. The records have to be entered in date order, since the
 * expected last and last-year values come from the earlier ones.
 */
#include "members/member_desk.h"

namespace kesta {
namespace {

class MemberValues : public MemberDesk {
protected:
    MemberValues()
    {
        site.settings().set(setting::valueRecordNumbers.prefix, "V");
        addMember("M1", "王大明");
        clerk.open("mebvalue").press("修改");
        clerk.typeCell(0, "項目代號", "W").typeCell(0, "項目名稱", "體重").typeCell(0, "單位", "kg");
        clerk.typeCell(1, "項目代號", "H").typeCell(1, "項目名稱", "身高");
        // In the formula an item's code with "n" before it stands for its value: 70.5 / (1.5 *
        // 1.5) gives 31.33.
        clerk.typeCell(2, "項目代號", "BMI").typeCell(2, "公式設定", "nW/(nH*nH)");
        // A line without a code is not kept, so three items are stored.
        clerk.typeCell(3, "項目名稱", "沒有代號");
        clerk.press("存檔").acknowledge("存檔完畢").press("離開");
    }

    /// Measures the member on that day, weight and height typed, and the index worked out.
    void measure(const QString& date, const QString& weight, const QString& height)
    {
        clerk.open("mrvalue").press("新增").type("建檔日期", date).type("會員代號", "M1").press("代入範本");
        // The template lists items by code: BMI, H, W, hence weight in row 2 and height in row 1.
        // The index's code is typed last, when both values it needs are in.
        clerk.typeCell(2, "本次", weight).typeCell(1, "本次", height).typeCell(0, "科目代號", "BMI");
        clerk.press("存檔").press("離開");
    }
    Row line(const QString& record, const QString& item)
    {
        return db.first(from(mritem).where(mritem.tradeno == record && mritem.mitemno == item)).value();
    }
};
KESTA_ON_BOTH_ENGINES(MemberValues);

TEST_P(MemberValues, AMemberMeasuredThreeTimesSeesTheLatestAndLastYearsValues)
{
    EXPECT_EQ(db.count(from(mebvalue)), 3);
    measure("2025/03/01", "80", "2");
    measure("2025/11/30", "72", "2");
    measure("2026/01/02", "70.5", "1.5");

    EXPECT_EQ(db.lookUp(mrvalue.tradeno, mrvalue.datadate == Date(2026, 1, 2)), "V00003");
    const Row weight = line("V00003", "W");
    EXPECT_EQ(weight[mritem.tvalue], Decimal::parse(u"70.5").value());
    EXPECT_EQ(weight[mritem.dtvalue], 72);
    EXPECT_EQ(weight[mritem.dstvalue], Decimal::parse(u"-1.5").value());
    // Last year's value is the latest of 2025, 72 from November, and not the 80 of March.
    EXPECT_EQ(weight[mritem.ytvalue], 72);
    EXPECT_EQ(line("V00003", "BMI")[mritem.tvalue], Decimal::parse(u"31.33").value());
    EXPECT_EQ(line("V00003", "BMI")[mritem.dtvalue], 18);
    // With no earlier record, the last value is 0.
    EXPECT_EQ(line("V00001", "W")[mritem.dtvalue], 0);
    EXPECT_EQ(line("V00003", "BMI")[mritem.line_no], 1);

    clerk.open("mrvalue").press("查詢").type("會員代號", "M1").press("確定").pick("V00002");
    EXPECT_EQ(clerk.text("記錄單號"), "V00002");
    EXPECT_EQ(clerk.text("ctmname"), "王大明");
    clerk.press("修改");
    // Renamed at another desk while the record is on show: the template shows the items as it reads them.
    {
        const auto other = otherWorkstation();
        Transaction tx(other->db);
        tx.update(mebvalue, {{mebvalue.mname, "體重(公斤)"}}, mebvalue.mitemno == "W");
        tx.commit();
    }
    clerk.press("代入範本");
    EXPECT_EQ(clerk.column("名稱"), (QStringList{"", "身高", "體重(公斤)"}));
    // V00002 is on show, yet the last values offered are those of V00003, the member's newest
    // record.
    EXPECT_EQ(clerk.column("最近一次"), (QStringList{"31.33", "1.50", "70.50"}));
    clerk.press("還原").press("新增").press("代入範本").acknowledge("會員代號未輸入");
}

} // namespace
} // namespace kesta
