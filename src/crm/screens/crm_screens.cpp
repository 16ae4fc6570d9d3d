/*
 * Registers the screens of customer relations by handing the one registry to each of the eight
 * parts in turn.
 */
#include "crm/screens/crm_screens.h"

namespace kesta {

void addCrmScreens(Registry& registry)
{
    addVisitFileScreens(registry);
    addVisitFileLookups(registry);
    addTodoScreens(registry);
    addTodoList(registry);
    addCaseScreens(registry);
    addDevelopmentScreens(registry);
    addQuestionnaireScreens(registry);
    addFollowUpReport(registry);
}

} // namespace kesta
