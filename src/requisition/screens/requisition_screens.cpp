#include "requisition/screens/requisition_screens.h"

#include "framework/screens/screens.h"

namespace kesta {

namespace {

/// Asks which group's goods a member who has just been added is to receive.
Dialog groupPrompt()
{
    return {
        .caption = "領用申請單即時新增視窗",
        .form = Form{Code{"組別單號", ctmgroup.groupno, reference::memberGroup()}.withName()},
        .accept = answerWith(ctmgroup.groupno),
    };
}

} // namespace

void addRequisitionScreens(Registry& registry)
{
    registry.add("addgpreq", groupPrompt);
    addRequisitionLookups(registry);
    addRequisitionSlipScreens(registry);
    addBatchRequisitionScreen(registry);
    addCheckInScreens(registry);
    addPickingDialogs(registry);
    addRequisitionReports(registry);
}

} // namespace kesta
