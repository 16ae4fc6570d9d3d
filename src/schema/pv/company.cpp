/*
 * Defines the company, department and project tables with their indexes, then the views that edit
 * or seek them by their code; companies get only a seek view.
 */
#include "schema/pv/company.h"

#include "schema/views.h"

namespace kesta {
inline namespace pv {

CompanyTable::CompanyTable() : Table("pv", "company")
{
    index("titlen", {titleno});
    index("companyn", {titleno});
}
const CompanyTable company;

DeptTable::DeptTable() : Table("pv", "dept")
{
    index("deptn", {deptno});
}
const DeptTable dept;

CaseTable::CaseTable() : Table("pv", "case")
{
    index("casen", {caseno});
}
// Named with an underscore because case is a C++ keyword.
const CaseTable case_;

const View company_sv = seekView("company_sv", company.titleno);
const View dept_v = editView("dept_v", dept.deptno);
const View dept_sv = seekView("dept_sv", dept.deptno);
const View case_v = editView("case_v", case_.caseno);
const View case_sv = seekView("case_sv", case_.caseno);

} // namespace pv
} // namespace kesta
