#pragma once

namespace kesta {

class Registry;

void addCashBookScreens(Registry& registry);

// Its parts.
void addVoucherScreens(Registry& registry);
void addCashReports(Registry& registry);

} // namespace kesta
