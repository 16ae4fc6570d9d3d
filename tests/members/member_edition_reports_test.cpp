/*
 * Opens the member reports one after another, sets their criteria, previews them and checks the
 * rows, layout and variables of the captured job. Each test writes a few members that fall on
 * either side of the conditions. Values of table columns are read with previewed, and values that
 * the report works out with cell. Tests that turn on today's date fix the clock before they open
 * the report.
 */
#include "members/member_desk.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

/// A column that the report adds of its own.
QString cell(const Row& row, QStringView name)
{
    // The column is found by name at run time, so a misspelled name shows up only when the test
    // runs.
    return row.value(row.shape()->indexOf(name)).toString();
}

class MemberEditionReports : public MemberDesk {
protected:
    QStringList previewed(const Column& column)
    {
        clerk.press("螢幕預視");
        QStringList all;
        for (const Row& row : output.last().job.rows)
            all << row.value(column).toString();
        return all;
    }
    // Reads the latest job without pressing the preview, for reports whose output has already been
    // made by confirming the tick list.
    QStringList previewedCodes()
    {
        QStringList all;
        for (const Row& row : output.last().job.rows)
            all << row[ctm.ctmno];
        return all;
    }
    const Variables& variables() { return output.last().job.variables; }

    CapturedOutput output;
};
KESTA_ON_BOTH_ENGINES(MemberEditionReports);

TEST_P(MemberEditionReports, TheRosterGoesThroughTheTickListWithACustomFieldCondition)
{
    // A custom field is a caption and a value in one of several numbered pairs. The heights 180,
    // 175 and 190 pass the condition of more than 160; M2's 150, kept in the third pair, does not.
    addMember("M1", "王一", {{ctm.udfcap1, "身高"}, {ctm.udffld1, "180"}, {ctm.chgmode, MemberStatus::Suspended}});
    addMember("M2", "王二", {{ctm.udfcap3, "身高"}, {ctm.udffld3, "150"}});
    addMember("M3", "王三", {{ctm.udfcap1, "身高"}, {ctm.udffld1, "175"}, {ctm.chgmode, MemberStatus::Transferred}});
    addMember("M4", "王四", {{ctm.udfcap1, "身高"}, {ctm.udffld1, "190"}});

    clerk.open("pmeb2").press("scmdbtn3").pick("身高").choose("combo1", ">").type("stextbox2", "160");
    clerk.choose("列印方式", "會籍表").press("螢幕預視");
    EXPECT_THAT(clerk.column("對  象  代  號"), ElementsAre("M1", "M3", "M4"));
    // Unticking the third line takes M4 out, and a line with an empty code adds nothing, so M1 and
    // M3 are left to print.
    clerk.typeCell(2, "是否列印", "").typeCell(3, "對  象  代  號", "").press("確定");
    EXPECT_EQ(output.last().job.layout, "rpmeb4");
    QStringList printed;
    for (const Row& row : output.last().job.rows)
        printed << row[ctm.ctmno] + ":" + cell(row, u"istatus");
    EXPECT_THAT(printed, ElementsAre("M1:休會", "M3:"));

    // Leaving the tick list prints nothing, so the one earlier output is still the only one.
    clerk.press("螢幕預視").press("quitbtn");
    EXPECT_EQ(output.outputs.size(), 1);

    clerk.press("結束離開").open("meb").press("列印").choose("列印方式", "地 址").press("螢幕預視").press("確定");
    EXPECT_EQ(output.last().job.layout, "rpmeb1");
    EXPECT_THAT(previewedCodes(), ElementsAre("M1", "M2", "M3", "M4"));
}

