#pragma once

namespace kesta {

class Registry;

/// Rentals, returns, the rental board and courtesy gifts.
void addRentalScreens(Registry& registry);

void addRentalSlipScreens(Registry& registry);
void addRentalBoard(Registry& registry);
void addRentalLookups(Registry& registry);
void addGiftScreens(Registry& registry);
void addUnreturnedLinesList(Registry& registry);
void addRentalReports(Registry& registry);

} // namespace kesta
