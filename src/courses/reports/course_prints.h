#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

class Settings;

/// The course of that code, with its kind's name (rpschjob).
ReportJob coursePrint(const Reader& db, const Settings& settings, const QString& schjno);
/// The class of that number, with the names of its course, kind, classroom and staff (rpsclass).
ReportJob classPrint(const Reader& db, const Settings& settings, const QString& sclassno);

/// Free columns of those prints: figures as texts to the decimals of the course prints, and the status's name.
extern const TextColumn hoursText, daysText, hourEachText, statusText, weekdaysText, cycleText;

} // namespace kesta
