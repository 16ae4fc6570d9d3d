/*
 * Tests the follow-up report over the visit files, first through visitFollowUp with chosen
 * criteria and then through the ptrace screen. Both rest on the same few files, so the three that
 * the default criteria find are also the three rows that the screen prints.
 */
#include "crm/crm_desk.h"
#include "crm/reports/visit_follow_up.h"
#include "support/clerk/captured_output.h"

namespace kesta {
namespace {

using testing::ElementsAre;

// X9 is a file with no member added for it, no next contact date and a space before its area. A002
// has two competing products that both begin with AB. A003 is the one file with contype 2.
class FollowUp : public CrmDesk {
protected:
    FollowUp()
    {
        addMember("A002", "李小姐", {{ctm.sex, Sex::Female}, {ctm.birthdate, Date(1990, 3, 8)}});
        addFile("A001", {{ctmrec.contype, 1}, {ctmrec.nextdate, Date(2026, 4, 1)}});
        addFile("A002", {{ctmrec.contype, 1}, {ctmrec.nextdate, Date(2026, 3, 20)}, {ctmrec.areaname, "台北"}});
        addFile("X9", {{ctmrec.contype, 1}, {ctmrec.areaname, " 台北"}});
        addFile("A003", {{ctmrec.contype, 2}});
        for (const char* product : {"ABCD", "ABX"})
            addRow(ctmaitem, {{ctmaitem.ctmno, "A002"}, {ctmaitem.goodname, product}});
        addRow(ctmaitem, {{ctmaitem.ctmno, "X9"}, {ctmaitem.goodname, "XYZ"}});
    }

    /// With the ranges open, as the screen presets them.
    static FollowUpCriteria opened(FollowUpCriteria criteria)
    {
        criteria.codes = {"", "ZZZZ"};
        // An empty lower end lets files without the date through, as X9 shows.
        for (Range* range : {&criteria.created, &criteria.lastContact, &criteria.nextContact, &criteria.expectedDeal})
            *range = {Date(), Date(2099, 12, 31)};
        return criteria;
    }

    QStringList codes(FollowUpCriteria criteria)
    {
        criteria = opened(criteria);
        // The birthdate range is closed at today unless the test gives its own end.
        if (criteria.birthdates.to.isEmpty())
            criteria.birthdates.to = site.today();
        QStringList found;
        for (const Row& row : visitFollowUp(db, criteria).rows)
            found << row[ctmrec.ctmno];
        return found;
    }
};
KESTA_ON_BOTH_ENGINES(FollowUp);

TEST_P(FollowUp, FilesAreSelectedOnceEachAndOrderedAsChosen)
{
    // X9 has no next date and comes first, then 20 March, then 1 April.
    EXPECT_THAT(codes({.order = FollowUpOrder::NextContact}), ElementsAre("X9", "A002", "A001"));
    EXPECT_THAT(codes({.competingProduct = "ABC"}), ElementsAre("A002"));
    // Both products of A002 match, yet its file appears once.
    EXPECT_THAT(codes({.competingProduct = "AB", .order = FollowUpOrder::CompetingProduct}), ElementsAre("A002"));
    EXPECT_THAT(codes({.area = "台北"}), ElementsAre("X9", "A002"));
    // A file without a member counts as a company.
    EXPECT_THAT(codes({.sex = Sex::Company}), ElementsAre("X9"));
    EXPECT_THAT(codes({.sex = Sex::Female}), ElementsAre("A002"));
    EXPECT_THAT(codes({.birthMonth = 3}), ElementsAre("A002"));
    EXPECT_THAT(codes({.outcome = 2}), ElementsAre("A003"));
    EXPECT_THAT(codes({.birthdates = {Date(1980, 1, 1), site.today()}}), ElementsAre("A002"));
}

TEST_P(FollowUp, TheScreenPrintsWhatItsDefaultsSelect)
{
    CapturedOutput output;
    clerk.open("ptrace").press("螢幕預視");
    EXPECT_EQ(output.last().job.rows.size(), 3);
    EXPECT_EQ(output.last().job.variables.value("cType").toString(), "成功");
    // No file has this outcome, so there is a message instead of a print.
    clerk.choose("處理情況", "其他原因").press("螢幕預視").acknowledge("無此資料");
}

} // namespace
} // namespace kesta
