#pragma once

// The charge lines of a period or a billing month, chosen by whether they are closed and not by what is paid on them.

#include "fees/payments/reports/fee_selection.h"

namespace kesta {

inline constexpr const char* unpaidLayout = "rpunpaid";
inline constexpr const char* receivableLayout = "rpunpaid2";
inline constexpr const char* itemTotalsLayout = "rpunpaid3";

struct UnpaidCriteria {
    enum class State { Closed = 1, Open, Any };
    enum class Format { Unpaid = 1, Receivable, ItemTotals };

    PayerSelection members;
    Range dueDates;
    Range items;
    State state = State::Open;
    Format format = Format::Unpaid;
    /// In place of the due dates.
    std::optional<QString> billingMonth = {};
    /// Only the lines of members whom this salesperson looks after; blank for all.
    QString salesperson = {};
};

Outcome<ReportJob> unpaidLines(const Site& site, const UnpaidCriteria& criteria);

} // namespace kesta
