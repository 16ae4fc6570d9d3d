/*
 * Declares the single entry point that registers the monthly screens.
 */
#pragma once

namespace kesta {

// A forward declaration is enough for a reference parameter.
class Registry;

void addMonthlyScreens(Registry& registry);

} // namespace kesta
