/*
 * Turns charge sheets, work sheets, single work orders and refund lines into report jobs, each
 * made of a layout name, its rows and, for the jobs that take ranges, the variables describing
 * what was asked for. The two sheet jobs leave the reading to chargeSheets and workSheets and pass
 * on a refusal. The other two query the database themselves and refuse when they find nothing.
 */
#include "fees/monthly/reports/monthly_prints.h"

#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/monthly.h"

namespace kesta {

namespace {

// The layouts know these values by name, so a name changed here has to be changed in both sheet
// layouts.
Variables variablesOf(const MonthlyCriteria& criteria)
{
    return {{"cBctmno", criteria.members.from}, {"cEctmno", criteria.members.to}, {"cBitemno", criteria.items.from},
            {"cEitemno", criteria.items.to},    {"nMonth", criteria.month},       {"nDay", criteria.day},
            {"cBatchno", criteria.batch}};
}

} // namespace

Outcome<ReportJob> chargeSheetJob(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                                  bool byAddress)
{
    auto rows = chargeSheets(site, criteria, choice, byAddress);
    // Tested before the rows are moved out, as a refusal has none. A result without rows is no
    // refusal and still becomes a job.
    if (rows.refused())
        return rows.refusal();
    return ReportJob{"rpchargeall2", std::move(*rows), variablesOf(criteria)};
}

Outcome<ReportJob> workSheetJob(const Site& site, const MonthlyCriteria& criteria, const SheetChoice& choice,
                                bool oneForAddress)
{
    auto rows = workSheets(site, criteria, choice, oneForAddress);
    if (rows.refused())
        return rows.refusal();
    return ReportJob{"rpworkall", std::move(*rows), variablesOf(criteria)};
}

Outcome<ReportJob> workOrderJob(const Reader& db, const QString& number)
{
    // The member's and the work's details are looked up by the codes on the order, so the sheet
    // shows them as they stand now.
    Rows rows = db.rows(from(work)
                            .lookUp({ctm.ctmname, ctm.tel1, ctm.addressc, ctm.clamtel}, ctm.ctmno == work.ctmno)
                            .lookUp({worki.workname}, worki.workno == work.workno)
                            .where(work.tradeno == number));
    if (rows.empty())
        return Refusal{"S 查無資料"};
    return ReportJob{"rpwork", std::move(rows)};
}

Outcome<ReportJob> refundLinesJob(const Reader& db, const RefundCriteria& criteria)
{
    Rows rows = db.rows(from(chargebi)
                            .lookUp({ctm.ctmname}, ctm.ctmno == chargebi.ctmno)
                            .lookUp({costi.itemname}, costi.itemno == chargebi.itemno)
                            .where(within(chargebi.datadate, criteria.dates) &&
                                   within(chargebi.ctmno, criteria.members) && within(chargebi.itemno, criteria.items))
                            .orderBy({chargebi.datadate, descending(chargebi.tradeno)}));
    if (rows.empty())
        return Refusal{"S 查無資料"};
    // Members and items go under the same variable names as in variablesOf, with the two dates
    // added, so both ends of each range reach the layout.
    return ReportJob{"rpdaychargeb",
                     std::move(rows),
                     {{"dBdate", criteria.dates.from},
                      {"dEdate", criteria.dates.to},
                      {"cBctmno", criteria.members.from},
                      {"cEctmno", criteria.members.to},
                      {"cBitemno", criteria.items.from},
                      {"cEitemno", criteria.items.to}}};
}

} // namespace kesta