TEST_P(MemberEditionReports, TheStatusListsSelectByValidityChangeAndPayment)
{
    setNow({2026, 3, 1});
    addMember("M1", "甲",
              {{ctm.atvdate, Date(2026, 3, 1)},
               {ctm.chgmode, MemberStatus::Withdrawn},
               {ctm.chgdate, Date(2026, 1, 5)},
               {ctm.addressc, "台北"},
               {ctm.payment, "銀行轉帳"}});
    addMember("M2", "乙",
              {{ctm.atvdate, Date(2026, 3, 1)},
               {ctm.chgmode, MemberStatus::Suspended},
               {ctm.chgdate, Date(2026, 2, 5)},
               {ctm.payment, "現金"}});
    addMember(
        "M3", "丙",
        {{ctm.atvdate, Date(2026, 2, 1)}, {ctm.chgmode, MemberStatus::Suspended}, {ctm.chgdate, Date(2026, 2, 6)}});
    // The member's plan is matched to the payment table by the plan's name; no plan number is
    // written on either side.
    addRow(ctm2, {{ctm2.ctmno, "M1"}, {ctm2.paycase, "年繳"}});
    addRow(payway, {{payway.pwname, "年繳"}, {payway.eamt, 12000000}});

    clerk.open("pctmend2");
    // M2 has the same validity date as M1 and stays out, and M3 stays out even when the range is
    // widened to January. Both are suspended, while M1 is withdrawn.
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M1"));
    // The address is on the member's record but is printed only once its box is ticked.
    EXPECT_EQ(output.last().job.rows[0][ctm.addressc], "");
    clerk.tick("列印地址").type("atvdate_from", "2026/01/01");
    EXPECT_THAT(previewed(ctm.addressc), ElementsAre("台北"));
    clerk.press("結束離開");

    clerk.open("pdayctms");
    EXPECT_EQ(clerk.text("chgdate_from"), ""); // no membership ends anywhere
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M2", "M3"));
    clerk.choose("查詢類別", "全部");
    // M1 comes last although its code and its change date are both the lowest, so neither of them
    // leads the order.
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M2", "M3", "M1"));
    EXPECT_EQ(variables().value("lcPtype").toString(), "全部");
    clerk.type("ctmno_to", "M1").choose("查詢類別", "休會").press("螢幕預視").acknowledge("查無資料");
    clerk.press("結束離開");

    clerk.open("pmebpway");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M1", "M2", "M3"));
    // The amount is compared as text, so a number this large must come out in full digits and not
    // with an exponent.
    EXPECT_EQ(cell(output.last().job.rows[0], u"amount"), "12000000");
    // The beginning of the payment method is enough to match: this finds the bank transfer of M1
    // and not the cash of M2.
    clerk.type("付款方式", "銀");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M1"));
}

TEST_P(MemberEditionReports, TheValueReportsListCountAndSpreadTheMeasurings)
{
    setNow({2026, 3, 15});
    addMember("M1", "甲", {{ctm.indate, Date(2025, 1, 1)}});
    addMember("M2", "乙", {{ctm.indate, Date(2026, 2, 10)}});
    addMember("M3", "丙");
    addRow(mebvalue, {{mebvalue.mitemno, "W"}, {mebvalue.mname, "體重"}});
    addValueRecord("R1", {2026, 3, 3}, "M1", {{"W", 70}, {"H", 2}});
    addValueRecord("R2", {2026, 3, 20}, "M1", {{"W", 68}, {"W", 1}});
    addValueRecord("R3", {2026, 1, 5}, "M2", {{"W", 50}});

    clerk.open("pmrvlist");
    EXPECT_EQ(clerk.text("datadate_from"), "");
    // R2 is dated 20 March, five days after the clock's today, so the range is carried to the end
    // of the year to take it in.
    clerk.type("datadate_to", "2026/12/31");
    EXPECT_THAT(previewed(mritem.tvalue), ElementsAre("70", "2", "68", "1", "50"));
    clerk.choose("報表格式", "橫式");
    EXPECT_THAT(previewed(mritem.tradeno), ElementsAre("R1", "R2", "R3"));
    // The wide format has one row per record and adds up the lines of an item: R2 holds W twice,
    // 68 + 1 = 69. The records know two items, so the third column has no name.
    EXPECT_EQ(cell(output.last().job.rows[1], u"iv2"), "69");
    EXPECT_EQ(variables().value("cName2").toString(), "體重");
    EXPECT_EQ(variables().value("cName3").toString(), "");
    clerk.type("datadate_from", "2027/01/01").press("螢幕預視").acknowledge("查無資料").press("結束離開");

    clerk.open("ptmrvalue").type("查詢年月", "202603");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M2", "M3")); // M1 was measured this month
    EXPECT_EQ(variables().value("lnTqty1").toString(), "2");
    EXPECT_EQ(variables().value("lnMebqty1").toString(), "3");
    // 2 of 3 as a percentage, rounded to two places.
    EXPECT_EQ(variables().value("lnT6").toString(), "66.67");
    EXPECT_EQ(variables().value("lnMebqty2").toString(), "2");
    // Looking back three months takes in January, when M2 was measured, so only M3, who never was,
    // remains.
    clerk.type("明細資料以最近", "3");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M3"));
    clerk.type("查詢年月", "").press("螢幕預視").acknowledge("查詢月份未輸入").press("結束離開");

    clerk.open("ptymrvalue").type("起始年月", "202601");
    QStringList rows;
    clerk.press("螢幕預視");
    for (const Row& row : output.last().job.rows)
        rows << QString("%1 %2 %3 %4")
                    .arg(row[ctm.ctmno], row[mritem.mitemno], cell(row, u"tvalue1"), cell(row, u"tvalue3"));
    // The columns are months counted from January, so tvalue3 is March. M1 was measured twice in
    // March and the later record counts, so the 70 of 3 March is gone. Its two W lines stay apart
    // here instead of being added up.
    EXPECT_THAT(rows, ElementsAre("M1 W 0 68", "M1 W 0 1", "M2 W 50 0"));
}

