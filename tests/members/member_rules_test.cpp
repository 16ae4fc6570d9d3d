/*
 * Calls the member rules straight on the database, with no screen between. Rows are put in first,
 * then a rule runs and its outcome is compared: billing months written to the members, codes found
 * by a search, or the code given to a new member. Searches go through one helper that turns either
 * outcome, codes or refusal, into a string, so a table of cases can expect both alike.
 */
#include "members/rules/billing_months.h"
#include "members/rules/member_record.h"
#include "members/rules/member_search.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {
namespace {

class MemberRules : public SiteTest {
protected:
    /// The codes found, or the refusal.
    QString found(const MemberCriteria& criteria)
    {
        // The search gives back a query that has not been read, or a refusal with a message. The
        // refusal is ruled out before the query is dereferenced, and the codes keep the query's
        // own order.
        const auto query = searchMembers(db, criteria);
        if (query.refused())
            return query.message();
        QStringList codes;
        for (const Row& member : db.rows(*query))
            codes << member[ctm.ctmno];
        return codes.join(' ');
    }
};
KESTA_ON_BOTH_ENGINES(MemberRules);

TEST_P(MemberRules, BillingMonthsFollowTheClosingDay)
{
    struct Case {
        int closingDay;
        Date start, end;
        const char *first, *last;
    };
    // Months are the year less 1911, then the month. A start after the closing day moves to the
    // next month: with 20, March 20 gives 9903 and March 21 gives 9904. An end on or before it
    // falls back a month: June 20, 2011 gives 10005, June 28 gives 10006. Both cross the year, as
    // 10301 and 9912 show. With closing day 0 each date lies after it; a missing date gives a
    // blank month.
    const std::vector<Case> cases{
        {20, {2010, 3, 20}, {2011, 6, 20}, "9903", "10005"},
        {20, {2010, 3, 21}, {2011, 6, 28}, "9904", "10006"},
        {20, {2013, 12, 25}, {2011, 1, 5}, "10301", "9912"},
        {0, {2024, 1, 31}, {2024, 3, 31}, "11302", "11303"},
        {31, {2024, 1, 31}, {}, "11301", ""},
        {20, {}, {}, "", ""},
    };
    // The "old" month shows that a missing end date blanks what was stored before.
    for (const Case& c : cases)
        addRow(ctm, {{ctm.debtday, c.closingDay}, {ctm.bcrddate, c.start}, {ctm.ecrddate, c.end}, {ctm.emonth, "old"}});

    EXPECT_EQ(chkmonth(db), int(cases.size()));
    // Rows are paired with cases by position, so the read has to return them in the order they
    // were added.
    for (int index = 0; const Row& member : db.rows(from(ctm))) {
        EXPECT_EQ(member[ctm.bmonth], cases[index].first);
        EXPECT_EQ(member[ctm.emonth], cases[index++].last);
    }
}

TEST_P(MemberRules, ConditionsFindACaptionInWhicheverPairItStands)
{
    const auto add = [&](const char* code, int pair, const char* height, const char* structure) {
        addRow(ctm, {{ctm.ctmno, code},
                     {ctm.udfcap(pair), "身高"},
                     {ctm.udffld(pair), height},
                     {ctm.udfcap20, "結構"},
                     {ctm.udffld20, structure}});
    };
    add("A", 3, "170cm", "鋼筋水泥");
    add("B", 3, "9", "輕鋼架");
    add("C", 8, " 20.5", "A12B");
    add("D", 8, "", "0'%");
    // E carries the caption twice, and either pair may satisfy a condition: the forty nines meet
    // "> 25" while -5 meets "< 10".
    addRow(ctm, {{ctm.ctmno, "E"},
                 {ctm.udfcap2, "身高"},
                 {ctm.udffld2, "-5"},
                 {ctm.udfcap9, "身高"},
                 {ctm.udffld9, QString(40, '9')}});

    const char* const incomplete = "S 專屬欄位條件輸入不完全,請重新輸入";
    const char* const nothing = "S 未輸入任何條件式";
    // Numbers compare by value: "170cm" counts as 170 and a blank height as below 10. Text
    // compares over the length typed, so "= 鋼" finds A but not B's 輕鋼架, and "<= A" takes in
    // "A12B". "and" binds tighter than "or". A line with a blank caption, or with neither operator
    // nor value, is skipped. A caption no member holds ends the list: after 體重, "結構 = A" no longer
    // adds C.
    const std::vector<std::pair<CustomConditions, const char*>> cases{
        {{{"身高", ">", "25"}}, "A E"},
        {{{" 身", "=", "20.5"}}, "C"},
        {{{"身高", "<", "10"}}, "B D E"},
        {{{"身高", "<=", "-5"}}, "E"},
        {{{"結構", "=", "0"}}, "D"},
        {{{"結構", "=", "鋼"}}, "A"},
        {{{"結構", "<>", "鋼"}}, "B C D"},
        {{{"結構", ">", "A"}}, "A B"},
        {{{"結構", "<=", "A"}}, "C D"},
        {{{"結構", "like", "鋼"}}, "A B"},
        {{{"結構", "like", "1_B"}}, "C"},
        {{{"結構", "like", "a12"}}, ""},
        {{{"結構", "like", "'"}}, "D"},
        {{{"身高", "=", "9", "or"}, {"結構", "like", "鋼", "and"}, {"身高", ">", "100"}}, "A B"},
        {{{"身高", ">", "100", "and"}, {"結構", "like", "鋼", "or"}, {"身高", "=", "20.5"}}, "A C"},
        {{{"", ">", "1", "or"}, {"身高", "=", "9", "and"}}, "B"},
        {{{"身高", "=", "9"}, {"結構", "", ""}}, "B"},
        {{{"身高", "=", "9", "and"}, {"體重", ">", "1", "or"}, {"結構", "=", "A"}}, "B"},
        {{{"體重", ">", "1", "or"}, {"身高", "=", "9"}}, nothing},
        {{}, nothing},
        {{{"身高", "=", "9", "or"}, {"結構", "", "鋼"}}, incomplete},
        {{{"身高", "=", " "}}, incomplete},
    };
    for (int number = 0; const auto& [conditions, expected] : cases)
        EXPECT_EQ(found({.conditions = conditions}), expected) << "case " << number++;

    const Condition either = *udfwhere(db, {{"身高", "=", "9", "or"}, {"身高", "=", "170"}});
    // The condition must hold together as one group when joined to another. Were its "or" left
    // loose, A with 170 would be counted too, giving 2.
    EXPECT_EQ(db.count(from(ctm).where(ctm.ctmno == "B" && either)), 1);
}

TEST_P(MemberRules, TheFirstFilledCriterionDecidesWhoIsFoundAndInWhichOrder)
{
    addRow(ctm, {{ctm.ctmno, "3"},
                 {ctm.ctmname, "陳小明"},
                 {ctm.tel1, "02-9"},
                 {ctm.ckindno, "AB"},
                 {ctm.ctmidno, "12345678"},
                 {ctm.addressc, "台北市"}});
    addRow(ctm, {{ctm.ctmno, "2"},
                 {ctm.ctmname, "王大明"},
                 {ctm.tel1, "02-1"},
                 {ctm.ckindno, "B"},
                 {ctm.ctmidno, "12345678"},
                 {ctm.addressc2, "台北市"}});
    addRow(
        ctm,
        {{ctm.ctmno, "1"}, {ctm.ctmname, "林明"}, {ctm.tel1, "03-02"}, {ctm.ckindno, "A"}, {ctm.idno, "A123456789"}});

    // Members 3 and 2 share this tax number, yet one comes back, the first added. The name part,
    // which fits 2, plays no role once the tax number is filled.
    EXPECT_EQ(found({.taxNumber = "12345678", .namePart = "王"}), "3");
    EXPECT_EQ(found({.phoneBeginning = " 02"}), "2 3");
    // "_" stands for any one character and "%" for any run, so this matches "03-02" from its
    // beginning.
    EXPECT_EQ(found({.phoneBeginning = "0_-0"}), "1");
    EXPECT_EQ(found({.namePart = "明"}), "2 1 3");
    EXPECT_EQ(found({.namePart = "陳%明"}), "3");
    EXPECT_EQ(found({.mailingAddressPart = "北"}), "3");
    EXPECT_EQ(found({.registeredAddressPart = "北"}), "2");
    EXPECT_EQ(found({.idNumber = "A123456789"}), "1");
    EXPECT_EQ(found({.idNumber = "A12345678"}), "");
    EXPECT_EQ(found({.kindBeginning = "A"}), "1 3");
}

TEST_P(MemberRules, AnAddedMemberTakesTheNextCodeOrKeepsOneThatIsFree)
{
    site.settings().set(setting::memberNumbers.prefix, "A");
    addRow(ctm, {{ctm.ctmno, "A00150"}});
    Transaction tx(db);
    const auto add = [&](const QString& code) {
        Document member = newMember(tx, site.today());
        member.header[ctm.ctmno] = code;
        const auto added = addMember(tx, site, member);
        // Either outcome becomes a string, the code given or the refusal, so the expectations
        // below can compare both.
        return added.refused() ? added.message() : *added;
    };
    EXPECT_EQ(add(""), "A00151");
    EXPECT_EQ(add("VIP"), "VIP");
    EXPECT_EQ(add("VIP"), "W此編號已存在檔內");
    // A00150 was put in as a bare row and the second VIP was refused, so just the two members
    // really added have a row in ctm2.
    EXPECT_EQ(tx.count(from(ctm2)), 2);
}

} // namespace
} // namespace kesta
