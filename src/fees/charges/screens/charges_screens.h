/*
 * Declares one registering function for each group of screens, and addChargeScreens, which calls
 * the others so that a caller needs only that one.
 */
#pragma once

namespace kesta {

class Registry;

void addChargeScreens(Registry& registry);

void addFeeItemScreens(Registry& registry);
void addChargeSlipScreens(Registry& registry);
void addInstalmentDialog(Registry& registry);
void addChargeBatchScreen(Registry& registry);
void addRefundScreens(Registry& registry);
void addRefundDialogs(Registry& registry);
void addSlipLookups(Registry& registry);
void addChargeReports(Registry& registry);

} // namespace kesta
