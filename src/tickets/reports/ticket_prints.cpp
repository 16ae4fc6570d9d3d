/*
 * Prepares one sale for printing. It reads the header and the lines by the trimmed sale number,
 * adds type and buyer names to the lines, works out each line's total and hands the header over as
 * report variables.
 */
#include "tickets/reports/ticket_prints.h"

#include "schema/schema.h"

namespace kesta {

namespace {

// Not stored in the database: the query adds it through with(), and salePrint fills it.
const NumberColumn lineTotal{"linetotal", 14, 4};

} // namespace

ReportJob salePrint(const Reader& db, const QString& number)
{
    const std::optional<Row> sale = db.find(tsale.tradeno, number.trimmed());
    Rows lines = db.rows(from(tsitem)
                             .lookUp({ticket.tickname, ticket.unit}, ticket.ticketno == tsitem.ticketno)
                             .lookUp({ctm.ctmname}, ctm.ctmno == tsitem.ctmno)
                             .with({lineTotal})
                             .where(tsitem.tradeno == number.trimmed())
                             .orderBy({tsitem.line_no}));
    for (Row& line : lines)
        line[lineTotal] = line[tsitem.tradeqty] * line[tsitem.saleprice];
    // Stays empty when no sale has this number; the job is still returned, without header
    // variables.
    Variables variables;
    if (sale) {
        const Row& header = *sale;
        // Turns a code in the header into its name. An empty code gives an empty name without a
        // query.
        const auto name = [&](const TextColumn& wanted, const TextColumn& key, const TextColumn& code) {
            return header[code].isEmpty() ? QString() : db.lookUp(wanted, key == header[code]);
        };
        variables = {
            {"cTradeno", header[tsale.tradeno]}, {"dDatadate", header[tsale.datadate]},
            {"cSalesno", header[tsale.salesno]}, {"cSalesname", name(sales.salesname, sales.salesno, tsale.salesno)},
            {"cDeptno", header[tsale.deptno]},   {"cDeptname", name(dept.deptname, dept.deptno, tsale.deptno)},
            {"cCaseno", header[tsale.caseno]},   {"cCasename", name(case_.casename, case_.caseno, tsale.caseno)},
            {"nTotqty", header[tsale.totqty]},   {"nAmount", header[tsale.amount]},
            {"nTax", header[tsale.tax]},         {"nTamount", header[tsale.tamount]},
            {"cRemark", header[tsale.remark]}};
    }
    return {"rptsale", std::move(lines), variables};
}

} // namespace kesta
