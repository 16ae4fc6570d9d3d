/*
 * Registers all master data screens by calling the function of each group, so the program needs
 * only this one call.
 */
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

void addMasterDataScreens(Registry& registry)
{
    addCodeTables(registry);
    addPhraseScreens(registry);
    addStaffScreens(registry);
    addGoodsScreens(registry);
    addGoodsReport(registry);
    addImportScreens(registry);
    addLabelScreens(registry);
    addLabelSettings(registry);
}

} // namespace kesta
