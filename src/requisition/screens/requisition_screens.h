#pragma once

namespace kesta {

class Registry;

void addRequisitionScreens(Registry& registry);

} // namespace kesta
