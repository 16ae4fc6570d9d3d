#pragma once

namespace kesta {

class Registry;

/// The two front-desk consoles and the windows they open.
void addFrontDeskScreens(Registry& registry);

} // namespace kesta
