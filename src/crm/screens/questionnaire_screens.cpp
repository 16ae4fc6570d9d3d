// The questionnaire's questions, each with up to four answers; numbers may repeat, and are ordered at the save.

#include "crm/screens/crm_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// clang-format off
CodeList questions()
{
    return {
        .caption = "問卷範本資料建立系統",
        .view = qsamp_v,
        .key = qsamp.qno,
        .columns = {
            Field{"提號", qsamp.qno}.decimals(1).width(6),
            Field{"問卷內容", qsamp.qname}.width(40).chinese(),
            Field{"選項1", qsamp.ans1}.width(14),
            Field{"選項2", qsamp.ans2}.width(14),
            Field{"選項3", qsamp.ans3}.width(14),
            Field{"選項4", qsamp.ans4}.width(14),
            Tick{"顯示", qsamp.disp},
        },
        .keepsLineNumbers = true,
    };
}
// clang-format on

} // namespace

void addQuestionnaireScreens(Registry& registry)
{
    registry.add("qsamp", questions);
}

} // namespace kesta
