#pragma once

// The money received in a period, or for a billing month.

#include "fees/payments/reports/fee_selection.h"

namespace kesta {

inline constexpr const char* receivedSlipsLayout = "rppay";
inline constexpr const char* receivedLinesLayout = "rppayi";

struct ReceivedCriteria {
    enum class Format { Slips = 1, Lines };
    enum class Sorting { ByDate = 1, ByItem };
    enum class Grouping {
        Listed = 1, ///< the group lists the member now
        Charged,    ///< the charge line settled names the group; a slip counts whole if any of its lines does
    };

    PayerSelection members;
    Range dates;
    /// Not for a list of slips.
    Range items;
    Format format = Format::Lines;
    /// Not for Format::Slips.
    Sorting sorting = Sorting::ByDate;
    Grouping grouping = Grouping::Listed;
    /// In place of any other order, unless one group is asked for.
    bool byDateAndGroup = false;
    /// Only this batch; a blank one takes what was paid outside any batch.
    std::optional<QString> batch = {};
    /// Lists the lines that settle this month's charges, whatever the format and the dates say.
    std::optional<QString> billingMonth = {};
};

Outcome<ReportJob> paymentsReceived(const Site& site, const ReceivedCriteria& criteria);

bool anyPaymentInBatch(const Reader& db);

} // namespace kesta
