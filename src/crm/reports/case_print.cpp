/*
 * Builds one case's print job in a fixed order: the case row first, then its handling lines with
 * the case columns looked up onto them, then the member's details. An unknown number ends the work
 * before any line is read. The named variables come from the case row and the member, not from the
 * lines.
 */
#include "crm/reports/case_print.h"

#include "crm/rules/cases.h"

namespace kesta {

std::optional<ReportJob> casePrint(const Reader& db, const QString& caseNumber, Date today)
{
    const auto found = db.find(serve.serveno, caseNumber);
    if (!found)
        return std::nullopt;
    // Refers into found, which must stay alive until the variables below are filled.
    const Row& shown = *found;
    // Each line carries the case's fields too, as site layouts may expect.
    Columns caseColumns;
    // The case number is left out because the match below makes it equal to servitem.serveno.
    for (const ColumnRef& column : serve.columns())
        if (!column.is(serve.serveno))
            caseColumns.push_back(column);
    Rows rows = db.rows(servitem_v.query(caseNumber).lookUp(caseColumns, serve.serveno == servitem.serveno));
    if (rows.empty())
        rows.add(); // an empty place under the header
    // Only this call uses today; the lines and the case fields do not depend on it.
    const CaseMember member = caseMember(db, shown[serve.ctmno], today);
    return ReportJob{"rpserve1",
                     std::move(rows),
                     {{"cServeno", shown[serve.serveno]},
                      {"dDatadate", shown[serve.datadate]},
                      {"cCtmno", shown[serve.ctmno]},
                      {"cFileno", shown[serve.fileno]},
                      {"cTel1", shown[serve.tel1]},
                      {"dIncedate", shown[serve.incedate]},
                      {"cInceptna", shown[serve.inceptna]},
                      {"cServcont", shown[serve.servcont]},
                      {"cHapplace", shown[serve.happlace]},
                      {"cGiftname", shown[serve.giftname]},
                      {"cSendname", shown[serve.sendname]},
                      {"cSendaddr", shown[serve.sendaddr]},
                      {"dClsdate", shown[serve.clsdate]},
                      {"cRem", shown[serve.rem]},
                      {"cCtmname", member.name},
                      {"cAddressc", member.address},
                      {"nAge", member.age},
                      {"cSex", member.sex}}};
}

} // namespace kesta
