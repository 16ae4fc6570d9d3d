#include "crm/reports/todo_report.h"

namespace kesta {

ReportJob todoPeriodReport(const Reader& db, const TodoPeriod& period)
{
    return {"rpdwkmsg",
            todoItemsOf(db, period),
            {{"dBdate", period.from},
             {"dEdate", period.to},
             {"cSalesno", period.handler.trimmed()},
             {"cSalesname", db.lookUp(sales.salesname, sales.salesno == period.handler.trimmed())},
             {"cWksub", period.subjectPart.trimmed()}}};
}

} // namespace kesta
