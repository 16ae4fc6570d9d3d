/*
 * Declares the functions that enter the requisition screens, lookups, dialogs and reports in a
 * Registry; addRequisitionScreens calls the others, so a caller needs it alone.
 */
#pragma once

namespace kesta {

class Registry;

void addRequisitionScreens(Registry& registry);

void addRequisitionLookups(Registry& registry);
void addRequisitionSlipScreens(Registry& registry);
void addBatchRequisitionScreen(Registry& registry);
void addCheckInScreens(Registry& registry);
void addPickingDialogs(Registry& registry);
void addRequisitionReports(Registry& registry);

} // namespace kesta
