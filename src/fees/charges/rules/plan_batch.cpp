#include "fees/charges/rules/plan_batch.h"

#include "fees/charges/rules/charge_slips.h"
#include "framework/library/numbering.h"
#include "schema/kd/member_details.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

int calendarYear(const Site& site, int year)
{
    const Date today = site.today();
    if (year == 0)
        return today.year();
    return site.dateStyle() == DateStyle::Roc ? year + today.year() - today.rocYear() : year;
}

Query matchingPlans(const FeePlanCriteria& criteria)
{
    return from(mebplani)
        .select({mebplani.ctmno, mebplani.line_no, mebplani.itemno, mebplani.amount, mebplani.planmonth,
                 mebplani.planday, mebplani.groupno, mebplani.rem1, mebplani.rem2, mebplani.rem3, mebplani.rem4,
                 mebplani.rem5})
        .lookUp({ctm.ctmname}, ctm.ctmno == mebplani.ctmno)
        .lookUp({costi.itemname}, costi.itemno == mebplani.itemno)
        .where(within(mebplani.ctmno, criteria.members) && !isEmpty(mebplani.ctmno))
        .where(within(mebplani.itemno, criteria.items))
        .where(equalsIfGiven(mebplani.planyear, criteria.year) && equalsIfGiven(mebplani.planmonth, criteria.month) &&
               equalsIfGiven(mebplani.planday, criteria.day))
        .where(equalsIfGiven(ctm.ckindno, criteria.memberKind) && equalsIfGiven(mebplani.plantype, criteria.planType))
        .orderBy({mebplani.ctmno, mebplani.line_no});
}

} // namespace

std::optional<Date> dayNamedBy(const Site& site, const FeePlanCriteria& criteria)
{
    if (criteria.year == 0 || criteria.month == 0 || criteria.day == 0)
        return {};
    return Date(calendarYear(site, criteria.year), criteria.month, criteria.day);
}

Rows emptyPlanWorkList()
{
    return Rows(chargei.shape()->with({ctm.ctmname, costi.itemname, chmk}));
}

Outcome<Rows> loadFeePlans(const Site& site, const FeePlanCriteria& criteria, const Progress& progress)
{
    const int year = calendarYear(site, criteria.year);
    Rows lines = emptyPlanWorkList();
    site.db().forEach(matchingPlans(criteria), [&](const Row& plan) {
        progress(lines.size(), 0);
        // A month or day among the criteria is that of every plan found.
        const Date planned(year, plan[mebplani.planmonth].toInt(), plan[mebplani.planday].toInt());
        Row& line = lines.add(plan);
        line[chargei.rem] = plan[mebplani.rem1];
        line[chargei.exdate] = criteria.due.isEmpty() ? planned : criteria.due;
    });
    if (lines.empty())
        return Refusal{"S 此期間無資料"};
    return lines;
}

Verdict chargeTickedPlans(const Site& site, const Rows& workList, const MemberProgress& progress)
{
    const std::vector<Rows> slips = workList.filtered(chmk == 1 && !isEmpty(chargei.ctmno)).groupedBy({chargei.ctmno});
    if (slips.empty())
        return Refusal{"S 無須要產生的收費資料"};
    if (!isAutomatic(site, numbering::charge()))
        return Refusal{"S 請先將收費單號改為流水號，否則無法整批產生"};
    const int count = int(slips.size());
    const auto numbers = takeNumbers(site, numbering::charge(), site.today(), count);
    if (numbers.refused())
        return numbers.refusal();

    Transaction tx(site.db());
    Row header(charge);
    header[charge.datadate] = site.today();
    for (int index = 0; index < count; ++index) {
        header[charge.tradeno] = numbers->at(index);
        header[charge.ctmno] = slips[index][0][chargei.ctmno];
        if (progress)
            progress(header[charge.ctmno], index, count);
        createChargeSlip(tx, header, slips[index]);
    }
    tx.commit();
    return {};
}

} // namespace kesta
