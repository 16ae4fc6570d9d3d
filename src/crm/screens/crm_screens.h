/*
 * Declares the call that registers these screens and the parts it is made of; they take the
 * registry by reference, so a forward declaration is enough.
 */
#pragma once

namespace kesta {

class Registry;

void addCrmScreens(Registry& registry);

// Its parts.
void addVisitFileScreens(Registry& registry);
void addVisitFileLookups(Registry& registry);
void addTodoScreens(Registry& registry);
void addTodoList(Registry& registry);
void addCaseScreens(Registry& registry);
void addDevelopmentScreens(Registry& registry);
void addQuestionnaireScreens(Registry& registry);
void addFollowUpReport(Registry& registry);

} // namespace kesta
