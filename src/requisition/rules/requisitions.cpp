/*
 * Defines how requisition lines are stored, and works out document totals and open quantities
 * through the same lineAmount that the picking rules offer.
 */
#include "requisition/rules/requisitions.h"

#include "requisition/rules/picking.h"
#include "schema/mq/requisitions.h"

namespace kesta {

// Unlike pickingDetails, this does not ask for `renumbered`: picking lines find their requisition
// line by `pkno`, so a changed number would send their quantities to another line.
Details requisitionDetails()
{
    return {{.view = gpreqi_v,
             .dropIf = isEmpty(gpreqi.goodno) || (gpreqi.tradeqty == 0 && gpreqi.saleprice == 0),
             .stamped = {gpreqi.datadate, gpreqi.ctmno},
             .counter = &gpreq.imaxno}};
}

void addUpRequisition(Document& requisition, int amountDecimals)
{
    Decimal total;
    for (const Row& line : requisition[gpreqi])
        total += lineAmount(line, gpreqi.tradeqty, gpreqi.saleprice, amountDecimals);
    requisition.header[gpreq.amount] = total;
}

void addUpPicking(Document& slip, int amountDecimals)
{
    Decimal total;
    for (const Row& line : slip[gmopi])
        total += lineAmount(line, gmopi.tradeqty, gmopi.saleprice, amountDecimals);
    slip.header[gmop.amount] = total;
}

// Nothing is clamped: 10 requested and 4 picked leave 6, and 12 picked would give -2.
Decimal openQuantity(const Row& requisitionLine)
{
    return requisitionLine[gpreqi.tradeqty] - requisitionLine[gpreqi.shipqty];
}

} // namespace kesta
