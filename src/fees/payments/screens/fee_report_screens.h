#pragma once

namespace kesta {

class Registry;

/// Receipts, notices, reminders, and the reports of what is paid and unpaid.
void addFeeReportScreens(Registry& registry);

} // namespace kesta
