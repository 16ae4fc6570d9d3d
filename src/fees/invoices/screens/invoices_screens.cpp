/*
 * Hands one registry to the registering function of each group of invoice screens in turn, and
 * builds two parts for those groups' lookups: a search with a single key box, and the box for a
 * serial number.
 */
#include "fees/invoices/screens/invoices_screens.h"

#include "fees/invoices/screens/invoice_parts.h"

namespace kesta {

void addInvoiceScreens(Registry& registry)
{
    addSellerScreens(registry);
    addTrackScreens(registry);
    addPurchaseScreens(registry);
    addInvoiceRunScreens(registry);
    addIssuedInvoiceScreens(registry);
}

Lookups::Search searchByKey(QString caption, Field box)
{
    // The narrowing ignores the screen and keeps no row, whatever the box holds.
    return {
        .caption = std::move(caption),
        .criteria = {std::move(box)},
        .narrow = [](Screen&, const Query& all) { return all.where(Condition::never()); },
    };
}

Field serialBox(const Reference& reference)
{
    return Code{"序  號", *reference.key, reference}.anyCode().width(15).tip(
        "按滑鼠二下可瀏覽資料及按滑鼠右鍵可代入客貨代號");
}

} // namespace kesta
