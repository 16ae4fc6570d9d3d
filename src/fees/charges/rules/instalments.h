#pragma once

#include "framework/library/document.h"
#include "framework/library/site.h"

namespace kesta {

/// Equal amounts a month apart, booked to the fee item of a payment way.
struct InstalmentPlan {
    QString paymentWay;
    int count = 0;
    Date start;
    Decimal amount;
    /// Gives each line the month in which the member's card is billed for it.
    bool withBillingMonths = false;
};

/// A day's month as `chargei.monthsec` holds it, "011503" or "202603"; the next one after a cut-off day that is not 0.
QString billingMonthOf(Date due, int cutOffDay, DateStyle style);

/// The plan as new charge lines.
Outcome<Rows> layOutInstalments(const Site& site, const InstalmentPlan& plan);

/// Puts them after the slip's lines.
void appendInstalments(Document& slip, const Rows& instalments);
/// Puts them in place of the slip's lines, and notes the payment way on the slip.
void replaceByInstalments(Document& slip, const Rows& instalments, const QString& paymentWay);

} // namespace kesta
