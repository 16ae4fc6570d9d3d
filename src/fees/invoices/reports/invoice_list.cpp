/*
 * Builds the job for the list of numbered slips: one query fetches the rows that meet the
 * criteria, and the voided count and the totals are then worked out from those rows in memory. The
 * criteria go into the job as well, beside the decimals to print with.
 */
#include "fees/invoices/reports/invoice_list.h"

#include "framework/library/site.h"
#include "schema/schema.h"

namespace kesta {

ReportJob invoiceList(const Site& site, const InvoiceListCriteria& criteria)
{
    // The same condition serves the query and the in-memory filter below. With withoutVoided set
    // the query has already dropped these slips, so the voided count and total come out as 0.
    const Condition voided = paycharge.outmark == 1;
    Rows rows =
        site.db().rows(from(paycharge)
                           .lookUp({ctm.ctmname, ctm.ctmidno}, ctm.ctmno == paycharge.ctmno)
                           .where(within(paycharge.datadate, criteria.dates))
                           .where(within(paycharge.ctmno, criteria.members))
                           .where(within(paycharge.cashino, criteria.slipNumbers))
                           .where(within(paycharge.recpno, criteria.invoiceNumbers) && !isEmpty(paycharge.recpno))
                           .where(criteria.withoutVoided ? !voided : Condition())
                           .orderBy({paycharge.recpno}));
    const Rows voidedRows = rows.filtered(voided);
    const Settings& settings = site.settings();
    const bool inCashDecimals = settings[setting::invoiceReportInCashDecimals];
    // Sums are taken here, before the rows are moved into the job. Rows of 1000 in all with 200
    // voided give a valid total of 800.
    Variables variables{
        {"cPridec", settings[setting::olderPriceDecimals]},
        {"cAmodec", settings[inCashDecimals ? setting::cashDecimals : setting::invoiceReportDecimals]},
        {"dBdate", criteria.dates.from},
        {"dEdate", criteria.dates.to},
        {"cBrecpno", criteria.invoiceNumbers.from},
        {"cErecpno", criteria.invoiceNumbers.to},
        {"lWithoutVoided", criteria.withoutVoided},
        {"nVoidedCount", voidedRows.size()},
        {"nVoidedTotal", voidedRows.sum(paycharge.totamo)},
        {"nValidTotal", rows.sum(paycharge.totamo) - voidedRows.sum(paycharge.totamo)},
    };
    return {"rprecp", std::move(rows), std::move(variables)};
}

} // namespace kesta
