/*
 * Checks an instalment plan, lays it out as charge lines in memory and puts these into a slip
 * being edited. Laying out does not touch the slip, so a refused plan leaves it as it was.
 * Numbering the lines and adding up the header are left to `closeUpCharges`.
 */
#include "fees/charges/rules/instalments.h"

#include "platform/core/text.h"
#include "schema/mq/charges.h"

namespace kesta {

namespace {

/// As many as `chargei.tno` can tell apart.
constexpr int mostInstalments = 999;

Verdict checkPlan(const InstalmentPlan& plan)
{
    if (plan.start.isEmpty())
        return Refusal{"S 開始日期不可為空白"};
    if (plan.count == 0)
        return Refusal{"S 期數不可為0,至少要為1"};
    // A count of 0 has had its own message above, so this catches negative counts and those above
    // 999.
    if (plan.count < 0 || plan.count > mostInstalments)
        return Refusal{QString("S 期數必須介於1至%1").arg(mostInstalments)};
    if (plan.amount.isZero())
        return Refusal{"S 每期金額必需輸入,請檢查"};
    if (isBlank(plan.paymentWay))
        return Refusal{"S 付款代號不可為空白"};
    return {};
}

} // namespace

QString billingMonthOf(Date due, int cutOffDay, DateStyle style)
{
    // With a cut-off day of 25, 25 March 2026 gives "202603" and 26 March gives "202604". The year
    // is taken after the shift, so 26 December 2025 gives "202601".
    const Date billed = cutOffDay != 0 && due.day() > cutOffDay ? due.addMonths(1) : due;
    return zeroFilled(style == DateStyle::Roc ? billed.rocYear() : billed.year(), 4) + zeroFilled(billed.month(), 2);
}

Outcome<Rows> layOutInstalments(const Site& site, const InstalmentPlan& plan)
{
    if (const Verdict verdict = checkPlan(plan); verdict.refused())
        return verdict.refusal();
    // An unknown way becomes a blank row, and so meets the refusal below.
    const Row way = site.db().find(payway.pwayno, plan.paymentWay).value_or(Row(payway));
    if (way[payway.itemno].isEmpty())
        return Refusal{"S 此付款方式未設定科目代號,請檢查"};

    Rows lines(chargei);
    for (int index = 0; index < plan.count; ++index) {
        Row& line = lines.add();
        line[chargei.itemno] = way[payway.itemno];
        line[chargei.amount] = plan.amount;
        // Counted from the start, so that the 31st comes back after a short month.
        line[chargei.exdate] = plan.start.addMonths(index);
        // Filled with zeros to the column's width, so that sorting as text keeps the instalments
        // in order.
        line[chargei.tno] = zeroFilled(index + 1, chargei.tno.width());
        if (plan.withBillingMonths)
            line[chargei.monthsec] =
                billingMonthOf(line[chargei.exdate], way[payway.debtday].toInt(), site.dateStyle());
    }
    return lines;
}

void appendInstalments(Document& slip, const Rows& instalments)
{
    for (const Row& line : instalments)
        slip[chargei].add(line);
}

void replaceByInstalments(Document& slip, const Rows& instalments, const QString& paymentWay)
{
    slip[chargei].clear();
    slip.header[charge.pwayno] = paymentWay;
    appendInstalments(slip, instalments);
}

} // namespace kesta
