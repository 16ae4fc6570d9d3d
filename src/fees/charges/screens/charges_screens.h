#pragma once

namespace kesta {

class Registry;

void addChargeScreens(Registry& registry);

} // namespace kesta
