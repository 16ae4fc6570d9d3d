/*
 * Ties payment ways to fee items of the same code, and fills in missing charge amounts.
 */
#include "fees/charges/rules/fee_items.h"

#include "schema/mq/charges.h"

namespace kesta {

void keepFeeItemsForPaymentWays(Transaction& tx, Rows& ways)
{
    for (Row& way : ways) {
        if (way[payway.itemno].isEmpty())
            way[payway.itemno] = way[payway.pwayno];

        Row item = tx.find(costi.itemno, way[payway.pwayno]).value_or(Row(costi));
        // Set aside before `copyFrom` can overwrite it, and put back below.
        const Decimal defaultAmount = item[costi.eamt];
        item.copyFrom(way);
        item[costi.itemno] = way[payway.pwayno];
        item[costi.itemname] = way[payway.pwname];
        item[costi.eamt] = defaultAmount;
        tx.save(item);
    }
}

void takeDefaultCharge(const Reader& db, Row& line)
{
    // An amount of 0 entered on purpose counts as missing too.
    if (line[chargei.amount].isZero())
        line[chargei.amount] = db.lookUp(costi.eamt, costi.itemno == line[chargei.itemno]);
}

} // namespace kesta
