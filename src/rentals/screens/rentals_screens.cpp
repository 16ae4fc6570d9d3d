/*
 * Passes one registry through six registration functions in turn, so a single call covers the
 * rental screens.
 */
#include "rentals/screens/rentals_screens.h"

namespace kesta {

void addRentalScreens(Registry& registry)
{
    addRentalSlipScreens(registry);
    addRentalLookups(registry);
    addRentalBoard(registry);
    addGiftScreens(registry);
    addUnreturnedLinesList(registry);
    addRentalReports(registry);
}

} // namespace kesta
