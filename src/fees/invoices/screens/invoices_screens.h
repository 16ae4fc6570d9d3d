/*
 * Declares the one call that registers all these invoice screens.
 */
#pragma once

namespace kesta {

class Registry;

void addInvoiceScreens(Registry& registry);

} // namespace kesta
