#pragma once

namespace kesta {

class Registry;

void addCashBookScreens(Registry& registry);

} // namespace kesta
