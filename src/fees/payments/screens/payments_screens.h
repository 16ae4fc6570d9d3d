/*
 * Declares the functions by which the payment screens are entered in a Registry.
 */
#pragma once

namespace kesta {

class Registry;

void addPaymentScreens(Registry& registry);

void addPaymentSlipScreen(Registry& registry);
void addSmallPaymentScreens(Registry& registry);
void addBatchSettlementScreen(Registry& registry);
void addPaymentDialogs(Registry& registry);

} // namespace kesta
