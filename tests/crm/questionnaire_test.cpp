/*
 * Tests that saving the questionnaire sorts its questions by number and drops those without one.
 */
#include "crm/crm_desk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class Questionnaire : public CrmDesk {};
KESTA_ON_BOTH_ENGINES(Questionnaire);

TEST_P(Questionnaire, QuestionsComeBackInNumberOrderAndUnnumberedOnesAreDropped)
{
    addRow(qsamp, {{qsamp.qno, 2}, {qsamp.qname, "第二題"}});
    addRow(qsamp, {{qsamp.qno, 3}, {qsamp.qname, "第三題"}});
    // Row 2 is new; 2.5 places it between 2 and 3. Row 3 gets text but no number, so three
    // questions remain.
    clerk.open("qsamp").press("editbtn").typeCell(2, "提號", "2.5").typeCell(2, "問卷內容", "插入的題目");
    clerk.typeCell(3, "問卷內容", "沒有題號").press("savebtn").acknowledge("存檔完畢");
    EXPECT_THAT(clerk.column("問卷內容"), ElementsAre("第二題", "插入的題目", "第三題"));
    EXPECT_EQ(db.count(from(qsamp)), 3);
}

} // namespace
} // namespace kesta
