#pragma once

namespace kesta {

class Registry;

/// Index and structure maintenance, backup, restore, links and the support console; and the library's procedures for
/// the site programs of all screens.
void addMaintenanceScreens(Registry& registry);

} // namespace kesta
