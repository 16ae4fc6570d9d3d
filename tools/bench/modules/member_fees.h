#pragma once

namespace kesta {

/// Each member's slip of monthly fees, as the charges step makes it and the payments step pays it: from eight months
/// ago to two months ahead; the first three are paid, one at each visit, so that five are overdue.
constexpr int linesPerMember = 10;
constexpr int monthsAhead = 2;
constexpr int paymentsPerMember = 3;
constexpr int linesPerPayment = 1;

} // namespace kesta
