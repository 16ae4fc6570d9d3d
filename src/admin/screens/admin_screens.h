/*
 * Declares the one call that fills a registry with administration screens.
 */
#pragma once

namespace kesta {

class Registry;

void addAdminScreens(Registry& registry);

} // namespace kesta
