/*
 * Builds a print job from two reads by the same user id: the item rows become its lines, the
 * user's own record its named values.
 */
#include "admin/reports/user_report.h"

#include "framework/library/rights.h"
#include "schema/schema.h"

namespace kesta {

ReportJob userReport(const Reader& db, const QString& id)
{
    Columns printed = {useritem.logno,   useritem.funno,   useritem.funname, useritem.usright,
                       useritem.menucol, useritem.menurow, useritem.rem};
    // Rights count from 1, so the last one is `Rights::count` itself.
    for (int tick = 1; tick <= Rights::count; ++tick)
        printed.push_back(useritem.right(tick));

    // An unknown id is no error: a fresh row stands in, and `cLogno` still shows the id asked for.
    const Row user = db.find(usermark.logno, id).value_or(Row(usermark));
    return {"rpumark",
            db.rows(mq::useritem_v.query(id).select(printed)),
            {{"cLogno", id},
             {"cLogname", user[usermark.logname]},
             {"cDeptno", user[usermark.deptno]},
             {"cAddress", user[usermark.address]},
             {"cTel", user[usermark.tel]},
             {"cLogname2", user[usermark.logname2]},
             {"cLogname3", user[usermark.logname3]},
             {"cLogname4", user[usermark.logname4]},
             {"cLogname5", user[usermark.logname5]},
             {"cRem", user[usermark.rem]}}};
}

} // namespace kesta