TEST_P(MemberEditionReports, LabelsAFamilyTreeWithALoopAndTheMembershipsOfAPeriod)
{
    addRow(ctmarea, {{ctmarea.areano, "110"}, {ctmarea.areaname, "信義區"}});
    addMember("M1", "祖", {{ctm.datingno, 1}, {ctm.placeno, "信義區"}, {ctm.udfcap1, "卡"}, {ctm.udffld1, "金"}});
    addMember("M2", "父", {{ctm.parentno, "M1"}, {ctm.datingno, 2}, {ctm.placeno, "信義區"}});
    addMember("M3", "子", {{ctm.parentno, "M2"}, {ctm.datingno, 3}});
    // M4 and M5 name each other as parent, so neither is a natural root and a walk that follows
    // parents would never end.
    addMember("M4", "甲", {{ctm.parentno, "M5"}});
    addMember("M5", "乙", {{ctm.parentno, "M4"}});
    addMember("M6", "叔", {{ctm.parentno, "M1"}, {ctm.datingno, 2}});
    site.settings().set(setting::companyEnglishTitle, "Green Club");

    clerk.open("plabelc").choose("區　　別", "信義區");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M1", "M2"));
    EXPECT_EQ(variables().value("_xetitle").toString(), "Green Club");
    clerk.press("scmdbtn3").pick("卡").choose("combo1", "=").type("stextbox2", "金");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M1"));
    clerk.press("結束離開");

    clerk.open("pmebdi");
    EXPECT_EQ(clerk.text("datingno_to"), "3");
    clerk.press("螢幕預視");
    QStringList tree;
    for (const Row& row : output.last().job.rows)
        tree << cell(row, u"treename");
    // Each level is indented by two full-width spaces, and children follow their parent before the
    // next sibling. The loop is entered at M4 and cut after M5, so each of the two is listed once.
    EXPECT_THAT(tree, ElementsAre("祖", "　　父", "　　　　子", "　　叔", "甲", "　　乙"));
    clerk.type("datingno_from", "2");
    EXPECT_THAT(previewed(ctm.ctmno), ElementsAre("M2", "M3", "M6"));
    clerk.press("結束離開");

    addRow(idtype, {{idtype.idnameno, "G"}, {idtype.idname, "金卡"}});
    addRow(ctmitem, {{ctmitem.ctmno, "M1"},
                     {ctmitem.idnameno, "G"},
                     {ctmitem.indate, Date(2026, 1, 1)},
                     {ctmitem.enddate, Date(2026, 12, 1)}});
    addRow(ctmitem, {{ctmitem.ctmno, "M2"},
                     {ctmitem.idnameno, "S"},
                     {ctmitem.indate, Date(2025, 1, 1)},
                     {ctmitem.enddate, Date(2026, 6, 1)}});
    setNow({2026, 12, 31});
    clerk.open("pctmend");
    // The range starts at the earliest end date on record, 1 June 2026, shown in the Republic of
    // China calendar as year 115.
    EXPECT_EQ(clerk.text("enddate_from"), "115.06.01");
    // Ordered by end date, June before December. M2's type S has no record in the type table and
    // its line is listed all the same.
    EXPECT_THAT(previewed(ctmitem.ctmno), ElementsAre("M2", "M1"));
    clerk.type("idnameno", "G");
    EXPECT_THAT(previewed(idtype.idname), ElementsAre("金卡"));
    clerk.press("結束離開");
    clerk.open("pctmitem").type("indate_from", "");
    EXPECT_THAT(previewed(ctmitem.idnameno), ElementsAre("G", "S"));
}

} // namespace
} // namespace kesta
