#include "rentals/screens/rentals_screens.h"

namespace kesta {

void addRentalScreens(Registry& registry)
{
    addRentalSlipScreens(registry);
    addRentalLookups(registry);
    addRentalBoard(registry);
}

} // namespace kesta
