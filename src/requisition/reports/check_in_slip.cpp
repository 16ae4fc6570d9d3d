/*
 * Builds a report of one row, the member's code and looked-up name, and passes barcode and proxy
 * on as variables exactly as given.
 */
#include "requisition/reports/check_in_slip.h"

#include "schema/kd/members.h"

namespace kesta {

ReportJob checkInSlip(const Reader& db, const QString& member, const QString& barcode, const QString& proxy)
{
    Rows rows(Columns{ctm.ctmno, ctm.ctmname});
    Row& row = rows.add();
    row[ctm.ctmno] = member;
    row[ctm.ctmname] = db.lookUp(ctm.ctmname, ctm.ctmno == member);
    return {"rpgpcheckin", rows, {{"lcBarcode", barcode}, {"cCtmno", member}, {"cCtmno2", proxy}}};
}

} // namespace kesta
