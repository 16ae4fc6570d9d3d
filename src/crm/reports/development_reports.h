#pragma once

#include "framework/library/site.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The category names by which the daily report picks its lines; a site program may change them.
struct DailyDevelopmentNames {
    QString firstVisit = "初回來店者屬性";
    QString walkIn = "突發來店";
    QString phone = "電話";
    QString stepUp = "STEP UP 面談";
};

/// The member development of one day and of its month up to that day, against the month's targets, in blocks of
/// rows; every figure is a total over all salespeople.
ReportJob dailyDevelopmentReport(const Site& site, Date day, const DailyDevelopmentNames& names = {});

/// The fee items, payment plans and channels by which the monthly report counts; a site program may change them.
struct MonthlyDevelopmentNames {
    QString joiningFee, monthlyFee;
    QStringList plans{"一年價優惠方案(月繳)", "未滿一年方案(月繳)", "一年價優惠方案(年繳)"};
    QStringList channels{"CP介紹（DM/Poster）",
                         "Posting/夾報",
                         "媒體 （雜誌、電視）",
                         "自己人脈",
                         "網路",
                         "招牌",
                         "手發DM",
                         "會員/體驗者介紹",
                         "法人方案",
                         "CP"};
    QString splitChannel = "CP介紹（DM/Poster）";
};

/// One row for each day of the period: business days, visits, receipts, enquiries by channel, joins by plan and
/// withdrawals.
ReportJob monthlyDevelopmentReport(const Site& site, Date start, Date end, const MonthlyDevelopmentNames& names = {});

} // namespace kesta
