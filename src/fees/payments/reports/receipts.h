#pragma once

#include "fees/payments/reports/fee_selection.h"

namespace kesta {

inline constexpr const char* stubReceiptLayout = "rpreceipt";
inline constexpr const char* badgeReceiptLayout = "rpreceipt2";

struct ReceiptCriteria {
    enum class Format {
        Stub = 1, ///< a row for each payment line
        Badge,    ///< a row for each slip, with its items as text, the member's group notes and the barcode
    };

    Range slipNumbers;
    Range items;
    QString member = {}; ///< blank for all
    /// Only these slips, as those of a batch.
    std::optional<QStringList> among = {};
    Format format = Format::Stub;
    bool withPhoto = false;
    QString currencySign = "$";
};

Outcome<ReportJob> receipts(const Site& site, const ReceiptCriteria& criteria);

} // namespace kesta
