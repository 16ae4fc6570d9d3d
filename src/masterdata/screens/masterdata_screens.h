/*
 * Declares the one entry point for registering the master data screens and the group functions it
 * calls.
 */
#pragma once

namespace kesta {

// A forward declaration is enough, as only references are used.
class Registry;

void addMasterDataScreens(Registry& registry);

// Its parts.
void addCodeTables(Registry& registry);
void addPhraseScreens(Registry& registry);
void addStaffScreens(Registry& registry);
void addGoodsScreens(Registry& registry);
void addGoodsReport(Registry& registry);
void addImportScreens(Registry& registry);
void addLabelScreens(Registry& registry);
void addLabelSettings(Registry& registry);

} // namespace kesta
