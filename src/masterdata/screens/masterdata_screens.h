#pragma once

namespace kesta {

class Registry;

void addMasterDataScreens(Registry& registry);

// Its parts.
void addCodeTables(Registry& registry);
void addPhraseScreens(Registry& registry);
void addStaffScreens(Registry& registry);
void addGoodsReport(Registry& registry);

} // namespace kesta
