#pragma once

// The payment notice in its five layouts, for one slip or for a whole mailing.

#include "framework/library/site.h"
#include "platform/db/query.h"
#include "platform/report/report_job.h"

namespace kesta {

enum class NoticeFormat { Letter = 1, Standard, TwoColumnReceipt, Receipt, Plain };

struct NoticeLayout {
    NoticeFormat format;
    const char* name;
    const char* caption;
};

inline constexpr std::array noticeLayouts{
    NoticeLayout{NoticeFormat::Letter, "rppaidadvl", "郵件(A4)"},
    NoticeLayout{NoticeFormat::Standard, "rppaidadv5", "標準(A5)"},
    NoticeLayout{NoticeFormat::TwoColumnReceipt, "rppaidadv2", "收據式(雙)"},
    NoticeLayout{NoticeFormat::Receipt, "rppaidadv21", "收據式(單)"},
    NoticeLayout{NoticeFormat::Plain, "rpcharge", "一般"},
};

/// The format that is printed with the layout of that name.
NoticeFormat noticeFormatOf(const QString& layoutName);
/// The two receipt formats take the lines of one slip in each job; the others take any number of slips.
bool isReceiptFormat(NoticeFormat format);

/// All charge lines, with what a notice prints of their slip, member and fee item. Narrow and order it.
Query noticeLines();
/// Adds the column `balance`: what is still asked for, which on a closed line is nothing.
void addAmountsStillDue(Rows& lines);

/// Prints rows of `noticeLines()`, in which the lines of one member and of one slip stand together. Each slip makes a
/// notice, or each member with `byMember`. The caller adds its criteria to the job's variables.
ReportJob noticeJob(const Site& site, NoticeFormat format, Rows lines, bool byMember = false);

/// Every line of one slip, paid and closed ones too; the job has no rows if the slip has none.
ReportJob chargeSlipNotice(const Site& site, const QString& slipNumber, NoticeFormat format);

} // namespace kesta
