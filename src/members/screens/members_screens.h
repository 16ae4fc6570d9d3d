#pragma once

namespace kesta {

class Registry;

void addMemberScreens(Registry& registry);

} // namespace kesta
