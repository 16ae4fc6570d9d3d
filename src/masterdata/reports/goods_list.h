/*
 * Carries the choices for a goods list to `goodsList`, which answers with a report job ready to
 * print.
 */
#pragma once

#include "platform/db/database.h"
#include "platform/report/report_job.h"

namespace kesta {

enum class LoanState { Lent = 1, NotLent, Any };

struct GoodsListCriteria {
    QString layout;
    Range codes;
    QString kind;
    LoanState loan = LoanState::Any;
};

ReportJob goodsList(const Reader& db, const GoodsListCriteria& criteria);

} // namespace kesta
