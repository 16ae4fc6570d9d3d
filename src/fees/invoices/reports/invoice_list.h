#pragma once

#include "platform/report/report_job.h"

namespace kesta {

class Site;

struct InvoiceListCriteria {
    Range dates;
    Range members;
    Range slipNumbers;
    Range invoiceNumbers;
    bool withoutVoided = false;
};

/// The payment slips that carry an invoice number, in that number's order.
ReportJob invoiceList(const Site& site, const InvoiceListCriteria& criteria);

} // namespace kesta
