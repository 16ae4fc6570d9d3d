#pragma once

// What goes to the members about their open charge lines. A line is open until it is closed, however much is paid.

#include "fees/charges/reports/charge_notice.h"
#include "fees/payments/reports/fee_selection.h"

namespace kesta {

inline constexpr const char* reminderLayout = "rpreminder";

struct MailingCriteria {
    PayerSelection members;
    Range dueDates;
    Range items;
};

/// One job, or in the two receipt formats one for each charge slip. `byMember` puts a member's slips on one notice.
Outcome<std::vector<ReportJob>> paymentNotices(const Site& site, const MailingCriteria& criteria, NoticeFormat format,
                                               bool byMember);

/// A letter to each member, with the clerk's own words.
Outcome<ReportJob> reminders(const Site& site, const MailingCriteria& criteria, const QString& text);

} // namespace kesta
