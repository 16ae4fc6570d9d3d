#pragma once

namespace kesta {

class Registry;

void addPaymentScreens(Registry& registry);

} // namespace kesta
