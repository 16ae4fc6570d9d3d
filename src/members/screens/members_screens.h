#pragma once

namespace kesta {

class Registry;

void addMemberScreens(Registry& registry);

// Its parts.
void addMemberLookups(Registry& registry);
void addMemberEditor(Registry& registry);
void addCustomFieldScreens(Registry& registry);
void addCameraScreen(Registry& registry);

} // namespace kesta
