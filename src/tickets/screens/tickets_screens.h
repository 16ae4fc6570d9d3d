/*
 * Declares the functions that register the ticket screens. A caller needs addTicketScreens only,
 * since it calls the others. Registry is merely declared, which is enough for parameters taken by
 * reference.
 */
#pragma once

namespace kesta {

class Registry;

void addTicketScreens(Registry& registry);

// Its parts.
void addTicketTypeScreens(Registry& registry);
void addProjectScreens(Registry& registry);
void addCollectionScreens(Registry& registry);
void addTicketBatchDialog(Registry& registry);
void addIssueScreens(Registry& registry);
void addTakeOutScreens(Registry& registry);
void addSaleScreens(Registry& registry);
void addTillScreens(Registry& registry);
void addTicketReportScreens(Registry& registry);
void addCollectionDialogs(Registry& registry);
void addQuantityKeypad(Registry& registry);
void addDeskCollection(Registry& registry);
void addDeskSale(Registry& registry);

} // namespace kesta
