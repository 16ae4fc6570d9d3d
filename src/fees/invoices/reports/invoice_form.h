#pragma once

#include "fees/invoices/rules/invoice.h"
#include "platform/report/report_job.h"

namespace kesta {

struct InvoicePaper {
    QString layout;
    int linePlaces;
    Row seller;
    QString checkCode;
};

/// One slip's invoice, its lines filled up to whole pages. Besides the named values, a layout may print any column of
/// the seller, the member and the salesperson: `{company.idno}`, `{ctm.tel1}`, `{sales.salesname}`.
ReportJob invoiceForm(const Site& site, const Invoice& invoice, const InvoicePaper& paper);

} // namespace kesta
