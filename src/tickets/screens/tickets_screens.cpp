/*
 * Registers the ticket screens, dialogs and reports by passing one registry to each part in turn;
 * a new part has to be called here as well.
 */
#include "tickets/screens/tickets_screens.h"

namespace kesta {

void addTicketScreens(Registry& registry)
{
    addTicketTypeScreens(registry);
    addProjectScreens(registry);
    addCollectionScreens(registry);
    addTicketBatchDialog(registry);
    addIssueScreens(registry);
    addTakeOutScreens(registry);
    addSaleScreens(registry);
    addTillScreens(registry);
    addTicketReportScreens(registry);
    addCollectionDialogs(registry);
    addQuantityKeypad(registry);
    addDeskCollection(registry);
    addDeskSale(registry);
}

} // namespace kesta
