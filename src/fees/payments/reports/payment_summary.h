#pragma once

// What was receivable, paid and unpaid on the charge lines due in a period, closed ones too.

#include "fees/payments/reports/fee_selection.h"

namespace kesta {

inline constexpr const char* summaryByMemberLayout = "rppaidt";
inline constexpr const char* summaryByDateLayout = "rppaidt2";

struct PaymentSummaryCriteria {
    enum class Format { ByMember = 1, ByDate };

    PayerSelection members;
    Range dueDates;
    Format format = Format::ByMember;
    bool withItemTotals = false;
    /// Two fee items whose figures the summary by date also gives apart; blank for none.
    QString firstItem = {};
    QString secondItem = {};
    /// Only the lines of that class, and of the members whom that salesperson looks after; blank for all.
    QString sclassno = {};
    QString salesperson = {};
};

Outcome<ReportJob> paymentSummary(const Site& site, const PaymentSummaryCriteria& criteria);

} // namespace kesta
