/*
 * Tests the rules beneath the member screens by calling them directly: formulas, value records,
 * status history, required fields, risk, age and removal. A value record starts from a template
 * that lays out the items with their earlier values; calculateLine then fills in differences and
 * formula results from the record's other lines. The evaluator gives no result for a formula it
 * cannot work out. One level up, formulaValue turns that into 0 and gives no result only where no
 * formula is found.
 */
#include "members/member_desk.h"
#include "members/rules/member_edition.h"
#include "members/rules/member_record.h"
#include "members/rules/member_values.h"
#include "members/rules/value_formula.h"
#include "schema/schema.h"

namespace kesta {
namespace {

TEST(ValueFormula, WorksOutExactlyOrNotAtAll)
{
    const ItemValues values{{"w", 60}, {"h", Decimal::parse(u"1.6").value()}, {"zero", 0}, {"a_1", 3}};
    struct Case {
        const char* formula;
        std::optional<const char*> result;
    };
    // An item is written as n and its code, in either case, so nW finds w while a bare w is
    // unknown. The first case is 60 / (1.6 * 1.6) = 60 / 2.56 = 23.4375. Equal operators go from
    // left to right: 10 - 4 - 3 is 3, not 9. A missing item, a zero divisor or text that is not a
    // complete formula gives no result.
    const std::vector<Case> cases{
        {"nW / (nH * nh)", "23.4375"},
        {" 1 + 2 * 3 ", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"12 / 4 / 3", "1"},
        {"-nw + +2", "-58"},
        {"--2*3", "6"},
        {"0.1 + 0.2", "0.3"},
        {"Na_1 * 2", "6"},
        {"nw / nzero", {}},
        {"nmissing + 1", {}},
        {"w + 1", {}},
        {"1 +", {}},
        {"(1 + 2", {}},
        {"1 2", {}},
        {"1 % 2", {}},
        {"", {}},
    };
    for (const Case& test : cases) {
        const auto result = evaluateFormula(test.formula, values);
        if (test.result)
            EXPECT_EQ(result, Decimal::parse(QString(*test.result))) << test.formula;
        else
            EXPECT_EQ(result, std::nullopt) << test.formula;
    }
}

class MemberEditionRules : public MemberDesk {
protected:
    void addItem(const QString& code, const QString& formula = {})
    {
        addRow(mebvalue, {{mebvalue.mitemno, code}, {mebvalue.mfun, formula}});
    }
    // Builds a new record in memory with just a member and a date. It has no number and is not
    // written to the database.
    Document record(const QString& member, Date date)
    {
        Row header(mrvalue);
        header[mrvalue.ctmno] = member;
        header[mrvalue.datadate] = date;
        return readDocument(db, header, valueRecordDetails());
    }
    // Handed out by reference, so a test can type a value into the document itself.
    Row& line(Document& document, int index) { return document[mritem][index]; }
};
KESTA_ON_BOTH_ENGINES(MemberEditionRules);

TEST_P(MemberEditionRules, TheTemplateBringsTheLatestAndLastYearsValues)
{
    addItem("W");
    addItem("H");
    addItem("BMI", "nW/(nH*nH)");
    addValueRecord("R1", {2025, 3, 1}, "M1", {{"W", 70}, {"H", 2}});
    addValueRecord("R2", {2025, 11, 30}, "M1", {{"W", 68}, {"W", 1}});
    addValueRecord("R3", {2027, 1, 5}, "M1", {{"W", 64}}); // dated after the record, and still its latest
    addValueRecord("R4", {2026, 5, 1}, "M2", {{"W", 99}});

    // For a record of 2026, last year's values come from the latest record of 2025, R2. The items
    // were added as W, H, BMI, but the lines stand in code order.
    Document measuring = record("M1", {2026, 1, 2});
    EXPECT_FALSE(loadValueTemplate(db, measuring).refused());
    ASSERT_EQ(measuring[mritem].size(), 3);
    EXPECT_EQ(line(measuring, 0)[mritem.mitemno], "BMI");
    EXPECT_EQ(line(measuring, 2)[mritem.mitemno], "W");
    EXPECT_EQ(line(measuring, 2)[mritem.line_no], 3);
    EXPECT_EQ(line(measuring, 2)[mritem.dtvalue], 64);
    EXPECT_EQ(line(measuring, 2)[mritem.ytvalue], 68); // the first line of the item
    EXPECT_EQ(line(measuring, 1)[mritem.ytvalue], 0);  // the record of last year does not hold it

    line(measuring, 1)[mritem.tvalue] = Decimal::parse(u"1.7").value();
    line(measuring, 2)[mritem.tvalue] = 66;
    calculateLine(db, line(measuring, 2), measuring[mritem]);
    // 66 now, less the latest 64, is 2; less last year's 68 it is -2.
    EXPECT_EQ(line(measuring, 2)[mritem.dstvalue], 2);
    EXPECT_EQ(line(measuring, 2)[mritem.ystvalue], -2);
    calculateLine(db, line(measuring, 0), measuring[mritem]);
    // 66 / (1.7 * 1.7) = 66 / 2.89 = 22.837..., rounded to two places.
    EXPECT_EQ(line(measuring, 0)[mritem.tvalue], Decimal::parse(u"22.84").value());

    // A typed value stays; a line set back to 0 is worked out again.
    line(measuring, 2)[mritem.tvalue] = 80;
    calculateLine(db, line(measuring, 0), measuring[mritem]);
    EXPECT_EQ(line(measuring, 0)[mritem.tvalue], Decimal::parse(u"22.84").value());
    line(measuring, 0)[mritem.tvalue] = 0;
    calculateLine(db, line(measuring, 0), measuring[mritem]);
    // With the weight at 80 the formula gives 80 / 2.89 = 27.68. The line took it only because its
    // value was 0 again.
    EXPECT_EQ(line(measuring, 0)[mritem.tvalue], Decimal::parse(u"27.68").value());

    Document anonymous = record("", {2026, 1, 2});
    EXPECT_EQ(loadValueTemplate(db, anonymous).message(), "S 會員代號未輸入,請檢查!");
    Document newcomer = record("M9", {2026, 1, 2});
    // A member without any earlier record still gets the lines, with 0 for the earlier values.
    EXPECT_FALSE(loadValueTemplate(db, newcomer).refused());
    EXPECT_EQ(line(newcomer, 2)[mritem.dtvalue], 0);
}

TEST_P(MemberEditionRules, AFormulaThatCannotBeWorkedOutGivesNought)
{
    addItem("a", "nB * 2");
    addItem("B");
    addItem("c", "nb / nZ");
    addItem("d", "nb * 100000000");
    addItem("e", "nnothere + 1");
    addItem("a", "nB * 3"); // the earlier row's formula counts
    addItem("plain");
    Rows lines(mritem);
    for (const auto& [code, value] : std::vector<std::pair<QString, int>>{{"b", 4}, {"B", 5}, {"Z", 0}}) {
        Row& line = lines.add();
        line[mritem.mitemno] = code;
        line[mritem.tvalue] = value;
    }
    EXPECT_EQ(formulaValue(db, "a", lines), 10); // the later line of a code in either case
    // An item's own code is matched by case, unlike the codes inside a formula, so A finds no item
    // here.
    EXPECT_EQ(formulaValue(db, "A", lines), std::nullopt);
    EXPECT_EQ(formulaValue(db, "c", lines), 0);
    // 5 * 100000000 can be worked out, but a result of that size is given as 0 too.
    EXPECT_EQ(formulaValue(db, "d", lines), 0);
    EXPECT_EQ(formulaValue(db, "e", lines), 0);
    // No formula is not the same as a formula that fails: this must not come back as 0.
    EXPECT_EQ(formulaValue(db, "plain", lines), std::nullopt);
}

TEST_P(MemberEditionRules, TheStatusHistoryTakesEachStatusOnce)
{
    Document member = readDocument(db, Row(ctm), memberEditionDetails({&ctm2_v, &ctmiitem_v, &mebplani_v}));
    ASSERT_EQ(member.lines.size(), 3);
    member.header[ctm.ctmno] = "M1";
    member.header[ctm.chgmode] = MemberStatus::Suspended;
    member.header[ctm.indate] = Date(2026, 1, 1);
    // The second call finds the status already recorded and adds nothing.
    recordStatus(member);
    recordStatus(member);
    ASSERT_EQ(member[ctmiitem].size(), 1);
    EXPECT_EQ(member[ctmiitem][0][ctmiitem.instatus], "休會");
    EXPECT_EQ(member[ctmiitem][0][ctmiitem.inbdate], Date(2026, 1, 1));
    // The next line number is one more than that of the last line, 7 + 1 = 8, and not the count of
    // lines.
    member[ctmiitem][0][ctmiitem.line_no] = 7;
    member.header[ctm.chgmode] = MemberStatus::Transferred;
    recordStatus(member);
    ASSERT_EQ(member[ctmiitem].size(), 2);
    EXPECT_EQ(member[ctmiitem][1][ctmiitem.line_no], 8);
    EXPECT_EQ(member[ctmiitem][1][ctmiitem.instatus], "");
}

TEST_P(MemberEditionRules, TheSecondLayoutRequiresItsFieldsInTurn)
{
    Row member(ctm);
    // Checks the member as it stands at the moment of the call. Each field filled in below moves
    // the refusal on to the next one, so the order of the checks is tested as well.
    const auto refusal = [&] { return checkRequiredFields(member).message(); };
    EXPECT_EQ(refusal(), "S 會員代號不可為空白,請檢查");
    member[ctm.ctmno] = "M1";
    EXPECT_EQ(refusal(), "S 會員名稱不可為空白,請檢查");
    member[ctm.ctmname] = "王";
    EXPECT_EQ(refusal(), "S 會員類別不可為空白,請檢查");
    member[ctm.ckindno] = "移籍";
    EXPECT_EQ(refusal(), "S 會員生日不可為空白,請檢查");
    member[ctm.birthdate] = Date(2000, 1, 1);
    EXPECT_EQ(refusal(), "S 入會日期不可為空白,請檢查");
    member[ctm.indate] = Date(2026, 1, 1);
    // The blanks around the payment method are ignored. Account and bank name are filled in, so
    // the refusal is for the missing branch name alone.
    member[ctm.payment] = " 銀行 ";
    member[ctm.bkaccno] = "123";
    member[ctm.bkname] = "台銀";
    EXPECT_EQ(refusal(), "S 因付款方式為銀行,故銀行相關資料必需建立完整");
    // Only the exact method asks for the bank fields; a longer text that begins with it does not.
    member[ctm.payment] = "銀行轉帳";
    EXPECT_EQ(refusal(), "");
    member[ctm.payment] = "銀行";
    member[ctm.bkname2] = "城中";
    EXPECT_EQ(refusal(), "");
}

TEST_P(MemberEditionRules, RiskLevelAndAgeGoByTheCalendar)
{
    const Date today{2026, 1, 20};
    addRow(mindata, {{mindata.ctmno, "B"}, {mindata.tradedate, today.addDays(-10)}});
    addRow(mindata, {{mindata.ctmno, "C"}, {mindata.tradedate, today.addDays(-30)}});
    addRow(mindata, {{mindata.ctmno, "C"}, {mindata.tradedate, today.addDays(-5)}});
    addRow(mindata, {{mindata.ctmno, "D"}, {mindata.tradedate, today.addDays(-11)}});
    EXPECT_EQ(getstatus(db, "none", today), "A");
    // The latest visit decides: 10 days ago still gives B and 11 days ago gives A, the same as no
    // visit at all. C was here 5 days ago, which outweighs its older visit and leaves the risk
    // blank.
    EXPECT_EQ(getstatus(db, "B", today), "B");
    EXPECT_EQ(getstatus(db, "C", today), "");
    EXPECT_EQ(getstatus(db, "D", today), "A");
    // Age is the difference of the calendar years, so one day across New Year makes 1. Without a
    // birthdate it is 0.
    EXPECT_EQ(ageOf({2025, 12, 31}, {2026, 1, 1}), 1);
    EXPECT_EQ(ageOf({}, today), 0);
}

TEST_P(MemberEditionRules, ADeletedMemberLeavesNoListToTheNextHolderOfTheCode)
{
    addRow(ctm, {{ctm.ctmno, "M1"}});
    for (const auto* table : std::vector<const Table*>{&ctm2, &mebenui, &ctmitem, &mebplani, &ctmiitem})
        addRow(*table, {{*table->column(u"ctmno"), "M1"}});
    addRow(mindata, {{mindata.ctmno, "M1"}});
    // The document is read with the ctm2 list alone, yet the removal has to clear the other lists
    // as well. It cannot rely on what the document holds.
    const Document member = readDocument(db, db.find(ctm.ctmno, "M1").value(), memberEditionDetails({&ctm2_v}));
    Transaction tx(db);
    removeMember(tx, member);
    tx.commit();
    for (const auto* table : std::vector<const Table*>{&ctm, &ctm2, &mebenui, &ctmitem, &mebplani, &ctmiitem})
        EXPECT_EQ(db.count(from(*table)), 0) << table->name().toStdString();
    // Visits are not part of the member's own lists and outlive the member.
    EXPECT_EQ(db.count(from(mindata)), 1);
}

} // namespace
} // namespace kesta
