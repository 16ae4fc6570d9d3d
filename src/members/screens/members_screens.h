/*
 * Declares the entry point that registers the member screens, and the functions it calls, one for
 * each group of screens. Registry is only passed by reference, so a forward declaration is enough
 * here.
 */
#pragma once

namespace kesta {

class Registry;

void addMemberScreens(Registry& registry);

// Its parts.
void addMemberLookups(Registry& registry);
void addMemberEditor(Registry& registry);
void addMemberEditionEditors(Registry& registry);
void addMemberValueScreens(Registry& registry);
void addMemberEditionReports(Registry& registry);
void addCustomFieldScreens(Registry& registry);
void addCameraScreen(Registry& registry);
void addGroupLookups(Registry& registry);
void addGroupEditor(Registry& registry);
void addMemberSelectionScreens(Registry& registry);
void addMemberReports(Registry& registry);
void addAddressScreens(Registry& registry);
void addCodeChangeScreens(Registry& registry);

} // namespace kesta
