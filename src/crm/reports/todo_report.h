#pragma once

#include "crm/rules/todo_items.h"
#include "platform/report/report_job.h"

namespace kesta {

/// The items of the period, with the criteria as the layout shows them.
ReportJob todoPeriodReport(const Reader& db, const TodoPeriod& period);

} // namespace kesta
