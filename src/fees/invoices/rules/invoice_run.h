#pragma once

#include "platform/db/condition.h"
#include "platform/report/report_job.h"

namespace kesta {

class Site;

struct InvoiceCriteria {
    Range slipNumbers;
    /// The `recpseq` that gives the numbers.
    QString purchase;
    /// Blank for any.
    QString batchNumber = {};
    bool zeroRatedToo = false;
    bool duplicatesOnly = false;
    bool triplicatesOnly = false;
    bool skipPrinted = true;
    /// Only these slips, such as those of the batch just settled.
    std::optional<QStringList> among = {};
    /// For the formats that leave it to the site; 0 for the usual number.
    int linesPerInvoice = 0;
};

/// Where the invoices of the layout formats go.
struct InvoiceOutput {
    /// False if it failed or was given up, which the user already knows.
    std::function<bool(const std::vector<ReportJob>&)> putOut;
    /// Each invoice goes out before the next is numbered, so a printer that fails spends no further numbers.
    /// Otherwise they all go out together at the end.
    bool oneByOne = false;
    /// Throws if the layout cannot be used.
    std::function<void(const QString& layout)> tryLayout = [](const QString&) {};
    /// Asked between slips.
    std::function<bool()> interrupted = [] { return false; };
};

/// Numbers the slips that have no invoice yet, prints the invoices and marks the slips. It tells the user of whatever
/// passes a slip over or ends it early; what was done until then stands.
void runInvoices(const Site& site, const InvoiceCriteria& criteria, const InvoiceOutput& output);

} // namespace kesta
