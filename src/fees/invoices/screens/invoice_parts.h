#pragma once

#include "framework/screens/screens.h"

namespace kesta {

void addSellerScreens(Registry& registry);
void addTrackScreens(Registry& registry);
void addPurchaseScreens(Registry& registry);
void addInvoiceRunScreens(Registry& registry);
void addIssuedInvoiceScreens(Registry& registry);

/// A search dialog of one box, which hands back whatever it holds.
Lookups::Search searchByKey(QString caption, Field box);
/// That box, for the searches that accept a code which is not on file.
Field serialBox(const Reference& reference);

} // namespace kesta
