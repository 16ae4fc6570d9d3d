#include "gallery/exhibits.h"

namespace kesta {

void addMaintenanceExhibits(Exhibits&) {}

} // namespace kesta
