/*
 * Tidies and totals a charge slip in memory, then stores it with totals that follow the stored
 * lines.
 */
#include "fees/charges/rules/edited_slips.h"

#include "fees/charges/rules/charge_lines.h"
#include "fees/charges/rules/charge_slips.h"

namespace kesta {

Details chargeDetails()
{
    return {{.view = chargei_v, .dropIf = isEmpty(chargei.itemno), .stamped = {chargei.ctmno, chargei.datadate}}};
}

void addUpCharges(Document& slip)
{
    slip.header[charge.tamount] = slip[chargei].sum(chargei.amount);
}

void closeUpCharges(Document& slip)
{
    slip[chargei].removeIf(isEmpty(chargei.itemno));
    // Numbered after the removal, so that dropped lines leave no gaps.
    slip[chargei].renumber(chargei.line_no);
    addUpCharges(slip);
}

void saveChargeSlip(Transaction& tx, Document& slip)
{
    unshareLineIds(slip[chargei]);
    write(tx, slip);
    // Has to follow the write, or the lines just saved would be missing from the totals.
    recomputeChargeSlip(tx, slip.header[charge.tradeno]);
}

} // namespace kesta
