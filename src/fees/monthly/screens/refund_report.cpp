/*
 * Offers a dialog for the refund lines of a period and turns its ranges into a print job.
 * refundReport lays out the criteria and names listRefunds as its run, which reads them back and
 * passes them to refundLinesJob.
 */
#include "fees/monthly/reports/monthly_prints.h"
#include "fees/monthly/screens/monthly_fields.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"

namespace kesta {

namespace {

Outcome<Printout> listRefunds(Screen& screen, const OutputRequest&)
{
    // Ranges are read back by column, so these must stay the columns that the form's range fields
    // use.
    auto job = refundLinesJob(screen.db(), {.dates = screen.range(chargebi.datadate),
                                            .members = screen.range(ctm.ctmno),
                                            .items = screen.range(costi.itemno)});
    // A refusal must leave here, before the job is dereferenced.
    if (job.refused())
        return job.refusal();
    return Printout(std::move(*job));
}

// clang-format off
ReportDialog refundReport()
{
    return {
        .caption = "期間退費明細報表",
        .criteria = Form{
            RangeField{"查詢期間 從", chargebi.datadate}.toToday(), br,
            RangeField{"會員代號 從", reference::member()}.from(QString()).searchedBy("ctmsfmt"), br,
            RangeField{"科目代號 從", reference::feeItem()}.from(QString()),
        },
        .layouts = {{"rpdaychargeb", "期間退費明細表"}},
        .run = listRefunds,
    };
}
// clang-format on

} // namespace

void addRefundReport(Registry& registry)
{
    registry.add("pdaychargeb", refundReport);
}

} // namespace kesta
