#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

void addMasterDataScreens(Registry& registry)
{
    addCodeTables(registry);
    addPhraseScreens(registry);
    addStaffScreens(registry);
    addGoodsReport(registry);
}

} // namespace kesta
