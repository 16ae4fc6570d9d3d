/*
 * Opens the autondx screen with the menu cell that cellOfScreen finds for it.
 */
#include "framework/library/menus.h"
#include "gallery/exhibits.h"

namespace kesta {

void addMaintenanceExhibits(Exhibits& exhibits)
{
    exhibits.screens["autondx"] = {.arguments = [] { return Arguments{.cell = cellOfScreen("autondx")}; }};
}

const ExhibitRegistration registration(addMaintenanceExhibits);

} // namespace kesta
